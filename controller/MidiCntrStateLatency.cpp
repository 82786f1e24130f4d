#include "MidiCntrState.h"

#include "platform/HostRecognition.h"

// The MIDI-out latency settings live in the settings block; the values
// themselves are atomics, so the host's threads read them while the editor
// changes them.

void MidiCntrState::GetSyncModes()
{
    const int host = getHostType();
    const juce::ScopedLock sl (stateLock);
    MidiOutLatency::GetSyncModes (settingsBlock, host);
}

void MidiCntrState::SetSyncModes (int mode, const juce::Array<int>& values)
{
    const juce::ScopedLock sl (stateLock);
    MidiOutLatency::SetSyncModes (mode, values, settingsBlock);
}

int MidiCntrState::getHostType() const
{
    return currentHostType();
}

#include "MidiCntrState.h"

// What the on-screen keys, the wheels and the computer-keyboard player play:
// one message to the synthesizer at once and, when asked, one to the host,
// which hears it spread over its next block.

namespace
{
    bool isChannel (int channel) noexcept { return channel >= 1 && channel <= 16; }
    bool isDataByte (int value) noexcept { return juce::isPositiveAndBelow (value, 128); }
}

void MidiCntrState::Send_NoteOn_Message (int channel, int note, int velocity, bool toSynth, bool toHost)
{
    if (! isChannel (channel) || ! isDataByte (note))
        return;

    const auto v = (juce::uint8) juce::jlimit (0, 127, velocity);

    if (toHost)
        SendH_NoteOn (channel, note, v);

    if (toSynth && midiOut != nullptr)
        midiOut->Send_NoteOn (channel, note, v);
}

void MidiCntrState::Send_NoteOff_Message (int channel, int note, bool toSynth, bool toHost)
{
    if (! isChannel (channel) || ! isDataByte (note))
        return;

    if (toHost)
        SendH_NoteOff (channel, note);

    if (toSynth && midiOut != nullptr)
        midiOut->Send_NoteOff (channel, note);
}

void MidiCntrState::Send_PchBn_Message (int channel, int value, bool toSynth, bool toHost)
{
    if (! isChannel (channel) || ! juce::isPositiveAndBelow (value, 16384))
        return;

    if (toHost)
        SendH_PitchBend (channel, value);

    if (toSynth && midiOut != nullptr)
        midiOut->Send_PitchBend (channel, value);
}

void MidiCntrState::Send_CC_Message (int channel, int controller, int value, bool toSynth, bool toHost)
{
    if (! isChannel (channel) || ! isDataByte (controller) || ! isDataByte (value))
        return;

    // The modulation wheel reaches the host as the pitch wheel does.
    if (toHost)
        SendH_Message (juce::MidiMessage::controllerEvent (channel, controller, value));

    if (toSynth && midiOut != nullptr)
        midiOut->Send_CC (channel, controller, value);
}

void MidiCntrState::KeyPlayCommand (int, int)
{
}

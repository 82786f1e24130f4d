#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/MidiDevices.h"

#include <array>
#include <atomic>
#include <memory>

// The one way out to the synthesizer: an output device opened by its name in
// the system's list, sends at once or timed in the future, long System
// Exclusive messages whole in one call, and the controller keyboard's thru.
// Never shown; it is a Component only as a plain object of the controller.
//
// Every operation takes outputLock, which is innermost: nothing else is locked
// while it is held, and it is held only to queue or to swap the port. A long
// System Exclusive dump goes out under sysexLock alone (taken before
// outputLock, never after), so the audio thread never waits for the wire;
// opening or closing the port waits for the dump to end. A send while the port
// is closed does nothing. A port whose device has gone is closed by the first
// long dump that finds it so.
class MIDI_OUT_Control : public juce::Component
{
public:
    // System Exclusive up to this size is queued as due now, like any other
    // message; a longer one goes to the device at once, whole.
    static constexpr int queuedSysexLimit = 256;

    MIDI_OUT_Control();
    ~MIDI_OUT_Control() override;

    // Closes the port, then for n >= 1 opens output n - 1 of the current
    // device list and starts its background thread. n <= 0, or a device that
    // does not open, leaves the port closed. With a name, the output of that
    // name is opened (n its position on the list it was picked from).
    void Activate_Port (int n);
    void Activate_Port (int n, const juce::String& name);
    void Deactivate_Port();

    // The block with now as its start and 1000 as its rate: positions are
    // milliseconds from now.
    void SEND_MIDI (const juce::MidiBuffer& buffer);

    // Channels 1 to 16, notes 0 to 127, programs 0 to 127; anything else sends nothing.
    void Send_CC (int channel, int controller, int value);
    void Send_NoteOn (int channel, int note, juce::uint8 velocity);
    void Send_NoteOff (int channel, int note);
    void Send_PitchBend (int channel, int value);
    void Send_PrCh (int channel, int program);

    // True when the message was handed to an open port whose device is
    // still there; false when the port is closed or its device went away
    // (the port is then closed, and the dump reached nothing for certain).
    bool Send_SYSEX (const juce::MemoryBlock& data);

    // The controller keyboard's thru: the NRPN controllers (6, 38, 98, 99)
    // are dropped, everything else goes at once.
    void Send_THRU (const juce::MidiMessage& message);

    // One message of the host's block at a sample position: due latencyMs
    // after now plus the position's time at sampleRate. Every position,
    // 0 included, gets the same latency, so events keep their order.
    void Send_MESSAGE_AFTER (const juce::MidiMessage& message, int samplePosition, int latencyMs, double sampleRate);

    // The same for a message's raw bytes, as the host's block holds them:
    // nothing is copied on the way, so a long System Exclusive message from
    // the audio thread does not allocate.
    void Send_MESSAGE_AFTER (const juce::uint8* data, int numBytes, int samplePosition, int latencyMs, double sampleRate);

    // A block whose positions are samples at sampleRate, started delayMs after now.
    void Send_BUFFER_AFTER (const juce::MidiBuffer& buffer, int delayMs, double sampleRate);

    // A block started at startMs on the Clock: for a sender that has already
    // reckoned with that time, so the port queues it at exactly that time.
    void Send_BUFFER_AT (const juce::MidiBuffer& buffer, double startMs, double sampleRate);

    // Read by the views and the senders without the lock.
    std::atomic<bool> portOpen { false };

private:
    void sendBlockLocked (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond);
    void sendOneNowLocked (const juce::MidiMessage& message);

    juce::CriticalSection outputLock;
    std::shared_ptr<MidiOutputPort> device;   // shared with a dump still going out
    juce::CriticalSection sysexLock;          // one long dump at a time

    JUCE_DECLARE_NON_COPYABLE (MIDI_OUT_Control)
};

// The MIDI-out latency compensation of a controller state: host-driven traffic
// (automation, host MIDI thru, clock) is delayed by a number of milliseconds
// chosen per sample rate or, in Logic, by a buffer-range preset.
//
// The host's threads read these while the editor changes them, so every value
// is an atomic in fixed storage; a change is never seen half-made per value.
struct MidiOutLatency
{
    static constexpr int valueCount = 7;   // 0..5 by sample-rate index, 6 the USER value
    static constexpr int userMode = 400;
    static constexpr int markerValue = 333;
    static constexpr int maxLatencyMs = 1000;   // the latency panel's range is 0 to this

    // The seven values and how many of them have been set (the reads treat the
    // unset ones as missing).
    class Values
    {
    public:
        int size() const noexcept { return count.load(); }
        int operator[] (int index) const noexcept;  // 0 outside 0..size()-1
        void setAll (const int* values, int numValues) noexcept;

    private:
        std::array<std::atomic<juce::int32>, valueCount> slots {};
        std::atomic<int> count { 0 };
    };

    std::atomic<juce::int32> latencyMode { 0 };
    Values latencyValues;
    std::atomic<juce::int32> sampleRateIndex { 0 };
    std::atomic<juce::int32> logicHost { 0 };

    // The latency in ms for a sample-rate index by the current mode.
    int GetOffSet (int rateIndex) const noexcept;

    // Loads the latency settings from the settings block (writing the defaults
    // into it first when it has none) for the host with the given code.
    void GetSyncModes (juce::MemoryBlock& settingsBlock, int hostCode);

    // Takes a new mode and values from the latency panel and stores them in the
    // settings block.
    void SetSyncModes (int mode, const juce::Array<int>& values, juce::MemoryBlock& settingsBlock);

    // The latency panel's name of a mode ("USER", "SMALL", "MEDIUM", "LARGE"),
    // empty for the per-rate modes and unknown ones.
    static juce::String modeName (int mode);

    // The sample-rate index of a host rate (rounded to an integer by the caller).
    static int sampleRateIndexFor (int rate) noexcept;
    void SetSampleRate (int rate) noexcept { sampleRateIndex.store (sampleRateIndexFor (rate)); }

    // Settings-block byte offsets of the latency slots (32-bit big-endian).
    static constexpr int markerSlot = 68;
    static constexpr int firstValueSlot = 172;   // values 0..5 at 172, 176 .. 192
    static constexpr int modeSlot = 196;
    static constexpr int userValueSlot = 200;
};

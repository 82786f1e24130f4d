#include "MIDI_OUT_Control.h"

#include "platform/Clock.h"
#include "platform/HostRecognition.h"
#include "platform/PendingMidiQueue.h"

namespace
{
    bool isChannel (int channel) noexcept { return channel >= 1 && channel <= 16; }
    bool isDataByte (int value) noexcept { return juce::isPositiveAndBelow (value, 128); }

    // The controllers of the NRPN exchange: a keyboard's own would scramble
    // the link with the synthesizer.
    bool isNrpnController (const juce::MidiMessage& message) noexcept
    {
        if (! message.isController())
            return false;

        switch (message.getControllerNumber())
        {
            case 6:
            case 38:
            case 98:
            case 99: return true;
            default: return false;
        }
    }
}

MIDI_OUT_Control::MIDI_OUT_Control() = default;

MIDI_OUT_Control::~MIDI_OUT_Control()
{
    Deactivate_Port();
}

void MIDI_OUT_Control::Activate_Port (int n)
{
    const auto devices = n >= 1 ? MidiDevices::current() : nullptr;
    Activate_Port (n, devices != nullptr ? devices->getOutputNames()[n - 1] : juce::String());
}

void MIDI_OUT_Control::Activate_Port (int n, const juce::String& name)
{
    // A dump still going out finishes on the port it started on before
    // another port opens, so no message of the new port lands inside it.
    const juce::ScopedLock dumpLock (sysexLock);
    Deactivate_Port();

    if (n < 1)
        return;

    auto opened = MidiDevices::current()->openOutput (name, n - 1);
    if (opened == nullptr)
        return;

    opened->startBackgroundThread();

    std::shared_ptr<MidiOutputPort> replaced;
    {
        const juce::ScopedLock sl (outputLock);
        replaced = std::move (device);
        device = std::move (opened);
        portOpen = true;
    }
}

void MIDI_OUT_Control::Deactivate_Port()
{
    const juce::ScopedLock dumpLock (sysexLock);
    std::shared_ptr<MidiOutputPort> closing;
    {
        const juce::ScopedLock sl (outputLock);
        closing = std::move (device);
        portOpen = false;
    }

    // Closed outside outputLock: its background thread may take a moment to
    // stop, and no send can reach it any more. Pending messages go with it.
    if (closing != nullptr)
        closing->stopBackgroundThread();
}

void MIDI_OUT_Control::sendBlockLocked (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond)
{
    if (device != nullptr && ! buffer.isEmpty())
        device->sendBlockOfMessages (buffer, startMs, samplesPerSecond);
}

void MIDI_OUT_Control::sendOneNowLocked (const juce::MidiMessage& message)
{
    if (device != nullptr && message.getRawDataSize() > 0)
        device->sendMessageAt (message.getRawData(), message.getRawDataSize(), Clock::nowMs());
}

void MIDI_OUT_Control::SEND_MIDI (const juce::MidiBuffer& buffer)
{
    const juce::ScopedLock sl (outputLock);
    sendBlockLocked (buffer, Clock::nowMs(), 1000.0);
}

void MIDI_OUT_Control::Send_CC (int channel, int controller, int value)
{
    if (! isChannel (channel))
        return;

    const juce::ScopedLock sl (outputLock);
    sendOneNowLocked (juce::MidiMessage::controllerEvent (channel, controller, value));
}

void MIDI_OUT_Control::Send_NoteOn (int channel, int note, juce::uint8 velocity)
{
    if (! isChannel (channel) || ! isDataByte (note))
        return;

    const juce::ScopedLock sl (outputLock);
    sendOneNowLocked (juce::MidiMessage::noteOn (channel, note, velocity));
}

void MIDI_OUT_Control::Send_NoteOff (int channel, int note)
{
    if (! isChannel (channel) || ! isDataByte (note))
        return;

    const juce::ScopedLock sl (outputLock);
    sendOneNowLocked (juce::MidiMessage::noteOff (channel, note, (juce::uint8) 0));
}

void MIDI_OUT_Control::Send_PitchBend (int channel, int value)
{
    if (! isChannel (channel) || ! juce::isPositiveAndBelow (value, 16384))
        return;

    const juce::ScopedLock sl (outputLock);
    sendOneNowLocked (juce::MidiMessage::pitchWheel (channel, value));
}

void MIDI_OUT_Control::Send_PrCh (int channel, int program)
{
    if (! isChannel (channel) || ! isDataByte (program))
        return;

    const juce::ScopedLock sl (outputLock);
    sendOneNowLocked (juce::MidiMessage::programChange (channel, program));
}

bool MIDI_OUT_Control::Send_SYSEX (const juce::MemoryBlock& data)
{
    const int size = (int) data.getSize();
    if (size <= 0)
        return false;

    if (size <= queuedSysexLimit)
    {
        const juce::ScopedLock sl (outputLock);
        sendOneNowLocked (juce::MidiMessage (data.getData(), size));
        return device != nullptr;
    }

    // One dump at a time, and the port stays the same until it has gone.
    const juce::ScopedLock dumpLock (sysexLock);

    std::shared_ptr<MidiOutputPort> port;
    {
        const juce::ScopedLock sl (outputLock);
        port = device;
    }

    if (port == nullptr)
        return false;

    // The whole message in one call: the system's device layer may encode
    // each call on its own, and then a message cut in pieces never reaches
    // the synthesizer. The port sends what was due before it first and lets
    // nothing in while it goes. The wire takes as long as it needs, so
    // outputLock is not held meanwhile: the host's audio thread keeps
    // queueing its timed messages, which leave after the dump.
    port->sendMessageNow (juce::MidiMessage (data.getData(), size));

    if (port->isConnected())
        return true;

    // Every later send would reach nothing as well: the port is closed, so
    // the views and transfers show it closed.
    Deactivate_Port();
    return false;
}

void MIDI_OUT_Control::Send_THRU (const juce::MidiMessage& message)
{
    if (isNrpnController (message) || message.getRawDataSize() <= 0)
        return;

    const juce::ScopedLock sl (outputLock);
    sendOneNowLocked (message);
}

void MIDI_OUT_Control::Send_MESSAGE_AFTER (const juce::MidiMessage& message, int samplePosition,
                                           int latencyMs, double sampleRate)
{
    Send_MESSAGE_AFTER (message.getRawData(), message.getRawDataSize(), samplePosition, latencyMs, sampleRate);
}

void MIDI_OUT_Control::Send_MESSAGE_AFTER (const juce::uint8* data, int numBytes, int samplePosition,
                                           int latencyMs, double sampleRate)
{
    if (data == nullptr || numBytes <= 0)
        return;

    const juce::ScopedLock sl (outputLock);
    if (device == nullptr)
        return;

    // The latency applies at every position, the block's first sample
    // included: a note-off at 0 must not overtake the note-on before it.
    const double due = PendingMidiQueue::dueOf (Clock::nowMs() + latencyMs, sampleRate, juce::jmax (0, samplePosition));
    device->sendMessageAt (data, numBytes, due);
}

void MIDI_OUT_Control::Send_BUFFER_AFTER (const juce::MidiBuffer& buffer, int delayMs, double sampleRate)
{
    const juce::ScopedLock sl (outputLock);
    sendBlockLocked (buffer, Clock::nowMs() + delayMs, sampleRate);
}

void MIDI_OUT_Control::Send_BUFFER_AT (const juce::MidiBuffer& buffer, double startMs, double sampleRate)
{
    const juce::ScopedLock sl (outputLock);
    sendBlockLocked (buffer, startMs, sampleRate);
}

//==============================================================================
namespace
{
    // The buffer-range presets, by sample-rate index 0..5.
    struct LatencyPreset
    {
        int mode;
        const char* name;
        int ms[6];
    };

    constexpr LatencyPreset latencyPresets[] = {
        // clang-format off
        { 401, "SMALL",  { 66, 62, 34, 32, 22, 20 } },
        { 402, "MEDIUM", { 67, 64, 34, 31, 23, 20 } },
        { 403, "LARGE",  { 138, 128, 70, 64, 45, 40 } },
        // clang-format on
    };

    constexpr int defaultLogicMode = 402;
    constexpr int perRateModeLimit = 99;   // modes 0..99 read the per-rate values

    struct RateRow
    {
        int rate;
        int index;
    };

    // Every other rate (44100 among them) is index 0.
    constexpr RateRow rateRows[] = {
        // clang-format off
        { 48000, 1 }, { 88200, 2 }, { 96000, 3 }, { 176400, 4 }, { 192000, 5 },
        // clang-format on
    };

    constexpr int perRateSlotCount = 6;

    int readSlot (const juce::MemoryBlock& block, int offset) noexcept
    {
        if (offset < 0 || (size_t) offset + 4 > block.getSize())
            return 0;

        return (int) juce::ByteOrder::bigEndianInt (static_cast<const char*> (block.getData()) + offset);
    }

    void writeSlot (juce::MemoryBlock& block, int offset, int value) noexcept
    {
        if (offset < 0 || (size_t) offset + 4 > block.getSize())
            return;

        auto* bytes = static_cast<juce::uint8*> (block.getData()) + offset;
        const auto v = (juce::uint32) value;
        bytes[0] = (juce::uint8) (v >> 24);
        bytes[1] = (juce::uint8) (v >> 16);
        bytes[2] = (juce::uint8) (v >> 8);
        bytes[3] = (juce::uint8) v;
    }

    int valueSlot (int index) noexcept
    {
        return index < perRateSlotCount ? MidiOutLatency::firstValueSlot + 4 * index
                                        : MidiOutLatency::userValueSlot;
    }
}

int MidiOutLatency::Values::operator[] (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, size()) ? (int) slots[(size_t) index].load() : 0;
}

void MidiOutLatency::Values::setAll (const int* values, int numValues) noexcept
{
    const int n = juce::jlimit (0, valueCount, numValues);
    for (int i = 0; i < n; ++i)
        slots[(size_t) i].store (values[i]);
    count.store (n);
}

int MidiOutLatency::GetOffSet (int rateIndex) const noexcept
{
    const int mode = latencyMode.load();

    if (mode >= 0 && mode <= perRateModeLimit)
        return latencyValues[rateIndex];

    if (mode == userMode)
        return latencyValues.size() >= valueCount ? latencyValues[valueCount - 1] : 0;

    for (const auto& preset : latencyPresets)
        if (preset.mode == mode)
            return juce::isPositiveAndBelow (rateIndex, perRateSlotCount) ? preset.ms[rateIndex] : 0;

    return 0;
}

void MidiOutLatency::GetSyncModes (juce::MemoryBlock& settingsBlock, int hostCode)
{
    logicHost.store (hostCode == HostCodes::logic ? 1 : 0);

    if (readSlot (settingsBlock, markerSlot) != markerValue)
    {
        writeSlot (settingsBlock, markerSlot, markerValue);
        for (int i = 0; i < valueCount; ++i)
            writeSlot (settingsBlock, valueSlot (i), 0);
        writeSlot (settingsBlock, modeSlot, defaultLogicMode);
    }

    // The latency panel sets 0 to maxLatencyMs; a value outside that in the
    // file (damaged, or written by another program) is held to the range, so
    // no message is timed before now or days late, where it would wait in the
    // port's queue for good.
    int stored[valueCount];
    for (int i = 0; i < valueCount; ++i)
        stored[i] = juce::jlimit (0, maxLatencyMs, readSlot (settingsBlock, valueSlot (i)));
    // The settings replace whatever an earlier load or the panel left: a
    // second load reads the block again rather than adding to the values.
    latencyValues.setAll (stored, valueCount);

    latencyMode.store (logicHost.load() == 1 ? readSlot (settingsBlock, modeSlot) : 0);
}

void MidiOutLatency::SetSyncModes (int mode, const juce::Array<int>& values, juce::MemoryBlock& settingsBlock)
{
    latencyMode.store (mode);
    latencyValues.setAll (values.begin(), values.size());

    writeSlot (settingsBlock, markerSlot, markerValue);
    for (int i = 0; i < valueCount; ++i)
        writeSlot (settingsBlock, valueSlot (i), values[i]);   // 0 for a missing one
    writeSlot (settingsBlock, modeSlot, mode);
}

juce::String MidiOutLatency::modeName (int mode)
{
    if (mode == userMode)
        return "USER";

    for (const auto& preset : latencyPresets)
        if (preset.mode == mode)
            return preset.name;

    return {};
}

int MidiOutLatency::sampleRateIndexFor (int rate) noexcept
{
    for (const auto& row : rateRows)
        if (row.rate == rate)
            return row.index;

    return 0;
}

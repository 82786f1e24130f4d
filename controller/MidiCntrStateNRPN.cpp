#include "MidiCntrState.h"

#include "platform/Clock.h"

// Program parameters travel to and from the synthesizer as NRPN on its
// channel: controller 99 (number MSB), 98 (number LSB), 6 (value MSB), 38
// (value LSB). Layer B's numbers are layer A's plus 2048; the sequencer-play
// switches and the edit-layer-B switch have numbers of their own, and the
// global settings use 4096 up.

namespace
{
    constexpr int layerBytes = 1024;
    constexpr int layerBNumberOffset = 2048;
    constexpr int firstGlobalNumber = 4096;
    constexpr int maxNrpnValue = 16383;

    constexpr int ccNumberMsb = 99, ccNumberLsb = 98, ccValueMsb = 6, ccValueLsb = 38;
    constexpr int ccModWheel = 1, ccBankSelect = 32;

    // The special switches with a number of their own, by their place in the
    // model's specialIds; bank and program number have none.
    struct SwitchNumber
    {
        int specialIndex;
        int number;
    };
    constexpr SwitchNumber switchNumbers[] = {
        { 2, 164 },    // sequencer play A
        { 3, 2212 },   // sequencer play B
        { 4, 4190 },   // edit layer B
    };

    // Numbers the synthesizer sends that stand for nothing here.
    constexpr int ignoredNumbers[] = { 4096, 4191 };

    // A delay class for traffic that is not an NRPN block of ours.
    constexpr int otherTraffic = -1;

    // Blocks sent with different delays are ordered by due times computed a
    // moment apart from the port's own; this margin covers that moment.
    constexpr double dueMarginMs = 1.0;

    // The messages after which the synthesizer's data entry may apply to
    // another parameter than the one we selected last, or its values differ
    // from those last sent.
    bool changesSelection (const juce::uint8* data, int numBytes) noexcept
    {
        if (data[0] == 0xF0)
            return true;

        // A program change or bank select gives the synthesizer another
        // program, whose values the memory knows nothing of.
        if ((data[0] & 0xF0) == 0xC0)
            return true;

        return numBytes >= 3 && (data[0] & 0xF0) == 0xB0
               && ((data[1] >= 98 && data[1] <= 101) || data[1] == 0 || data[1] == 32);
    }
}

//==============================================================================
int MidiCntrState::nrpnNumberOf (int id) const noexcept
{
    if (id >= 0 && id < 2 * layerBytes)
    {
        const int layerByte = id % layerBytes;
        const int number = programModel.nrpnOfParam[layerByte];

        // Byte 0 is the one byte whose number is 0.
        if (number == 0 && layerByte != 0)
            return -1;

        return id < layerBytes ? number : number + layerBNumberOffset;
    }

    for (const auto& s : switchNumbers)
        if (programModel.specialIds[s.specialIndex] == id)
            return s.number;

    return -1;
}

bool MidiCntrState::selectionHolds (int id, double dueMs, int delayMs) const noexcept
{
    if (id != lastNrpnIndex || lastNrpnIndex < 0 || sysexInFlight > 0)
        return false;

    // The block must arrive after everything sent before it that could change
    // the selection; with the same delay the port keeps the order of sending.
    return delayMs == selectionDelayClass || dueMs >= selectionDueMs + dueMarginMs;
}

void MidiCntrState::selectionChanged (double dueMs, int delayClass) noexcept
{
    lastNrpnIndex = -1;

    if (dueMs >= selectionDueMs)
    {
        selectionDueMs = dueMs;
        selectionDelayClass = delayClass;
    }
}

void MidiCntrState::Send_PARAM (int id, int value, int delayMs, double rate)
{
    const int number = nrpnNumberOf (id);
    if (number < 0)
        return;

    const int delay = delayMs >= 1 ? delayMs : 0;
    value = juce::jlimit (0, maxNrpnValue, value);
    const int msb = value / 128, lsb = value % 128;

    const juce::ScopedLock sl (stateLock);

    if (midiOut == nullptr || ! midiOut->portOpen)
        return;

    // The memory holds the block that arrives after everything sent so far,
    // whatever its delay: the synthesizer ends with its value, so the same
    // value again adds nothing. (A view's switch click sends its value after
    // the latency through the host path, then once more at once.)
    if (id == lastNrpnIndex && msb == lastNrpnMsb && lsb == lastNrpnLsb)
        return;

    const int channel = synthChannel;
    const double due = Clock::nowMs() + delay;

    // Only a block that leaves at once may lean on the selection: one due
    // later could be overtaken by a later block of another parameter, and
    // would then set that parameter instead.
    const bool holds = delay == 0 && selectionHolds (id, due, delay);

    nrpnBlock.clear();

    if (holds && msb == lastNrpnMsb)
    {
        nrpnBlock.addEvent (juce::MidiMessage::controllerEvent (channel, ccValueLsb, lsb), 0);
    }
    else if (holds)
    {
        nrpnBlock.addEvent (juce::MidiMessage::controllerEvent (channel, ccValueMsb, msb), 0);
        nrpnBlock.addEvent (juce::MidiMessage::controllerEvent (channel, ccValueLsb, lsb), 0);
    }
    else
    {
        nrpnBlock.addEvent (juce::MidiMessage::controllerEvent (channel, ccNumberMsb, number >> 7), 0);
        nrpnBlock.addEvent (juce::MidiMessage::controllerEvent (channel, ccNumberLsb, number & 127), 0);
        nrpnBlock.addEvent (juce::MidiMessage::controllerEvent (channel, ccValueMsb, msb), 0);
        nrpnBlock.addEvent (juce::MidiMessage::controllerEvent (channel, ccValueLsb, lsb), 0);
    }

    // Queued at the very time the selection was reckoned with: a second look
    // at the clock, later on a loaded machine, would let a block that leans
    // on this one's selection come due before it.
    midiOut->Send_BUFFER_AT (nrpnBlock, due, delay == 0 ? 1000.0 : rate);

    // A whole block selects its parameter once it arrives; it is worth
    // remembering only when it arrives after every earlier selection change.
    const bool arrivesLast = holds || (sysexInFlight == 0 && (delay == selectionDelayClass || due >= selectionDueMs + dueMarginMs));

    selectionChanged (due, delay);

    if (arrivesLast)
    {
        lastNrpnIndex = id;
        lastNrpnMsb = msb;
        lastNrpnLsb = lsb;
    }
}

void MidiCntrState::SEND_NRPN (int id, int value, bool toSynth, bool toHost)
{
    juce::ignoreUnused (toHost);

    if (toSynth)
        Send_PARAM (id, value, 0, 0.0);
}

void MidiCntrState::HOST_SEND_PARAM (int id, int value)
{
    Send_PARAM (id, value, GetOffSet (sampleRateIndex), sampleRate);
}

void MidiCntrState::SEND_NRPN_MAIN (int number, int value)
{
    number = juce::jlimit (0, maxNrpnValue, number);
    value = juce::jlimit (0, maxNrpnValue, value);

    // The send and the reset of the memory are one step, so no other thread's
    // block can lean on a selection this one has just replaced.
    const juce::ScopedLock sl (stateLock);

    if (midiOut != nullptr && midiOut->portOpen)
    {
        const int channel = synthChannel;
        nrpnBlock.clear();
        nrpnBlock.addEvent (juce::MidiMessage::controllerEvent (channel, ccNumberMsb, number >> 7), 0);
        nrpnBlock.addEvent (juce::MidiMessage::controllerEvent (channel, ccNumberLsb, number & 127), 0);
        nrpnBlock.addEvent (juce::MidiMessage::controllerEvent (channel, ccValueMsb, value / 128), 0);
        nrpnBlock.addEvent (juce::MidiMessage::controllerEvent (channel, ccValueLsb, value % 128), 0);
        midiOut->SEND_MIDI (nrpnBlock);
    }

    selectionChanged (Clock::nowMs(), otherTraffic);
}

void MidiCntrState::forgetSentValue (int id)
{
    const juce::ScopedLock sl (stateLock);
    if (id == lastNrpnIndex)
        lastNrpnIndex = -1;
}

void MidiCntrState::forgetSentValues()
{
    const juce::ScopedLock sl (stateLock);
    lastNrpnIndex = -1;
}

void MidiCntrState::editBufferReplaced()
{
    const juce::ScopedLock sl (stateLock);
    forgetSentValues();

    if (handler != nullptr)
        handler->dropPending();
}

void MidiCntrState::sendHostThru (const juce::uint8* data, int numBytes, int samplePosition, int latencyMs, double rate)
{
    if (midiOut == nullptr || data == nullptr || numBytes <= 0)
        return;

    if (! changesSelection (data, numBytes))
    {
        midiOut->Send_MESSAGE_AFTER (data, numBytes, samplePosition, latencyMs, rate);
        return;
    }

    const juce::ScopedLock sl (stateLock);
    midiOut->Send_MESSAGE_AFTER (data, numBytes, samplePosition, latencyMs, rate);

    const double offset = rate > 0.0 ? 1000.0 * juce::jmax (0, samplePosition) / rate : 0.0;
    selectionChanged (Clock::nowMs() + latencyMs + offset, otherTraffic);
}

//==============================================================================
// The synthesizer's NRPN, on the MIDI input thread.

void MidiCntrState::Receive_MIDI_CC (const juce::MidiMessage& message)
{
    const int cc = message.getControllerNumber();
    const int value = message.getControllerValue();

    switch (cc)
    {
        // clang-format off
        case ccNumberMsb:  rxNrpnMsb = (juce::uint8) value; break;
        case ccNumberLsb:  rxNrpnLsb = (juce::uint8) value; break;
        case ccValueMsb:   rxValueMsb = (juce::uint8) value; break;
        case ccValueLsb:   Receive_MIDI_NRPN_COMM (value); break;
        // clang-format on

        case ccModWheel:
            Internal_ControlChange (message.getChannel(), cc, value);
            break;

        case ccBankSelect:
            // Only the synthesizer's eight banks are taken; anything else
            // leaves the current bank as it was.
            if (isBankNumber (value))
                PROGRAM_MESSAGE (value * 128 + currentProgram, true, false, pcAutomation);
            break;

        default:
            break;
    }
}

int MidiCntrState::clampReceived (int id, int value) const noexcept
{
    // Rows 2048 up of the model hold the special parameters, in the order of specialIds.
    int row = -1;
    if (isParameterId (id))
        row = id;
    else
        for (int k = 0; k < 5; ++k)
            if (programModel.specialIds[k] == id)
                row = 2048 + k;

    if (row < 0)
        return value;

    const int lowest = (int) programModel.minValue[row];
    const int highest = juce::jmax (lowest, (int) programModel.maxValue[row]);
    return juce::jlimit (lowest, highest, value);
}

void MidiCntrState::Receive_MIDI_NRPN_COMM (int valueLsb)
{
    const int number = rxNrpnMsb * 128 + rxNrpnLsb;
    const int value = rxValueMsb * 128 + (valueLsb & 127);

    const auto hop = [this] (int id, int v) {
        if (handler != nullptr)
            handler->Send_ParamInt (id, clampReceived (id, v));
    };

    for (int ignored : ignoredNumbers)
        if (number == ignored)
            return;

    for (const auto& s : switchNumbers)
    {
        if (s.number != number)
            continue;

        const int id = programModel.specialIds[s.specialIndex];
        hop (id, value);

        // The edit-layer switch is shown at once; the others follow the hop.
        if (id == programModel.specialIds[4])
            extra_Par_Edit_B (clampReceived (id, value));
        return;
    }

    if (number < 2 * layerBNumberOffset)
    {
        const int layerNumber = number % layerBNumberOffset;
        const int base = number < layerBNumberOffset ? 0 : layerBytes;
        const int layerByte = programModel.paramOfNrpn[layerNumber];

        if (layerNumber == 0 || layerByte != 0)
            hop (base + layerByte, value);
        return;
    }

    if (number > firstGlobalNumber)
    {
        const int position = globalModel.get_ParamFromNRPN (number);
        if (position < 0)
            return;

        const int highest = juce::jmax (globalModel.get_Min (position), globalModel.get_Max (position));
        PARAMETER_GLOBAL_CHANGE (position, juce::jlimit (globalModel.get_Min (position), highest, value));
    }
}

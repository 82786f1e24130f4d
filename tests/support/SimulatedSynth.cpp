/*
 * Plays the hardware end of a MIDI link so that the plug-in can be tested without an instrument.
 * What the plug-in sends collects in an inbox; process() takes it from there, parses it, and
 * either changes the simulated memory or queues an answer. Answers that are due, knob moves and
 * unasked dumps all go back through the plug-in's input. The memory, settings, logs and queue
 * share memoryLock, which is released before anything is injected, because the plug-in may react
 * at once. processLock is taken before the others and stays held while answers go out.
 */
#include "SimulatedSynth.h"

#include "model/DSIProgram.h"
#include "model/ObjGlobalClass.h"
#include "model/ObjProgramClass.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace
{
    // The synthesizer's side of the protocol, byte by byte.
    constexpr juce::uint8 sysexStart = 0xF0;
    constexpr juce::uint8 sysexEnd = 0xF7;
    constexpr juce::uint8 programDumpType = 0x02;
    constexpr juce::uint8 editDumpType = 0x03;
    constexpr juce::uint8 manufacturer = 0x01;
    constexpr juce::uint8 device = 0x2F;

    constexpr juce::uint8 programRequestType = 0x05;
    constexpr juce::uint8 editRequestType = 0x06;
    constexpr juce::uint8 globalRequestType = 0x0E;
    constexpr juce::uint8 globalDumpType = 0x0F;

    constexpr int layerBytes = 1024;
    constexpr int layerBOffset = 2048;     // layer B's numbers are layer A's plus 2048
    constexpr int firstGlobalNumber = 4096;

    // The switches that have numbers of their own, outside the parameter tables.
    constexpr int switchNumbers[] = { 164, 2212, 4190 };

    // A controller pair can carry values up to 127 * 128 + 127 = 16383, but a memory cell holds
    // one byte, so 300 is stored as 255.
    constexpr juce::uint8 clampByte (int value) noexcept
    {
        return (juce::uint8) (value < 0 ? 0 : (value > 255 ? 255 : value));
    }

    // Moves the state on and returns a scrambled copy of it. The sequence depends on the starting
    // state alone, so a seed gives the same bytes on each run and platform.
    juce::uint64 splitMix (juce::uint64& state) noexcept
    {
        state += 0x9E3779B97F4A7C15ull;
        auto z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    bool isWholeSysex (const juce::Array<juce::uint8>& bytes) noexcept
    {
        // The size test keeps a lone byte from passing. An answer cut short without its end byte
        // fails here, and inject() then splits it as plain bytes.
        return bytes.size() >= 2 && bytes.getFirst() == sysexStart && bytes.getLast() == sysexEnd;
    }

    void appendChannelMessage (juce::Array<juce::uint8>& bytes, int statusNibble, int channel, int data1)
    {
        // Channels count from 1 here and from 0 on the wire: controller status 0xB0 becomes 0xB0
        // for channel 1 and 0xBF for channel 16.
        bytes.add ((juce::uint8) (statusNibble | ((channel - 1) & 0x0F)));
        bytes.add ((juce::uint8) (data1 & 0x7F));
    }

    void appendController (juce::Array<juce::uint8>& bytes, int channel, int controller, int value)
    {
        appendChannelMessage (bytes, 0xB0, channel, controller);
        bytes.add ((juce::uint8) (value & 0x7F));
    }

    // All four controllers, as the instrument sends every knob move.
    void appendNrpn (juce::Array<juce::uint8>& bytes, int channel, int number, int value)
    {
        // Number and value each travel as two 7-bit halves. Number 2212 with value 200 goes out as
        // 99 = 17, 98 = 36, 6 = 1 and 38 = 72, since 17 * 128 + 36 = 2212 and 128 + 72 = 200.
        // Controller 38 comes last because handleController() acts on that one.
        appendController (bytes, channel, 99, number >> 7);
        appendController (bytes, channel, 98, number & 127);
        appendController (bytes, channel, 6, value >> 7);
        appendController (bytes, channel, 38, value & 127);
    }
}

//==============================================================================
// What leaves the plug-in's output, kept until process() takes it. Shared with
// the output's listener so a late call never reaches a destroyed synthesizer.
struct SimulatedSynth::Inbox
{
    // A lock of its own lets the plug-in's sending thread add a message while memoryLock is busy.
    std::mutex lock;
    std::vector<juce::MidiMessage> messages;

    void add (const juce::MidiMessage& message)
    {
        const std::lock_guard<std::mutex> sl (lock);
        messages.push_back (message);
    }

    std::vector<juce::MidiMessage> take()
    {
        const std::lock_guard<std::mutex> sl (lock);
        std::vector<juce::MidiMessage> taken;
        // Swapping empties the inbox in one step, so each message is taken once and in the order
        // it came.
        taken.swap (messages);
        return taken;
    }
};

SimulatedSynth::SimulatedSynth (VirtualMidiInputDevice& plugInInput, VirtualMidiOutputDevice& plugInOutput)
    : toPlugIn (plugInInput),
      fromPlugIn (plugInOutput),
      inbox (std::make_shared<Inbox>()),
      programModel (std::make_unique<ObjProgramClass>()),
      globalModel (std::make_unique<ObjGlobalClass>()),
      codec (std::make_unique<DSI_Program>()),
      banks ((size_t) (numBanks * programsPerBank * imageBytes), 0),
      editBuffer ((size_t) imageBytes, 0),
      globalBlock ((size_t) globalBytes, 0),
      parser (maxSysexBytes)
{
    fillWithPattern (1);
    // The listener holds a copy of the shared pointer, not this object.
    fromPlugIn.setWireListener ([box = inbox] (const juce::MidiMessage& message) { box->add (message); });
}

SimulatedSynth::~SimulatedSynth()
{
    fromPlugIn.setWireListener (nullptr);
}

//==============================================================================
// Memory

juce::uint8* SimulatedSynth::slot (int bank, int program) noexcept
{
    // Null for numbers outside the memory; callers use this as their range check. Reading or
    // writing through the pointer needs memoryLock.
    if (bank < 0 || bank >= numBanks || program < 0 || program >= programsPerBank)
        return nullptr;
    return banks.data() + ((size_t) (bank * programsPerBank + program)) * imageBytes;
}

const juce::uint8* SimulatedSynth::slot (int bank, int program) const noexcept
{
    // Casting const away is harmless here because the other overload just computes an address, and
    // the result is const again.
    return const_cast<SimulatedSynth*> (this)->slot (bank, program);
}

juce::Array<juce::uint8> SimulatedSynth::getProgram (int bank, int program) const
{
    const std::lock_guard<std::mutex> sl (memoryLock);
    juce::Array<juce::uint8> image;
    // Filled with zeros first, so an unknown slot returns a full-sized image of zeros, not an
    // empty array.
    image.insertMultiple (0, 0, imageBytes);
    if (const auto* source = slot (bank, program))
        std::memcpy (image.getRawDataPointer(), source, (size_t) imageBytes);
    return image;
}

void SimulatedSynth::setProgram (int bank, int program, const juce::Array<juce::uint8>& image)
{
    const std::lock_guard<std::mutex> sl (memoryLock);
    // A short image replaces just the start of the slot, a long one is cut, and an unknown slot is
    // ignored.
    if (auto* target = slot (bank, program))
        std::memcpy (target, image.begin(), (size_t) juce::jmin (image.size(), imageBytes));
}

juce::Array<juce::uint8> SimulatedSynth::getEditBuffer() const
{
    const std::lock_guard<std::mutex> sl (memoryLock);
    return juce::Array<juce::uint8> (editBuffer.data(), imageBytes);
}

void SimulatedSynth::setEditBuffer (const juce::Array<juce::uint8>& image)
{
    const std::lock_guard<std::mutex> sl (memoryLock);
    std::memcpy (editBuffer.data(), image.begin(), (size_t) juce::jmin (image.size(), imageBytes));
}

int SimulatedSynth::getEditByte (int index) const
{
    const std::lock_guard<std::mutex> sl (memoryLock);
    // An index out of range reads as 0, the same as a cell that holds 0.
    return (index >= 0 && index < imageBytes) ? editBuffer[(size_t) index] : 0;
}

int SimulatedSynth::getGlobalByte (int position) const
{
    const std::lock_guard<std::mutex> sl (memoryLock);
    return (position >= 0 && position < globalBytes) ? globalBlock[(size_t) position] : 0;
}

void SimulatedSynth::setGlobalByte (int position, int value)
{
    const std::lock_guard<std::mutex> sl (memoryLock);
    if (position >= 0 && position < globalBytes)
        globalBlock[(size_t) position] = clampByte (value);
}

int SimulatedSynth::getSwitch (int nrpnNumber) const
{
    const std::lock_guard<std::mutex> sl (memoryLock);
    for (int i = 0; i < 3; ++i)
        if (switchNumbers[i] == nrpnNumber)
            return switches[i];
    // Tells a number that is no switch from a switch whose value is 0.
    return -1;
}

int SimulatedSynth::getCurrentBank() const
{
    const std::lock_guard<std::mutex> sl (memoryLock);
    return currentBank;
}

int SimulatedSynth::getCurrentProgram() const
{
    const std::lock_guard<std::mutex> sl (memoryLock);
    return currentProgram;
}

int SimulatedSynth::getChannel() const
{
    const std::lock_guard<std::mutex> sl (memoryLock);
    return channelLocked();
}

int SimulatedSynth::channelLocked() const noexcept
{
    // Position 2 of the global block holds the channel. Values outside 1 to 16 name no single
    // channel, and sending then falls back to channel 1. The caller holds memoryLock.
    const int setting = globalBlock[2];
    return (setting >= 1 && setting <= 16) ? setting : 1;
}

bool SimulatedSynth::listensTo (int channel) const noexcept
{
    // The same setting read for receiving: a value outside 1 to 16 hears all channels. With 0, as
    // after construction, messages leave on channel 1 but arrive on any.
    const int setting = globalBlock[2];
    return setting < 1 || setting > 16 || setting == channel;
}

juce::Array<juce::uint8> SimulatedSynth::patternImage (juce::uint32 seed)
{
    juce::Array<juce::uint8> image;
    image.insertMultiple (0, 0, imageBytes);
    // The seed goes in twice, once shifted, so that close seeds differ in more than their lowest
    // bits.
    juce::uint64 state = 0x632BE59BD9B4E019ull ^ ((juce::uint64) seed << 17) ^ seed;
    auto* bytes = image.getRawDataPointer();

    // Each step writes eight bytes, so the image size must be a multiple of 8. Taking the bytes by
    // shifting makes the result independent of the machine's byte order.
    for (int i = 0; i < imageBytes; i += 8)
    {
        const auto word = splitMix (state);
        for (int j = 0; j < 8; ++j)
            bytes[i + j] = (juce::uint8) (word >> (8 * j));
    }

    // Only bytes 0..2045 travel in a dump whole.
    bytes[2046] = 0;
    bytes[2047] = 0;
    return image;
}

void SimulatedSynth::fillWithPattern (juce::uint32 seed)
{
    // The images are made before the lock is taken, to keep it short. Image 0 goes to the edit
    // buffer and the rest to the slots in order: with seed 1 the edit buffer gets pattern 1031 and
    // the first slot pattern 1032.
    std::vector<juce::Array<juce::uint8>> images;
    images.reserve ((size_t) (numBanks * programsPerBank + 1));
    for (juce::uint32 s = 0; s <= (juce::uint32) (numBanks * programsPerBank); ++s)
        images.push_back (patternImage (seed * 1031u + s));

    const std::lock_guard<std::mutex> sl (memoryLock);
    std::memcpy (editBuffer.data(), images[0].begin(), (size_t) imageBytes);
    for (size_t s = 1; s < images.size(); ++s)
        std::memcpy (banks.data() + (s - 1) * imageBytes, images[s].begin(), (size_t) imageBytes);
}

//==============================================================================
// Hearing the plug-in

int SimulatedSynth::process()
{
    // Held for the whole call, so code that runs inside an injection must not call process() or
    // deliverAnswers(): the mutex is not recursive.
    const std::lock_guard<std::mutex> pl (processLock);
    int handled = 0;

    // A whole receive of every bank takes a round per program; far more
    // means the plug-in and the synthesizer answer each other without end.
    constexpr int maxRounds = 1 << 16;

    for (int round = 0;; ++round)
    {
        if (round == maxRounds)
        {
            std::fprintf (stderr, "SimulatedSynth::process: still hearing the plug-in after %d rounds; "
                                  "it and the synthesizer answer each other without end\n",
                          maxRounds);
            return handled;
        }

        // Timed messages whose moment has come are put on the wire first, so the listener has them
        // in the inbox before it is emptied.
        fromPlugIn.deliverDue();
        const auto messages = inbox->take();
        {
            // This scope ends before the answers go out. Otherwise a plug-in that reacts at once
            // and reads the synthesizer's state would block on memoryLock.
            const std::lock_guard<std::mutex> sl (memoryLock);
            for (const auto& message : messages)
                takeBytes (message.getRawData(), message.getRawDataSize());
        }
        handled += (int) messages.size();

        // Answering may make the plug-in send again at once (the next request
        // of a bank receive); the loop hears that too.
        const auto due = takeDueAnswers (false);
        for (const auto& answer : due)
            inject (answer.bytes, answer.pieceSize);

        // Ends when a round had neither messages nor due answers. Delayed and held answers are not
        // waited for; a delayed one goes out in a later call.
        if (messages.empty() && due.empty())
            return handled;
    }
}

void SimulatedSynth::takeBytes (const juce::uint8* bytes, int size)
{
    // Only channel messages and System Exclusive are acted on; real-time and
    // system common messages pass by unheard.
    parser.feed (bytes, size, [this] (MidiByteParser::Message m) {
        if (m.data[0] == sysexStart)
            handleSysex (juce::Array<juce::uint8> (m.data, m.size));
        else if (m.data[0] < 0xF0)
            handleChannelMessage (m.data, m.size);
    });
}

void SimulatedSynth::handleChannelMessage (const juce::uint8* message, int length)
{
    // Logged before the channel test, so getReceived() also shows messages that the synthesizer
    // then ignores.
    received.push_back (juce::MidiMessage (message, length));

    if (! listensTo ((message[0] & 0x0F) + 1))
        return;

    switch (message[0] & 0xF0)
    {
        case 0xB0:
            handleController (message[1], message[2]);
            break;

        case 0xC0:
            // The bank chosen earlier takes effect here, with the program change. A number without
            // a slot changes nothing, not even the current program.
            if (const auto* source = slot (nextBank, message[1]))
            {
                currentBank = nextBank;
                currentProgram = message[1];
                std::memcpy (editBuffer.data(), source, (size_t) imageBytes);
            }
            break;

        default:
            break;
    }
}

void SimulatedSynth::handleController (int controller, int value)
{
    // Selection and halves persist between messages, so after one full set a lone controller 38
    // changes the same parameter again with the old upper half.
    switch (controller)
    {
        // clang-format off
        case 99:  nrpnMsb = value; selection = Selection::nrpn; break;
        case 98:  nrpnLsb = value; selection = Selection::nrpn; break;
        case 101:
        case 100: selection = Selection::rpn; break;   // no RPN is acted on
        case 6:   valueMsb = value; break;
        // clang-format on
        case 38:
            // After an RPN selection the value is dropped; otherwise it would land on the NRPN
            // number chosen before it.
            if (selection == Selection::nrpn)
            {
                const int number = nrpnMsb * 128 + nrpnLsb;
                const int fullValue = valueMsb * 128 + value;
                nrpnLog.push_back ({ number, fullValue });
                applyNrpn (number, fullValue);
            }
            break;
        case 32:
            // An unknown bank is ignored and the earlier choice stays.
            if (value < numBanks)
                nextBank = value;
            break;
        default:
            break;
    }
}

void SimulatedSynth::applyNrpn (int number, int value)
{
    // Switches are looked up first because their numbers also fall inside the ranges below; 164,
    // for one, would otherwise be taken for a layer A parameter.
    for (int i = 0; i < 3; ++i)
    {
        if (switchNumbers[i] == number)
        {
            switches[i] = value;
            return;
        }
    }

    if (number < layerBOffset)
    {
        // The table holds 0 both for parameter 0 and for numbers without a parameter. A 0 is
        // therefore believed just for number 0; otherwise unmapped numbers would overwrite the
        // first byte.
        const int byte = programModel->paramOfNrpn[number];
        if (number == 0 || byte != 0)
            editBuffer[(size_t) byte] = clampByte (value);
        return;
    }

    if (number < firstGlobalNumber)
    {
        // Layer B reuses layer A's table: number 2060 is looked up as 12, and the byte found there
        // is moved up by 1024.
        const int layerANumber = number - layerBOffset;
        const int byte = programModel->paramOfNrpn[layerANumber];
        if (layerANumber == 0 || byte != 0)
            editBuffer[(size_t) (byte + layerBytes)] = clampByte (value);
        return;
    }

    const int position = globalModel->get_ParamFromNRPN (number);
    // Numbers up to 16383 reach this point, so the position is checked before it is used as an
    // index.
    if (position >= 0 && position < globalBytes)
        globalBlock[(size_t) position] = clampByte (value);
}

void SimulatedSynth::handleSysex (const juce::Array<juce::uint8>& message)
{
    received.push_back (juce::MidiMessage (message.begin(), message.size()));

    const int length = message.size();
    // Five bytes are the start, manufacturer, device, type and end. The length is tested first so
    // that the indexed reads here and in the switch stay inside the message.
    if (length < 5 || message[1] != manufacturer || message[2] != device)
        return;

    switch (message[3])
    {
        case globalRequestType:
            if (length == 5)
                queueAnswer (globalDump());
            break;

        case editRequestType:
            if (length == 5)
                queueAnswer (editBufferDump());
            break;

        case programRequestType:
            // A program request carries bank and program between type and end, hence seven bytes.
            // One for an unknown slot gets no answer.
            if (length == 7 && slot (message[4], message[5]) != nullptr)
                queueAnswer (programDump (message[4], message[5]));
            break;

        case programDumpType:
            if (ProgramImage::isDump (message.begin(), length, programDumpType))
            {
                if (auto* target = slot (message[4], message[5]))
                {
                    // The packed data starts after six bytes, as bank and program follow the type.
                    // The codec leaves its result in its own programData, so it may be used just
                    // under memoryLock.
                    codec->UnPack_Data (juce::Array<juce::uint8> (message.begin() + 6, ProgramImage::packedBytes));
                    std::memcpy (target, codec->programData.begin(), (size_t) imageBytes);
                }
            }
            break;

        case editDumpType:
            if (ProgramImage::isDump (message.begin(), length, editDumpType))
            {
                // An edit dump has no bank or program, so its data starts at 4. The current bank
                // and program stay as they were.
                codec->UnPack_Data (juce::Array<juce::uint8> (message.begin() + 4, ProgramImage::packedBytes));
                std::memcpy (editBuffer.data(), codec->programData.begin(), (size_t) imageBytes);
            }
            break;

        default:
            break;
    }
}

std::vector<juce::MidiMessage> SimulatedSynth::getReceived() const
{
    const std::lock_guard<std::mutex> sl (memoryLock);
    return received;
}

std::vector<SimulatedSynth::NrpnEvent> SimulatedSynth::getNrpnLog() const
{
    const std::lock_guard<std::mutex> sl (memoryLock);
    return nrpnLog;
}

void SimulatedSynth::clearLogs()
{
    const std::lock_guard<std::mutex> sl (memoryLock);
    // Just the two logs are emptied; the memory and the waiting answers stay.
    received.clear();
    nrpnLog.clear();
}

//==============================================================================
// Dumps and answers

juce::Array<juce::uint8> SimulatedSynth::globalDump() const
{
    // The dump functions read the memory without locking, so the caller must hold memoryLock. A
    // stored 200 leaves here as 200 & 0x7F = 72.
    juce::Array<juce::uint8> bytes { sysexStart, manufacturer, device, globalDumpType };
    for (int i = 0; i < globalDumpLength; ++i)
        bytes.add ((juce::uint8) (globalBlock[(size_t) i] & 0x7F));   // data bytes only
    bytes.add (sysexEnd);
    return bytes;
}

juce::Array<juce::uint8> SimulatedSynth::programDump (int bank, int program) const
{
    // The slot is not checked here; callers have to rule out numbers without one first.
    return codec->Pack_Data (juce::Array<juce::uint8> (slot (bank, program), imageBytes), true, bank, program);
}

juce::Array<juce::uint8> SimulatedSynth::editBufferDump() const
{
    return codec->Pack_Data (juce::Array<juce::uint8> (editBuffer.data(), imageBytes), false, 0, 0);
}

juce::Array<juce::uint8> SimulatedSynth::shaped (juce::Array<juce::uint8> bytes) const
{
    if (bytes.size() > 1)
        bytes.set (1, manufacturerByte);

    // The length counts the end byte: cut to 10 with an ending, the message keeps nine of its
    // bytes and 0xF7 takes the tenth place. Zero leaves it whole.
    if (truncateTo > 0 && truncateTo < bytes.size())
    {
        bytes.removeRange (truncateTo, bytes.size() - truncateTo);
        if (truncatedEndsWithF7)
            bytes.set (truncateTo - 1, sysexEnd);
    }
    return bytes;
}

void SimulatedSynth::queueAnswer (juce::Array<juce::uint8> bytes)
{
    // Returns before counting, so answers suppressed by silence use up none of the numbers that
    // dropAnswer() refers to.
    if (answerMode == AnswerMode::silent)
        return;

    const auto ordinal = ++answersFormed;
    const auto dropped = std::find (dropOrdinals.begin(), dropOrdinals.end(), ordinal);
    if (dropped != dropOrdinals.end())
    {
        dropOrdinals.erase (dropped);
        return;
    }

    // The lowest value is due at any time and the highest at none, so an immediate, a delayed and
    // a held answer all pass the same comparison in takeDueAnswers().
    double due = std::numeric_limits<double>::lowest();
    if (answerMode == AnswerMode::held)
        due = std::numeric_limits<double>::max();
    else if (answerMode == AnswerMode::delayed)
        due = Clock::nowMs() + answerDelayMs;

    // Shape, piece size and due time are fixed now. Later changes of the settings leave waiting
    // answers alone, so a held one stays held until deliverAnswers().
    pending.push_back ({ shaped (std::move (bytes)), pieceSize, due, ordinal });
}

std::vector<SimulatedSynth::Answer> SimulatedSynth::takeDueAnswers (bool all)
{
    const std::lock_guard<std::mutex> sl (memoryLock);
    const double now = Clock::nowMs();

    std::vector<Answer> due, waiting;
    for (auto& answer : pending)
        ((all || answer.dueMs <= now) ? due : waiting).push_back (std::move (answer));
    pending.swap (waiting);

    // Released all together, answers go in the order they were formed. Otherwise the due time
    // decides: one formed at 0 with a delay of 50 follows one formed at 5 with a delay of 10. The
    // stable sort keeps equal times, such as immediate answers, in order.
    std::stable_sort (due.begin(), due.end(), [all] (const Answer& a, const Answer& b) {
        return all ? a.order < b.order : a.dueMs < b.dueMs;
    });
    return due;
}

void SimulatedSynth::setAnswerMode (AnswerMode mode, double delayMs)
{
    const std::lock_guard<std::mutex> sl (memoryLock);
    answerMode = mode;
    answerDelayMs = delayMs;
}

void SimulatedSynth::deliverAnswers()
{
    {
        // Limited to this scope because process() takes the same mutex itself.
        const std::lock_guard<std::mutex> pl (processLock);
        for (const auto& answer : takeDueAnswers (true))
            inject (answer.bytes, answer.pieceSize);
    }
    // Hears what the plug-in sent in return. In held mode, the answers to that wait for the next
    // call.
    process();
}

int SimulatedSynth::getPendingAnswerCount() const
{
    const std::lock_guard<std::mutex> sl (memoryLock);
    return (int) pending.size();
}

void SimulatedSynth::dropAnswer (int k)
{
    const std::lock_guard<std::mutex> sl (memoryLock);
    // Counts from now: after four answers, k = 2 drops the sixth. A k below 1 is ignored.
    if (k >= 1)
        dropOrdinals.push_back (answersFormed + k);
}

void SimulatedSynth::setTruncation (int length, bool endWithF7)
{
    const std::lock_guard<std::mutex> sl (memoryLock);
    // Zero or less turns the cutting off.
    truncateTo = juce::jmax (0, length);
    truncatedEndsWithF7 = endWithF7;
}

void SimulatedSynth::setManufacturer (juce::uint8 manufacturerCode)
{
    const std::lock_guard<std::mutex> sl (memoryLock);
    manufacturerByte = manufacturerCode;
}

void SimulatedSynth::setPieceSize (int bytes)
{
    const std::lock_guard<std::mutex> sl (memoryLock);
    pieceSize = juce::jmax (0, bytes);
}

void SimulatedSynth::setGlobalDumpLength (int bytes)
{
    const std::lock_guard<std::mutex> sl (memoryLock);
    // The limit keeps globalDump() from reading past the end of the block.
    globalDumpLength = juce::jlimit (0, globalBytes, bytes);
}

//==============================================================================
// Sending into the plug-in

void SimulatedSynth::inject (const juce::Array<juce::uint8>& bytes, int pieces)
{
    if (bytes.isEmpty())
        return;

    // Everything goes through the input's byte parser, as from a cable: an
    // unfinished message is abandoned by the next status byte there.
    const std::lock_guard<std::mutex> il (injectLock);
    // The lock above covers the whole loop, so another thread's message cannot land between two
    // pieces. Bytes that are no whole System Exclusive message are split plainly: ten in pieces of
    // 4 go as 4, 4 and 2.
    if (pieces <= 0)
        toPlugIn.injectBytes (bytes.begin(), bytes.size());
    else if (isWholeSysex (bytes))
        toPlugIn.injectSysexInPieces (bytes.begin(), bytes.size(), pieces);
    else
        for (int offset = 0; offset < bytes.size(); offset += pieces)
            toPlugIn.injectBytes (bytes.begin() + offset, juce::jmin (pieces, bytes.size() - offset));
}

bool SimulatedSynth::turnKnob (int parameter, int value)
{
    if (parameter < 0 || parameter >= imageBytes || value < 0 || value > 255)
        return false;

    // Both layers share one table of numbers. Parameter 1030 is byte 6 of layer B, so it is sent
    // with the number of byte 6 plus 2048.
    const int layerByte = parameter % layerBytes;
    const int layerANumber = programModel->nrpnOfParam[layerByte];
    // A 0 from the table means that there is no number, except for byte 0, whose number really is
    // 0.
    if (layerANumber == 0 && layerByte != 0)
        return false;

    const int number = layerANumber + (parameter >= layerBytes ? layerBOffset : 0);
    juce::Array<juce::uint8> bytes;
    {
        const std::lock_guard<std::mutex> sl (memoryLock);
        // Stored under the same lock that reads the channel, and before the message leaves, so the
        // plug-in finds the new value if it asks at once.
        editBuffer[(size_t) parameter] = (juce::uint8) value;
        appendNrpn (bytes, channelLocked(), number, value);
    }
    inject (bytes, 0);
    return true;
}

void SimulatedSynth::sendNrpn (int number, int value)
{
    juce::Array<juce::uint8> bytes;
    // Just sends: the synthesizer's own memory keeps its old value, unlike in turnKnob(). The
    // limit is the largest number that two 7-bit halves can hold.
    appendNrpn (bytes, getChannel(), juce::jlimit (0, 16383, number), juce::jlimit (0, 16383, value));
    inject (bytes, 0);
}

void SimulatedSynth::sendController (int controller, int value)
{
    juce::Array<juce::uint8> bytes;
    appendController (bytes, getChannel(), controller, value);
    inject (bytes, 0);
}

bool SimulatedSynth::selectProgram (int bank, int program)
{
    juce::Array<juce::uint8> bytes;
    {
        const std::lock_guard<std::mutex> sl (memoryLock);
        const auto* source = slot (bank, program);
        if (source == nullptr)
            return false;

        // The next bank is set too, so a later program change from the plug-in without a bank
        // select stays in this bank.
        currentBank = nextBank = bank;
        currentProgram = program;
        std::memcpy (editBuffer.data(), source, (size_t) imageBytes);

        const int channel = channelLocked();
        // The bank goes first because it takes effect with the program change that follows.
        appendController (bytes, channel, 32, bank);
        appendChannelMessage (bytes, 0xC0, channel, program);
    }
    inject (bytes, 0);
    return true;
}

template <typename MakeDump>
void SimulatedSynth::sendShaped (MakeDump makeDump)
{
    juce::Array<juce::uint8> bytes;
    int pieces = 0;
    {
        const std::lock_guard<std::mutex> sl (memoryLock);
        // The dump is made with memoryLock held, so makeDump must not take it. These dumps are cut
        // and altered like answers, but pass by the answer mode and the count for dropAnswer().
        bytes = shaped (makeDump());
        pieces = pieceSize;
    }
    inject (bytes, pieces);
}

void SimulatedSynth::sendEditBufferDump()
{
    sendShaped ([this] { return editBufferDump(); });
}

bool SimulatedSynth::sendProgramDump (int bank, int program)
{
    if (slot (bank, program) == nullptr)   // only checks the numbers
        return false;
    sendShaped ([this, bank, program] { return programDump (bank, program); });
    return true;
}

void SimulatedSynth::sendGlobalDump()
{
    sendShaped ([this] { return globalDump(); });
}

void SimulatedSynth::sendBytes (const juce::Array<juce::uint8>& bytes)
{
    // Sent exactly as given, without the manufacturer, cutting or piece settings, so a test can
    // send malformed data.
    inject (bytes, 0);
}

void SimulatedSynth::sendMessage (const juce::MidiMessage& message)
{
    // This path does not go through inject(), so it takes the lock itself to stay out of a message
    // that is being sent in pieces.
    const std::lock_guard<std::mutex> il (injectLock);
    toPlugIn.injectMessage (message);
}

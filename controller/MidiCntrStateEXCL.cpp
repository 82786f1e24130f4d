#include "MidiCntrState.h"
#include "SettingsFiles.h"
#include "model/BankFolder.h"

#include "platform/Clock.h"

#include <cstring>
#include <optional>

// The synthesizer's System Exclusive messages: requests for the edit buffer,
// single programs and the global settings; the dumps that answer them; the
// bank-receive chain, which asks for the next program as each one arrives;
// and programs sent back to the synthesizer.

namespace
{
    using namespace ProgramImage;

    constexpr juce::uint8 programRequest = 0x05;
    constexpr juce::uint8 editRequest = 0x06;
    constexpr juce::uint8 globalRequest = 0x0E;
    constexpr juce::uint8 globalDump = 0x0F;

    constexpr int globalHeaderBytes = 4;       // F0 01 2F 0F
    constexpr int channelPosition = 2;         // 0 all channels, else 1..16
    constexpr int lastUserBank = 3;            // U4
    using BankFolder::programsPerBank;

    // Every message of this synthesizer starts F0 01 2F: System Exclusive,
    // its maker and its device.
    bool isOurs (const juce::uint8* m, int length) noexcept
    {
        return m != nullptr && length >= 4 && m[0] == sysexStart && m[1] == manufacturerDsi && m[2] == deviceZez2;
    }
}

//==============================================================================
// Sending.

bool MidiCntrState::sendSysex (const juce::MemoryBlock& data)
{
    if (midiOut == nullptr || ! midiOut->portOpen)
        return false;

    // A short message goes out in the same locked step as the reset of the
    // NRPN memory; a long one goes with the lock free, and every NRPN sent
    // meanwhile carries its number.
    if ((int) data.getSize() <= MIDI_OUT_Control::queuedSysexLimit)
    {
        const juce::ScopedLock sl (stateLock);
        return sendSysexLocked (data);
    }

    {
        const juce::ScopedLock sl (stateLock);
        ++sysexInFlight;
        selectionChanged (Clock::nowMs(), -1);
    }

    const bool sent = midiOut->Send_SYSEX (data);

    {
        const juce::ScopedLock sl (stateLock);
        --sysexInFlight;
        selectionChanged (Clock::nowMs(), -1);
    }

    // The port was open and its device went away under the dump: the
    // synthesizer is out of reach, and every view that shows the link says so.
    if (! sent)
    {
        onLine = false;
        Update_GUI (GuiCode::make (GuiCode::offLine));
    }
    return sent;
}

bool MidiCntrState::sendSysexLocked (const juce::MemoryBlock& data)
{
    if (midiOut == nullptr || ! midiOut->portOpen)
        return false;

    const bool sent = midiOut->Send_SYSEX (data);
    selectionChanged (Clock::nowMs(), -1);
    return sent;
}

void MidiCntrState::Dump_Request (int type, int bank, int program)
{
    juce::uint8 bytes[7] = { sysexStart, manufacturerDsi, deviceZez2, 0, 0, 0, 0 };
    int length = 5;

    switch (type)
    {
        case programRequest:
            if (! isBankNumber (bank) || program < 0 || program >= programsPerBank)
                return;
            bytes[3] = programRequest;
            bytes[4] = (juce::uint8) bank;
            bytes[5] = (juce::uint8) program;
            bytes[6] = sysexEnd;
            length = 7;
            break;

        case editRequest:
        case globalRequest:
            bytes[3] = (juce::uint8) type;
            bytes[4] = sysexEnd;
            break;

        default:
            return;
    }

    const juce::MemoryBlock data (bytes, (size_t) length);
    const juce::ScopedLock sl (stateLock);

    if (! sendSysexLocked (data) || type != programRequest)
        return;

    // The answer to this request is the one dump a running receive takes as
    // its own; the receive it was made for is kept with it, so that its
    // answer can never drive a receive started after it.
    requestOutstanding = true;
    requestReceive = bankReceive ? receiveSerial : 0;
    requestBank = bank;
    requestProgram = program;
}

void MidiCntrState::ReceiveBuffer()
{
    Dump_Request (editRequest);
}

void MidiCntrState::getPOLL()
{
    onLine = false;
    Update_GUI (GuiCode::make (GuiCode::offLine));
    Dump_Request (globalRequest);
}

bool MidiCntrState::SEND_PROGRAM (bool store, bool toBank, int bank, int program,
                                  const juce::Array<juce::uint8>& data, bool, bool, bool updateGui)
{
    if (! store)
        return false;

    if (toBank && (! isBankNumber (bank) || program < 0 || program >= programsPerBank))
        return false;

    {
        const juce::ScopedLock sl (stateLock);

        if (toBank)
        {
            if (auto* target = bankStore[bank])
                target->SetData (program, data);
        }
        else
        {
            workingBank.Patch_Set (data);
            editBufferReplaced();
        }
    }

    if (toBank)
        Update_GUI (GuiCode::make (GuiCode::bankStoreChanged));

    if (updateGui)
        Update_GUI (GuiCode::make (GuiCode::newProgram));

    // The synthesizer takes the same program: into that bank slot as a
    // program dump, or into its edit buffer as an edit-buffer dump.
    juce::MemoryBlock dump ((size_t) (toBank ? programDumpBytes : editDumpBytes), true);
    writeDump (data.begin(), data.size(), toBank, bank, program, static_cast<juce::uint8*> (dump.getData()));
    return sendSysex (dump);
}

bool MidiCntrState::TransmitBuffer()
{
    juce::Array<juce::uint8> image;
    {
        const juce::ScopedLock sl (stateLock);
        image = workingBank.Patch_Get();
    }

    constexpr bool store = true, toBank = false, updateGui = true;
    return SEND_PROGRAM (store, toBank, 0, 0, image, unreadFlag, unreadFlag, updateGui);
}

void MidiCntrState::startBankReceive (int kind, int bank, int program)
{
    {
        const juce::ScopedLock sl (stateLock);
        transferActive = true;
        transferMode = kind;
    }

    if (kind != 0 && kind != 7)
        return;

    {
        const juce::ScopedLock sl (stateLock);
        bankReceive = true;
        if (++receiveSerial == 0)   // 0 stands for no receive
            ++receiveSerial;
        receiveEnded = false;
        lastReceived = -1;
    }

    Dump_Request (programRequest, kind == 0 ? bank : 0, program);
}

void MidiCntrState::endTransfer()
{
    // The request still outstanding stays on record: its answer, should it
    // come, goes to its bank slot only, in this receive's absence as in a
    // receive started later.
    const juce::ScopedLock sl (stateLock);
    transferActive = false;
    bankReceive = false;
    transferMode = -1;
    receiveEnded = false;
}

//==============================================================================
// Receiving, on the MIDI input thread.

void MidiCntrState::MIDIExclRec (const juce::uint8* message, int length)
{
    // Only this synthesizer's messages are acted on; a universal reply or
    // another maker's message is let go.
    if (! isOurs (message, length))
        return;

    switch (message[3])
    {
        case programDumpType:
        case editDumpType:
            Rec_Sound_Dump (message, length);
            break;

        case globalDump:
            Main_Dump (message, length);
            break;

        default:
            break;
    }
}

MidiCntrState::SoundDump MidiCntrState::readSoundDump (const juce::uint8* m, int length) noexcept
{
    using Kind = SoundDump::Kind;
    SoundDump dump;

    if (! isOurs (m, length))
        return dump;

    // A dump is whole only at its exact length and with its final F7: a
    // longer message or one whose last byte is another is a different
    // message, and its bytes are not taken as a program.
    const auto shapeFault = [m, length] (int wholeLength) -> std::optional<Kind> {
        if (length < wholeLength)
            return Kind::truncated;
        if (length > wholeLength || m[length - 1] != sysexEnd)
            return Kind::malformed;
        return std::nullopt;
    };

    switch (m[3])
    {
        case editDumpType:
            if (const auto fault = shapeFault (editDumpBytes))
            {
                dump.kind = *fault;
                return dump;
            }

            dump.kind = Kind::editBuffer;
            dump.packed = m + 4;
            return dump;

        case programDumpType:
            break;

        case globalDump:
            dump.kind = Kind::global;
            return dump;

        default:
            dump.kind = Kind::unknown;
            return dump;
    }

    if (const auto fault = shapeFault (programDumpBytes))
    {
        dump.kind = *fault;
        return dump;
    }

    dump.bank = m[4];
    dump.program = m[5];

    if (! isBankNumber (dump.bank) || dump.program >= programsPerBank)
    {
        dump.kind = Kind::outOfRange;
        return dump;
    }

    dump.kind = Kind::program;
    dump.packed = m + 6;
    return dump;
}

void MidiCntrState::Rec_Sound_Dump (const juce::uint8* m, int length)
{
    if (unpackedImage.size() != imageBytes)
        return;

    const auto dump = readSoundDump (m, length);

    if (dump.kind == SoundDump::Kind::editBuffer)
        takeEditDump (dump);
    else if (dump.kind == SoundDump::Kind::program)
        takeProgramDump (dump);
}

void MidiCntrState::takeEditDump (const SoundDump& dump)
{
    auto* image = unpackedImage.getRawDataPointer();
    unpack (dump.packed, packedBytes, image);
    {
        const juce::ScopedLock sl (stateLock);
        if (workingBank.editBuffer.size() == imageBytes)
            std::memcpy (workingBank.editBuffer.getRawDataPointer(), image, (size_t) imageBytes);
        editBufferReplaced();
    }
    Update_GUI (GuiCode::make (GuiCode::newProgram));
}

void MidiCntrState::takeProgramDump (const SoundDump& dump)
{
    const int bank = dump.bank, program = dump.program;
    auto* image = unpackedImage.getRawDataPointer();
    unpack (dump.packed, packedBytes, image);

    enum class Kind
    {
        selected,   // a program the synthesizer chose: it becomes the current one
        slotOnly,   // fills its bank slot and nothing else
        received    // the running receive's answer: it moves the receive on
    } kind;

    {
        const juce::ScopedLock sl (stateLock);

        const bool answers = requestOutstanding && requestBank == bank && requestProgram == program;
        if (answers)
            requestOutstanding = false;

        // A receive follows its own requests: only the answer to the one it
        // made last moves it on, so a cancelled receive's late answer or a
        // dump the synthesizer sends of its own accord can neither start a
        // second chain nor end the receive early. Either fills its slot
        // only, as the receive's answers do once it has been cancelled.
        if (bankReceive)
            kind = (answers && transferActive && requestReceive == receiveSerial) ? Kind::received : Kind::slotOnly;
        else
            kind = (answers && requestReceive != 0) ? Kind::slotOnly : Kind::selected;

        if (auto* target = bankStore[bank])
            target->SetData (program, unpackedImage);

        // Whatever program it was, the synthesizer may hold other values now.
        forgetSentValues();

        if (kind == Kind::selected)
        {
            currentBank = bank;
            currentProgram = program;
            if (workingBank.editBuffer.size() == imageBytes)
                std::memcpy (workingBank.editBuffer.getRawDataPointer(), image, (size_t) imageBytes);
            editBufferReplaced();
        }

        // The next request, the progress and the end are decided in the same
        // locked step as the answer, so a cancel and a new receive on the
        // message thread fall wholly before or wholly after it.
        if (kind == Kind::received)
        {
            continueBankReceive (bank, program, transferMode);
            return;
        }
    }

    Update_GUI (GuiCode::make (GuiCode::bankStoreChanged));
    if (kind == Kind::selected)
        Update_GUI (GuiCode::make (GuiCode::newProgram));
}

void MidiCntrState::continueBankReceive (int bank, int program, int mode)
{
    lastReceived = (bank << 8) | program;
    Update_GUI (GuiCode::make (GuiCode::transferProgress, (juce::uint32) bank, (juce::uint32) program));

    if (program < programsPerBank - 1)
    {
        Dump_Request (programRequest, bank, program + 1);
        return;
    }

    if (mode == 7 && bank < lastUserBank)
    {
        transferBank = bank + 1;
        transferCounter = 0;
        Dump_Request (programRequest, bank + 1, 0);
        return;
    }

    // The last program of the chosen bank, or of U4 in a receive of all
    // user banks: the receive has everything it asked for.
    Update_GUI (GuiCode::make (GuiCode::bankStoreChanged));
    receiveEnded = true;
    Update_GUI (GuiCode::make (GuiCode::transferEnd));
}

void MidiCntrState::Main_Dump (const juce::uint8* m, int length)
{
    if (! isOurs (m, length))
        return;

    bool channelChanged = false;

    {
        const juce::ScopedLock sl (stateLock);

        auto* block = static_cast<juce::uint8*> (globalBlock.getData());
        const int blockSize = (int) globalBlock.getSize();

        // The bytes between the header and the final F7.
        if (length >= globalHeaderBytes + 2)
        {
            const int count = juce::jmin (blockSize, length - globalHeaderBytes - 1);
            std::memcpy (block, m + globalHeaderBytes, (size_t) count);
        }

        onLine = true;

        if (channelPosition < blockSize)
        {
            const int setting = (juce::int8) block[channelPosition];
            if (setting <= 16)
            {
                const int channel = setting <= 0 ? 1 : setting;
                if (channel != synthChannel)
                {
                    synthChannel = channel;
                    setSettingsByte (SettingsFiles::channelByte, channel);
                    channelChanged = true;
                }
            }
        }
    }

    if (channelChanged)
        Internal_CHANNEL_Change();

    Update_GUI (GuiCode::make (GuiCode::onLine));
}

int MidiCntrState::GetValue_Main (int position)
{
    const juce::ScopedLock sl (stateLock);

    if (position < 0 || (size_t) position >= globalBlock.getSize())
        return 0;

    const int value = static_cast<const juce::uint8*> (globalBlock.getData())[position];

    // The channel setting reads as the menu's index: 0 for all channels and for channel 1.
    if (position == channelPosition)
        return value == 0 ? 0 : value - 1;

    return value;
}

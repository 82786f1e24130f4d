#include "MidiCntrState.h"
#include "SettingsFiles.h"

#include "platform/Clock.h"

#include <cstring>

// The two MIDI inputs: the synthesizer's port and the optional controller
// keyboard, both delivering to this one object.

void MidiCntrState::ActivatePorts()
{
    using namespace SettingsFiles;

    midiOut = std::make_unique<MIDI_OUT_Control>();

    // The MIDI link's buffers are sized before the first callback can come,
    // so taking a message in, or sending an NRPN from the audio thread, does
    // not allocate.
    {
        const juce::ScopedLock sl (stateLock);
        nrpnBlock.ensureSize (256);
    }
    sysexBuffer.ensureStorageAllocated (maxSysexBytes);
    sysexDispatch.ensureStorageAllocated (maxSysexBytes);
    unpackedImage.insertMultiple (0, 0, ProgramImage::imageBytes);

    // Port choices are the device index + 1 as a signed byte (0 or below is
    // none), with the mark of the device's name beside. A stored position is
    // opened only where it still names the device chosen, or where that
    // device has gone meanwhile; a device that is not there leaves its port
    // closed rather than open another one in its place.
    // The lists are read only when a port was chosen: with none there is
    // nothing to look for, and the system's device layer is best left alone
    // by instances that start at once on several threads.
    const auto chosen = [this] (int portByte) {
        const juce::ScopedLock sl (stateLock);
        return (int) (juce::int8) getSettingsByte (portByte) > 0;
    };
    const auto devices = MidiDevices::current();
    const bool inputChosen = chosen (synthInputByte) || chosen (controllerInputByte);
    const auto inputs = devices != nullptr && inputChosen ? devices->getInputNames() : juce::StringArray();
    const auto outputs = devices != nullptr && chosen (outputByte) ? devices->getOutputNames() : juce::StringArray();

    const int synthIn = startUpChoice (synthInputByte, inputs);
    Activate_MIDI_IN (synthIn, inputs[synthIn - 1]);

    // The controller keyboard never shares the synthesizer's input.
    const int keyboardIn = startUpChoice (controllerInputByte, inputs);
    if (keyboardIn > 0 && keyboardIn == synthIn)
        storePortChoice (controllerInputByte, 0, {});
    else
        Activate_MIDI_KBD (keyboardIn, inputs[keyboardIn - 1]);

    const int output = startUpChoice (outputByte, outputs);
    midiOut->Activate_Port (output, outputs[output - 1]);

    clockOut = getSettingsByte (clockOutByte) == 1;
    thruInToHost = getSettingsByte (thruInToHostByte) == 1;
    pcAutomation = getSettingsByte (pcAutomationByte) == 1;
    thruHostToHost = false;
    thruHostToOut = true;

    GetSyncModes();
}

namespace
{
    juce::String currentInputName (int n)
    {
        if (n < 1)
            return {};

        const auto devices = MidiDevices::current();
        return devices != nullptr ? devices->getInputNames()[n - 1] : juce::String();
    }
}

// clang-format off
void MidiCntrState::Activate_MIDI_IN (int n)                             { Activate_MIDI_IN (n, currentInputName (n)); }
void MidiCntrState::Activate_MIDI_KBD (int n)                            { Activate_MIDI_KBD (n, currentInputName (n)); }
void MidiCntrState::Activate_MIDI_IN (int n, const juce::String& name)   { openInput (synthInput, synthInputOpen, n, name); }
void MidiCntrState::Activate_MIDI_KBD (int n, const juce::String& name)  { openInput (controllerInput, controllerInputOpen, n, name, &controllerPort); }
void MidiCntrState::Deactivate_MIDI_IN()                                 { closeInput (synthInput, synthInputOpen); }
void MidiCntrState::Deactivate_MIDI_KBD()                                { closeInput (controllerInput, controllerInputOpen, &controllerPort); }
// clang-format on

int MidiCntrState::startUpChoice (int portByte, const juce::StringArray& names)
{
    const int n = portChoiceOnList (portByte, names);
    if (n < 1)
        return 0;

    // A choice kept by an earlier version has its position alone, which is
    // all there is to go on; the device found there is marked now, so the
    // next start knows it.
    if (getINI_int32Val (SettingsFiles::portNameMarkSlotOf (portByte)) == 0)
        storePortChoice (portByte, n, names[n - 1]);
    else
        setSettingsByte (portByte, n);

    return n;
}

void MidiCntrState::storePortChoice (int portByte, int n, const juce::String& name)
{
    const juce::ScopedLock sl (stateLock);
    setSettingsByte (portByte, n);
    setINI_int32Val (SettingsFiles::portNameMarkSlotOf (portByte),
                     n > 0 && name.isNotEmpty() ? SettingsFiles::deviceNameMark (name) : 0);
}

int MidiCntrState::portChoiceOnList (int portByte, const juce::StringArray& names)
{
    const juce::ScopedLock sl (stateLock);
    const int stored = (int) (juce::int8) getSettingsByte (portByte);
    const auto mark = getINI_int32Val (SettingsFiles::portNameMarkSlotOf (portByte));

    if (stored < 1 || mark == 0)
        return stored;

    if (stored <= names.size() && SettingsFiles::deviceNameMark (names[stored - 1]) == mark)
        return stored;

    for (int k = 0; k < names.size(); ++k)
        if (SettingsFiles::deviceNameMark (names[k]) == mark)
            return k + 1;

    return -1;
}

bool MidiCntrState::portChoiceIs (int portByte, int n, const juce::String& name)
{
    const juce::ScopedLock sl (stateLock);
    if (n < 1 || (int) (juce::int8) getSettingsByte (portByte) != n)
        return false;

    const auto mark = getINI_int32Val (SettingsFiles::portNameMarkSlotOf (portByte));
    return mark == 0 || mark == SettingsFiles::deviceNameMark (name);
}

void MidiCntrState::followPortChoices (const juce::StringArray& inputs, const juce::StringArray& outputs)
{
    using namespace SettingsFiles;

    for (const int portByte : { synthInputByte, controllerInputByte, outputByte })
    {
        const juce::ScopedLock sl (stateLock);
        const int n = portChoiceOnList (portByte, portByte == outputByte ? outputs : inputs);
        if (n > 0 && n != (int) (juce::int8) getSettingsByte (portByte))
            setSettingsByte (portByte, n);
    }
}

void MidiCntrState::openInput (std::unique_ptr<MidiInputPort>& port, std::atomic<bool>& isOpen, int n,
                               const juce::String& name, std::atomic<MidiInputPort*>* identity)
{
    closeInput (port, isOpen, identity);

    if (n < 1)
        return;

    if (auto devices = MidiDevices::current())
    {
        port = devices->openInput (name, n - 1, *this);
        if (port != nullptr)
        {
            // Named before it starts, so its first message is told apart.
            if (identity != nullptr)
                *identity = port.get();

            port->start();
            isOpen = true;
        }
    }
}

void MidiCntrState::closeInput (std::unique_ptr<MidiInputPort>& port, std::atomic<bool>& isOpen,
                                std::atomic<MidiInputPort*>* identity)
{
    // stop() returns once no callback of the port runs any more.
    if (port != nullptr)
        port->stop();

    if (identity != nullptr)
        *identity = nullptr;

    port.reset();
    isOpen = false;
}

//==============================================================================
// Input dispatch, on the MIDI input thread. Both inputs deliver here; only the
// controller keyboard's port is named, so anything else is the synthesizer.

namespace
{
    // The controller keyboard's controllers that stay out of the link: bank
    // select and the NRPN controllers are the plug-in's own business.
    bool keyboardPassesController (int cc) noexcept
    {
        switch (cc)
        {
            case 0:
            case 6:
            case 32:
            case 38:
            case 98:
            case 99: return false;
            default: return true;
        }
    }

    // What the synthesizer's thru to the host keeps back: the NRPN link and
    // System Exclusive are handled here whatever the switch says.
    bool staysWithTheLink (const juce::MidiMessage& message) noexcept
    {
        if (message.isSysEx())
            return true;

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

bool MidiCntrState::isWholeMessage (const juce::uint8* raw, int size) noexcept
{
    if (raw == nullptr || size <= 0)
        return false;

    // A message cut short would have its missing bytes read from beyond it,
    // and would reach the synthesizer's thru cut short.
    const auto status = raw[0];
    if (status < 0x80 || status == ProgramImage::sysexStart || status == ProgramImage::sysexEnd)
        return true;

    if (size != juce::MidiMessage::getMessageLengthFromFirstByte (status))
        return false;

    for (int i = 1; i < size; ++i)
        if (raw[i] >= 0x80)
            return false;

    return true;
}

void MidiCntrState::handleIncomingMidiMessage (MidiInputPort* source, const juce::MidiMessage& message)
{
    if (! isWholeMessage (message.getRawData(), message.getRawDataSize()))
        return;

    if (source != nullptr && source == controllerPort.load())
        handleControllerKeyboard (message);
    else
        handleSynthMessage (message);
}

void MidiCntrState::handleControllerKeyboard (const juce::MidiMessage& message)
{
    if (midiOut == nullptr)
        return;

    if (message.isPitchWheel())
    {
        midiOut->Send_THRU (message);
        return;
    }

    if (! message.isController() || ! keyboardPassesController (message.getControllerNumber()))
        return;

    const int cc = message.getControllerNumber();
    if (cc != 100 && cc != 101)
    {
        midiOut->Send_THRU (message);
        return;
    }

    // An RPN selection moves the synthesizer's data entry away from the
    // parameter we selected last: the next edit sends its number again.
    const juce::ScopedLock sl (stateLock);
    midiOut->Send_THRU (message);
    selectionChanged (Clock::nowMs(), -1);
}

void MidiCntrState::handleSynthMessage (const juce::MidiMessage& message)
{
    if (thruInToHost && ! staysWithTheLink (message))
    {
        SendH_Message (message);
        return;
    }

    const int channel = message.getChannel();
    const auto* raw = message.getRawData();
    const int size = message.getRawDataSize();

    if (message.isNoteOn())
        Internal_NoteOn (channel, message.getNoteNumber(), message.getVelocity());
    else if (message.isNoteOff())
        Internal_NoteOff (channel, message.getNoteNumber());
    else if (message.isController())
        Receive_MIDI_CC (message);
    else if (message.isPitchWheel())
        Internal_Pitch (channel, message.getPitchWheelValue());
    else if (message.isProgramChange())
    {
        const int program = message.getProgramChangeNumber();
        {
            const juce::ScopedLock sl (stateLock);
            currentProgram = program;
        }
        PROGRAM_MESSAGE (currentBank * 128 + program, true, false, pcAutomation);
        Internal_ProgramChange (channel, program);
    }
    else if (raw[0] == ProgramImage::sysexStart)
        takeSysex (raw, size, true);
    else if (! sysexBuffer.isEmpty())
        takeSysex (raw, size, false);

    if (sysexBuffer.size() >= 2 && sysexBuffer.getFirst() == ProgramImage::sysexStart
        && sysexBuffer.getLast() == ProgramImage::sysexEnd)
        dispatchSysex();
}

void MidiCntrState::takeSysex (const juce::uint8* bytes, int length, bool start)
{
    if (start)
    {
        sysexBuffer.clearQuick();

        // A message longer than any the synthesizer sends is not taken at all.
        if (length > maxSysexBytes)
            return;

        sysexBuffer.addArray (bytes, length);
        return;
    }

    // A continuation of an unfinished message: only its data bytes and the
    // closing F7 belong to it; real-time bytes pass by, and any other status
    // byte ends the unfinished message unheard.
    for (int i = 0; i < length && ! sysexBuffer.isEmpty(); ++i)
    {
        const auto byte = bytes[i];

        if (byte >= 0xF8)
            continue;

        if (byte >= 0x80 && byte != ProgramImage::sysexEnd)
        {
            sysexBuffer.clearQuick();
            return;
        }

        if (sysexBuffer.size() >= maxSysexBytes)
        {
            sysexBuffer.clearQuick();   // a dump that never ends is let go
            return;
        }

        sysexBuffer.add (byte);

        if (byte == ProgramImage::sysexEnd)
            return;
    }
}

void MidiCntrState::dispatchSysex()
{
    // The message is taken out first, so the buffer is free for whatever
    // arrives while it is handled.
    sysexDispatch.clearQuick();
    sysexDispatch.swapWith (sysexBuffer);
    MIDIExclRec (sysexDispatch.begin(), sysexDispatch.size());
    sysexDispatch.clearQuick();
}

void MidiCntrState::handlePartialSysexMessage (MidiInputPort* source, const juce::uint8* data,
                                               int numBytesSoFar, double timestamp)
{
    juce::ignoreUnused (data, numBytesSoFar, timestamp);

    // A new message is beginning: an unfinished one still waiting is handed
    // on as it is.
    if (source != nullptr && source == controllerPort.load())
        return;

    if (! sysexBuffer.isEmpty())
        dispatchSysex();
}

//==============================================================================
// Program selection.

void MidiCntrState::PROGRAM_MESSAGE (int n, bool gui, bool toSynth, bool toHost)
{
    if (n < 0 || ! isBankNumber (n / 128))
        return;

    const int bank = n / 128, program = n % 128;

    {
        const juce::ScopedLock sl (stateLock);
        auto* source = bankStore[bank];
        if (source == nullptr)
            return;

        currentBank = bank;
        currentProgram = program;

        // The local bank store stands for the synthesizer's memory.
        if (source->bankData.size() >= (program + 1) * ProgramImage::imageBytes
            && workingBank.editBuffer.size() == ProgramImage::imageBytes)
            std::memcpy (workingBank.editBuffer.getRawDataPointer(),
                         source->bankData.begin() + (size_t) program * ProgramImage::imageBytes,
                         (size_t) ProgramImage::imageBytes);

        // Before this selection's own bank and program pairs are handed on.
        editBufferReplaced();
    }

    if (gui)
        Update_GUI (GuiCode::make (GuiCode::newProgram));

    announceProgramChange();
    SEND_BNPR (synthChannel, bank, program, toSynth, toHost);

    // Once more after the selection left: a value sent in between went
    // before it and holds no longer.
    if (toSynth)
        forgetSentValues();
}

void MidiCntrState::SEND_BNPR (int channel, int bank, int program, bool toSynth, bool toHost)
{
    if (toHost && pcAutomation && handler != nullptr)
    {
        handler->Send_ParamInt (programModel.specialIds[0], bank);
        handler->Send_ParamInt (programModel.specialIds[1], program);
    }

    if (toSynth && midiOut != nullptr)
    {
        // Bank select is controller 32 alone; controller 0 is never sent.
        midiOut->Send_CC (channel, 32, bank);
        midiOut->Send_PrCh (channel, program);
    }
}

void MidiCntrState::SEND_HOST_DISPLAY()
{
    {
        const juce::ScopedLock sl (stateLock);
        const int slot = hostSlot;
        if (slot < 0 || slot >= 128)
            return;

        workingBank.selectSlot (slot);
        editBufferReplaced();
    }

    Update_GUI (GuiCode::make (GuiCode::newProgram));
    announceProgramChange();
}

void MidiCntrState::announceProgramChange() noexcept
{
    if (handler != nullptr)
        handler->Send_ProgramChange();
}

bool MidiCntrState::editBufferRenames (int slot) const noexcept
{
    constexpr int at = ProgramImage::nameByte, count = ProgramImage::nameLength;
    const auto& bank = workingBank;
    const auto start = (juce::int64) slot * ProgramImage::imageBytes + at;
    if (slot < 0 || bank.editBuffer.size() < at + count || bank.bankData.size() < start + count)
        return false;

    return std::memcmp (bank.editBuffer.begin() + at, bank.bankData.begin() + start, (size_t) count) != 0;
}

juce::MemoryBlock MidiCntrState::foldEditBuffer()
{
    bool renames = false;
    juce::MemoryBlock image;

    {
        const juce::ScopedLock sl (stateLock);
        const int slot = hostSlot.load();
        renames = editBufferRenames (slot);
        image = workingBank.PatchGetCollect (slot);
    }

    if (renames)
        announceProgramChange();
    return image;
}

bool MidiCntrState::chooseChannel (int channel)
{
    if (channel < 1 || channel > 16)
        return false;

    {
        const juce::ScopedLock sl (stateLock);
        if (channel == synthChannel)
            return false;

        synthChannel = channel;
        setSettingsByte (SettingsFiles::channelByte, channel);
    }

    Internal_CHANNEL_Change();
    return true;
}

void MidiCntrState::MidiChannelMenu (juce::Component* anchor)
{
    // Through the popup builder like every other anchored menu, so that one
    // popup layer answers for the user everywhere.
    chooseChannel (popupBuilder.ShowChannelMenu (anchor));
}

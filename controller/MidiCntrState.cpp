#include "MidiCntrState.h"
#include "SettingsFiles.h"
#include "model/BankFolder.h"

namespace
{
    const char* const bankNames[MidiCntrState::bankStoreSize] = {
        "User Bank 1", "User Bank 2", "User Bank 3", "User Bank 4",
        "Factory Bank 1", "Factory Bank 2", "Factory Bank 3", "Factory Bank 4",
        "Spare Bank 1", "Spare Bank 2"
    };

    constexpr int factoryBankCount = 4;
}

MidiCntrState::MidiCntrState()
{
    InitializeMe();
}

void MidiCntrState::InitializeMe()
{
    handler = std::make_unique<HandlerComp>();

    // What killed writers left in the shared folder goes before anything is read.
    SettingsFiles::removeStaleTemporaries (SettingsFiles::folder());

    globalBlock.setSize (SettingsFiles::globalBytes, true);
    settingsBlock.setSize (SettingsFiles::settingsBytes, true);

    ReadWriteIni (0);
    SettleStartSettings();

    {
        const juce::ScopedLock sl (stateLock);
        for (auto* name : bankNames)
            bankStore.add (new Bank_Program (name));
    }

    {
        // The file goes straight into the banks, with no copy of it in between.
        // Nothing else reaches the state yet, so the lock waits for no one.
        const juce::ScopedLock sl (stateLock);

        if (! SettingsFiles::readBankData (SettingsFiles::dataFile(), bankStore))
        {
            // The user banks start as copies of the factory banks.
            for (int b = 0; b < factoryBankCount; ++b)
            {
                bankStore[b]->PreloadFactoryData (b);
                bankStore[b + factoryBankCount]->PreloadFactoryData (b);
            }
        }

        workingBank.initializeBank();
    }

    takeBankBaseline();

    ActivatePorts();

    // Start-up's own settings (the channel, the editor style, the latency
    // slots, a keyboard input that was the synthesizer's) over a file that
    // was not taken are no change of this instance's.
    {
        const juce::ScopedLock sl (stateLock);
        if (settingsBaselineAfterStart)
            settingsBaseline = settingsBlock;
    }
}

MidiCntrState::~MidiCntrState()
{
    // No input callback may run while the files are written.
    Deactivate_MIDI_KBD();
    Deactivate_MIDI_IN();

    ReadWriteIni (1);
    SaveAllData();

    midiOut.reset();

    {
        const juce::ScopedLock sl (stateLock);
        bankStore.clear();
    }

    guiTimer.stopTimer();
    handler.reset();
}

//==============================================================================
bool MidiCntrState::onMessageThread() noexcept
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm != nullptr && mm->getCurrentMessageThread() == juce::Thread::getCurrentThreadId();
}

void MidiCntrState::addListener (stateListener* listener)
{
    if (listener == nullptr || stateListeners.contains (listener))
        return;

    // A view that opens reads the whole state: codes left from an earlier
    // view are dropped rather than replayed to it.
    if (stateListeners.isEmpty())
    {
        guiQueue.discardAll();
        guiCodesLost = false;
        guiTimer.startTimer (guiPollMs);
    }

    stateListeners.add (listener);
    registeredViews = stateListeners.size();
}

void MidiCntrState::removeListener (stateListener* listener)
{
    stateListeners.removeFirstMatchingValue (listener);
    registeredViews = stateListeners.size();

    if (stateListeners.isEmpty())
    {
        guiTimer.stopTimer();
        guiQueue.discardAll();
    }
}

//==============================================================================
bool MidiCntrState::isSpecialId (int id) const noexcept
{
    for (auto special : programModel.specialIds)
        if (special == id)
            return true;

    return false;
}

int MidiCntrState::Program_Param_Get (int id)
{
    if (isParameterId (id))
    {
        const juce::ScopedLock sl (stateLock);
        return ProgramImage::byteAt (workingBank.editBuffer, id);
    }

    const auto* special = programModel.specialIds;

    if (id == special[0])
        return currentBank;
    if (id == special[1])
        return currentProgram;
    if (id == special[2])
        return seqPlayA;
    if (id == special[3])
        return seqPlayB;
    if (id == special[4])
        return editLayerB;

    return 0;
}

void MidiCntrState::Program_Param_Set (int id, int value)
{
    int switchedOff = -1;

    {
        const juce::ScopedLock sl (stateLock);
        const auto* special = programModel.specialIds;

        if (isParameterId (id))
        {
            auto& buffer = workingBank.editBuffer;
            if (id >= buffer.size())
                return;

            value &= 0xFF;
            buffer.setUnchecked (id, (juce::uint8) value);
        }
        else if (id == special[0])
        {
            if (! isBankNumber (value))
                return;
            currentBank = value;
        }
        else if (id == special[1])
        {
            if (value < 0 || value >= BankFolder::programsPerBank)
                return;
            currentProgram = value;
        }
        else if (id == special[2])
            seqPlayA = value;
        else if (id == special[3])
            seqPlayB = value;
        else if (id == special[4])
            editLayerB = value;
        else
            return;

        switchedOff = runExclusion (id, value);
    }

    if (switchedOff < 0)
        return;

    // The host and the views are told outside the lock. Only the message
    // thread may call the processor, so elsewhere the report takes the hop,
    // whose consumer makes the same report there.
    if (onMessageThread())
        reportOwnChange (switchedOff, 0);
    else if (handler != nullptr)
        handler->Send_ParamInt (switchedOff, 0);
}

int MidiCntrState::runExclusion (int id, int value)
{
    if (value < 1)
        return -1;

    // The arpeggiator and the sequencer of one layer never play together:
    // switching one on switches the other off.
    struct Pair
    {
        int arpId;
        int seqPlayId;
        std::atomic<juce::int32>* seqPlay;
    };
    const Pair pairs[] = {
        { programModel.arpOnOffIdA, programModel.specialIds[2], &seqPlayA },
        { programModel.arpOnOffIdB, programModel.specialIds[3], &seqPlayB },
    };

    auto& buffer = workingBank.editBuffer;

    for (const auto& p : pairs)
    {
        const bool arpOn = ProgramImage::byteAt (buffer, p.arpId) != 0;
        const bool seqOn = p.seqPlay->load() != 0;

        if (! arpOn || ! seqOn)
            continue;

        if (id == p.arpId)
        {
            *p.seqPlay = 0;
            return p.seqPlayId;
        }

        if (id == p.seqPlayId)
        {
            buffer.set (p.arpId, 0);
            return p.arpId;
        }
    }

    return -1;
}

void MidiCntrState::reportOwnChange (int id, int value)
{
    cableList.callListeners ([id, value] (CableListener& l) { l.ParValueChanged (id, value); });
    postValueCode (id, value);
}

void MidiCntrState::postValueCode (int id, int value)
{
    const auto* special = programModel.specialIds;

    if (isParameterId (id))
        Internal_ParameterChange (id, value);
    else if (id == special[2])
        Update_GUI (GuiCode::make (GuiCode::seqPlayA, (juce::uint32) value));
    else if (id == special[3])
        Update_GUI (GuiCode::make (GuiCode::seqPlayB, (juce::uint32) value));

    // Bank, program and edit-layer-B changes are shown by their own producers
    // (the program selection and the edit-layer switch).
}

#include "MidiCntrState.h"

// GUI notification codes and the message-thread hop.

void MidiCntrState::Update_GUI (unsigned int code)
{
    const juce::ScopedLock sl (stateLock);

    // With no view open nothing is kept: a view that opens reads the whole state.
    if (stateListeners.isEmpty())
        return;

    {
        const juce::ScopedLock ql (guiQueueLock);
        guiQueue.push_back (code);
    }

    for (int i = stateListeners.size(); --i >= 0;)
        stateListeners.getUnchecked (i)->update_GUI_asyn();
}

void MidiCntrState::drainGuiQueue (stateListener& view)
{
    // The queue keeps its reserved capacity: it is swapped for the drain's
    // spare, never for a fresh array, so posting does not allocate.
    std::vector<juce::uint32> taken;
    taken.swap (spareGuiQueue);

    {
        const juce::ScopedLock ql (guiQueueLock);
        taken.swap (guiQueue);
    }

    for (auto code : taken)
        view.update_GUI_norm (code);

    taken.clear();

    // A view that ran a modal loop inside update_GUI_norm may have drained
    // meanwhile and left its own spare; keep whichever holds more.
    if (spareGuiQueue.capacity() < taken.capacity())
        spareGuiQueue.swap (taken);
}

//==============================================================================
void MidiCntrState::Internal_NoteOn (int channel, int note, int velocity)
{
    if ((unsigned int) note > 127)
        return;

    Update_GUI (GuiCode::makeChannel (GuiCode::noteOn, channel, (juce::uint32) note, (juce::uint32) velocity));
}

void MidiCntrState::Internal_NoteOff (int channel, int note)
{
    if ((unsigned int) note > 127)
        return;

    Update_GUI (GuiCode::makeChannel (GuiCode::noteOff, channel, 0, (juce::uint32) note));
}

void MidiCntrState::Internal_ControlChange (int channel, int controller, int value)
{
    if ((unsigned int) controller > 127)
        return;

    Update_GUI (GuiCode::makeChannel (GuiCode::controller, channel, (juce::uint32) controller, (juce::uint32) value));
}

void MidiCntrState::Internal_ProgramChange (int channel, int program)
{
    if ((unsigned int) program > 127)
        return;

    Update_GUI (GuiCode::makeChannel (GuiCode::programChange, channel, 0, (juce::uint32) program));
}

void MidiCntrState::Internal_Pitch (int channel, int value)
{
    Update_GUI (GuiCode::makeChannel (GuiCode::pitchBend, channel, 0, (juce::uint32) value));
}

void MidiCntrState::Internal_ParameterChange (int id, int value)
{
    Update_GUI (GuiCode::make (GuiCode::parameter, (juce::uint32) id, (juce::uint32) value));
}

void MidiCntrState::Internal_CHANNEL_Change()
{
    Update_GUI (GuiCode::make (GuiCode::channelChanged));
}

void MidiCntrState::extra_Par_SeqPlay_A (int value)
{
    {
        const juce::ScopedLock sl (stateLock);
        seqPlayA = value;
    }

    Update_GUI (GuiCode::make (GuiCode::seqPlayA, (juce::uint32) value));
}

void MidiCntrState::extra_Par_SeqPlay_B (int value)
{
    {
        const juce::ScopedLock sl (stateLock);
        seqPlayB = value;
    }

    Update_GUI (GuiCode::make (GuiCode::seqPlayB, (juce::uint32) value));
}

void MidiCntrState::extra_Par_Edit_B (int value)
{
    {
        const juce::ScopedLock sl (stateLock);
        editLayerB = value;
    }

    Update_GUI (GuiCode::make (GuiCode::editLayerB, (juce::uint32) value));
}

void MidiCntrState::PARAMETER_GLOBAL_CHANGE (int position, int value)
{
    {
        const juce::ScopedLock sl (stateLock);

        if (position < 0 || (size_t) position >= globalBlock.getSize())
            return;

        globalBlock[(size_t) position] = (char) (value & 0xFF);
    }

    Update_GUI (GuiCode::make (GuiCode::globalSetting, (juce::uint32) position, (juce::uint32) value));
}

//==============================================================================
void MidiCntrState::processHopPairs()
{
    if (handler == nullptr)
        return;

    handler->takePairs ([this] (int id, int value)
    {
        if (! isParameterId (id) && ! isSpecialId (id))
            return;

        Program_Param_Set (id, value);
        reportOwnChange (id, value);
    });
}

#include "MidiCntrState.h"

// GUI notification codes and the message-thread hop.

void MidiCntrState::Update_GUI (unsigned int code)
{
    // With no view open nothing is kept: a view that opens reads the whole state.
    if (registeredViews.load (std::memory_order_acquire) == 0)
        return;

    if (! guiQueue.push (code))
        guiCodesLost.store (true, std::memory_order_release);

    // Only the message thread may tell a view: it schedules its drain there.
    // Elsewhere the views' timer announces the code a moment later, so that
    // no audio or MIDI thread ever posts a message or waits for one.
    if (onMessageThread())
        tellViews();
}

void MidiCntrState::tellViews()
{
    for (int i = stateListeners.size(); --i >= 0;)
        if (auto* view = stateListeners[i])
            view->update_GUI_asyn();
}

void MidiCntrState::announceGuiCodes()
{
    if (guiQueue.mayHoldItems() || guiCodesLost.load (std::memory_order_acquire))
        tellViews();
}

void MidiCntrState::drainGuiQueue (stateListener& view)
{
    // Taken first: a code lost while this drain runs makes the next one refresh.
    const bool lost = guiCodesLost.exchange (false, std::memory_order_acq_rel);
    const auto limit = guiQueue.mark();

    juce::uint32 code = 0;
    while (guiQueue.takeBefore (limit, code))
        view.update_GUI_norm (withCurrentValue (code));

    // Whatever the lost codes said, the state holds it now.
    if (lost)
        view.refreshAll();
}

juce::uint32 MidiCntrState::withCurrentValue (juce::uint32 code)
{
    // A parameter code is handed over with the value the edit buffer holds
    // now. The control that shows it also writes it back as the edit-buffer
    // byte, so a code that waited while the parameter moved on (or whose
    // successors were lost) would otherwise put an old value back into the
    // program and show it.
    if (GuiCode::typeOf (code) != GuiCode::parameter)
        return code;

    const auto id = GuiCode::firstValue (code);
    return GuiCode::make (GuiCode::parameter, id, (juce::uint32) Program_Param_Get ((int) id));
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

    if (controller == 1)
        modWheelShown.store (value & 0x7F, std::memory_order_relaxed);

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
    pitchBendShown.store (value & 0x3FFF, std::memory_order_relaxed);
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

    handler->takePairs ([this] (int id, int value) {
        if (! isParameterId (id) && ! isSpecialId (id))
            return;

        // The synthesizer's value: the memory of what was sent last is
        // forgotten before the value is stored, so a host that sends the
        // earlier value again, once it sees this one, is heard.
        forgetSentValue (id);
        Program_Param_Set (id, value);
        reportOwnChange (id, value);
    });
}

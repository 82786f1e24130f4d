/*
 * Translates between the host's normalised 0..1 values and the integer values of the controller
 * state, in both directions. A host write enters through a host parameter's setValue, is rounded
 * and compared in setParameter, and only a real change goes on to PARAM_HOST_CHANGE, which stores
 * it and passes it on. A change from the plug-in's side enters through PARAMETER_CHANGE and
 * reaches the host inside a change gesture, which the timer closes once changes pause. The same
 * value then comes back through setParameter, so that method serves both directions. Program
 * choice and names use the state lock, released before anyone is notified.
 */
#include "PluginProcessor.h"

#include "platform/Clock.h"
#include "platform/RealTimeCheck.h"

#include <cmath>

// Host parameters, plug-in programs and the change gestures around values
// reported to the host.
//
// A host value x of 0..1 stands for value / divisor: a program parameter's
// maximum, 7 banks for "Bank No.", 127 programs for "Program No." and 1 for
// the three switches. A value from the host is x times the divisor rounded to
// the nearest integer, halves to even.

namespace
{
    // Indices into the model's specialIds table. The order matters: valueDivisor walks from
    // seqPlayASlot to editLayerBSlot as one run of switches, so a new slot that is not a switch
    // must stay outside that run.
    enum SpecialSlot
    {
        bankSlot,
        programSlot,
        seqPlayASlot,
        seqPlayBSlot,
        editLayerBSlot
    };

    constexpr int bankDivisor = 7;
    constexpr int programDivisor = 127;
    constexpr int switchCaptionKind = 12;   // "OFF" / "ON"
    constexpr int clockGroup = 11;
    constexpr int sequencerGroup = 12;

    // nearbyint follows the current rounding mode, which by default sends halves to the even
    // neighbour: x = 0.5 gives 3.5 and so 4 with divisor 7, but 0.5 and so 0 for a switch.
    int roundHalfEven (double v) noexcept { return (int) std::nearbyint (v); }

    // Also the bounds test for the model's per-parameter tables, such as maxValue, labelKind and
    // paramGroup: they are read here only for ids that pass it.
    bool isProgramParameter (int id) noexcept { return id >= 0 && id < 2048; }
}

//==============================================================================
VelridHostParameter::VelridHostParameter (VelridAudioProcessor& o, int h)
    : AudioProcessorParameterWithID (juce::ParameterID { "p" + juce::String (h), 1 }, {}),
      hostIndex (h), owner (o)
{
}

// clang-format off
float VelridHostParameter::getValue() const              { return owner.getParameter (hostIndex); }
void VelridHostParameter::setValue (float newValue)      { owner.setParameter (hostIndex, newValue); }
float VelridHostParameter::getDefaultValue() const       { return 0.0f; }
juce::String VelridHostParameter::getLabel() const       { return {}; }
bool VelridHostParameter::isDiscrete() const             { return true; }
// Two steps mean a divisor of 1, so a program parameter whose maximum is 1 counts as boolean just
// like the three switches.
bool VelridHostParameter::isBoolean() const              { return owner.getParameterSteps (hostIndex) == 2; }
// clang-format on

int VelridHostParameter::getNumSteps() const
{
    const int steps = owner.getParameterSteps (hostIndex);
    // getParameterSteps answers either 0 or at least 2; for 0 the framework's default count is
    // given instead.
    return steps >= 2 ? steps : AudioProcessorParameter::getNumSteps();
}

juce::String VelridHostParameter::getName (int maximumStringLength) const
{
    return owner.getParameterName (hostIndex).substring (0, juce::jmax (0, maximumStringLength));
}

juce::String VelridHostParameter::getText (float normalisedValue, int maximumStringLength) const
{
    return owner.getParameterTextFor (hostIndex, normalisedValue).substring (0, juce::jmax (0, maximumStringLength));
}

juce::String VelridHostParameter::getCurrentValueAsText() const
{
    return owner.getParameterText (hostIndex);
}

// The inverse of getText. Captions are tried from the lowest value up, so if two values share a
// caption the lower one wins.
float VelridHostParameter::getValueForText (const juce::String& text) const
{
    // A value's own caption first, then a plain number of that value.
    const int steps = owner.getParameterSteps (hostIndex);
    if (steps < 2)
        return 0.0f;

    const int divisor = steps - 1;
    const auto wanted = text.trim();

    for (int v = 0; v <= divisor; ++v)
    {
        // Dividing by the divisor and letting getParameterTextFor multiply and round again lands
        // on the same v, so each caption is compared for exactly the value it belongs to.
        const float x = (float) v / (float) divisor;
        if (owner.getParameterTextFor (hostIndex, x).trim() == wanted)
            return x;
    }

    // Text without a leading number reads as 0, and numbers out of range are clamped: with divisor
    // 127, "200" becomes 127 and returns 1.0.
    return (float) juce::jlimit (0, divisor, wanted.getIntValue()) / (float) divisor;
}

//==============================================================================
int VelridAudioProcessor::hostIndexOf (int id) const noexcept
{
    // There is no range check here: the id must lie within the table. AUTO_PAR_CHANGE turns
    // negative ids away before it calls this.
    return (int) midiCntrState.programModel.paramToHost[id];
}

// The largest integer value of a parameter, which is what 1.0 stands for. Zero means the id has no
// usable range, so callers must test for it before dividing.
int VelridAudioProcessor::valueDivisor (int id) const noexcept
{
    const auto& model = midiCntrState.programModel;

    if (isProgramParameter (id))
        return juce::jmax (0, juce::roundToInt (model.maxValue[id]));

    if (id == model.specialIds[bankSlot])
        return bankDivisor;
    if (id == model.specialIds[programSlot])
        return programDivisor;

    for (int slot = seqPlayASlot; slot <= editLayerBSlot; ++slot)
        if (id == model.specialIds[slot])
            return 1;

    return 0;
}

int VelridAudioProcessor::getParameterSteps (int h) const
{
    if (! isHostIndex (h))
        return 0;

    const int divisor = valueDivisor ((int) midiCntrState.programModel.hostToParam[h]);
    // Values run from 0 to the divisor inclusive, hence one more step than the divisor: 7 gives 8
    // banks.
    return divisor > 0 ? divisor + 1 : 0;
}

juce::String VelridAudioProcessor::valueText (int id, int value)
{
    auto& state = midiCntrState;
    const auto& model = state.programModel;

    if (isProgramParameter (id))
        return model.ParamCaption ((int) model.labelKind[id], value);

    if (id == model.specialIds[bankSlot])
        return state.pcAutomation ? state.get_Bank_name (value) : juce::String ("Disabled");

    // The name depends on the current bank as well as on value: bank 2 and value 5 look up 2 * 128
    // + 5 = 261.
    if (id == model.specialIds[programSlot])
        return state.pcAutomation ? state.get_BankProgram_name (state.currentBank.load() * 128 + value)
                                  : juce::String ("Disabled");

    // Program parameters have returned by now, so a divisor of 1 can only mean one of the three
    // switches.
    if (valueDivisor (id) == 1)
        return model.ParamCaption (switchCaptionKind, value);

    return {};
}

//==============================================================================
int VelridAudioProcessor::getNumParameters()
{
    return numParameters;
}

const juce::String VelridAudioProcessor::getParameterName (int h)
{
    if (! isHostIndex (h))
        return {};

    return midiCntrState.programModel.hostCaptions[h];
}

float VelridAudioProcessor::getParameter (int h)
{
    if (! isHostIndex (h))
        return 0.0f;

    auto& state = midiCntrState;
    const auto& model = state.programModel;
    const int id = (int) model.hostToParam[h];
    const int divisor = valueDivisor (id);

    if (divisor <= 0)
        return 0.0f;

    int value = 0;

    // With pcAutomation off the host reads back the shadow it last wrote, not the program actually
    // selected. Its automation lane therefore stays consistent although its writes select nothing.
    if (id == model.specialIds[bankSlot])
        value = state.pcAutomation ? state.currentBank.load() : state.bankShadow.load();
    else if (id == model.specialIds[programSlot])
        value = state.pcAutomation ? state.currentProgram.load() : state.programShadow.load();
    else
        value = state.Program_Param_Get (id);

    // A stored byte above its parameter's maximum (a foreign program) still
    // reads as a value the host can take.
    return juce::jlimit (0.0f, 1.0f, (float) value / (float) divisor);
}

const juce::String VelridAudioProcessor::getParameterText (int h)
{
    if (! isHostIndex (h))
        return {};

    auto& state = midiCntrState;
    const auto& model = state.programModel;
    const int id = (int) model.hostToParam[h];

    if (id == model.specialIds[bankSlot])
        return valueText (id, state.currentBank.load());

    if (id == model.specialIds[programSlot])
        return valueText (id, state.currentProgram.load());

    return valueText (id, state.Program_Param_Get (id));
}

// Uses the same clamping and rounding as setParameter, so the text is that of the value a write of
// x would give. A non-finite x is refused first because it has no meaningful integer conversion.
juce::String VelridAudioProcessor::getParameterTextFor (int h, float x)
{
    if (! isHostIndex (h) || ! std::isfinite (x))
        return {};

    const int id = (int) midiCntrState.programModel.hostToParam[h];
    return valueText (id, roundHalfEven ((double) juce::jlimit (0.0f, 1.0f, x) * valueDivisor (id)));
}

void VelridAudioProcessor::setParameter (int h, float x)
{
    [[maybe_unused]] const auto realTime = RealTimeScope::ifOnAudioThread ("setParameter");

    // Out of range and not-a-number values are the host's mistakes; a value
    // a little outside 0..1 is its rounding.
    if (! isHostIndex (h) || ! std::isfinite (x))
        return;

    auto& state = midiCntrState;
    const auto& model = state.programModel;
    const int id = (int) model.hostToParam[h];
    const int v = roundHalfEven ((double) juce::jlimit (0.0f, 1.0f, x) * valueDivisor (id));

    if (id == model.specialIds[bankSlot])
    {
        // The shadow only remembers the host's value for getParameter; no program is selected
        // while pcAutomation is off.
        if (! state.pcAutomation)
            state.bankShadow = v;
        else if (v != state.currentBank.load())
            PARAM_HOST_CHANGE (id, v);

        return;
    }

    if (id == model.specialIds[programSlot])
    {
        if (! state.pcAutomation)
            state.programShadow = v;
        else if (v != state.currentProgram.load())
            PARAM_HOST_CHANGE (id, v);

        return;
    }

    // The comparison keeps a host that repeats a value in every block from causing repeated sends.
    // A divisor of 0 would turn every x into 0 and overwrite the stored value, so such ids are
    // ignored.
    if (valueDivisor (id) > 0 && v != state.Program_Param_Get (id))
        PARAM_HOST_CHANGE (id, v);
}

// Expects a value already scaled and rounded to the parameter's integer range, as setParameter
// delivers it. An id that is neither a program parameter nor one of the special ids does nothing.
void VelridAudioProcessor::PARAM_HOST_CHANGE (int id, int value)
{
    auto& state = midiCntrState;
    const auto& model = state.programModel;

    if (isProgramParameter (id))
    {
        state.Program_Param_Set (id, value);
        state.HOST_SEND_PARAM (id, value);
        state.Internal_ParameterChange (id, value);
        return;
    }

    if (id == model.specialIds[bankSlot] || id == model.specialIds[programSlot])
    {
        // "Bank No." reaches 9, but the synthesizer has eight banks: a value
        // beyond them selects nothing.
        if (id == model.specialIds[bankSlot] && ! MidiCntrState::isBankNumber (value))
            return;

        {
            // The lock covers only the write of the bank or program number and is released before
            // PROGRAM_MESSAGE is called.
            const juce::ScopedLock sl (state.stateLock);
            if (id == model.specialIds[bankSlot])
                state.currentBank = value;
            else
                state.currentProgram = value;
        }

        if (state.pcAutomation)
        {
            constexpr bool gui = true, toSynth = true, toHost = false;
            // Only one half of the pair has changed; the other is read from the state, so bank 3
            // with program 10 selects 3 * 128 + 10 = 394. Nothing goes back to the host, which
            // asked for the change.
            state.PROGRAM_MESSAGE (state.currentBank.load() * 128 + state.currentProgram.load(), gui, toSynth, toHost);
        }

        return;
    }

    if (id == model.specialIds[seqPlayASlot] || id == model.specialIds[seqPlayBSlot]
        || id == model.specialIds[editLayerBSlot])
    {
        state.Program_Param_Set (id, value);
        state.HOST_SEND_PARAM (id, value);

        // clang-format off
        if (id == model.specialIds[seqPlayASlot])      state.extra_Par_SeqPlay_A (value);
        else if (id == model.specialIds[seqPlayBSlot]) state.extra_Par_SeqPlay_B (value);
        else                                            state.extra_Par_Edit_B (value);
        // clang-format on
    }
}

//==============================================================================
void VelridAudioProcessor::PARAMETER_CHANGE (int id, int value, bool toSynth, bool toHost,
                                             bool notifyHost, bool updateGui)
{
    auto& state = midiCntrState;
    const auto& model = state.programModel;

    if (notifyHost)
    {
        // No direct store is needed on this path for a parameter the host knows:
        // setValueNotifyingHost calls the host parameter's setValue, and setParameter then stores
        // the value if it differs.
        ParValueChanged (id, value);

        // The clock and sequencer panels show values of other parameters too.
        if (isProgramParameter (id))
        {
            const int group = (int) model.paramGroup[id];
            if (group == clockGroup || group == sequencerGroup)
                state.Internal_ParameterChange (id, value);
        }
    }
    else
    {
        state.Program_Param_Set (id, value);
    }

    state.SEND_NRPN (id, value, toSynth, toHost);

    if (updateGui)
        state.Internal_ParameterChange (id, value);
}

void VelridAudioProcessor::ParValueChanged (int id, int value)
{
    if (! isProgramParameter (id))
    {
        const int divisor = valueDivisor (id);
        // The special parameters end their gesture at once, while program parameters below leave
        // it open for further changes. Bank 3 is reported as 3 / 7, about 0.4286, which
        // setParameter rounds back to 3.
        if (divisor > 0)
            AUTO_PAR_CHANGE (id, (float) value / (float) divisor, true);

        return;
    }

    // A parameter that has no host parameter (the polyphonic sequencer's
    // data, for instance) is only stored.
    if (hostIndexOf (id) == 0)
        return;

    const int divisor = valueDivisor (id);
    if (divisor > 0)
        AUTO_PAR_CHANGE (id, (float) value / (float) divisor, false);
}

// Message thread only, since the gesture lists have no lock. The gesture has to be open before the
// value is reported, so that the host sees the change inside it.
void VelridAudioProcessor::AUTO_PAR_CHANGE (int id, float x, bool endNow)
{
    if (id < 0 || ! std::isfinite (x))
        return;

    const int h = hostIndexOf (id);
    if (! isHostIndex (h))
        return;

    Start_Gesture (h);
    hostParameters.getUnchecked (h)->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, x));

    if (endNow)
    {
        Stop_Gesture (h);
        return;
    }

    // The flag keeps each parameter in the list at most once, so the list stays within the room
    // the constructor reserves for it.
    if (! gestureEndQueued[(size_t) h])
    {
        gestureEndQueued[(size_t) h] = true;
        pendingGestureEnds.push_back ((juce::uint16) h);
    }

    // One deadline serves all queued gestures, and each new change moves it: a change to one
    // parameter at 0 ms and to another at 150 ms end together at 350 ms.
    gestureDeadlineMs = Clock::nowMs() + gestureEndMs;
    startTimer (gestureEndMs);
}

void VelridAudioProcessor::Start_Gesture (int h)
{
    if (! isHostIndex (h) || gestureOpen[(size_t) h])
        return;

    // Set before calling out to the host, so that a nested call for the same parameter finds the
    // gesture open and does not begin it twice.
    gestureOpen[(size_t) h] = true;
    hostParameters.getUnchecked (h)->beginChangeGesture();
}

void VelridAudioProcessor::Stop_Gesture (int h)
{
    if (! isHostIndex (h) || ! gestureOpen[(size_t) h])
        return;

    gestureOpen[(size_t) h] = false;
    hostParameters.getUnchecked (h)->endChangeGesture();
}

bool VelridAudioProcessor::isGestureOpen (int h) const
{
    return isHostIndex (h) && gestureOpen[(size_t) h];
}

void VelridAudioProcessor::timerCallback()
{
    if (pendingGestureEnds.empty())
    {
        stopTimer();
        return;
    }

    // The gestures end 200 ms after the last change by the controller state's
    // clock; a tick that comes early waits for the rest.
    const double remaining = gestureDeadlineMs - Clock::nowMs();
    if (remaining > 0.0)
    {
        // Rounded up so that the next tick does not fall short of the deadline: 12.3 ms left waits
        // 13. The minimum of 1 keeps the interval valid.
        startTimer (juce::jmax (1, (int) std::ceil (remaining)));
        return;
    }

    stopTimer();

    auto ending = std::move (pendingGestureEnds);
    pendingGestureEnds.clear();

    for (auto h : ending)
    {
        // Cleared before the gesture ends, so that a later change can queue a new end.
        // Stop_Gesture ignores a gesture that was already closed.
        gestureEndQueued[(size_t) h] = false;
        Stop_Gesture (h);
    }

    if (pendingGestureEnds.capacity() < ending.capacity())
    {
        ending.clear();
        pendingGestureEnds.swap (ending);
    }
}

void VelridAudioProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The null test is needed on its own: without a handler a null source would equal the
    // handler's pointer and get through to the calls below.
    if (source == nullptr || source != midiCntrState.handler.get())
        return;

    midiCntrState.processHopPairs();

    // Every change of the programs' names or of the current program reaches
    // the host from here, on the message thread and with no lock held,
    // whichever thread made it. A host that asks for the current program or
    // the names from within this call, or chooses a program, only announces
    // a change for the next tick.
    if (midiCntrState.handler->takeProgramChange())
        updateHostDisplay (juce::AudioProcessor::ChangeDetails().withProgramChanged (true));
}

//==============================================================================
int VelridAudioProcessor::getNumPrograms()
{
    return numPrograms;
}

int VelridAudioProcessor::getCurrentProgram()
{
    // The host's own choice among its 128 programs, kept apart from currentProgram, which belongs
    // to the bank and program parameters.
    return midiCntrState.hostSlot.load();
}

void VelridAudioProcessor::storeHostSlotAndShow (int index)
{
    {
        const juce::ScopedLock sl (midiCntrState.stateLock);
        midiCntrState.hostSlot = index;
    }

    // Called after the lock's scope has closed, so the state is not held while the display change
    // is passed on.
    midiCntrState.SEND_HOST_DISPLAY();
}

void VelridAudioProcessor::setCurrentProgram (int index)
{
    if (! juce::isPositiveAndBelow (index, numPrograms))
        return;

    storeHostSlotAndShow (index);
}

const juce::String VelridAudioProcessor::getProgramName (int index)
{
    if (! juce::isPositiveAndBelow (index, numPrograms))
        return {};

    // Held while the name is read, because changeProgramName may be writing it on another thread.
    const juce::ScopedLock sl (midiCntrState.stateLock);
    return midiCntrState.workingBank.get_ProgramName (index);
}

void VelridAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    if (! juce::isPositiveAndBelow (index, numPrograms))
        return;

    auto& state = midiCntrState;
    bool isCurrent = false;

    {
        const juce::ScopedLock sl (state.stateLock);
        state.workingBank.set_ProgramName (index, newName);

        // The sound being edited keeps its unsaved edits; only its name follows.
        isCurrent = state.hostSlot.load() == index;
        if (isCurrent)
            state.workingBank.PatchSetName (newName);
    }

    if (isCurrent)
        state.Update_GUI (GuiCode::make (GuiCode::newProgram));

    state.announceProgramChange();
}

#include "PluginProcessor.h"

#include "platform/RealTimeCheck.h"

#include <cmath>
#include <memory>
#include <new>
#include <type_traits>

// The processor's life, its framework identity and the block processing: the
// play head, clock, host MIDI pass and audio pass-through.

VelridAudioProcessor::VelridAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      clockPort (midiCntrState.midiOut, midiCntrState.clockOut, midiCntrState)
{
    clockBuffer.ensureSize (2048);
    midiClock.prepare (clockBuffer, 0);

    midiCntrState.hostBufferMayGrowOnce = wrapperType == wrapperType_Standalone;

    midiCntrState.cableList.addListener (this);

    if (midiCntrState.handler != nullptr)
        midiCntrState.handler->addChangeListener (this);

    numParameters = midiCntrState.programModel.hostCount;
    gestureOpen.assign ((size_t) numParameters + 1, false);
    gestureEndQueued.assign ((size_t) numParameters + 1, false);
    pendingGestureEnds.reserve ((size_t) numParameters + 1);

    for (int h = 0; h < numParameters; ++h)
    {
        auto* p = new VelridHostParameter (*this, h);
        hostParameters.add (p);
        addParameter (p);
    }

    startFromPresetBank (MidiCntrState::OpenFileM (presetBankFile()));
    takePresetBankBaseline();

    // The programs read at construction are what the host finds when it
    // first asks; there is no earlier display of them to correct.
    if (midiCntrState.handler != nullptr)
        midiCntrState.handler->takeProgramChange();

    lastPosInfo = juce::nullopt;
    setLatencySamples (0);
}

VelridAudioProcessor::~VelridAudioProcessor()
{
    // Nothing may reach a processor that is half gone: no MIDI callback, no
    // gesture tick and no hop from here on.
    stopTimer();
    midiCntrState.Deactivate_MIDI_KBD();
    midiCntrState.Deactivate_MIDI_IN();

    if (midiCntrState.handler != nullptr)
        midiCntrState.handler->removeChangeListener (this);

    for (int h = 0; h < numParameters; ++h)
        Stop_Gesture (h);

    writePresetBankFile();

    // The last chance for library changes that no page could write.
    if (unwrittenLibrary != nullptr && unwrittenLibrary->write)
        unwrittenLibrary->write (*unwrittenLibrary);
}

//==============================================================================
const juce::String VelridAudioProcessor::getName() const
{
    return "ZEZ2 Velrid";
}

void VelridAudioProcessor::SetSampleRate (int rate)
{
    midiCntrState.sampleRate = (double) rate;
    midiCntrState.MidiOutLatency::SetSampleRate (rate);
}

void VelridAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    SetSampleRate (juce::roundToInt (sampleRate));
    setLatencySamples (0);

    {
        const juce::ScopedLock pl (processorLock);
        midiClock.prepare (clockBuffer, samplesPerBlock);
        midiClock.ticksEnabled = midiCntrState.clockOut.load();
    }

    midiCntrState.Prepare_To_Play();
}

void VelridAudioProcessor::releaseResources()
{
    {
        const juce::ScopedLock pl (processorLock);
        midiClock.ticksEnabled = midiCntrState.clockOut.load();
    }

    midiCntrState.Release_Resources();
}

bool VelridAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    const auto in = layouts.getMainInputChannelSet();

    const auto usable = [] (const juce::AudioChannelSet& set) {
        return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
    };

    return usable (out) && (in.isDisabled() || usable (in));
}

void VelridAudioProcessor::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    [[maybe_unused]] const RealTimeScope realTime ("processBlock");
    const int n = audio.getNumSamples();
    const double hostRate = getSampleRate();
    const int rate = juce::roundToInt (hostRate);

    if (rate > 0 && juce::roundToInt (midiCntrState.sampleRate.load()) != rate)
        SetSampleRate (rate);

    // The clock of this block follows the play head's answer for this block:
    // a relocation, a stop or a start goes out in the block it happens in.
    // The answer is built straight in lastPosInfo: copying a whole position
    // out of the host's fresh answer was the largest cost of an idle block.
    // No answer leaves it empty, which reads as the framework's defaults.
    static_assert (std::is_trivially_destructible_v<decltype (lastPosInfo)>);
    auto* head = getPlayHead();
    std::destroy_at (&lastPosInfo);
    new (&lastPosInfo) decltype (lastPosInfo) (head != nullptr ? head->getPosition()
                                                               : decltype (lastPosInfo)());

    Send_Clock (n);
    NewProcessNextMidiBuffer (midi, 0, n, hostRate);

    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        if (ch < audio.getNumChannels())
            audio.clear (ch, 0, n);
}

void VelridAudioProcessor::Send_Clock (int n)
{
    // A closed port sends nothing, and a transport that stays stopped where
    // it was generates nothing: neither needs the lock. Only this thread
    // writes what the clock's idle test reads.
    const auto position = lastPosInfo ? QB_ClockTransport::fromPositionInfo (*lastPosInfo) : QB_ClockTransport();
    if (! clockPort.isClockPortOpen() || midiClock.staysIdle (position))
        return;

    const juce::ScopedLock pl (processorLock);
    midiClock.Send_Clock (clockPort, clockBuffer, position, n, midiCntrState.sampleRate.load());
}

//==============================================================================
bool VelridAudioProcessor::Filter_MM_From_Host (const juce::uint8* data, int size) noexcept
{
    // The NRPN controllers belong to the link with the synthesizer: the host's
    // own would scramble it.
    if (data == nullptr || size < 3 || (data[0] & 0xF0) != 0xB0)
        return true;

    switch (data[1])
    {
        case 6:
        case 38:
        case 98:
        case 99: return false;
        default: return true;
    }
}

bool VelridAudioProcessor::Filter_MM_From_Host (const juce::MidiMessage& message)
{
    return Filter_MM_From_Host (message.getRawData(), message.getRawDataSize());
}

void VelridAudioProcessor::NewProcessNextMidiBuffer (juce::MidiBuffer& midi, int startSample,
                                                     int numSamples, double rate)
{
    auto& state = midiCntrState;

    // With no host MIDI and nothing queued for the host the pass has nothing
    // to do, and needs no lock to find that out.
    if (midi.data.isEmpty() && ! state.hostQueue.mayHoldMessages())
        return;

    const juce::ScopedLock pl (processorLock);

    const bool toSynth = state.thruHostToOut.load();
    const bool toHost = state.thruHostToHost.load();
    const int latency = state.GetOffSet (state.sampleRateIndex.load());

    for (const auto metadata : midi)
    {
        // Host MIDI may hold anything; only whole messages pass on or act.
        if (! MidiCntrState::isWholeMessage (metadata.data, metadata.numBytes))
            continue;

        // Passed on as the block's raw bytes: a System Exclusive message
        // longer than a pointer would take storage of its own as an object.
        const bool passes = Filter_MM_From_Host (metadata.data, metadata.numBytes);

        if (toSynth && passes)
            state.sendHostThru (metadata.data, metadata.numBytes, juce::jmax (0, metadata.samplePosition), latency, rate);

        if (toHost && passes)
            state.SendH_Raw (metadata.data, metadata.numBytes);

        // Only channel messages act here, and they fit inside the object.
        if (metadata.data[0] >= 0x80 && metadata.data[0] < 0xF0)
            process_NextMidiEvent (metadata.getMessage());
    }

    midi.clear();
    state.drainHostQueue (midi, startSample, numSamples);
}

void VelridAudioProcessor::process_NextMidiEvent (const juce::MidiMessage& message)
{
    auto& state = midiCntrState;
    const int channel = message.getChannel();

    // A host's bank select or program change selects the program on the
    // synthesizer as well, and goes no further back to the host.
    constexpr bool gui = true, toSynth = true, toHost = false;

    if (message.isController())
    {
        const int controller = message.getControllerNumber();
        const int value = message.getControllerValue();

        // Only the synthesizer's eight banks can be selected; any other bank
        // number leaves the current bank as it was. Program selection writes
        // the current bank itself, under the state lock.
        if (controller == 32 && MidiCntrState::isBankNumber (value))
            state.PROGRAM_MESSAGE (value * 128 + state.currentProgram.load(), gui, toSynth, toHost);

        state.Internal_ControlChange (channel, controller, value);
    }
    else if (message.isNoteOn())
    {
        state.Internal_NoteOn (channel, message.getNoteNumber(), message.getVelocity());
    }
    else if (message.isNoteOff())
    {
        state.Internal_NoteOff (channel, message.getNoteNumber());
    }
    else if (message.isPitchWheel())
    {
        state.Internal_Pitch (channel, message.getPitchWheelValue());
    }
    else if (message.isProgramChange())
    {
        const int program = message.getProgramChangeNumber();
        state.currentProgram = program;
        state.PROGRAM_MESSAGE (state.currentBank.load() * 128 + program, gui, toSynth, toHost);
        state.Internal_ProgramChange (channel, program);
    }
}

//==============================================================================
const juce::String VelridAudioProcessor::getInputChannelName (int channelIndex) const
{
    return juce::String (channelIndex + 1);
}

const juce::String VelridAudioProcessor::getOutputChannelName (int channelIndex) const
{
    return juce::String (channelIndex + 1);
}

// clang-format off
bool VelridAudioProcessor::isInputChannelStereoPair (int) const   { return true; }
bool VelridAudioProcessor::isOutputChannelStereoPair (int) const  { return true; }
bool VelridAudioProcessor::silenceInProducesSilenceOut() const    { return false; }
double VelridAudioProcessor::getTailLengthSeconds() const         { return 0.0; }
bool VelridAudioProcessor::acceptsMidi() const                    { return true; }
bool VelridAudioProcessor::producesMidi() const                   { return true; }
// clang-format on

// createEditor is defined with the editor, in editor/PluginEditor.cpp.
bool VelridAudioProcessor::hasEditor() const { return true; }

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VelridAudioProcessor();
}

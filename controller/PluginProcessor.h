#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controller/LoadRefusal.h"
#include "controller/MidiCntrState.h"
#include "controller/QB_MidiClock.h"
#include "controller/UnwrittenLibrary.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class VelridAudioProcessor;

// One host parameter. It holds no value of its own: every call goes to the
// processor's operations of the same meaning, so rounding, "differs from the
// stored value" and the "Disabled" texts hold whichever way a host asks, and
// a value reported to the host passes through the processor's setParameter.
// Its ID, "p" and the host index, starts with a letter: the LV2 wrapper makes
// each parameter's URI from its ID, and an ID that is only digits would have
// its first digit replaced there, so that "1", "2" ... "9" would share one URI.
class VelridHostParameter : public juce::AudioProcessorParameterWithID
{
public:
    VelridHostParameter (VelridAudioProcessor& owner, int hostIndex);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    juce::String getCurrentValueAsText() const override;

    const int hostIndex;

private:
    VelridAudioProcessor& owner;

    JUCE_DECLARE_NON_COPYABLE (VelridHostParameter)
};

// What the host sees: an instrument with MIDI in and out that passes audio
// through unchanged, exposes 417 automatable parameters and 128 programs, and
// keeps its programs in the host's state and in the automatic preset-bank file.
//
// Threads: the host calls the parameter, program and state operations on a
// thread of its choosing (possibly the audio thread); they touch the controller
// state only under its stateLock. The CableListener operations, the gestures
// and the gesture timer run on the message thread only. processBlock holds
// processorLock inside its clock and MIDI steps and never allocates or waits
// for the message thread.
class VelridAudioProcessor : public juce::AudioProcessor,
                             public juce::ChangeListener,
                             public juce::Timer,
                             public CableListener
{
public:
    VelridAudioProcessor();
    ~VelridAudioProcessor() override;

    //==============================================================================
    // The framework's operations.
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    const juce::String getInputChannelName (int channelIndex) const override;
    const juce::String getOutputChannelName (int channelIndex) const override;
    bool isInputChannelStereoPair (int index) const override;
    bool isOutputChannelStereoPair (int index) const override;
    bool silenceInProducesSilenceOut() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    // The editor arrives later; until then the host is told there is none.
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    // Host parameters by host index 0..416; values are normalised to 0..1.
    int getNumParameters() override;
    const juce::String getParameterName (int h) override;
    float getParameter (int h) override;
    const juce::String getParameterText (int h) override;
    void setParameter (int h, float x) override;

    // The text the host shows for host parameter h at value x.
    juce::String getParameterTextFor (int h, float x);
    // The number of distinct values of host parameter h (0 for none).
    int getParameterSteps (int h) const;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    // The processor's own.
    void PARAMETER_CHANGE (int id, int value, bool toSynth, bool toHost,
                           bool notifyHost, bool updateGui) override;
    void ParValueChanged (int id, int value) override;
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // A host write that changed a value.
    void PARAM_HOST_CHANGE (int id, int value);
    // Reports a value to the host inside a change gesture, which ends at once
    // or gestureEndMs after the last change that queued its end.
    void AUTO_PAR_CHANGE (int id, float x, bool endNow);
    void Start_Gesture (int h);
    void Stop_Gesture (int h);
    bool isGestureOpen (int h) const;

    void SetSampleRate (int rate);

    // The host MIDI pass of one block and what one host event does.
    void NewProcessNextMidiBuffer (juce::MidiBuffer& midi, int startSample, int numSamples, double rate);
    void process_NextMidiEvent (const juce::MidiMessage& message);
    static bool Filter_MM_From_Host (const juce::MidiMessage& message);
    static bool Filter_MM_From_Host (const juce::uint8* data, int size) noexcept;

    void Send_Clock (int n);

    //==============================================================================
    // Chunks and preset files. The loads return false, and change nothing,
    // for a missing file or data that is shorter than a chunk of its kind or
    // lacks its tag; bytes after the chunk are ignored.
    static void wrapProgram (const juce::MemoryBlock& program, juce::MemoryBlock& dest);
    bool setBankChunk (const void* data, int sizeInBytes);
    bool setProgramChunk (const void* data, int sizeInBytes);
    bool setHostState (const void* data, int sizeInBytes);
    // The bank chunk of the plug-in programs, as a ".fxb" file holds it.
    void getBankChunk (juce::MemoryBlock& destData);

    // The automatic preset-bank file's bytes at start-up: a bank chunk
    // becomes the plug-in programs; anything else, a missing file's empty
    // block included, gives the factory programs and edit buffer.
    void startFromPresetBank (const juce::MemoryBlock& contents);

    // The preset files. A save is true when the file now holds the chunk; a
    // load that takes nothing tells why through `why` when it is given.
    bool save_ProgramStateInformation (const juce::File& file);
    bool load_ProgramStateInformation (const juce::File& file, LoadRefusal* why = nullptr);
    bool save_BankStateInformation (const juce::File& file);
    bool load_BankStateInformation (const juce::File& file, LoadRefusal* why = nullptr);

    // "ZEZ2 Preset bank.fxb" in the settings folder.
    static juce::File presetBankFile();

    // Whether data is a bank chunk: long enough and tagged.
    static bool isBankChunk (const void* data, size_t sizeInBytes);

    // Writes the automatic preset-bank file, shared by every instance: it is
    // read again and only the plug-in programs that this instance changed
    // since it read or last wrote them replace its slots (see
    // SettingsFiles::writeMerged). An instance that changed none writes
    // nothing. True when nothing is left to write; false when the file's lock
    // was not had in time or the write failed, and the changes then wait for
    // the next write. Never on the audio thread.
    bool writePresetBankFile();

    // What a library page could not write to "Lib.dat" when it went: the
    // next page takes it, and the instance's end writes it once more. None
    // while a page holds the library or when nothing was left unwritten.
    // Message thread only.
    std::unique_ptr<UnwrittenLibrary> unwrittenLibrary;

    //==============================================================================
    static constexpr int numPrograms = 128;
    static constexpr int imageBytes = 2048;
    static constexpr int gestureEndMs = 200;

    // Members, in the order they are built.
    // The play head's position for the block being processed (or the last
    // one); empty when it gave none, which stands for the framework's
    // defaults. Audio thread only.
    juce::Optional<juce::AudioPlayHead::PositionInfo> lastPosInfo;
    juce::int32 numParameters = 0;
    MidiCntrState midiCntrState;
    std::vector<bool> gestureOpen;                      // message thread only
    std::vector<juce::uint16> pendingGestureEnds;       // message thread only
    QB_MidiClock midiClock;
    juce::MidiBuffer clockBuffer;
    juce::CriticalSection processorLock;

private:
    void storeHostSlotAndShow (int index);
    void addProgramChunk (const juce::uint8* image, juce::MemoryBlock& dest) const;
    int hostIndexOf (int id) const noexcept;
    bool isHostIndex (int h) const noexcept { return h >= 0 && h < numParameters; }
    int valueDivisor (int id) const noexcept;
    juce::String valueText (int id, int value);

    std::vector<bool> gestureEndQueued;                 // message thread only
    double gestureDeadlineMs = 0.0;                     // message thread only
    juce::Array<VelridHostParameter*> hostParameters;   // owned by the framework

    QB_MidiOutClockPort clockPort;

    // The digest of each plug-in program as this instance last read it from
    // the automatic preset-bank file or wrote it there: a slot whose digest
    // differs now is one this instance changed. Message thread only.
    void takePresetBankBaseline();
    std::array<ProgramDigest::Digest, numPrograms> presetBaseline {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelridAudioProcessor)
};

// The plug-in's creation function: the framework's wrappers call it once per
// plug-in instance and own the result.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

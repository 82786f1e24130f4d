#pragma once

#include "controller/PluginProcessor.h"
#include "platform/Clock.h"
#include "platform/VirtualMidiDevices.h"
#include "support/FakePlayHead.h"
#include "support/TempSettingsFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <memory>
#include <mutex>
#include <vector>

// A host for tests: it creates the processor through the plug-in's creation
// function as a wrapper does, gives it a play head, prepares it and runs blocks
// of audio and MIDI, and records what the processor tells the host (parameter
// reports and change gestures).
//
// The plug-in sees a fresh settings folder, virtual MIDI devices ("ZEZ2 In",
// "ZEZ2 Out" and "Keys") with the synthesizer's ports chosen in its settings,
// and a clock held by the test. Message-thread work is dispatched by hand.
class HostHarness : public juce::AudioProcessorListener
{
public:
    struct Options
    {
        double sampleRate = 48000.0;
        int blockSize = 512;
        bool clockOut = false;
        bool pcAutomation = false;
        bool thruInToHost = false;
        bool openPorts = true;
        bool prepare = true;
        // "ZEZ2 Out" queues what it is given as the system's port does and
        // records nothing, so a test can count allocations around it.
        bool queueOnlyOutput = false;
    };

    HostHarness();
    explicit HostHarness (const Options& options);
    ~HostHarness() override;

    VelridAudioProcessor& processor() { return *plugin; }
    MidiCntrState& state() { return plugin->midiCntrState; }

    // Deletes the processor as the host does when the slot is closed, and
    // makes a fresh one in the same settings folder.
    void recreate();
    void destroy();
    bool hasProcessor() const { return plugin != nullptr; }

    //==============================================================================
    // Blocks. runBlock copies the events into the block's MIDI, processes it
    // and returns the block's MIDI output; the play head then moves on.
    juce::MidiBuffer runBlock (const juce::MidiBuffer& in = {}, int numSamples = -1);

    // Without copies, for counting allocations: fill blockMidi() (its storage
    // is reserved), then processPrepared (n).
    juce::MidiBuffer& blockMidi() { return midi; }
    juce::AudioBuffer<float>& blockAudio() { return audio; }
    void processPrepared (int numSamples);

    //==============================================================================
    // Message-thread work waiting for the processor: the hop's change message.
    void dispatchHop();
    // Moves the test clock on and lets the gesture timer tick.
    void advanceAndTick (double ms);

    //==============================================================================
    // What the host heard.
    struct Report
    {
        int index;
        float value;
    };
    struct Gesture
    {
        int index;
        bool begins;
    };

    std::vector<Report> takeReports();
    std::vector<Gesture> takeGestures();
    int openGestures() const;   // begun and not yet ended, over all parameters

    // The host's display updates that told of a program change since the
    // last call, and how many of them came off the message thread. As a host
    // does, each update reads the current program and its name back.
    struct ProgramChanges
    {
        int heard = 0;
        int offMessageThread = 0;
        juce::String currentName;
    };
    ProgramChanges takeProgramChanges();

    // The synthesizer's side of the MIDI ports.
    VirtualMidiOutputDevice& synthOut() { return *output; }
    VirtualMidiInputDevice& synthIn() { return *input; }
    // The device lists, for a test that plugs devices in or out.
    VirtualMidiDevices& midiDevices() { return *devices; }

    // The messages handed to "ZEZ2 Out" so far (sent or timed), then forgotten.
    std::vector<VirtualMidiRecord> takeSent();

    FakePlayHead playHead;
    ScopedTestClock clock { 1000.0 };
    Options options;

    //==============================================================================
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

private:
    void create();
    void writeSettings();

    juce::ScopedJuceInitialiser_GUI juceInit;
    TempSettingsFolder folder;
    ScopedVirtualMidiDevices devices;
    std::shared_ptr<MidiDevices> queueOnlyDevices;
    VirtualMidiInputDevice* input = nullptr;
    VirtualMidiOutputDevice* output = nullptr;

    std::unique_ptr<VelridAudioProcessor> plugin;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;

    mutable std::mutex recordLock;
    std::vector<Report> reports;
    std::vector<Gesture> gestures;
    std::vector<int> gestureDepth;
    ProgramChanges programChanges;
};

// Short MIDI buffers for tests.
juce::MidiBuffer midiOf (std::initializer_list<std::pair<juce::MidiMessage, int>> events);

// The built VST3 bundle, loaded the way a JUCE-based host loads it: through
// the plug-in format manager and JUCE's VST3 host. What the host sees is
// compared with a processor made in this process, so a wrapper that loses
// parameters, programs, MIDI or state shows up here.
#include "controller/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace
{
    class Vst3Hosting : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            formats.addFormat (new juce::VST3PluginFormat());
            formats.getFormat (0)->findAllTypesForFile (types, TESSALINE_VST3_BUNDLE);
            ASSERT_EQ (types.size(), 1) << "no plug-in in " << TESSALINE_VST3_BUNDLE;
        }

        std::unique_ptr<juce::AudioPluginInstance> load()
        {
            juce::String error;
            auto instance = formats.createPluginInstance (*types[0], 48000.0, 512, error);
            EXPECT_NE (instance, nullptr) << error;
            return instance;
        }

        // The host's parameters without those the VST3 wrapper adds: a bypass
        // switch, a program selector, and the hidden parameters that carry the
        // host's MIDI controllers into the plug-in, which cannot be automated.
        static juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& instance)
        {
            juce::Array<juce::AudioProcessorParameter*> result;
            for (auto* p : instance.getParameters())
                if (p != instance.getBypassParameter() && p->isAutomatable() && p->getName (64) != "Program")
                    result.add (p);
            return result;
        }

        static juce::MemoryBlock stateOf (juce::AudioPluginInstance& instance)
        {
            juce::MemoryBlock state;
            instance.getStateInformation (state);
            return state;
        }

        juce::ScopedJuceInitialiser_GUI juceRunning;
        juce::AudioPluginFormatManager formats;
        juce::OwnedArray<juce::PluginDescription> types;
    };
}

TEST_F (Vst3Hosting, DescribesTheInstrumentWithItsIdentity)
{
    const auto& d = *types[0];
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_EQ (d.name, "Tessaline");
    EXPECT_EQ (d.manufacturerName, "Corvane");
    EXPECT_EQ (d.version, "1.2.2");
    EXPECT_TRUE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 2);
    EXPECT_EQ (d.numOutputChannels, 2);
}

TEST_F (Vst3Hosting, OffersTheProcessorsParametersProgramsAndMidi)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    VelridAudioProcessor reference;

    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_TRUE (instance->producesMidi());
    EXPECT_TRUE (instance->hasEditor());

    const auto params = ownParameters (*instance);
    ASSERT_EQ (params.size(), 417);
    for (int h = 0; h < params.size(); ++h)
    {
        EXPECT_EQ (params[h]->getName (1024), reference.getParameterName (h)) << "host index " << h;
        EXPECT_FLOAT_EQ (params[h]->getValue(), reference.getParameter (h)) << "host index " << h;
    }

    ASSERT_EQ (instance->getNumPrograms(), 128);
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ (instance->getProgramName (i), reference.getProgramName (i)) << "program " << i;
}

TEST_F (Vst3Hosting, StateRestoredIntoASecondInstanceComesBackByteForByte)
{
    auto first = load();
    ASSERT_NE (first, nullptr);
    const auto params = ownParameters (*first);
    ASSERT_EQ (params.size(), 417);

    // An edit of a program parameter and a plug-in program other than the first.
    first->setCurrentProgram (5);
    auto* edited = params[20];
    edited->setValueNotifyingHost (edited->getValue() < 0.5f ? 1.0f : 0.0f);
    const float editedValue = edited->getValue();
    const auto state = stateOf (*first);
    ASSERT_GT (state.getSize(), (size_t) 128 * 2048);

    auto second = load();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), (int) state.getSize());

    EXPECT_EQ (stateOf (*second), state);
    EXPECT_EQ (second->getCurrentProgram(), 5);
    EXPECT_FLOAT_EQ (ownParameters (*second)[20]->getValue(), editedValue);
}

TEST_F (Vst3Hosting, PassesAudioThroughWhileHostMidiFlows)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    instance->enableAllBuses();
    instance->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> audio (2, 512);
    for (int block = 0; block < 8; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                audio.setSample (ch, i, (float) ((i + ch) % 17) / 17.0f);

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 256);
        instance->processBlock (audio, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; i += 101)
                EXPECT_FLOAT_EQ (audio.getSample (ch, i), (float) ((i + ch) % 17) / 17.0f);
    }
    instance->releaseResources();
}

// The editor open in a window, as a musician has it, while the host's audio
// thread runs blocks full of notes, controllers, pitch bend and program
// changes and the host automates parameters from its message thread: the
// plug-in's views follow on the message thread, the blocks pass the audio.
// Needs a display; RealHosts.Vst3EditorUnderXvfb runs it under Xvfb.
TEST_F (Vst3Hosting, RunsBlocksWithItsEditorOpenWhileHostMidiAndAutomationFlow)
{
    if (const char* display = std::getenv ("DISPLAY"); display == nullptr || *display == 0)
        GTEST_SKIP() << "no display";

    auto instance = load();
    ASSERT_NE (instance, nullptr);
    instance->enableAllBuses();
    instance->prepareToPlay (48000.0, 512);

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    ASSERT_TRUE (editor->isShowing());

    const auto params = ownParameters (*instance);
    ASSERT_EQ (params.size(), 417);

    constexpr int blocks = 600, blocksPerTurn = 10;
    std::atomic<int> done { 0 }, messageTurns { 0 };
    std::atomic<bool> audioPassed { true }, gaveUp { false };

    std::thread audioThread ([&] {
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);

        for (int block = 0; block < blocks; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    audio.setSample (ch, i, (float) ((i + ch + block) % 13) / 13.0f);

            midi.clear();
            for (int i = 0; i < 16; ++i)
            {
                const int note = 36 + (block + i) % 48;
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 90), i * 32);
                midi.addEvent (juce::MidiMessage::noteOff (1, note), i * 32 + 16);
            }
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, block % 128), 3);
            midi.addEvent (juce::MidiMessage::pitchWheel (1, (block * 97) % 16384), 5);
            if (block % 50 == 0)
                midi.addEvent (juce::MidiMessage::programChange (1, block / 50), 7);

            instance->processBlock (audio, midi);

            for (int ch = 0; ch < 2; ++ch)
                if (audio.getSample (ch, 100) != (float) ((100 + ch + block) % 13) / 13.0f)
                    audioPassed = false;

            // Every few blocks the message thread has a turn, as it would
            // between the blocks of a host running in real time.
            if (const int n = ++done; n % blocksPerTurn == 0 && n < blocks)
                for (const int turn = messageTurns.load(); messageTurns.load() == turn && ! gaveUp;)
                    std::this_thread::yield();
        }
    });

    // The message thread: the host's automation, and the plug-in's timers and
    // repaints, until the audio thread has run every block. The audio thread
    // needs a turn every blocksPerTurn blocks; far more rounds than that mean
    // it is stuck.
    constexpr int maxRounds = 50 * blocks / blocksPerTurn;
    for (int round = 0; done.load() < blocks; ++round)
    {
        if (round == maxRounds)
        {
            gaveUp = true;
            ADD_FAILURE() << "the audio thread ran only " << done.load() << " of " << blocks
                          << " blocks in " << maxRounds << " turns of the message thread";
            break;
        }

        for (int k = 0; k < 4; ++k)
        {
            auto* p = params[(round * 5 + k * 101) % params.size()];
            p->setValueNotifyingHost ((float) ((round + k) % 11) / 10.0f);
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        ++messageTurns;
    }

    audioThread.join();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_TRUE (audioPassed.load());
    EXPECT_TRUE (editor->isShowing());

    editor.reset();
    instance->releaseResources();
}

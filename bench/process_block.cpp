// processBlock of the plug-in idle, with beat clock output, with a dense
// host MIDI stream, and with that stream while the editor is open, each
// beside an empty pass-through processor that gets the same audio and MIDI
// in the same run.
#include "BenchHost.h"

#include <atomic>
#include <memory>
#include <new>
#include <thread>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int block = 512;

    // The reference: a processor that leaves audio and MIDI as they are.
    class PassThroughProcessor : public juce::AudioProcessor
    {
    public:
        PassThroughProcessor()
            : AudioProcessor (BusesProperties().withInput ("In", juce::AudioChannelSet::stereo(), true).withOutput ("Out", juce::AudioChannelSet::stereo(), true)) {}

        const juce::String getName() const override { return "pass"; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override
        {
            benchmark::DoNotOptimize (audio.getReadPointer (0));
            benchmark::DoNotOptimize (midi.data.size());
        }
        double getTailLengthSeconds() const override { return 0.0; }
        bool acceptsMidi() const override { return true; }
        bool producesMidi() const override { return true; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}
    };

    // The reference plus what no processor that follows the transport can
    // leave out: asking the play head for its position each block, kept as
    // the plug-in keeps it. Not a goal, only the floor beside it.
    class PlayHeadReadingProcessor : public PassThroughProcessor
    {
    public:
        void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override
        {
            PassThroughProcessor::processBlock (audio, midi);
            auto* head = getPlayHead();
            std::destroy_at (&position);
            new (&position) decltype (position) (head != nullptr ? head->getPosition() : decltype (position)());
            benchmark::DoNotOptimize (&position);
        }

        juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    };

    enum class Load
    {
        idle,
        clock,
        denseMidi
    };

    // 64 events a block: notes on and off, a controller and the pitch wheel.
    void fillMidi (juce::MidiBuffer& midi, Load load, int round)
    {
        midi.clear();
        if (load != Load::denseMidi)
            return;

        for (int i = 0; i < 30; ++i)
        {
            const int pos = i * block / 30;
            const int note = 36 + (round + i) % 48;
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), pos);
            midi.addEvent (juce::MidiMessage::noteOff (1, note), pos + 1);
        }
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, round & 127), 7);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, (round * 131) & 16383), 9);
    }

    void run (benchmark::State& state, juce::AudioProcessor& processor, Load load, bench::PlayingHead* head)
    {
        processor.setPlayConfigDetails (2, 2, rate, block);
        processor.prepareToPlay (rate, block);

        juce::AudioBuffer<float> audio (2, block);
        audio.clear();
        juce::MidiBuffer midi;
        midi.ensureSize (1 << 16);

        int round = 0;
        // Both processors get their block's MIDI filled the same way, inside
        // the measured loop, so the fill cancels out of the ratio.
        for (auto _ : state)
        {
            fillMidi (midi, load, ++round);
            processor.processBlock (audio, midi);
            if (head != nullptr)
                head->samples += block;

            benchmark::DoNotOptimize (midi.data.size());
        }

        processor.releaseResources();
    }

    void plugIn (benchmark::State& state, Load load)
    {
        VelridAudioProcessor processor;
        auto& cntr = processor.midiCntrState;
        cntr.midiOut->Activate_Port (1);
        cntr.clockOut = load == Load::clock;
        cntr.thruHostToHost = load == Load::denseMidi;

        // Idle is a stopped transport; the clock and MIDI cases play.
        bench::PlayingHead head;
        head.playing = load != Load::idle;
        processor.setPlayHead (&head);
        run (state, processor, load, &head);
    }

    // The editor open on a message thread of its own, which drains the GUI
    // codes and the hop while the benchmark's thread, the audio thread here,
    // runs the blocks. Every host event posts a code. Blocks come far faster
    // than in real time, so the message thread drains as often as it can
    // rather than at its timer's pace, to keep the queue from filling.
    void plugInWithEditor (benchmark::State& state)
    {
        auto* mm = juce::MessageManager::getInstance();
        VelridAudioProcessor processor;
        auto& cntr = processor.midiCntrState;
        cntr.midiOut->Activate_Port (1);
        cntr.thruHostToHost = true;

        bench::PlayingHead head;
        processor.setPlayHead (&head);

        std::atomic<bool> editorOpen { false }, stop { false };
        std::thread messageThread ([&] {
            mm->setCurrentThreadAsMessageThread();
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
            editorOpen = true;

            while (! stop)
            {
                cntr.announceGuiCodes();
                mm->runDispatchLoopUntil (1);
            }

            editor.reset();
        });

        while (! editorOpen)
            std::this_thread::yield();

        run (state, processor, Load::denseMidi, &head);

        stop = true;
        messageThread.join();
        mm->setCurrentThreadAsMessageThread();
        state.counters["codesLost"] = cntr.guiCodesLost.load() ? 1.0 : 0.0;
    }

    void passThrough (benchmark::State& state, Load load)
    {
        PassThroughProcessor processor;
        run (state, processor, load, nullptr);
    }

    void playHeadOnly (benchmark::State& state)
    {
        PlayHeadReadingProcessor processor;
        bench::PlayingHead head;
        head.playing = false;
        processor.setPlayHead (&head);
        run (state, processor, Load::idle, &head);
    }
}

// clang-format off
static void ProcessBlockIdle (benchmark::State& s)             { plugIn (s, Load::idle); }
static void ProcessBlockIdleReference (benchmark::State& s)    { passThrough (s, Load::idle); }
static void ProcessBlockIdlePlayHeadOnly (benchmark::State& s) { playHeadOnly (s); }
static void ProcessBlockClock (benchmark::State& s)            { plugIn (s, Load::clock); }
static void ProcessBlockClockReference (benchmark::State& s)   { passThrough (s, Load::clock); }
static void ProcessBlockDenseMidi (benchmark::State& s)        { plugIn (s, Load::denseMidi); }
// clang-format on
static void ProcessBlockDenseMidiReference (benchmark::State& s) { passThrough (s, Load::denseMidi); }
static void ProcessBlockDenseMidiEditorOpen (benchmark::State& s) { plugInWithEditor (s); }

BENCHMARK (ProcessBlockIdle);
BENCHMARK (ProcessBlockIdleReference);
BENCHMARK (ProcessBlockIdlePlayHeadOnly);
BENCHMARK (ProcessBlockClock);
BENCHMARK (ProcessBlockClockReference);
BENCHMARK (ProcessBlockDenseMidi);
BENCHMARK (ProcessBlockDenseMidiReference);
BENCHMARK (ProcessBlockDenseMidiEditorOpen);

int main (int argc, char** argv)
{
    return bench::runAll (argc, argv);
}

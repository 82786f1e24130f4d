#include "support/AllocationCounter.h"
#include "support/HostHarness.h"
#include "support/LockRecorder.h"
#include "editor/MainComp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace
{
    // An edit from a view that the processor stores, sends and shows.
    constexpr bool toSynth = true, toHost = false, notifyHost = false, updateGui = true;

    // One block's worth of host MIDI: notes, a controller and the pitch wheel,
    // now and then a bank select with a program change, and System Exclusive
    // messages short and as long as a program dump.
    void fillDenseMidi (juce::MidiBuffer& midi, int block, int round)
    {
        static const auto dump = [] {
            std::vector<juce::uint8> bytes (2346, 0x22);
            bytes.front() = 0xF0;
            bytes.back() = 0xF7;
            return bytes;
        }();
        static const juce::uint8 request[] = { 0xF0, 0x01, 0x2F, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7 };

        midi.clear();
        for (int i = 0; i < 16; ++i)
        {
            const int pos = (i * block) / 16;
            const int note = 40 + (round + i) % 40;
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 90), pos);
            midi.addEvent (juce::MidiMessage::noteOff (1, note), pos);
        }
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, round % 128), 3);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, (round * 97) % 16384), 5);

        if (round % 10 == 0)
        {
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 32, (round / 10) % 8), 11);
            midi.addEvent (juce::MidiMessage::programChange (1, round % 128), 12);
        }

        midi.addEvent (request, (int) sizeof (request), 7);
        if (round % 4 == 1)
            midi.addEvent (dump.data(), (int) dump.size(), 9);
    }
}

TEST (ProcessorRealTime, BlocksWithClockOutputHostMidiAndProgramChoicesDoNotAllocate)
{
    HostHarness::Options options;
    options.clockOut = true;
    options.queueOnlyOutput = true;
    HostHarness host (options);
    auto& state = host.state();

    state.thruHostToHost = true;
    state.thruHostToOut = true;
    state.SetSyncModes (0, { 0, 12, 0, 0, 0, 0, 0 });
    host.playHead.play();

    std::int64_t allocations = 0;

    for (int round = 0; round < 200; ++round)
    {
        // Between blocks the keyboard views queue for the host.
        state.SendH_NoteOn (2, 60, 100);
        state.SendH_PitchBend (2, 4000);
        fillDenseMidi (host.blockMidi(), host.options.blockSize, round);

        // A loop now and then, so Stop, Song Position and Continue go out too.
        if (round % 50 == 25)
            host.playHead.locate (8.0);

        AllocationCountingScope counting;
        // The host may choose a plug-in program on the audio thread too.
        if (round % 7 == 3)
            host.processor().setCurrentProgram ((round * 5) % 128);
        host.processPrepared (host.options.blockSize);

        if (round >= 5)   // the first blocks may settle JUCE's own state
            allocations += counting.count();
    }

    EXPECT_EQ (allocations, 0);
    EXPECT_FALSE (host.blockMidi().isEmpty());
}

// The host's MIDI buffer is small and the synthesizer's thru stream dense:
// each block hands over only what the buffer's storage takes, the rest waits
// for the next blocks, and every message arrives once and in order while
// the buffer never grows. A message larger than the whole buffer can never
// be handed over without growing it; it is dropped and those behind it go.
TEST (ProcessorRealTime, ASmallHostBufferTakesADenseThruStreamWholeAndInOrderWithoutGrowing)
{
    HostHarness::Options options;
    options.thruInToHost = true;
    options.queueOnlyOutput = true;
    HostHarness host (options);
    auto& proc = host.processor();
    const int block = host.options.blockSize;

    juce::MidiBuffer midi;
    midi.ensureSize (200);   // about 30 notes of 9 bytes each in the buffer's layout
    const int capacity = MidiCntrState::hostBufferCapacity (midi);
    ASSERT_LT (capacity, 60 * 9);

    using Bytes = std::vector<juce::uint8>;
    std::vector<Bytes> sent, received;
    std::int64_t allocations = 0;
    bool positionsInOrder = true;

    const auto runBlock = [&] {
        juce::AudioBuffer<float> audio (host.blockAudio().getArrayOfWritePointers(), 2, block);
        midi.clear();
        {
            AllocationCountingScope counting;
            proc.processBlock (audio, midi);
            allocations += counting.count();
        }
        int last = 0;
        for (const auto m : midi)
        {
            positionsInOrder = positionsInOrder && m.samplePosition >= last && m.samplePosition < block;
            last = m.samplePosition;
            received.emplace_back (m.data, m.data + m.numBytes);
        }
    };

    for (int round = 0; round < 20; ++round)
    {
        for (int i = 0; i < 60; ++i)
        {
            const int n = round * 60 + i;
            const auto note = juce::MidiMessage::noteOn (1 + n / (128 * 8), n % 128, (juce::uint8) (1 + (n / 128) % 8));
            sent.emplace_back (note.getRawData(), note.getRawData() + note.getRawDataSize());
            host.clock.advance (0.1);
            host.synthIn().injectMessage (note);
        }

        for (int b = 0; b < 3; ++b)
            runBlock();
    }

    // A System Exclusive message the whole buffer cannot hold, between two
    // notes the keyboard views queued.
    Bytes tooLong ((size_t) capacity, 0x11);
    tooLong.front() = 0xF0;
    tooLong.back() = 0xF7;
    const auto before = juce::MidiMessage::noteOn (2, 10, (juce::uint8) 20);
    const auto after = juce::MidiMessage::noteOff (2, 10);
    host.state().SendH_Message (before);
    host.state().SendH_Raw (tooLong.data(), (int) tooLong.size());
    host.state().SendH_Message (after);
    sent.emplace_back (before.getRawData(), before.getRawData() + before.getRawDataSize());
    sent.emplace_back (after.getRawData(), after.getRawData() + after.getRawDataSize());

    for (int b = 0; b < 8; ++b)
        runBlock();

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (MidiCntrState::hostBufferCapacity (midi), capacity);
    EXPECT_TRUE (positionsInOrder);
    ASSERT_EQ (received.size(), sent.size());
    EXPECT_TRUE (received == sent);
}

// The Standalone's player hands every block the one buffer it keeps, with no
// storage until MIDI input has grown it. There the first message waiting for
// the host gives that buffer room once, and from then on every message goes
// whole and in order with no further allocation. In a plug-in format a
// buffer without storage is never grown: nothing is handed over.
TEST (ProcessorRealTime, ABufferWithNoStorageGrowsOnceInTheStandaloneAndNeverInAPluginFormat)
{
    using Wrapper = juce::AudioProcessor::WrapperType;
    for (const auto wrapper : { juce::AudioProcessor::wrapperType_Standalone, juce::AudioProcessor::wrapperType_VST3,
                                juce::AudioProcessor::wrapperType_LV2 })
    {
        const bool standalone = wrapper == juce::AudioProcessor::wrapperType_Standalone;
        SCOPED_TRACE (juce::AudioProcessor::getWrapperTypeDescription (wrapper));

        HostHarness::Options options;
        options.thruInToHost = true;
        options.queueOnlyOutput = true;
        juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
        HostHarness host (options);
        juce::AudioProcessor::setTypeOfNextNewPlugin ((Wrapper) juce::AudioProcessor::wrapperType_Undefined);
        ASSERT_EQ (host.processor().wrapperType, wrapper);
        const int block = host.options.blockSize;

        juce::MidiBuffer midi;   // as the player's before any MIDI input
        ASSERT_EQ (MidiCntrState::hostBufferCapacity (midi), 0);

        using Bytes = std::vector<juce::uint8>;
        std::vector<Bytes> sent, received;
        std::int64_t allocations = 0;

        for (int round = 0; round < 10; ++round)
        {
            for (int i = 0; i < 40; ++i)
            {
                const auto note = juce::MidiMessage::noteOn (1, (round * 40 + i) % 128, (juce::uint8) (1 + round));
                sent.emplace_back (note.getRawData(), note.getRawData() + note.getRawDataSize());
                host.clock.advance (0.1);
                host.synthIn().injectMessage (note);
            }

            juce::AudioBuffer<float> audio (host.blockAudio().getArrayOfWritePointers(), 2, block);
            midi.clear();
            {
                AllocationCountingScope counting;
                host.processor().processBlock (audio, midi);
                allocations += counting.count();
            }
            for (const auto m : midi)
                received.emplace_back (m.data, m.data + m.numBytes);
        }

        if (standalone)
        {
            // The buffer grows through malloc, which the sanitizer builds
            // leave to their own allocator uncounted.
            if (AllocationCountingScope::countsMalloc())
                EXPECT_EQ (allocations, 1);
            EXPECT_GE (MidiCntrState::hostBufferCapacity (midi), MidiCntrState::grownHostBufferBytes);
            EXPECT_TRUE (received == sent);
        }
        else
        {
            EXPECT_EQ (allocations, 0);
            EXPECT_EQ (MidiCntrState::hostBufferCapacity (midi), 0);
            EXPECT_TRUE (received.empty());
        }
    }
}

// The editor is open, so every host note, controller, automation value and
// synthesizer NRPN posts GUI codes and hop pairs while the message thread
// drains them. On the audio thread nothing allocates, and the only locks
// taken are the short ones of the audio path: the processor's own, the
// controller state's (held only for short copies by every thread) and the
// output port's queue; never one the message thread holds while it tells a
// view, posts a message or runs a timer.
TEST (ProcessorRealTime, BlocksWithTheEditorOpenNeitherAllocateNorTakeTheMessageThreadsLocks)
{
    HostHarness::Options options;
    options.clockOut = true;
    options.queueOnlyOutput = true;
    options.pcAutomation = true;
    HostHarness host (options);
    auto& state = host.state();
    auto& proc = host.processor();

    state.thruHostToHost = true;
    state.thruHostToOut = true;
    state.SetSyncModes (0, { 0, 12, 0, 0, 0, 0, 0 });
    host.playHead.play();

    std::unique_ptr<juce::AudioProcessorEditor> editor (proc.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    auto* root = dynamic_cast<VelridAudioProcessorEditor&> (*editor).rootView.get();
    ASSERT_TRUE (state.stateListeners.contains (root));

    // The locks the audio path may take. The output port's are found by
    // sending through it.
    std::set<const void*> allowed { LockRecordingScope::mutexOf (proc.processorLock),
                                    LockRecordingScope::mutexOf (state.stateLock) };
    {
        LockRecordingScope recording;
        const juce::uint8 note[] = { 0x90, 60, 100 };
        state.midiOut->Send_MESSAGE_AFTER (note, 3, 10, 12, 48000.0);
        state.midiOut->Send_BUFFER_AFTER (midiOf ({ { juce::MidiMessage::midiClock(), 0 } }), 12, 48000.0);
        for (auto* m : recording.locked())
            allowed.insert (m);
    }

    constexpr int rounds = 300;
    std::atomic<bool> audioDone { false };
    std::int64_t allocations = 0;
    std::vector<const void*> audioLocks;

    std::thread audio ([&] {
        std::mt19937 random (7);
        for (int round = 0; round < rounds; ++round)
        {
            fillDenseMidi (host.blockMidi(), host.options.blockSize, round);

            LockRecordingScope recording;
            {
                AllocationCountingScope counting;
                // The host's automation arrives on the audio thread, before the block.
                for (int k = 0; k < 4; ++k)
                    proc.setParameter ((int) (random() % 417), (float) (random() % 1001) / 1000.0f);
                host.processPrepared (host.options.blockSize);

                if (round >= 5)   // the first blocks may settle JUCE's own state
                    allocations += counting.count();
            }

            for (auto* m : recording.locked())
                if (std::find (audioLocks.begin(), audioLocks.end(), m) == audioLocks.end())
                    audioLocks.push_back (m);
        }
        audioDone = true;
    });

    // The synthesizer turns its knobs meanwhile.
    std::thread synth ([&] {
        for (int i = 0; ! audioDone; ++i)
        {
            host.synthIn().injectMessage (juce::MidiMessage::controllerEvent (1, 99, 0));
            host.synthIn().injectMessage (juce::MidiMessage::controllerEvent (1, 98, 15));
            host.synthIn().injectMessage (juce::MidiMessage::controllerEvent (1, 6, 0));
            host.synthIn().injectMessage (juce::MidiMessage::controllerEvent (1, 38, i % 128));
        }
    });

    // The message thread: the hop, the views' timer and the drain, the
    // gesture timer and edits from the editor.
    for (int i = 0; ! audioDone; ++i)
    {
        host.dispatchHop();
        state.announceGuiCodes();
        root->handleUpdateNowIfNeeded();
        proc.PARAMETER_CHANGE (40, i % 128, toSynth, toHost, notifyHost, updateGui);
        host.advanceAndTick (20.0);
    }

    audio.join();
    synth.join();
    host.dispatchHop();
    state.announceGuiCodes();
    root->handleUpdateNowIfNeeded();
    editor.reset();

    EXPECT_EQ (allocations, 0);

    // The sanitizer builds leave pthread_mutex_lock to their runtimes and
    // record no locks; the plain build checks them.
    if (LockRecordingScope::recordsLocks())
    {
        EXPECT_FALSE (audioLocks.empty());
        for (auto* m : audioLocks)
            EXPECT_TRUE (allowed.count (m) == 1) << "the audio thread locked " << m
                                                 << (m == LockRecordingScope::tooMany ? " (and more)" : "");
    }
}

TEST (ProcessorThreads, StateFromOneThreadWhileTwoSetParametersAndBlocksRun)
{
    HostHarness::Options options;
    options.clockOut = true;
    HostHarness host (options);
    auto& proc = host.processor();
    auto& state = host.state();
    state.thruHostToHost = true;
    host.playHead.play();

    juce::MemoryBlock savedState;
    {
        HostHarness source;
        source.processor().setCurrentProgram (7);
        source.processor().getStateInformation (savedState);
    }

    constexpr int rounds = 400;
    std::atomic<int> running { 0 };

    std::thread stateThread ([&] {
        ++running;
        for (int i = 0; i < rounds; ++i)
        {
            proc.setStateInformation (savedState.getData(), (int) savedState.getSize());
            juce::MemoryBlock out;
            proc.getStateInformation (out);
            EXPECT_EQ (out.getSize(), savedState.getSize());
            proc.setCurrentProgram (i % 128);
        }
        --running;
    });

    const auto automate = [&] (unsigned seed) {
        ++running;
        std::mt19937 random (seed);
        for (int i = 0; i < rounds * 4; ++i)
        {
            const int h = (int) (random() % 417);
            proc.setParameter (h, (float) (random() % 1001) / 1000.0f);
            proc.getParameter (h);
            proc.getParameterText (h);
        }
        --running;
    };
    std::thread automationA (automate, 1u), automationB (automate, 2u);

    std::thread audioThread ([&] {
        ++running;
        for (int i = 0; i < rounds; ++i)
        {
            fillDenseMidi (host.blockMidi(), host.options.blockSize, i);
            host.processPrepared (host.options.blockSize);
        }
        --running;
    });

    std::thread synthThread ([&] {
        ++running;
        for (int i = 0; i < rounds; ++i)
        {
            host.synthIn().injectMessage (juce::MidiMessage::controllerEvent (1, 99, 0));
            host.synthIn().injectMessage (juce::MidiMessage::controllerEvent (1, 98, 40));
            host.synthIn().injectMessage (juce::MidiMessage::controllerEvent (1, 6, 0));
            host.synthIn().injectMessage (juce::MidiMessage::controllerEvent (1, 38, i % 128));
        }
        --running;
    });

    // The message thread: the hop, edits from a view and the gesture timer.
    for (int i = 0; i < rounds; ++i)
    {
        host.dispatchHop();
        proc.PARAMETER_CHANGE (40, i % 128, toSynth, toHost, notifyHost, updateGui);
        host.advanceAndTick (50.0);
    }

    for (auto* t : { &stateThread, &automationA, &automationB, &audioThread, &synthThread })
        t->join();

    host.dispatchHop();
    host.advanceAndTick (1000.0);
    EXPECT_EQ (running.load(), 0);
    EXPECT_EQ (host.openGestures(), 0);

    juce::MemoryBlock finalState;
    proc.getStateInformation (finalState);
    EXPECT_EQ (finalState.getSize(), savedState.getSize());
}

TEST (ProcessorThreads, MidiArrivingWhileTheProcessorIsDestroyedNeverReachesIt)
{
    for (int round = 0; round < 5; ++round)
    {
        HostHarness host;
        std::atomic<bool> stop { false };

        std::thread synthThread ([&] {
            int i = 0;
            while (! stop)
            {
                host.synthIn().injectMessage (juce::MidiMessage::controllerEvent (1, 38, ++i % 128));
                host.synthIn().injectMessage (juce::MidiMessage::programChange (1, i % 128));
            }
        });

        host.destroy();
        stop = true;
        synthThread.join();
        EXPECT_FALSE (host.hasProcessor());
    }
}

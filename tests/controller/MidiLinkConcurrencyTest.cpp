// The synthesizer's knob moves on a MIDI thread, host automation on a host
// thread and view edits with requests on the message thread, all at once:
// every value ends on its own parameter, on both sides. Run under the
// thread-sanitizer build as well.
#include "platform/Clock.h"
#include "support/SynthLinkFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    // Every value carries its parameter's tag in its low four bits, so a
    // value that reaches another parameter shows.
    constexpr int tagBits = 16;
    constexpr int valueSteps = 6;

    int valueFor (int tag, int step) { return tagBits * (step % valueSteps) + tag; }
}

TEST (MidiLinkConcurrency, KnobMovesAutomationAndViewEditsLandOnTheirOwnParameters)
{
    SynthLink link (false);   // the system's clock: timed blocks leave as time passes
    auto& state = *link.state;

    // Host automation leaves 3 ms late, so blocks of different delays interleave.
    state.SetSyncModes (0, { 3, 0, 0, 0, 0, 0, 0 });
    state.sampleRateIndex = 0;

    const std::vector<int> knobs { 53, 54, 55, 56 };          // the synthesizer's own
    const std::vector<int> automated { 22, 23, 24, 1046 };    // the host's
    const std::vector<int> edited { 1, 2, 14, 1038 };         // the views'
    const auto synthBefore = link.synth.getEditBuffer();

    std::vector<int> all (knobs);
    all.insert (all.end(), automated.begin(), automated.end());
    all.insert (all.end(), edited.begin(), edited.end());
    const auto tagOf = [&] (int id) { return (int) (std::find (all.begin(), all.end(), id) - all.begin()); };
    for (int id : all)
        ASSERT_GE ((int) state.programModel.maxValue[id], valueFor (tagOf (id), valueSteps - 1)) << id;

    // Runs of edits of one parameter, so that the repeat suppression has
    // something to leave out.
    constexpr int steps = 2000;
    constexpr int runLength = 8;
    std::atomic<bool> go { false };

    std::thread midiThread ([&] {
        while (! go)
            std::this_thread::yield();
        for (int i = 0; i < steps; ++i)
        {
            const int id = knobs[(size_t) (i / runLength) % knobs.size()];
            link.synth.turnKnob (id, valueFor (tagOf (id), i));
        }
    });

    std::thread hostThread ([&] {
        while (! go)
            std::this_thread::yield();
        for (int i = 0; i < steps; ++i)
        {
            // As host automation does: store, send after the latency, show.
            const int id = automated[(size_t) (i / runLength) % automated.size()];
            const int value = valueFor (tagOf (id), i);
            state.Program_Param_Set (id, value);
            state.HOST_SEND_PARAM (id, value);
            state.Internal_ParameterChange (id, value);
        }
    });

    go = true;
    for (int i = 0; i < steps; ++i)
    {
        const int id = edited[(size_t) (i / runLength) % edited.size()];
        const int value = valueFor (tagOf (id), i);
        state.Program_Param_Set (id, value);
        state.SEND_NRPN (id, value, true, false);

        if (i % 100 == 0)
            state.getPOLL();   // a System Exclusive request between edits
        if (i % 10 == 0)
        {
            link.hear();
            link.hop();
            link.codes();
        }
    }

    midiThread.join();
    hostThread.join();

    // Let the late blocks come due (the clock is held 20 ms on from now until
    // the test ends), then let both sides take everything.
    struct ReleaseClock
    {
        ~ReleaseClock() { Clock::releaseForTest(); }
    } releaseClock;
    Clock::advanceForTest (20.0);
    link.hear();
    link.hop();
    link.codes();

    // Every value the synthesizer applied belongs to the parameter it reached.
    for (const auto& e : link.synth.getNrpnLog())
    {
        const int layerByte = state.programModel.paramOfNrpn[e.number % 2048];
        const int id = layerByte + (e.number >= 2048 ? 1024 : 0);
        ASSERT_LT (tagOf (id), (int) all.size()) << "NRPN " << e.number;
        EXPECT_EQ (e.value % tagBits, tagOf (id)) << "NRPN " << e.number << " value " << e.value;
    }

    for (int id : automated)
        EXPECT_EQ (link.synth.getEditByte (id), state.Program_Param_Get (id)) << "automated " << id;
    for (int id : edited)
        EXPECT_EQ (link.synth.getEditByte (id), state.Program_Param_Get (id)) << "edited " << id;
    for (int id : knobs)
        EXPECT_EQ (state.Program_Param_Get (id), link.synth.getEditByte (id)) << "knob " << id;

    // No value reached a parameter nobody touched.
    const auto synthAfter = link.synth.getEditBuffer();
    for (int b = 0; b < 2048; ++b)
    {
        const bool touched = std::find (knobs.begin(), knobs.end(), b) != knobs.end()
                             || std::find (automated.begin(), automated.end(), b) != automated.end()
                             || std::find (edited.begin(), edited.end(), b) != edited.end();
        if (! touched)
        {
            EXPECT_EQ (synthAfter[b], synthBefore[b]) << "byte " << b;
        }
    }

    EXPECT_TRUE (state.onLine.load());
}

// A block that leaves at once may leave out the number controllers only when
// the block that selected its parameter comes due before it. On a loaded
// machine a thread can be put aside between two looks at the clock; a block
// must be queued at the very time its selection was reckoned with, or a later
// edit leans on a selection that a delayed block of automation overtakes.
TEST (MidiLinkConcurrency, AnEditNeverLeansOnASelectionThatADelayedBlockOvertakes)
{
    SynthLink link;
    auto& state = *link.state;
    state.SetSyncModes (0, { 3, 0, 0, 0, 0, 0, 0 });   // automation leaves 3 ms late
    state.sampleRateIndex = 0;

    const int automated = 1046, edited = 2;
    const int automatedTag = 1, editedTag = 2;
    ASSERT_GE ((int) state.programModel.maxValue[automated], valueFor (automatedTag, valueSteps - 1));
    ASSERT_GE ((int) state.programModel.maxValue[edited], valueFor (editedTag, valueSteps - 1));

    for (int i = 0; i < 8; ++i)
    {
        // The host's thread is put aside for 10 ms right after its first
        // look at the clock.
        Clock::jumpAfterNextReadForTest (10.0);
        state.Program_Param_Set (automated, valueFor (automatedTag, i));
        state.HOST_SEND_PARAM (automated, valueFor (automatedTag, i));

        // Two edits, 5 ms apart: the second may lean on the first's selection.
        for (int repeat = 0; repeat < 2; ++repeat)
        {
            state.Program_Param_Set (edited, valueFor (editedTag, i + repeat + 1));
            state.SEND_NRPN (edited, valueFor (editedTag, i + repeat + 1), true, false);
            Clock::advanceForTest (5.0);
        }
        link.hear();
    }

    const auto log = link.synth.getNrpnLog();
    ASSERT_FALSE (log.empty());
    for (const auto& e : log)
    {
        const int layerByte = state.programModel.paramOfNrpn[e.number % 2048];
        const int id = layerByte + (e.number >= 2048 ? 1024 : 0);
        ASSERT_TRUE (id == automated || id == edited) << "NRPN " << e.number;
        EXPECT_EQ (e.value % tagBits, id == automated ? automatedTag : editedTag) << "NRPN " << e.number << " value " << e.value;
    }
    EXPECT_EQ (link.synth.getEditByte (automated), state.Program_Param_Get (automated));
    EXPECT_EQ (link.synth.getEditByte (edited), state.Program_Param_Get (edited));
}

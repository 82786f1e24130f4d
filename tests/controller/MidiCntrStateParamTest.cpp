/*
 * Checks reading and writing parameters by id, and the rule that switching on a layer's
 * arpeggiator or its sequencer play stops the other one. On the message thread such a write
 * reports the stopped partner to a recording cable and to a recording view at once. On another
 * thread that work waits until processHopPairs runs on the message thread. Reading the recorders
 * empties them, so the tests clear them before the step they measure.
 */
#include "controller/MidiCntrState.h"
#include "support/StateRecorders.h"
#include "support/TempSettingsFolder.h"

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include <thread>

namespace
{
    // The arpeggiator switches of layers A and B sit at the same place in the two 1024-byte halves
    // of the edit buffer: 136 + 1024 = 1160.
    constexpr int arpA = 136, arpB = 1160;
    // Builds the code a view receives for a parameter: paramCode (136, 0) is 0x10000000 + 0x8800 =
    // 0x10008800.
    constexpr juce::uint32 paramCode (int id, int value) { return 0x10000000u + ((juce::uint32) id << 8) + (juce::uint32) value; }
}

// The test thread is the message thread.
class ProgramParams : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (folder.isUnderTestHome());
        state = std::make_unique<MidiCntrState>();
        // The cable records the id and value pairs that the state reports to the processor.
        state->cableList.addListener (&cable);
        state->addListener (&view);
    }

    void TearDown() override
    {
        state->removeListener (&view);
        // The cable is still registered at this point, which works because it is declared before
        // the state and outlives it.
        state.reset();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    TempSettingsFolder folder;
    RecordingCable cable;
    RecordingView view;
    std::unique_ptr<MidiCntrState> state;
};

TEST_F (ProgramParams, ValuesByIdReadAndWriteTheirPlace)
{
    struct Case
    {
        int id;
        int value;
        int readBack;
    };
    // Ids 0 to 2047 address bytes of the edit buffer, so 300 reads back as 44 and -1 as 255. Ids
    // 3000 to 3004 address values held outside that buffer.
    const Case cases[] = {
        // clang-format off
        { 0, 17, 17 }, { 2047, 99, 99 }, { 40, 300, 300 & 0xFF }, { 41, -1, 0xFF },
        { 3000, 2, 2 }, { 3001, 127, 127 }, { 3002, 1, 1 }, { 3003, 1, 1 }, { 3004, 1, 1 },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        state->Program_Param_Set (c.id, c.value);
        EXPECT_EQ (state->Program_Param_Get (c.id), c.readBack) << "id " << c.id;
    }

    EXPECT_EQ (state->currentBank.load(), 2);
    EXPECT_EQ (state->currentProgram.load(), 127);
    EXPECT_EQ (state->workingBank.editBuffer[2047], 99);

    // Ids outside the two ranges store nothing, report nothing and read 0.
    cable.takeReported();
    // The copy shows that the rejected ids, among them -1 and 2048 just outside the buffer,
    // changed no byte of it.
    const auto before = state->workingBank.editBuffer;
    for (int id : { -1, 2048, 2999, 3005, 100000 })
    {
        state->Program_Param_Set (id, 5);
        EXPECT_EQ (state->Program_Param_Get (id), 0) << "id " << id;
    }
    EXPECT_EQ (state->workingBank.editBuffer, before);
    EXPECT_TRUE (cable.takeReported().empty());
}

TEST_F (ProgramParams, ArpeggiatorAndSequencerPlayOfOneLayerExcludeEachOther)
{
    // One edit with the four switches before and after it. The report and the codes concern the
    // partner that was stopped, not the parameter that was edited.
    struct Case
    {
        const char* name;
        int arpAOn, seqA, arpBOn, seqB;   // before
        int id, value;                    // the edit
        int arpAAfter, seqAAfter, arpBAfter, seqBAfter;
        int reportedId;                   // -1 for no report
        std::vector<juce::uint32> codes;
    };

    // The stored value decides, not the one passed in: 256 is cut to the byte 0, which counts as
    // off, so sequencer play A goes on. A value such as 2 counts as on and is kept.
    const Case cases[] = {
        // clang-format off
        { "arp A on stops seq play A",      0, 1, 0, 0,  arpA, 1,   1, 0, 0, 0,  3002, { 0x20000000 } },
        { "seq play A on stops arp A",      1, 0, 0, 0,  3002, 1,   0, 1, 0, 0,  arpA, { paramCode (arpA, 0) } },
        { "seq play A 2 stops arp A",       1, 0, 0, 0,  3002, 2,   0, 2, 0, 0,  arpA, { paramCode (arpA, 0) } },
        { "arp B on stops seq play B",      0, 0, 0, 1,  arpB, 1,   0, 0, 1, 0,  3003, { 0x21000000 } },
        { "seq play B on stops arp B",      0, 0, 1, 0,  3003, 1,   0, 0, 0, 1,  arpB, { paramCode (arpB, 0) } },
        { "seq play A with arp A off",      0, 0, 0, 0,  3002, 1,   0, 1, 0, 0,  -1,   {} },
        { "arp A on with seq play A off",   0, 0, 0, 0,  arpA, 1,   1, 0, 0, 0,  -1,   {} },
        { "arp A off never excludes",       1, 1, 0, 0,  arpA, 0,   0, 1, 0, 0,  -1,   {} },
        { "seq play A off never excludes",  1, 1, 0, 0,  3002, 0,   1, 0, 0, 0,  -1,   {} },
        { "arp A 256 stores 0",             0, 1, 0, 0,  arpA, 256, 0, 1, 0, 0,  -1,   {} },
        { "arp A leaves layer B alone",     0, 0, 0, 1,  arpA, 1,   1, 0, 0, 1,  -1,   {} },
        { "seq play B leaves layer A alone", 1, 0, 0, 0, 3003, 1,   1, 0, 0, 1,  -1,   {} },
        // clang-format on
    };

    for (const bool fromMessageThread : { true, false })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.name) + (fromMessageThread ? ", message thread" : ", MIDI thread"));

            auto& buffer = state->workingBank.editBuffer;
            // The switches are set directly and not through Program_Param_Set, which would apply
            // the exclusion and make the rows that start with both switched on impossible.
            buffer.set (arpA, (juce::uint8) c.arpAOn);
            buffer.set (arpB, (juce::uint8) c.arpBOn);
            state->seqPlayA = c.seqA;
            state->seqPlayB = c.seqB;
            // Discards what earlier rows left in the recorders, so that the checks below see this
            // edit alone.
            view.drain (*state);
            cable.takeReported();

            if (fromMessageThread)
            {
                state->Program_Param_Set (c.id, c.value);
            }
            else
            {
                // Off the message thread nothing reaches the processor or the
                // views until the hop runs on the message thread.
                std::thread midi ([&] { state->Program_Param_Set (c.id, c.value); });
                midi.join();
                EXPECT_TRUE (cable.takeReported().empty());
                EXPECT_TRUE (view.drain (*state).empty());
                // The test thread is the message thread, so this call does the work that the other
                // thread handed over.
                state->processHopPairs();
            }

            EXPECT_EQ (buffer[arpA], c.arpAAfter);
            EXPECT_EQ (state->seqPlayA.load(), c.seqAAfter);
            EXPECT_EQ (buffer[arpB], c.arpBAfter);
            EXPECT_EQ (state->seqPlayB.load(), c.seqBAfter);

            const auto reported = cable.takeReported();
            // A stopped partner is reported with the value 0; rows that stop nothing must report
            // nothing.
            if (c.reportedId < 0)
                EXPECT_TRUE (reported.empty());
            else
                EXPECT_EQ (reported, (std::vector<RecordingCable::Pair> { { c.reportedId, 0 } }));

            EXPECT_EQ (view.drain (*state), c.codes);
        }
    }
}

TEST_F (ProgramParams, HostMidiAndMessageThreadWorkAtOnce)
{
    // Counts the worker threads still at work, so the message thread's loop below ends once both
    // have finished.
    std::atomic<int> running { 2 };

    // The host automates the arpeggiator and sequencer play of layer A and a
    // few parameters; the MIDI thread hands over synthesizer edits and posts
    // the views' codes.
    std::thread host ([&] {
        for (int i = 0; i < 2000; ++i)
        {
            // Alternately switches on the two partners of layer A and never switches one off, so
            // every off state must come from the exclusion.
            state->Program_Param_Set (i % 2 == 0 ? arpA : 3002, 1);
            state->Program_Param_Set (40 + i % 8, i);
            state->Program_Param_Get (3002);
        }
        --running;
    });

    std::thread midi ([&] {
        for (int i = 0; i < 2000; ++i)
        {
            state->handler->Send_ParamInt (50 + i % 8, i & 0x7F);
            state->Internal_Pitch (1, i);
            state->PARAMETER_GLOBAL_CHANGE (i % 100, i);
        }
        --running;
    });

    size_t codes = 0;
    while (running.load() > 0)
    {
        codes += view.drain (*state).size();
        state->processHopPairs();
        state->Program_Param_Get (arpA);
    }

    host.join();
    midi.join();
    // A worker can post after the loop's last pass and before it ends, so the hop and the drain
    // run once more after the joins.
    state->processHopPairs();
    codes += view.drain (*state).size();

    EXPECT_GT (codes, 0u);

    // Switching one on always switched the other off.
    EXPECT_FALSE (state->Program_Param_Get (arpA) != 0 && state->Program_Param_Get (3002) != 0);
}

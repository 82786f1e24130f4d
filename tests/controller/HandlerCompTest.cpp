#include "controller/HandlerComp.h"
#include "controller/MidiCntrState.h"
#include "support/AllocationCounter.h"
#include "support/StateRecorders.h"
#include "support/TempSettingsFolder.h"

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include <thread>

namespace
{
    // Stands in for the processor: hears the hop's change message on the
    // message thread and lets the controller state take the pairs.
    struct HopConsumer : juce::ChangeListener
    {
        explicit HopConsumer (MidiCntrState& s) : state (s) {}

        void changeListenerCallback (juce::ChangeBroadcaster* source) override
        {
            if (source != state.handler.get())
                return;

            ++callbacks;
            state.processHopPairs();
        }

        MidiCntrState& state;
        int callbacks = 0;
    };
}

class MessageThreadHop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (folder.isUnderTestHome());
        state = std::make_unique<MidiCntrState>();
        consumer = std::make_unique<HopConsumer> (*state);
        state->cableList.addListener (&cable);
        state->handler->addChangeListener (consumer.get());
        state->addListener (&view);

        // Sequencer play A must not meet a running arpeggiator here.
        state->workingBank.editBuffer.set (136, 0);
    }

    void TearDown() override
    {
        state->removeListener (&view);
        state->handler->removeChangeListener (consumer.get());
        consumer.reset();
        state.reset();
    }

    // Runs what the message thread's timer would run for the hop.
    void runMessageThread() { state->handler->deliverPending(); }

    juce::ScopedJuceInitialiser_GUI juce;
    TempSettingsFolder folder;
    RecordingCable cable;
    RecordingView view;
    std::unique_ptr<MidiCntrState> state;
    std::unique_ptr<HopConsumer> consumer;
};

TEST_F (MessageThreadHop, EditsFromAnotherThreadArriveInOrderInOneCallback)
{
    std::thread midi ([this] {
        state->handler->Send_ParamInt (40, 10);
        state->handler->Send_ParamInt (41, 20);
        state->handler->Send_ParamInt (40, 11);
        state->handler->Send_ParamInt (3002, 1);
    });
    midi.join();

    // Nothing has reached the processor or the views yet.
    EXPECT_TRUE (cable.takeReported().empty());
    EXPECT_TRUE (state->handler->hasPending());

    runMessageThread();

    EXPECT_EQ (consumer->callbacks, 1);
    EXPECT_EQ (cable.takeReported(), (std::vector<RecordingCable::Pair> { { 40, 10 }, { 41, 20 }, { 40, 11 }, { 3002, 1 } }));
    EXPECT_EQ (state->Program_Param_Get (40), 11);
    EXPECT_EQ (state->Program_Param_Get (41), 20);
    EXPECT_EQ (state->seqPlayA.load(), 1);

    // Sequencer play A shows as its own switch code, never as a parameter;
    // each parameter code shows the value its parameter holds by then.
    EXPECT_EQ (view.drain (*state), (std::vector<juce::uint32> {
                                        0x10000000u + (40 << 8) + 11, 0x10000000u + (41 << 8) + 20, 0x10000000u + (40 << 8) + 11, 0x20000001u }));
    EXPECT_FALSE (state->handler->hasPending());

    // With nothing waiting the listeners are not called.
    runMessageThread();
    EXPECT_EQ (consumer->callbacks, 1);
}

TEST_F (MessageThreadHop, SpecialIdsAreStoredAndReportedAndUnknownIdsAreDropped)
{
    for (auto [id, value] : { std::pair { 3000, 2 }, { 3001, 5 }, { 3004, 1 }, { 3003, 1 }, { -1, 1 }, { 2048, 1 }, { 2999, 1 }, { 3005, 1 } })
        state->handler->Send_ParamInt (id, value);

    runMessageThread();

    EXPECT_EQ (cable.takeReported(), (std::vector<RecordingCable::Pair> { { 3000, 2 }, { 3001, 5 }, { 3004, 1 }, { 3003, 1 } }));
    EXPECT_EQ (state->currentBank.load(), 2);
    EXPECT_EQ (state->currentProgram.load(), 5);
    EXPECT_EQ (state->editLayerB.load(), 1);

    // Bank, program and edit layer B post no code of the hop's own.
    EXPECT_EQ (view.drain (*state), (std::vector<juce::uint32> { 0x21000001u }));
}

TEST_F (MessageThreadHop, ThePollTimerDeliversTheHop)
{
    // The poll runs on the message thread from construction on; the test
    // fires it instead of waiting for it.
    ASSERT_TRUE (state->handler->isTimerRunning());
    EXPECT_EQ (state->handler->getTimerInterval(), HandlerComp::pollIntervalMs);

    std::thread audio ([this] { state->handler->Send_ParamInt (7, 70); });
    audio.join();

    state->handler->timerCallback();
    EXPECT_EQ (consumer->callbacks, 1);
    EXPECT_EQ (cable.takeReported(), (std::vector<RecordingCable::Pair> { { 7, 70 } }));
    EXPECT_TRUE (state->handler->isTimerRunning());   // it keeps polling
}

TEST_F (MessageThreadHop, HandingOverNeverAllocatesOrLocks)
{
    std::int64_t allocations = -1;
    std::thread audio ([&] {
        AllocationCountingScope scope;
        for (int i = 0; i < (int) HandlerComp::capacity; ++i)
            state->handler->Send_ParamInt (40, i & 0x7F);
        allocations = scope.count();
    });
    audio.join();
    EXPECT_EQ (allocations, 0);

    runMessageThread();
    EXPECT_EQ (cable.takeReported().size(), HandlerComp::capacity);
}

// Should the message thread stall until the queue is full, the newest value
// of every parameter still arrives, after the pairs queued before it and in
// the order the values came.
TEST_F (MessageThreadHop, AFullQueueKeepsTheNewestValueOfEveryParameter)
{
    constexpr int capacity = (int) HandlerComp::capacity;

    std::thread midi ([this] {
        for (int i = 0; i < capacity; ++i)
            state->handler->Send_ParamInt (100 + i % 10, 1);
        // Beyond the queue: three parameters, each changed several times.
        for (int round = 0; round < 5; ++round)
            for (int id : { 7, 300, 3002 })
                state->handler->Send_ParamInt (id, 10 * round + (id == 3002 ? 0 : 1));
        state->handler->Send_ParamInt (5000, 1);   // an id that stands for nothing
    });
    midi.join();

    runMessageThread();

    const auto reported = cable.takeReported();
    ASSERT_EQ (reported.size(), (size_t) capacity + 3);
    for (int i = 0; i < capacity; ++i)
        ASSERT_EQ (reported[(size_t) i], (RecordingCable::Pair { 100 + i % 10, 1 })) << i;
    EXPECT_EQ (std::vector<RecordingCable::Pair> (reported.end() - 3, reported.end()),
               (std::vector<RecordingCable::Pair> { { 7, 41 }, { 300, 41 }, { 3002, 40 } }));
    EXPECT_EQ (state->Program_Param_Get (7), 41);
    EXPECT_EQ (state->Program_Param_Get (300), 41);
    EXPECT_EQ (state->seqPlayA.load(), 40);
    EXPECT_FALSE (state->handler->hasPending());

    // A value queued while one kept aside waits arrives after it.
    for (int i = 0; i < capacity; ++i)
        state->handler->Send_ParamInt (100, 2);
    state->handler->Send_ParamInt (8, 50);   // kept aside
    bool queuedAgain = false;
    state->handler->takePairs ([this, &queuedAgain] (int id, int value) {
        if (! queuedAgain)   // the first pair taken made room
            state->handler->Send_ParamInt (8, 51);
        queuedAgain = true;
        state->Program_Param_Set (id, value);
    });
    EXPECT_EQ (state->Program_Param_Get (8), 50);
    runMessageThread();
    EXPECT_EQ (state->Program_Param_Get (8), 51);
}

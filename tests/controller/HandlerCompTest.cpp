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

    // Runs what the message thread would run for the hop.
    void runMessageThread() { state->handler->dispatchPendingMessages(); }

    juce::ScopedJuceInitialiser_GUI juce;
    TempSettingsFolder folder;
    RecordingCable cable;
    RecordingView view;
    std::unique_ptr<MidiCntrState> state;
    std::unique_ptr<HopConsumer> consumer;
};

TEST_F (MessageThreadHop, EditsFromAnotherThreadArriveInOrderInOneCallback)
{
    std::thread midi ([this]
    {
        state->handler->Send_ParamInt (40, 10);
        state->handler->Send_ParamInt (41, 20);
        state->handler->Send_ParamInt (40, 11);
        state->handler->Send_ParamInt (3002, 1);
    });
    midi.join();

    // Nothing has reached the processor or the views yet.
    EXPECT_TRUE (cable.takeReported().empty());
    EXPECT_EQ (state->handler->numPending(), 4);

    runMessageThread();

    EXPECT_EQ (consumer->callbacks, 1);
    EXPECT_EQ (cable.takeReported(), (std::vector<RecordingCable::Pair> { { 40, 10 }, { 41, 20 }, { 40, 11 }, { 3002, 1 } }));
    EXPECT_EQ (state->Program_Param_Get (40), 11);
    EXPECT_EQ (state->Program_Param_Get (41), 20);
    EXPECT_EQ (state->seqPlayA.load(), 1);

    // Sequencer play A shows as its own switch code, never as a parameter.
    EXPECT_EQ (view.drain (*state), (std::vector<juce::uint32> {
        0x10000000u + (40 << 8) + 10, 0x10000000u + (41 << 8) + 20, 0x10000000u + (40 << 8) + 11, 0x20000001u }));
    EXPECT_EQ (state->handler->numPending(), 0);
}

TEST_F (MessageThreadHop, SpecialIdsAreStoredAndReportedAndUnknownIdsAreDropped)
{
    for (auto [id, value] : { std::pair { 3000, 2 }, { 3001, 5 }, { 3004, 1 }, { 3003, 1 },
                              { -1, 1 }, { 2048, 1 }, { 2999, 1 }, { 3005, 1 } })
        state->handler->Send_ParamInt (id, value);

    runMessageThread();

    EXPECT_EQ (cable.takeReported(), (std::vector<RecordingCable::Pair> { { 3000, 2 }, { 3001, 5 }, { 3004, 1 }, { 3003, 1 } }));
    EXPECT_EQ (state->currentBank.load(), 2);
    EXPECT_EQ (state->currentProgram.load(), 5);
    EXPECT_EQ (state->editLayerB.load(), 1);

    // Bank, program and edit layer B post no code of the hop's own.
    EXPECT_EQ (view.drain (*state), (std::vector<juce::uint32> { 0x21000001u }));
}

TEST_F (MessageThreadHop, TheDispatchLoopDeliversTheHop)
{
    std::thread audio ([this] { state->handler->Send_ParamInt (7, 70); });
    audio.join();

    auto* mm = juce::MessageManager::getInstance();
    while (consumer->callbacks == 0)
        mm->runDispatchLoopUntil (1);

    EXPECT_EQ (cable.takeReported(), (std::vector<RecordingCable::Pair> { { 7, 70 } }));
}

TEST_F (MessageThreadHop, HandingOverDoesNotAllocateOnceWarm)
{
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 100; ++i)
            state->handler->Send_ParamInt (40, i);
        runMessageThread();
    }
    view.drain (*state);

    {
        AllocationCountingScope scope;
        for (int i = 0; i < (int) HandlerComp::reservedPairs; ++i)
            state->handler->Send_ParamInt (40, i & 0x7F);
        EXPECT_EQ (scope.count(), 0);
    }

    runMessageThread();
    EXPECT_GE (state->handler->pendingIds.capacity(), HandlerComp::reservedPairs);
    EXPECT_GE (state->handler->pendingValues.capacity(), HandlerComp::reservedPairs);
}

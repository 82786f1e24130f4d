/*
 * Checks the 32-bit codes through which the controller state tells its views what changed. A test
 * calls a producer on the state, which queues a code; draining the queue hands the waiting codes
 * to a recording view, and the test compares them with the expected bits. A post on the message
 * thread also notifies the registered views at once, while other threads only queue, so several
 * tests post from a std::thread and join it before they drain. The view's notification and refresh
 * counters run on through a whole test, so a later expectation includes the earlier steps.
 */
#include "controller/MidiCntrState.h"
#include "support/AllocationCounter.h"
#include "support/StateRecorders.h"
#include "support/TempSettingsFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
    using Producer = std::function<void (MidiCntrState&)>;

    // One table row: a label for failure traces, the call to make and the code it must post. The
    // out-of-range table sets the code to 0 and never compares it, because its rows expect no
    // code.
    struct CodeCase
    {
        const char* name;
        Producer post;
        juce::uint32 code;
    };
}

// Gives each test a fresh state with one recording view registered. Members are destroyed in
// reverse order, so the view and the settings folder outlive the state that uses them.
class GuiCodes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Constructing a state works on files in the settings folder, so the redirected folder is
        // checked first; a failed assertion leaves SetUp before the state is created.
        ASSERT_TRUE (folder.isUnderTestHome());
        state = std::make_unique<MidiCntrState>();
        state->addListener (&view);
    }

    void TearDown() override
    {
        state->removeListener (&view);
        // Destroying the state can still write files, so it happens here, while the temporary
        // folder exists.
        state.reset();
    }

    // The test thread is the message thread.
    juce::ScopedJuceInitialiser_GUI juce;
    TempSettingsFolder folder;
    RecordingView view;
    std::unique_ptr<MidiCntrState> state;
};

TEST_F (GuiCodes, EachProducerPostsTheCodeOfItsMessage)
{
    // A channel message has its status byte from bit 20 and seven-bit data fields below: note on
    // for channel 16, note 60, velocity 100 is 0x09F00000 + 0x1E00 + 0x64 = 0x09F01E64. The other
    // codes have their type in the upper bits, then an id from bit 8 and a value below it, so
    // parameter 40 at 64 is 0x10002840. The parameter rows store their value first, because
    // draining takes it from the state and not from the posting call.
    const CodeCase cases[] = {
        // clang-format off
        { "note on ch 16",       [] (auto& s) { s.Internal_NoteOn (16, 60, 100); },      (0x9Fu << 20) + (60 << 7) + 100 },
        { "note on ch 1",        [] (auto& s) { s.Internal_NoteOn (1, 0, 1); },          (0x90u << 20) + 1 },
        { "note off keeps note low", [] (auto& s) { s.Internal_NoteOff (2, 64); },       (0x81u << 20) + 64 },
        { "controller 1",        [] (auto& s) { s.Internal_ControlChange (1, 1, 100); }, (0xB0u << 20) + (1 << 7) + 100 },
        { "program change",      [] (auto& s) { s.Internal_ProgramChange (3, 5); },      (0xC2u << 20) + 5 },
        { "pitch bend centre",   [] (auto& s) { s.Internal_Pitch (1, 8192); },           (0xE0u << 20) + 8192 },
        { "parameter 40",        [] (auto& s) { s.Program_Param_Set (40, 64); s.Internal_ParameterChange (40, 64); },  0x10000000u + (40 << 8) + 64 },
        { "parameter 2047",      [] (auto& s) { s.Program_Param_Set (2047, 255); s.Internal_ParameterChange (2047, 255); }, 0x10000000u + (2047 << 8) + 255 },
        { "new program",         [] (auto& s) { s.Update_GUI (0x11000000); },            0x11000000u },
        { "transfer progress",   [] (auto& s) { s.Update_GUI (GuiCode::make (GuiCode::transferProgress, 2, 5)); }, 0x17000205u },
        { "channel",             [] (auto& s) { s.Internal_CHANNEL_Change(); },           0x1E000000u },
        { "seq play A",          [] (auto& s) { s.extra_Par_SeqPlay_A (1); },            0x20000001u },
        { "seq play B",          [] (auto& s) { s.extra_Par_SeqPlay_B (1); },            0x21000001u },
        { "edit layer B",        [] (auto& s) { s.extra_Par_Edit_B (1); },               0x22000001u },
        { "global setting",      [] (auto& s) { s.PARAMETER_GLOBAL_CHANGE (3, 2); },     0x30000302u },

        // Values too large for their field are cut to it and never reach the
        // next field or the type.
        { "parameter value 0x1234", [] (auto& s) { s.Program_Param_Set (40, 0x1234); s.Internal_ParameterChange (40, 0x1234); }, 0x10000000u + (40 << 8) + 0x34 },
        { "parameter value -1",  [] (auto& s) { s.Program_Param_Set (40, -1); s.Internal_ParameterChange (40, -1); },  0x10000000u + (40 << 8) + 0xFF },
        { "parameter id 4095",   [] (auto& s) { s.Program_Param_Set (2047, 0); s.Internal_ParameterChange (4095, 0); }, 0x10000000u + (0x7FF << 8) },
        { "bend beyond 14 bits", [] (auto& s) { s.Internal_Pitch (1, 0xFFFFF); },        (0xE0u << 20) + 0x3FFF },
        { "velocity 300",        [] (auto& s) { s.Internal_NoteOn (1, 60, 300); },       (0x90u << 20) + (60 << 7) + (300 & 0x7F) },
        { "controller value 1000", [] (auto& s) { s.Internal_ControlChange (1, 7, 1000); }, (0xB0u << 20) + (7 << 7) + (1000 & 0x7F) },
        { "channel 17",          [] (auto& s) { s.Internal_NoteOn (17, 60, 100); },      (0x90u << 20) + (60 << 7) + 100 },
        { "global value 300",    [] (auto& s) { s.PARAMETER_GLOBAL_CHANGE (3, 300); },   0x30000300u + (300 & 0xFF) },
        { "seq play A 300",      [] (auto& s) { s.extra_Par_SeqPlay_A (300); },          0x20000000u + (300 & 0x7F) },
        // clang-format on
    };

    // The rows share one state, which works because each drain leaves the queue empty for the next
    // row. Among the cut values, velocity 300 arrives as 44, and channel 17 arrives as channel 1,
    // whose status nibble is 0.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.post (*state);
        const auto codes = view.drain (*state);
        // The fatal assertion also keeps codes[0] below from reading an empty vector.
        ASSERT_EQ (codes.size(), 1u);
        EXPECT_EQ (codes[0], c.code) << std::hex << codes[0] << " instead of " << c.code;
    }
}

// A parameter code that waited while its parameter moved on shows the value
// the parameter holds now: the control that takes it writes it back into the
// edit buffer, which must never go back to an older value.
TEST_F (GuiCodes, AParameterCodeCarriesTheValueItsParameterHoldsWhenDrained)
{
    // Posting from another thread only queues, so all three codes of parameter 40 are still
    // waiting when its value has reached 30.
    std::thread automation ([this] {
        for (int v : { 10, 20, 30 })
        {
            state->Program_Param_Set (40, v);
            state->Internal_ParameterChange (40, v);
        }
        state->Program_Param_Set (41, 7);   // its code is still to come
    });
    automation.join();
    state->Internal_ParameterChange (41, 7);

    const auto param = [] (int id, int v) { return 0x10000000u + ((juce::uint32) id << 8) + (juce::uint32) v; };
    // Waiting codes are not merged: parameter 40 still yields three codes, but each is completed
    // at the drain and so shows 30 instead of 10, 20 and 30.
    EXPECT_EQ (view.drain (*state), (std::vector<juce::uint32> { param (40, 30), param (40, 30), param (40, 30), param (41, 7) }));
}

TEST_F (GuiCodes, TheViewReadsBackTheFieldsItWasGiven)
{
    // The id 1500 is 0x5DC and needs more than eight bits, so this also shows that the id field is
    // wide enough and does not run into the type, which is the code shifted down by 20 bits.
    const auto param = GuiCode::make (GuiCode::parameter, 1500, 77);
    EXPECT_EQ (GuiCode::typeOf (param), 0x100u);
    EXPECT_EQ (GuiCode::firstValue (param), 1500u);
    EXPECT_EQ (GuiCode::secondValue (param), 77u);

    // Channel 16 is stored as nibble 15 and read back as 16. The 14-bit centre 8192 is 64 << 7,
    // which is why its upper seven bits give 64.
    const auto bend = GuiCode::makeChannel (GuiCode::pitchBend, 16, 0, 8192);
    EXPECT_EQ (GuiCode::typeOf (bend), 0xE0u);
    EXPECT_EQ (GuiCode::channelOf (bend), 16);
    EXPECT_EQ ((bend >> 7) & 0x7F, 64u);   // the wheel shows the upper seven bits

    const auto progress = GuiCode::make (GuiCode::transferProgress, 3, 127);
    EXPECT_EQ (GuiCode::firstValue (progress), 3u);
    EXPECT_EQ (GuiCode::secondValue (progress), 127u);
}

TEST_F (GuiCodes, OutOfRangeMessagesPostNothing)
{
    // Notes, controllers, programs and global positions select something, so a number outside
    // their range drops the whole message; cutting note 128 to seven bits would address note 0
    // instead.
    const CodeCase cases[] = {
        // clang-format off
        { "note 128",            [] (auto& s) { s.Internal_NoteOn (1, 128, 100); },      0 },
        { "note -1",             [] (auto& s) { s.Internal_NoteOn (1, -1, 100); },       0 },
        { "note off 128",        [] (auto& s) { s.Internal_NoteOff (1, 128); },          0 },
        { "controller 128",      [] (auto& s) { s.Internal_ControlChange (1, 128, 0); }, 0 },
        { "controller -1",       [] (auto& s) { s.Internal_ControlChange (1, -1, 0); },  0 },
        { "program 128",         [] (auto& s) { s.Internal_ProgramChange (1, 128); },    0 },
        { "program -1",          [] (auto& s) { s.Internal_ProgramChange (1, -1); },     0 },
        { "global position 100", [] (auto& s) { s.PARAMETER_GLOBAL_CHANGE (100, 1); },   0 },
        { "global position -1",  [] (auto& s) { s.PARAMETER_GLOBAL_CHANGE (-1, 1); },    0 },
        // clang-format on
    };

    // Compared after the loop to show that a rejected global position wrote nothing into the block
    // either.
    const auto globalBefore = state->globalBlock;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.post (*state);
        EXPECT_TRUE (view.drain (*state).empty());
    }

    // A rejected message does not even notify the view, although all these calls run on the
    // message thread.
    EXPECT_EQ (view.asyncCalls.load(), 0);
    EXPECT_EQ (state->globalBlock, globalBefore);

    // The edges themselves are in range.
    state->Internal_NoteOn (1, 127, 0);
    state->Internal_ControlChange (1, 127, 0);
    state->Internal_ProgramChange (1, 127);
    state->PARAMETER_GLOBAL_CHANGE (99, 7);
    EXPECT_EQ (view.drain (*state).size(), 4u);
    // An accepted position stores its value as well as posting a code. The cast makes the byte
    // compare as unsigned.
    EXPECT_EQ ((juce::uint8) state->globalBlock[99], 7);
}

TEST_F (GuiCodes, NothingIsKeptWhileNoViewIsRegistered)
{
    // From here on the state has no listener, so the posts below have nobody to be kept for.
    state->removeListener (&view);

    for (int i = 0; i < 1000; ++i)
        state->Internal_ParameterChange (i % 2048, i);

    EXPECT_TRUE (view.drain (*state).empty());
    EXPECT_EQ (view.asyncCalls.load(), 0);

    // Only the code posted after registering arrives; none of the thousand earlier ones shows up
    // late.
    state->addListener (&view);
    state->Internal_CHANNEL_Change();
    EXPECT_EQ (view.drain (*state), std::vector<juce::uint32> { 0x1E000000u });
}

TEST_F (GuiCodes, ViewsRegisterOnceAndAreToldLastRegisteredFirst)
{
    // Records its id in a list shared with the other views when it is notified, which makes the
    // order of the calls visible. It takes no codes from the queue.
    struct OrderView : RecordingView
    {
        OrderView (std::vector<int>& o, int n) : order (o), id (n) {}
        void update_GUI_asyn() override { order.push_back (id); }
        std::vector<int>& order;
        int id;
    };

    std::vector<int> order;
    OrderView first (order, 1), second (order, 2);

    // The fixture's view is taken out so that the size and the order below depend on the two local
    // views alone.
    state->removeListener (&view);
    state->addListener (&first);
    state->addListener (&second);
    // Registering a second time must neither add an entry nor move the view to the end. Had it
    // moved, the order below would be 1, 2 instead of 2, 1.
    state->addListener (&first);
    EXPECT_EQ (state->stateListeners.size(), 2);

    state->Internal_CHANNEL_Change();
    EXPECT_EQ (order, (std::vector<int> { 2, 1 }));

    // Both views are locals that end with this test, so the state must let go of them before that.
    state->removeListener (&first);
    state->removeListener (&second);
    EXPECT_TRUE (state->stateListeners.isEmpty());
    state->addListener (&view);
}

TEST_F (GuiCodes, DrainingKeepsTheOrderAndLeavesLaterCodesForTheNextDrain)
{
    // Codes come from several threads; each thread's own codes keep their order.
    const auto post = [this] (int thread) {
        // The thread number goes into the first field and the running index into the second; 199
        // is the highest index and fits into eight bits.
        for (int i = 0; i < 200; ++i)
            state->Update_GUI (GuiCode::make (GuiCode::transferProgress, (juce::uint32) thread, (juce::uint32) i));
    };
    std::thread midi (post, 1), audio (post, 2);
    midi.join();
    audio.join();

    const auto taken = view.drain (*state);
    ASSERT_EQ (taken.size(), 400u);
    // Holds the next index expected from each thread, with entry 0 unused. The two threads may
    // interleave in any way, so only the sequence within one thread is checked.
    int next[3] = { 0, 0, 0 };
    for (auto code : taken)
    {
        const auto id = GuiCode::firstValue (code);
        // Guards the array access below as well, since the id is used as an index into next.
        ASSERT_TRUE (id == 1 || id == 2);
        EXPECT_EQ ((int) GuiCode::secondValue (code), next[id]++);
    }

    // A code posted while the view handles one waits for the next drain.
    state->Update_GUI (0x11000000);
    state->Update_GUI (0x19000000);
    state->Update_GUI (0x16000000);
    // Handling the second code posts a new one in the middle of the drain.
    view.onCode = [this] (juce::uint32 code) { if (code == 0x19000000) state->Update_GUI (0x12000000); };

    // A drain takes what was waiting when it began. Without that limit, a view that posts while it
    // handles codes could keep one drain going without end.
    EXPECT_EQ (view.drain (*state), (std::vector<juce::uint32> { 0x11000000, 0x19000000, 0x16000000 }));
    view.onCode = nullptr;
    EXPECT_EQ (view.drain (*state), (std::vector<juce::uint32> { 0x12000000 }));
}

TEST_F (GuiCodes, ViewsAreToldOnlyOnTheMessageThreadAndTheTimerAnnouncesTheRest)
{
    // On the message thread the view is told at once.
    state->Internal_CHANNEL_Change();
    EXPECT_EQ (view.asyncCalls.load(), 1);
    // Empties the queue so that the announcement below is caused by the other thread's code alone.
    view.drain (*state);

    // From another thread only the code is queued; the views' timer tells
    // the view, and only while codes wait.
    std::thread audio ([this] { state->Internal_NoteOn (1, 60, 100); });
    audio.join();
    EXPECT_EQ (view.asyncCalls.load(), 1);
    // Stands for one tick of the timer: a code waits, so the count goes from 1 to 2. The second
    // call finds an empty queue and leaves it at 2.
    state->announceGuiCodes();
    EXPECT_EQ (view.asyncCalls.load(), 2);
    EXPECT_EQ (view.drain (*state), (std::vector<juce::uint32> { (0x90u << 20) + (60 << 7) + 100 }));
    state->announceGuiCodes();
    EXPECT_EQ (view.asyncCalls.load(), 2);
}

TEST_F (GuiCodes, PostingNeverAllocatesFromAnyThread)
{
    view.codes.reserve (MidiCntrState::guiQueueCapacity);
    // Starts at a value no count can have, so the check fails if the thread never stored its
    // result.
    std::int64_t allocations = -1;

    std::thread audio ([&] {
        AllocationCountingScope scope;
        // Two codes a round make capacity - 2 codes, and the parameter change further down adds
        // one more. The queue ends one short of full, so nothing is lost and no refresh is due.
        for (size_t i = 0; i < MidiCntrState::guiQueueCapacity / 2 - 1; ++i)
        {
            state->Internal_NoteOn (1, 60, 100);
            state->Internal_Pitch (1, 8192);
        }
        allocations = scope.count();
    });
    audio.join();
    EXPECT_EQ (allocations, 0);

    // Measures the message thread's path too, where the post also notifies the view.
    AllocationCountingScope scope;
    state->Internal_ParameterChange (40, 1);
    EXPECT_EQ (scope.count(), 0);

    view.codes.clear();
    state->drainGuiQueue (view);
    EXPECT_EQ (view.codes.size(), MidiCntrState::guiQueueCapacity - 1);
    EXPECT_EQ (view.refreshes, 0);
}

// Codes beyond the queue's capacity are lost; the view is then made to show
// everything from the state again, once, at the end of its next drain.
TEST_F (GuiCodes, AFullQueueMakesTheViewRefreshEverythingAtItsNextDrain)
{
    constexpr auto capacity = MidiCntrState::guiQueueCapacity;

    // Posts 100 codes more than fit, with no drain in between.
    std::thread midi ([this] {
        for (size_t i = 0; i < capacity + 100; ++i)
            state->Internal_ParameterChange ((int) (i % 2048), (int) (i & 0xFF));
    });
    midi.join();

    const auto taken = view.drain (*state);
    EXPECT_EQ (taken.size(), capacity);
    // One refresh covers all 100 lost codes, because the view then reads everything from the
    // state.
    EXPECT_EQ (view.refreshes, 1);

    // The first codes kept their order; the last ones were the ones lost.
    for (size_t i = 0; i < taken.size(); ++i)
        ASSERT_EQ (GuiCode::firstValue (taken[i]), (juce::uint32) (i % 2048)) << i;

    // The loss has been dealt with, so the next drain is an ordinary one and the refresh count
    // stays at 1.
    state->Internal_CHANNEL_Change();
    EXPECT_EQ (view.drain (*state), std::vector<juce::uint32> { 0x1E000000u });
    EXPECT_EQ (view.refreshes, 1);

    // A view that registers anew starts from an empty queue.
    for (size_t i = 0; i < capacity + 1; ++i)
        state->Internal_NoteOn (1, 60, 1);
    // The queue has just overflowed by one code, so a refresh is pending too. Registering again
    // must discard both the waiting codes and that pending refresh, or the count would rise to 2.
    state->removeListener (&view);
    state->addListener (&view);
    EXPECT_TRUE (view.drain (*state).empty());
    EXPECT_EQ (view.refreshes, 1);
}

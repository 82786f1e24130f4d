/*
 * Exercises the parameters that the processor offers to the host, in both directions. A value set
 * by the host is scaled to the stored range, written to the edit buffer, sent to the synthesizer
 * port as NRPN controllers and shown to the view; a change made in the plug-in is reported to the
 * host inside a gesture. Model tables translate between host indices and parameter ids, and tests
 * look ids up there instead of fixing them. The harness logs and the view's queue gather until
 * they are taken, so tests empty them before the action they want to judge.
 */
#include "support/HostHarness.h"
#include "support/StateRecorders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    // The controllers handed to the synthesizer's port, as (number, value).
    std::vector<std::pair<int, int>> controllersOf (const std::vector<VirtualMidiRecord>& sent)
    {
        // Due times and other kinds of message are dropped but the order is kept, since an NRPN
        // only makes sense in the order number, then value.
        std::vector<std::pair<int, int>> ccs;
        for (const auto& r : sent)
            if (r.message.isController())
                ccs.emplace_back (r.message.getControllerNumber(), r.message.getControllerValue());
        return ccs;
    }

    // The first program parameter with a host parameter whose maximum is max.
    int idWithMaximum (const ObjProgramClass& model, float max)
    {
        // Exact comparison of floats works here because 127 and 255 have exact float
        // representations. The lowest matching host index wins.
        for (int h = 19; h < model.hostCount; ++h)
            if (const int id = model.hostToParam[h]; model.maxValue[id] == max)
                return id;
        // No parameter has this id, so a test can assert on it before indexing the tables.
        return -1;
    }

    // Adds a listening view to the harness. The view is declared after host and is therefore
    // destroyed before it, so the destructor has to unregister it while both still exist.
    class HostParameters : public ::testing::Test
    {
    protected:
        HostParameters()
        {
            state().addListener (&view);
            host.runBlock();
            host.takeSent();
        }

        ~HostParameters() override
        {
            // A test may have destroyed the processor already, and then there is no state left to
            // unregister from.
            if (host.hasProcessor())
                state().removeListener (&view);
        }

        // clang-format off
        MidiCntrState& state()        { return host.state(); }
        VelridAudioProcessor& proc()  { return host.processor(); }
        const ObjProgramClass& model() { return host.state().programModel; }
        int hostOf (int id)           { return model().paramToHost[id]; }
        // clang-format on

        HostHarness host;
        RecordingView view;
    };
}

TEST_F (HostParameters, HostValuesScaleByTheMaximumAndRoundHalvesToEven)
{
    const int id127 = idWithMaximum (model(), 127.0f);
    const int id255 = idWithMaximum (model(), 255.0f);
    ASSERT_GE (id127, 0);
    ASSERT_GE (id255, 0);

    struct Case
    {
        int id;
        float x;
        int stored;
    };
    const Case cases[] = {
        { id127, 0.5f, 64 },      // 63.5 rounds to the even 64
        { id255, 0.5f, 128 },     // 127.5 rounds to the even 128
        { id127, 1.0f, 127 },
        { id127, 0.0f, 0 },
        { id127, 1.5f, 127 },     // a value past the end is the host's rounding
        { id127, -0.25f, 0 },
    };

    for (const auto& c : cases)
    {
        proc().getParameters()[hostOf (c.id)]->setValue (c.x);
        EXPECT_EQ (state().Program_Param_Get (c.id), c.stored) << c.id << " " << c.x;
        // Reading back gives the stored step, not the float that was set: 0.5 becomes 64 and is
        // read as 64 / 127, about 0.504.
        EXPECT_FLOAT_EQ (proc().getParameters()[hostOf (c.id)]->getValue(), (float) c.stored / model().maxValue[c.id]);
    }
}

TEST_F (HostParameters, AChangedHostValueIsSentWithTheLatencyAndShownAndAnEqualOneDoesNothing)
{
    const int id = idWithMaximum (model(), 127.0f);
    auto* param = proc().getParameters()[hostOf (id)];
    // The NRPN number is split into two 7-bit halves, controller 99 taking the upper and 98 the
    // lower one. The value 100 then follows in controller 38, after a 0 in controller 6.
    const int number = state().nrpnNumberOf (id);

    state().SetSyncModes (0, { 0, 15, 0, 0, 0, 0, 0 });   // 15 ms at 48000 Hz
    param->setValue (100.0f / 127.0f);

    const auto sent = host.takeSent();
    EXPECT_EQ (controllersOf (sent), (std::vector<std::pair<int, int>> { { 99, number >> 7 }, { 98, number & 127 }, { 6, 0 }, { 38, 100 } }));
    ASSERT_FALSE (sent.empty());
    EXPECT_DOUBLE_EQ (sent.front().dueMs, host.clock.now() + 15.0);
    EXPECT_EQ (view.drain (state()), (std::vector<juce::uint32> { GuiCode::make (GuiCode::parameter, (juce::uint32) id, 100) }));

    param->setValue (100.0f / 127.0f);
    // 100.2 rounds to the stored 100, so this is no change, although the float differs from the
    // one before. Comparing the floats instead would send the same value again.
    param->setValue (100.2f / 127.0f);
    EXPECT_TRUE (host.takeSent().empty());
    EXPECT_TRUE (view.drain (state()).empty());
}

// Indices 0 to 416 are in use, so -1 and 417 lie just outside on either side. Reading an outside
// index gives 0 or an empty string.
TEST_F (HostParameters, OutsideIndicesAndValuesAreIgnored)
{
    const auto before = state().workingBank.editBuffer;

    for (int h : { -1, 417, 100000 })
    {
        proc().setParameter (h, 0.5f);
        EXPECT_EQ (proc().getParameter (h), 0.0f);
        EXPECT_EQ (proc().getParameterText (h), juce::String());
        EXPECT_EQ (proc().getParameterName (h), juce::String());
    }

    // NaN compares false with any bound, so clamping by comparison does not catch it. Infinity
    // must be ignored as well, not held to the maximum, as the unchanged edit buffer shows.
    for (float x : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
        for (int h = 0; h < 417; ++h)
            proc().setParameter (h, x);

    EXPECT_EQ (state().workingBank.editBuffer, before);
    EXPECT_TRUE (host.takeSent().empty());

    for (int i : { -1, 128, 1000 })
    {
        proc().setCurrentProgram (i);
        proc().changeProgramName (i, "NOPE");
        EXPECT_EQ (proc().getProgramName (i), juce::String());
    }
    // The attempts with -1, 128 and 1000 leave program 0 selected; valid programs run from 0 to
    // 127.
    EXPECT_EQ (proc().getCurrentProgram(), 0);
}

TEST_F (HostParameters, BankAndProgramAreOnlyRememberedWhileProgramChangeAutomationIsOff)
{
    auto* bank = proc().getParameters()[0];
    auto* program = proc().getParameters()[1];
    const auto before = state().workingBank.editBuffer;

    // Bank values are steps of 1 / 7 for eight banks, and program values steps of 1 / 127. The
    // host reads back what it set, while the selection, the edit buffer and the synthesizer stay
    // untouched.
    bank->setValue (3.0f / 7.0f);
    program->setValue (9.0f / 127.0f);

    EXPECT_FLOAT_EQ (bank->getValue(), 3.0f / 7.0f);
    EXPECT_FLOAT_EQ (program->getValue(), 9.0f / 127.0f);
    EXPECT_EQ (bank->getCurrentValueAsText(), "Disabled");
    EXPECT_EQ (program->getCurrentValueAsText(), "Disabled");
    EXPECT_EQ (state().currentBank.load(), 0);
    EXPECT_EQ (state().workingBank.editBuffer, before);
    EXPECT_TRUE (host.takeSent().empty());
}

TEST (HostParameterProgramSelection, WithAutomationOnAnEditorChoiceIsReportedAndTheEchoSelectsNothing)
{
    HostHarness::Options options;
    // The option is given before the host is built; the fixture's default host leaves this
    // automation off, so this test does without the fixture.
    options.pcAutomation = true;
    HostHarness host (options);
    auto& state = host.state();

    constexpr bool gui = true, toSynth = true, toHost = true;
    state.PROGRAM_MESSAGE (1 * 128 + 9, gui, toSynth, toHost);   // U2, program 10
    // Discards what the selection itself sent, so that the check after the echo sees the echo's
    // output and nothing older.
    host.takeSent();
    host.dispatchHop();

    const auto reports = host.takeReports();
    ASSERT_EQ (reports.size(), 2u);
    EXPECT_EQ (reports[0].index, 0);
    EXPECT_FLOAT_EQ (reports[0].value, 1.0f / 7.0f);
    EXPECT_EQ (reports[1].index, 1);
    EXPECT_FLOAT_EQ (reports[1].value, 9.0f / 127.0f);

    // Each special report opens and closes its gesture at once.
    EXPECT_EQ (host.openGestures(), 0);
    // Two reports with a begin and an end each make four gesture events.
    EXPECT_EQ (host.takeGestures().size(), 4u);

    // The host plays the automation back.
    host.processor().setParameter (0, 1.0f / 7.0f);
    // Bank 1 and program 9 are already current, so playing them back must not select again.
    // Otherwise each editor choice would come back from the host as a second selection and be sent
    // twice.
    host.processor().setParameter (1, 9.0f / 127.0f);
    EXPECT_TRUE (host.takeSent().empty());

    EXPECT_EQ (host.processor().getParameters()[0]->getCurrentValueAsText(), "USER: 2");
    EXPECT_EQ (host.processor().getParameters()[1]->getCurrentValueAsText(),
               "U: 010 " + state.bankStore[1]->get_ProgramName (9));

    // A new value from the host selects, and goes to the synthesizer.
    host.processor().setParameter (0, 5.0f / 7.0f);
    // Only the bank value changed, so program 9 is kept and loaded from bank 5. The synthesizer
    // gets a controller with the bank and then the program change, in that order.
    EXPECT_EQ (state.currentBank.load(), 5);
    EXPECT_EQ (state.workingBank.editBuffer, state.bankStore[5]->GetData (9));
    const auto sent = host.takeSent();
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_TRUE (sent[0].message.isController());
    EXPECT_EQ (sent[0].message.getControllerValue(), 5);
    EXPECT_TRUE (sent[1].message.isProgramChange());
    EXPECT_EQ (sent[1].message.getProgramChangeNumber(), 9);
}

TEST (HostParameterNames, BankAndProgramNames)
{
    HostHarness host;
    auto& state = host.state();

    EXPECT_EQ (state.get_Bank_name (0), "USER: 1");
    EXPECT_EQ (state.get_Bank_name (3), "USER: 4");
    EXPECT_EQ (state.get_Bank_name (5), "FACTORY:2");
    // The argument is bank * 128 + program, so 5 * 128 + 9 = 649 is bank 5, program 9. The text
    // counts programs from one, hence 010, and its letter tells user from factory banks.
    EXPECT_EQ (state.get_BankProgram_name (5 * 128 + 9), "F: 010 " + state.bankStore[5]->get_ProgramName (9));
    EXPECT_EQ (state.get_BankProgram_name (0), "U: 001 " + state.bankStore[0]->get_ProgramName (0));
    // 3 * 128 + 127 = 511 is the last program of the fourth user bank. Comparing seven characters
    // leaves the program's own name out of it.
    EXPECT_EQ (state.get_BankProgram_name (3 * 128 + 127).substring (0, 7), "U: 128 ");
    EXPECT_EQ (state.get_BankProgram_name (-1), juce::String());
    EXPECT_EQ (state.get_BankProgram_name (100000), juce::String());

    EXPECT_EQ (host.processor().getParameterName (0), "BANK NO.");
    EXPECT_EQ (host.processor().getParameters()[2]->getName (100), "SEQ PLAY A");
}

TEST_F (HostParameters, SwitchesAreSentShownAndExcludeTheArpeggiator)
{
    auto* seqPlayA = proc().getParameters()[2];
    const int arp = model().arpOnOffIdA;

    // The arpeggiator has to be on first, or switching it off would be no change and leave nothing
    // to see. What this step sent and showed is then discarded.
    proc().setParameter (hostOf (arp), 1.0f);
    host.takeSent();
    view.drain (state());

    seqPlayA->setValue (1.0f);

    EXPECT_EQ (state().seqPlayA.load(), 1);
    EXPECT_EQ (seqPlayA->getCurrentValueAsText(), "ON");
    // 1 * 128 + 36 = 164 is the switch's number. The exact list also proves that no controllers
    // went out for the arpeggiator.
    EXPECT_EQ (controllersOf (host.takeSent()), (std::vector<std::pair<int, int>> { { 99, 1 }, { 98, 36 }, { 6, 0 }, { 38, 1 } }));
    // The arpeggiator went off, shown and told to the host; nothing of it
    // goes to the synthesizer.
    EXPECT_EQ (view.drain (state()), (std::vector<juce::uint32> { GuiCode::make (GuiCode::parameter, (juce::uint32) arp, 0), 0x20000001u }));
    EXPECT_EQ (state().Program_Param_Get (arp), 0);
    const auto reports = host.takeReports();
    ASSERT_FALSE (reports.empty());
    // Earlier reports may still be in the list, so the last one is judged: the arpeggiator's off,
    // reported as 0.
    EXPECT_EQ (reports.back().index, hostOf (arp));
    EXPECT_EQ (reports.back().value, 0.0f);
}

// A view's special switch reaches the synthesizer through the host path,
// after the MIDI-out latency; the view's own send then finds the value sent
// and adds nothing, whatever the latency.
TEST_F (HostParameters, ASwitchClickSendsItsNrpnOnceWithTheLatency)
{
    struct Case
    {
        int id;
        int number;
    };
    const Case cases[] = { { 3002, 164 }, { 3003, 2212 }, { 3004, 4190 } };
    const int arpB = model().arpOnOffIdB;
    proc().setParameter (hostOf (arpB), 0.0f);

    for (int latency : { 0, 15 })
    {
        state().SetSyncModes (0, { 0, latency, 0, 0, 0, 0, 0 });   // 48 kHz is rate index 1

        for (const auto& c : cases)
        {
            // Each click is a real change, and ending on 0 leaves the switch ready for the next
            // latency pass. With no latency, 3002 to 1 sends 99:1, 98:36, 6:0, 38:1, and back to 0
            // sends 38:0 alone.
            for (int value : { 1, 0 })
            {
                // Empties the log so that the list below holds this one click; a second send by
                // the view would appear as extra controllers.
                host.takeSent();
                constexpr bool toSynth = true, toHost = false, notifyHost = true, updateGui = false;
                proc().PARAMETER_CHANGE (c.id, value, toSynth, toHost, notifyHost, updateGui);

                // Switching back at once leans on the number just sent; a
                // block due later never does.
                const auto sent = host.takeSent();
                const auto expected = latency == 0 && value == 0
                                          ? std::vector<std::pair<int, int>> { { 38, value } }
                                          : std::vector<std::pair<int, int>> { { 99, c.number >> 7 }, { 98, c.number & 127 }, { 6, 0 }, { 38, value } };
                EXPECT_EQ (controllersOf (sent), expected) << c.id << " to " << value << " with " << latency << " ms";
                // Checked for each controller of the block, so its number and value are due
                // together.
                for (const auto& r : sent)
                    EXPECT_DOUBLE_EQ (r.dueMs, Clock::nowMs() + latency) << c.id;
                EXPECT_EQ (state().Program_Param_Get (c.id), value);
            }
        }
    }
}

TEST_F (HostParameters, ValueTextsFollowTheCaptionsForAnyValue)
{
    const int h = hostOf (model().arpOnOffIdA);
    // getText answers for the value passed in, not for the current one, so both captions can be
    // asked for without touching the parameter.
    EXPECT_EQ (proc().getParameters()[h]->getText (0.0f, 100), model().ParamCaption (model().labelKind[model().arpOnOffIdA], 0));
    EXPECT_EQ (proc().getParameters()[h]->getText (1.0f, 100), model().ParamCaption (model().labelKind[model().arpOnOffIdA], 1));
    EXPECT_EQ (proc().getParameters()[2]->getText (1.0f, 100), "ON");
    EXPECT_EQ (proc().getParameters()[2]->getValueForText ("ON"), 1.0f);
    EXPECT_EQ (proc().getParameters()[0]->getText (0.0f, 100), "Disabled");
    // The step counts let a host show discrete choices: two for a switch, eight for the banks.
    EXPECT_EQ (proc().getParameters()[2]->getNumSteps(), 2);
    EXPECT_EQ (proc().getParameters()[0]->getNumSteps(), 8);
}

//==============================================================================
TEST_F (HostParameters, AKnobTurnedForASecondKeepsOneGestureThatEnds200msAfterTheLastMove)
{
    const int id = idWithMaximum (model(), 127.0f);
    const int h = hostOf (id);

    // The gaps of 20 ms stay well under the 200 ms limit, and each move starts the wait afresh.
    // That is why 50 moves give 50 reports but a single begin.
    for (int step = 0; step < 50; ++step)   // every 20 ms for a second
    {
        state().Program_Param_Set (id, step);
        constexpr bool toSynth = true, toHost = false, notifyHost = true, updateGui = true;
        proc().PARAMETER_CHANGE (id, step, toSynth, toHost, notifyHost, updateGui);
        host.advanceAndTick (20.0);
    }

    auto gestures = host.takeGestures();
    ASSERT_EQ (gestures.size(), 1u);
    EXPECT_EQ (gestures[0].index, h);
    EXPECT_TRUE (gestures[0].begins);
    EXPECT_EQ (host.takeReports().size(), 50u);

    // 20 ms have passed since the last move: 179 more keep it open, one more ends it.
    host.advanceAndTick (179.0);
    EXPECT_TRUE (proc().isGestureOpen (h));
    host.advanceAndTick (1.0);
    EXPECT_FALSE (proc().isGestureOpen (h));

    gestures = host.takeGestures();
    ASSERT_EQ (gestures.size(), 1u);
    EXPECT_FALSE (gestures[0].begins);

    // A long wait afterwards shows that the end is sent once and not repeated by later ticks.
    host.advanceAndTick (1000.0);
    EXPECT_TRUE (host.takeGestures().empty());
}

TEST_F (HostParameters, AValueWithoutHostParameterReachesNoHostParameter)
{
    int id = -1;
    for (int i = 0; i < 1024 && id < 0; ++i)
        if (model().paramToHost[i] == 0 && model().maxValue[i] > 0.0f)
            id = i;
    ASSERT_GE (id, 0);

    proc().ParValueChanged (id, 1);
    // Ids outside the parameter range have to be turned away before any table is read with them.
    proc().ParValueChanged (5000, 1);
    proc().ParValueChanged (-3, 1);
    EXPECT_TRUE (host.takeReports().empty());
    EXPECT_TRUE (host.takeGestures().empty());
}

TEST_F (HostParameters, DestroyingTheProcessorEndsTheOpenGestures)
{
    const int id = idWithMaximum (model(), 127.0f);
    // The view is unregistered by hand because the state goes away with the processor, and the
    // fixture's destructor then skips this step.
    state().removeListener (&view);
    constexpr bool toSynth = false, toHost = false, notifyHost = true, updateGui = false;
    proc().PARAMETER_CHANGE (id, 3, toSynth, toHost, notifyHost, updateGui);
    EXPECT_EQ (host.openGestures(), 1);

    host.destroy();
    // No time passes between the change and the destruction, so the 200 ms wait cannot have closed
    // the gesture; the teardown has to do it.
    EXPECT_EQ (host.openGestures(), 0);
}

//==============================================================================
TEST_F (HostParameters, ChoosingAPluginProgramLoadsItWithoutSendingAndRenamingKeepsTheEdits)
{
    proc().setCurrentProgram (5);
    EXPECT_EQ (proc().getCurrentProgram(), 5);
    // Choosing a program copies its stored data into the edit buffer and shows the view one code.
    // The synthesizer gets nothing, unlike a bank or program value from the host while automation
    // is on.
    EXPECT_EQ (state().workingBank.editBuffer, state().workingBank.GetData (5));
    EXPECT_EQ (view.drain (state()), (std::vector<juce::uint32> { 0x11000000u }));
    EXPECT_TRUE (host.takeSent().empty());

    // An unsaved edit, then the host renames the current program.
    state().Program_Param_Set (40, 77);
    proc().changeProgramName (5, "Renamed");

    EXPECT_EQ (proc().getProgramName (5), "Renamed");
    // Stored names are 16 characters wide, so the seven letters are followed by nine spaces, while
    // getProgramName returns them without the padding.
    EXPECT_EQ (state().workingBank.PatchGetName(), "Renamed         ");
    // The edit survives because the rename touches the name alone; loading program 5 again would
    // have replaced the 77 with the stored value.
    EXPECT_EQ (state().Program_Param_Get (40), 77);
    EXPECT_EQ (proc().getCurrentProgram(), 5);

    // Another program's rename leaves the edit buffer alone.
    proc().changeProgramName (6, "Other one that is far too long");
    // The longer name is cut after 16 characters, which ends it at the i.
    EXPECT_EQ (proc().getProgramName (6), "Other one that i");
    EXPECT_EQ (state().workingBank.PatchGetName(), "Renamed         ");
}

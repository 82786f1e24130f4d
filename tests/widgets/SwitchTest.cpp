/*
 * Drives the widgets with hand-built mouse events and checks what comes out of them. One fixture
 * gives KroSwitch a bare controller state with two logging listeners, so the exact arguments and
 * call order of each edit are visible. The other puts a whole processor behind the switch and
 * follows a click to the stored value, the MIDI sent, the host reports and the GUI codes that lead
 * back to the switch. SwitchLED and Check_But stand alone, watched through their change messages.
 * Records are emptied as they are read, so the order of clicks and reads is part of each test.
 */
#include "widgets/Check_But.h"
#include "widgets/KroSwitch.h"
#include "widgets/SwitchLED.h"

#include "support/HostHarness.h"
#include "support/RepaintCounter.h"
#include "support/StateRecorders.h"
#include "widgets/WidgetEvents.h"

#include <gtest/gtest.h>

using namespace WidgetEvents;
using WidgetRecords::Edit;
using WidgetRecords::EditCable;

namespace
{
    // A controller state alone, with two listeners standing in for the processor.
    class SpecialSwitch : public ::testing::Test
    {
    protected:
        SpecialSwitch()
        {
            // The numbers 1 and 2 follow the order of adding, so a log that starts with 2 proves
            // the reverse call order.
            state.cableList.addListener (&first);
            state.cableList.addListener (&second);
        }

        std::vector<Edit> take()
        {
            auto r = log;
            log.clear();
            return r;
        }

        // Members are built from top to bottom and destroyed in reverse: JUCE and the temporary
        // settings folder must exist before the state and outlive it, and the log must precede the
        // two listeners that hold a reference to it.
        juce::ScopedJuceInitialiser_GUI juce;
        TempSettingsFolder folder;
        MidiCntrState state;
        std::vector<Edit> log;
        EditCable first { log, 1 }, second { log, 2 };
    };

    // Keeps the sending order and drops everything that is not a controller message, so other
    // traffic cannot disturb a comparison.
    std::vector<std::pair<int, int>> controllersOf (const std::vector<VirtualMidiRecord>& sent)
    {
        std::vector<std::pair<int, int>> ccs;
        for (const auto& r : sent)
            if (r.message.isController())
                ccs.emplace_back (r.message.getControllerNumber(), r.message.getControllerValue());
        return ccs;
    }
}

TEST_F (SpecialSwitch, AClickReportsTheToggledValueToEveryListenerLastAddedFirst)
{
    struct Row
    {
        int switchId, parameter;
    };
    const Row rows[] = { { 512, 3002 }, { 528, 3003 }, { 544, 3004 } };

    for (const auto& row : rows)
    {
        KroSwitch sw { state, row.switchId };
        EXPECT_EQ (sw.specialParameter(), row.parameter);

        press (sw, 3, 3);
        // The four flags are toSynth, toHost, notifyHost and updateGui, so a click asks for the
        // synthesizer and the host notification but not for a GUI update.
        EXPECT_EQ (take(), (std::vector<Edit> { { 2, row.parameter, 1, true, false, true, false },
                                                { 1, row.parameter, 1, true, false, true, false } }));
        EXPECT_EQ (sw.state, 1);

        // A second click before the state answers reports 0; any button counts.
        press (sw, 3, 3, right);
        EXPECT_EQ (take(), (std::vector<Edit> { { 2, row.parameter, 0, true, false, true, false },
                                                { 1, row.parameter, 0, true, false, true, false } }));
        // The report belongs to the press alone; one on release would count each click twice.
        release (sw, 3, 3);
        EXPECT_TRUE (take().empty());

        // The switch stores nothing in the controller state itself.
        EXPECT_EQ (state.Program_Param_Get (row.parameter), 0);
    }
}

TEST_F (SpecialSwitch, ValuesFromTheStateAreShownWithoutAReport)
{
    KroSwitch sw { state, 512 };
    sw.setValue (1);
    EXPECT_EQ (sw.state, 1);
    EXPECT_TRUE (take().empty());

    press (sw, 3, 3);   // the next click toggles from what was shown
    // Stops the test here if nothing was logged, since the next line indexes the log directly.
    ASSERT_EQ (log.size(), 2u);
    EXPECT_EQ (log[0].value, 0);
}

TEST_F (SpecialSwitch, AnIdOfNoSwitchReportsNothing)
{
    // 511 and 513 are the neighbours of a valid id, and 3002 is a parameter number, which must not
    // pass for a switch id.
    for (int id : { 0, 511, 513, 3002, -1 })
    {
        KroSwitch sw { state, id };
        EXPECT_EQ (sw.specialParameter(), -1);
        press (sw, 3, 3);
        EXPECT_TRUE (take().empty()) << id;
    }
}

TEST_F (SpecialSwitch, ScalesItsBoundsByTruncation)
{
    KroSwitch sw { state, 544 };
    EXPECT_EQ (sw.getBounds(), juce::Rectangle<int> (0, 0, 40, 60));

    sw.ScaleMe (15, 7, 30, 24, 1.5f);
    EXPECT_EQ (sw.uiScale, 1.5f);
    // 15 * 1.5 = 22.5 and 7 * 1.5 = 10.5 lose their fractions, giving 22 and 10; rounding up would
    // give 23 and 11.
    EXPECT_EQ (sw.getBounds(), juce::Rectangle<int> (22, 10, 45, 36));

    sw.ScaleMe (15, 7, 30, 24, 0.7f);
    // 4.9 becomes 4 and 16.8 becomes 16. The width depends on float arithmetic: 30 * 0.7f rounds
    // to exactly 21 there, while in double it stays just below and would truncate to 20. The sizes
    // come from the arguments, not from the bounds of the previous call.
    EXPECT_EQ (sw.getBounds(), juce::Rectangle<int> (10, 4, 21, 16));
}

//==============================================================================
// With the processor as the one listener: the click reaches the controller
// state, the synthesizer and the host, and comes back to the switch.
namespace
{
    class SwitchWithProcessor : public ::testing::Test
    {
    protected:
        SwitchWithProcessor()
        {
            state().addListener (&view);
            // Runs one block and discards what was sent so far, so that the tests see only what
            // their own clicks send.
            host.runBlock();
            host.takeSent();
        }

        // The view is declared after the host and so is destroyed first; without this the state
        // would keep a pointer to a dead listener.
        ~SwitchWithProcessor() override { state().removeListener (&view); }

        // clang-format off
        MidiCntrState& state()            { return host.state(); }
        const ObjProgramClass& model()    { return state().programModel; }
        int hostOf (int id)               { return model().paramToHost[id]; }
        // clang-format on

        HostHarness host;
        RecordingView view;
    };
}

TEST_F (SwitchWithProcessor, SequencerPlayIsStoredSentShownAndReported)
{
    KroSwitch sw { state(), 512 };
    press (sw, 3, 3);

    EXPECT_EQ (state().seqPlayA.load(), 1);
    // An NRPN message: controllers 99 and 98 carry the parameter number, 1 * 128 + 36 = 164, and 6
    // and 38 the value, 0 * 128 + 1 = 1.
    EXPECT_EQ (controllersOf (host.takeSent()), (std::vector<std::pair<int, int>> { { 99, 1 }, { 98, 36 }, { 6, 0 }, { 38, 1 } }));

    const auto reports = host.takeReports();
    ASSERT_FALSE (reports.empty());
    EXPECT_EQ (reports.back().index, hostOf (3002));
    EXPECT_EQ (reports.back().value, 1.0f);

    // The state's notification is what lights the switch.
    const auto codes = view.drain (state());
    ASSERT_FALSE (codes.empty());
    EXPECT_EQ (codes.back(), GuiCode::make (GuiCode::seqPlayA, 1));
    // No editor is present to pass the code on, so the test hands its value to the switch itself.
    sw.setValue ((int) GuiCode::secondValue (codes.back()));
    EXPECT_EQ (sw.state, 1);

    press (sw, 3, 3);
    EXPECT_EQ (state().seqPlayA.load(), 0);
}

TEST_F (SwitchWithProcessor, SequencerPlaySwitchesTheLayersArpeggiatorOff)
{
    struct Row
    {
        int switchId, parameter, arp;
        GuiCode::Type code;
        // A reference, so that the check after the click reads the live value.
        std::atomic<juce::int32>& seqPlay;
    };
    const Row rows[] = {
        { 512, 3002, model().arpOnOffIdA, GuiCode::seqPlayA, state().seqPlayA },
        { 528, 3003, model().arpOnOffIdB, GuiCode::seqPlayB, state().seqPlayB },
    };

    for (const auto& row : rows)
    {
        host.processor().setParameter (hostOf (row.arp), 1.0f);
        // The arpeggiator must really be on first, or finding it off after the click would prove
        // nothing.
        ASSERT_EQ (state().Program_Param_Get (row.arp), 1);
        host.takeReports();
        view.drain (state());

        KroSwitch sw { state(), row.switchId };
        press (sw, 3, 3);

        EXPECT_EQ (row.seqPlay.load(), 1) << row.switchId;
        EXPECT_EQ (state().Program_Param_Get (row.arp), 0) << row.switchId;

        // The host hears both: the switch on and the arpeggiator off.
        const auto reports = host.takeReports();
        // Searches all reports, because the order of the two is not part of what is tested.
        auto reported = [&] (int id, float value) {
            return std::any_of (reports.begin(), reports.end(),
                                [&] (const auto& r) { return r.index == hostOf (id) && r.value == value; });
        };
        EXPECT_TRUE (reported (row.arp, 0.0f)) << row.switchId;
        EXPECT_TRUE (reported (row.parameter, 1.0f)) << row.switchId;

        const auto codes = view.drain (state());
        EXPECT_NE (std::find (codes.begin(), codes.end(), GuiCode::make (GuiCode::parameter, (juce::uint32) row.arp, 0)), codes.end());
        EXPECT_NE (std::find (codes.begin(), codes.end(), GuiCode::make (row.code, 1)), codes.end());
    }
}

TEST_F (SwitchWithProcessor, EditLayerBIsStoredAndShown)
{
    KroSwitch sw { state(), 544 };
    press (sw, 3, 3);

    EXPECT_EQ (state().editLayerB.load(), 1);
    const auto codes = view.drain (state());
    ASSERT_FALSE (codes.empty());
    EXPECT_EQ (codes.back(), GuiCode::make (GuiCode::editLayerB, 1));
    EXPECT_FALSE (controllersOf (host.takeSent()).empty());
}

//==============================================================================
TEST (SwitchLEDToggle, OnlyPressesOnTheLedToggle)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SwitchLED led { "Use Loaded Data", 0xFFFEFEFE, 10.0f, 54, 21, 100, 15 };
    ChangeRecorder changes { led, [&] { return (int) led.state; } };

    EXPECT_EQ (led.getBounds(), juce::Rectangle<int> (54, 21, 100, 15));
    EXPECT_FALSE (led.state);

    press (led, 19, 7);
    EXPECT_TRUE (led.state);
    EXPECT_EQ (changes.take(), std::vector<int> { 1 });

    // The sensitive area ends between x = 19 and x = 20, although the component is 100 wide.
    press (led, 20, 7);
    press (led, 90, 7);
    EXPECT_TRUE (led.state);
    EXPECT_TRUE (changes.take().empty());

    press (led, 0, 14, right);
    EXPECT_FALSE (led.state);
    EXPECT_EQ (changes.take(), std::vector<int> { 0 });
}

TEST (CheckBox, PressShowsPressedAndTogglesAndSetValueSendsNothing)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Check_But box;
    ChangeRecorder changes { box, [&] { return (int) box.ticked; } };

    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 0, 30, 30));
    box.InitializeMe ("Clock", 40, 50, 200, 20, 12.0f, 0xFF112233, false);
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (40, 50, 200, 20));
    EXPECT_EQ (box.captionText, "Clock");
    EXPECT_EQ (box.textColour, 0xFF112233u);
    EXPECT_EQ (box.fontHeight, 12.0f);
    EXPECT_FALSE (box.captionInside);

    press (box, 5, 5);
    EXPECT_TRUE (box.pressed);
    EXPECT_TRUE (box.ticked);
    EXPECT_EQ (changes.take(), std::vector<int> { 1 });
    release (box, 5, 5);
    EXPECT_FALSE (box.pressed);
    EXPECT_TRUE (box.ticked);
    EXPECT_TRUE (changes.take().empty());

    press (box, 5, 5, right);
    release (box, 5, 5);
    EXPECT_FALSE (box.ticked);
    // Change messages sent before a delivery merge into one, so the earlier separate check after a
    // release is what shows that releasing sends none.
    EXPECT_EQ (changes.take(), std::vector<int> { 0 });

    box.SetValue (true);
    EXPECT_TRUE (box.ticked);
    EXPECT_TRUE (changes.take().empty());
}

TEST_F (SpecialSwitch, TheImageChangesOnlyWhenTheStateAnswers)
{
    KroSwitch sw { state, 512 };
    RepaintCounter repaints (sw);

    press (sw, 3, 3);
    EXPECT_EQ (repaints.count(), 0);

    // The click has already set the switch's state to 1, so this passes an equal value; skipping
    // the repaint for an unchanged value would leave the old image showing.
    sw.setValue (1);
    EXPECT_GT (repaints.count(), 0);
}

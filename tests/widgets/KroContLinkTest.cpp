/*
 * Plays user edits on a KroCont inside a hosted plug-in and follows each one to the edit buffer,
 * the simulated synthesizer's memory and the host's reports. Each test binds the control, gives it
 * and the state the same start value, calls forget() to drop the traffic this caused, and then
 * sends mouse or wheel events. The synthesizer takes in its messages when process() is called, and
 * time in the host moves when a test advances it, so both steps must come before the checks that
 * depend on them.
 */
#include "widgets/KroCont.h"
#include "widgets/ValueBox.h"

#include "support/HostHarness.h"
#include "support/SimulatedSynth.h"
#include "widgets/WidgetEvents.h"

#include <gtest/gtest.h>

#include <functional>

using namespace WidgetEvents;

namespace
{
    constexpr int resonance = 23;        // knob 0..127
    constexpr int modDestination = 30;   // value box 0..52
    constexpr int keyboardSwitch = 10;   // LED switch
    constexpr int lfoShape = 57;         // strip of 5, 86 x 78
    constexpr int arpOnOff = 136;        // LED switch
    // Added to a parameter id to address the same parameter in layer B, for example 23 + 1024 =
    // 1047 for the resonance.
    constexpr int layerB = 1024;

    // The control in the processor's plug-in, with the simulated synthesizer
    // on its MIDI ports: a user edit must reach the edit buffer, the
    // synthesizer's memory and the host.
    class ParameterControlLink : public ::testing::Test
    {
    protected:
        ParameterControlLink()
        {
            // Lets the startup traffic pass through the host and the synthesizer before it is
            // thrown away, so it cannot turn up in a test's results.
            host.runBlock();
            synth.process();
            forget();
        }

        void forget()
        {
            // Empties the synthesizer's logs and the host's sent messages, reports and gestures
            // together. A leftover in one of them would be counted as the result of the next edit.
            synth.clearLogs();
            host.takeSent();
            host.takeReports();
            host.takeGestures();
        }

        MidiCntrState& state() { return host.state(); }
        // Translates a parameter id, including the layer B offset, to the index the host uses.
        int hostOf (int id) { return state().programModel.paramToHost[id]; }
        // The host's value is normalized to 0..1, not the raw parameter value.
        float hostValue (int id) { return host.processor().getParameters()[hostOf (id)]->getValue(); }

        // Must be built first: the synthesizer is attached to its MIDI ports and the control to
        // its state.
        HostHarness host;
        SimulatedSynth synth { host.synthIn(), host.synthOut() };
        KroCont control { host.state() };
        int answer = 0;
        ValueBox::ScopedChooser chooser { [this] (const juce::PopupMenu&) { return answer; } };
    };
}

TEST_F (ParameterControlLink, EveryEditPathReachesTheEditBufferTheSynthesizerAndTheHost)
{
    // edit plays the gesture and popupAnswer is the menu item id the chooser returns during it,
    // with 0 where no popup takes part.
    struct Path
    {
        const char* what;
        int index, start, expected;
        std::function<void (KroCont&)> edit;
        int popupAnswer;
    };
    // Each pixel of a knob drag counts as one step, right for up and down the screen for less:
    // five pixels right take 10 to 15, three down take it to 7. The second wheel step is held at
    // 127. Popup item 10 is value 9, and y 50 in rows of 15 pixels selects row 3.
    const Path paths[] = {
        { "knob drag", resonance, 10, 15, [] (KroCont& c) { press (c, 30, 30); for (int x = 31; x <= 35; ++x) drag (c, x, 30); release (c, 35, 30); }, 0 },
        { "knob drag, layer B", resonance + layerB, 10, 7, [] (KroCont& c) { press (c, 30, 30); drag (c, 30, 33); release (c, 30, 33); }, 0 },
        { "wheel", resonance, 126, 127, [] (KroCont& c) { wheel (c, 1.0f); wheel (c, 1.0f); }, 0 },
        { "popup choice", modDestination, 4, 9, [] (KroCont& c) { press (c, 10, 5); release (c, 10, 5); }, 10 },
        { "LED click", keyboardSwitch, 0, 1, [] (KroCont& c) { press (c, 30, 10); release (c, 30, 10); }, 0 },
        { "strip click", lfoShape + layerB, 0, 3, [] (KroCont& c) { press (c, 10, 50); release (c, 10, 50); }, 0 },
    };

    for (const auto& p : paths)
    {
        control.InitializeSC (p.index);
        // Control, state and synthesizer all receive the same start, so a later match must come
        // from the edit and not from an old difference.
        control.setValue (p.start);
        state().Program_Param_Set (p.index, p.start);
        synth.setEditBuffer (state().workingBank.editBuffer);
        answer = p.popupAnswer;
        forget();

        p.edit (control);

        EXPECT_EQ (state().Program_Param_Get (p.index), p.expected) << p.what;

        // The bytes wait at the port until the synthesizer processes them, so its memory must not
        // be read before this.
        synth.process();
        EXPECT_EQ (synth.getEditByte (p.index), p.expected) << p.what;

        // Every change reached the host, inside one gesture that ends 200 ms
        // after the last report.
        const auto reports = host.takeReports();
        ASSERT_FALSE (reports.empty()) << p.what;
        EXPECT_EQ (reports.back().index, hostOf (p.index)) << p.what;
        EXPECT_EQ (reports.back().value, hostValue (p.index)) << p.what;
        // The host holds the value divided by the parameter's maximum, so 15 on the 0..127 knob is
        // about 0.118.
        EXPECT_FLOAT_EQ (hostValue (p.index), (float) p.expected / state().programModel.maxValue[p.index]) << p.what;

        auto gestures = host.takeGestures();
        // All steps of an edit share one gesture, so even the five-step drag gives a single begin
        // and no end yet.
        ASSERT_EQ (gestures.size(), 1u) << p.what;
        EXPECT_TRUE (gestures[0].begins) << p.what;
        // Reaches the gesture's timeout, after which exactly one end must follow and nothing may
        // stay open.
        host.advanceAndTick (200.0);
        gestures = host.takeGestures();
        ASSERT_EQ (gestures.size(), 1u) << p.what;
        EXPECT_FALSE (gestures[0].begins) << p.what;
        EXPECT_EQ (host.openGestures(), 0) << p.what;
    }
}

TEST_F (ParameterControlLink, ADragThatChangesNothingSendsNothing)
{
    control.InitializeSC (resonance);
    control.setValue (40);
    state().Program_Param_Set (resonance, 40);
    forget();

    press (control, 30, 30);
    // The 10 pixels right add as much as the 10 pixels down take away, so the value stays at 40
    // and not even a gesture may begin.
    drag (control, 40, 40);   // right and down cancel out
    release (control, 40, 40);
    wheel (control, 0.0f);

    EXPECT_TRUE (host.takeSent().empty());
    EXPECT_TRUE (host.takeReports().empty());
    EXPECT_TRUE (host.takeGestures().empty());
}

TEST_F (ParameterControlLink, SwitchingTheArpeggiatorOnStopsSequencerPlayAndTellsTheHost)
{
    control.InitializeSC (arpOnOff);
    control.setValue (0);
    state().Program_Param_Set (arpOnOff, 0);
    // Sequencer play has to be on beforehand, or finding it off afterwards would prove nothing.
    state().Program_Param_Set (state().programModel.specialIds[2], 1);   // sequencer play A
    forget();

    // The press alone switches the LED; no release is needed for the change to happen.
    press (control, 30, 10);

    EXPECT_EQ (state().Program_Param_Get (arpOnOff), 1);
    EXPECT_EQ (state().seqPlayA.load(), 0);

    const int seqPlayHost = hostOf (state().programModel.specialIds[2]);
    bool seqPlayReported = false;
    for (const auto& r : host.takeReports())
        if (r.index == seqPlayHost)
            seqPlayReported = r.value == 0.0f;
    EXPECT_TRUE (seqPlayReported);
}

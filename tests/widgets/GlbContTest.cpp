/*
 * Drives a GlbCont with simulated mouse and wheel events and checks what reaches the global model,
 * the text in the box and the MIDI bytes sent to the synthesizer. The fixture binds the control to
 * the clock mode and replaces the popup with a chooser that returns a preset item id, so a click
 * runs from press to stored value without a real menu. sentBytes() hands over the bytes since it
 * was last asked, which makes the order of edits and checks matter. Values set through ValueSet
 * stay local, while user edits are sent.
 */
#include "widgets/GlbCont.h"
#include "widgets/ValueBox.h"

#include "support/SynthLinkFixture.h"
#include "widgets/WidgetEvents.h"

#include <gtest/gtest.h>

using namespace WidgetEvents;
using WidgetRecords::MenuItem;
using WidgetRecords::itemsOf;

namespace
{
    constexpr int clockMode = 3;

    using Bytes = std::vector<std::vector<int>>;

    // NRPN 4099 (the clock mode) with a value, on channel 1.
    Bytes clockModeNrpn (int value)
    {
        // The parameter number travels as two 7-bit halves, 32 * 128 + 3 = 4099, and the value
        // follows in the same way through controllers 6 and 38. A value of 2 gives the data bytes
        // 0 and 2.
        return { { 0xB0, 99, 32 }, { 0xB0, 98, 3 }, { 0xB0, 6, value / 128 }, { 0xB0, 38, value % 128 } };
    }

    // Member order matters here: the control holds on to the state inside link, and the recorder's
    // callback reads the control, so each must be built after what it uses and destroyed before
    // it.
    class GlobalControl : public ::testing::Test
    {
    protected:
        GlobalControl()
        {
            // Bind first, then empty the log, so that a test sees just the bytes its own actions
            // cause.
            control.InitializeMe (clockMode);
            link.sentBytes();
        }

        // Reads the model directly instead of asking the control, so a value kept merely in the
        // widget would not pass.
        float storedInModel() const { return link.state->globalModel.controlValues[clockMode]; }

        // A press and release on the box, answered by the chooser.
        void clickBox (juce::ModifierKeys mods = left, int y = 5)
        {
            // The default y of 5 lies inside the band that arms the popup, which ends above y 18.
            // Both events use the same point and modifiers.
            press (control, 10, y, mods);
            release (control, 10, y, mods);
        }

        SynthLink link;
        GlbCont control { *link.state };
        ChangeRecorder changes { control, [this] { return control.lastAction; } };
        int menusShown = 0;
        int answer = 0;
        // The returned number is a menu item id, which is the value plus one. An answer of 0
        // stands for a dismissed menu.
        ValueBox::ScopedChooser chooser { [this] (const juce::PopupMenu&) { ++menusShown; return answer; } };
    };
}

TEST_F (GlobalControl, BindsToTheClockModeOfTheModel)
{
    EXPECT_EQ (control.globalIndex, clockMode);
    EXPECT_EQ (control.caption, "MIDI Clock Mode");
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (130, 148, 100, 32));
    EXPECT_EQ (control.minValue, 0);
    EXPECT_EQ (control.maxValue, 4);
    EXPECT_EQ (control.ctrlStyle, 0);
    EXPECT_EQ (control.labelKind, 4);
    EXPECT_TRUE (control.valueText.isEmpty());

    control.ResetPosition (35, 75, 150, 32);
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (35, 75, 150, 32));
    EXPECT_EQ (control.baseWidth, 150);
    EXPECT_EQ (control.uiScale, 1.0f);
}

TEST_F (GlobalControl, PopupOffersTheFiveClockModes)
{
    std::vector<MenuItem> items;
    {
        // Takes over from the fixture's chooser for this block. It does not count in menusShown,
        // and its 0 comes back from Menu_Parameter_At as -1, meaning no choice.
        ValueBox::ScopedChooser look ([&] (const juce::PopupMenu& m) { items = itemsOf (m); return 0; });
        EXPECT_EQ (control.Menu_Parameter_At(), -1);
    }

    // The fixture's chooser is back once the inner one ends.
    answer = 5;
    // Item id 5 becomes value 4, the last mode.
    EXPECT_EQ (control.Menu_Parameter_At(), 4);
    EXPECT_EQ (menusShown, 1);

    const char* const texts[] = { "OFF", "OUT MASTER", "SLAVE", "SLAVE THRU", "SLAVE No S/S" };
    // Must stop the test on a mismatch, because the loop below indexes texts by the number of
    // items.
    ASSERT_EQ (items.size(), std::size (texts));
    for (int i = 0; i < (int) items.size(); ++i)
    {
        // Ids start at 1 because a popup result of 0 is reserved for no choice.
        EXPECT_EQ (items[(size_t) i].id, i + 1);
        EXPECT_EQ (items[(size_t) i].text, texts[i]);
        EXPECT_TRUE (items[(size_t) i].enabled);
        EXPECT_FALSE (items[(size_t) i].ticked);
    }
}

TEST_F (GlobalControl, AChoiceIsStoredShownAndSentEvenWhenUnchanged)
{
    // Item id 3 is stored as value 2, so the bytes expected below carry 2.
    answer = 3;   // "SLAVE"
    clickBox();

    EXPECT_EQ (menusShown, 1);
    EXPECT_EQ (storedInModel(), 2.0f);
    EXPECT_EQ (control.valueText, "SLAVE");
    EXPECT_EQ (control.lastAction, 99);
    EXPECT_EQ (link.sentBytes(), clockModeNrpn (2));

    // Choosing the value already stored sends it again, unlike the wheel, which stays silent when
    // nothing changes.
    clickBox();
    EXPECT_EQ (link.sentBytes(), clockModeNrpn (2));

    // Nothing of it reaches the edit buffer's listeners or the owner.
    EXPECT_TRUE (link.cable.edits.empty());
    EXPECT_TRUE (changes.take().empty());

    // Lets the simulated synthesizer take in the bytes, so its own global memory can be compared
    // with the model.
    link.hear();
    EXPECT_EQ (link.synth.getGlobalByte (clockMode), 2);
}

TEST_F (GlobalControl, ADismissedPopupChangesAndSendsNothing)
{
    // Starts from a value other than 0, so a dismissal wrongly stored as 0 would show up.
    control.ValueSet (1, "OUT MASTER");
    answer = 0;
    clickBox();

    EXPECT_EQ (menusShown, 1);
    EXPECT_EQ (storedInModel(), 1.0f);
    EXPECT_EQ (control.valueText, "OUT MASTER");
    EXPECT_TRUE (link.sentBytes().empty());
}

TEST_F (GlobalControl, OnlyAPressAndReleaseInTheBoxBandOpenThePopup)
{
    answer = 2;

    press (control, 10, 18);   // below the band: not armed
    release (control, 10, 5);
    EXPECT_EQ (menusShown, 0);

    // y 17 is the last row that arms the popup and y 18 the first outside it. Releasing outside
    // clears popupArmed without opening anything.
    press (control, 10, 17);
    release (control, 10, 18);   // released below the band
    EXPECT_EQ (menusShown, 0);
    EXPECT_FALSE (control.popupArmed);

    drag (control, 10, 5);
    release (control, 10, 5);    // the release disarmed it
    EXPECT_EQ (menusShown, 0);
    EXPECT_TRUE (link.sentBytes().empty());
}

TEST_F (GlobalControl, ContextPressesOpenNothingAndSendNothing)
{
    answer = 3;

    // A right click and a ctrl click each report action 100 in place of opening the popup. Both
    // happen before the recorder is read, so one entry is expected.
    clickBox (right);
    clickBox (ctrlLeft);
    EXPECT_EQ (changes.take(), (std::vector<int> { 100 }));   // coalesced into one message

    // At half scale even a plain left press counts as a context press: it reports 100, and the
    // release that follows opens no popup.
    control.uiScale = 0.5f;
    press (control, 10, 5);
    EXPECT_EQ (changes.take(), (std::vector<int> { 100 }));
    release (control, 10, 5);

    EXPECT_EQ (menusShown, 0);
    EXPECT_TRUE (link.sentBytes().empty());
    EXPECT_EQ (storedInModel(), 0.0f);
}

TEST_F (GlobalControl, WheelStepsWithinTheRangeAndSendsOnlyChanges)
{
    // Already at the maximum of 4, so a step up is clamped to the same value and nothing is sent.
    control.ValueSet (4, "SLAVE No S/S");
    wheel (control, 1.0f);
    EXPECT_TRUE (link.sentBytes().empty());

    wheel (control, -1.0f);
    EXPECT_EQ (storedInModel(), 3.0f);
    EXPECT_EQ (control.valueText, "SLAVE THRU");
    EXPECT_EQ (link.sentBytes(), clockModeNrpn (3));

    control.ValueSet (0, "OFF");
    // Neither a step below the minimum nor a wheel event without movement changes the 0, so no
    // bytes follow.
    wheel (control, -1.0f);
    wheel (control, 0.0f);
    EXPECT_TRUE (link.sentBytes().empty());
    EXPECT_EQ (storedInModel(), 0.0f);

    // Below the smallest scale the wheel still steps.
    control.uiScale = 0.5f;
    wheel (control, 1.0f);
    EXPECT_EQ (link.sentBytes(), clockModeNrpn (1));
    EXPECT_EQ (menusShown, 0);
}

TEST_F (GlobalControl, ValuesFromOutsideAreClampedAndNeverSent)
{
    // The number is clamped to 0..4, so 7 is stored as 4 and -3 as 0, but the text is shown
    // exactly as the caller gave it.
    control.ValueSet (7, "SEVEN");
    EXPECT_EQ (storedInModel(), 4.0f);
    EXPECT_EQ (control.getStoredValue(), 4);
    EXPECT_EQ (control.valueText, "SEVEN");

    control.ValueSet (-3, "LOW");
    EXPECT_EQ (storedInModel(), 0.0f);
    EXPECT_EQ (control.valueText, "LOW");

    EXPECT_TRUE (link.sentBytes().empty());
    EXPECT_TRUE (changes.take().empty());
}

TEST_F (GlobalControl, AControlBoundOutsideTheModelStoresAndSendsNothing)
{
    // Taken before the loop to prove that an index past the end neither adds nor removes values.
    const int valueCount = link.state->globalModel.controlValues.size();

    // Covers a negative index, several positive ones and one far out of range. For each of them a
    // read must give 0 and a write must do nothing.
    for (int index : { -1, 48, 69, 70, 1000 })
    {
        GlbCont other { *link.state };
        other.InitializeMe (index);
        other.ValueSet (3, "X");
        // Calls the action directly with a pending value, so the storing and sending step is
        // reached without the mouse or the popup.
        other.pendingValue = 0;
        other.ControlAction (1);
        wheel (other, 1.0f);

        EXPECT_EQ (other.getStoredValue(), 0) << index;
        EXPECT_EQ (link.state->globalModel.controlValues.size(), valueCount) << index;
    }

    EXPECT_TRUE (link.sentBytes().empty());
}

TEST_F (GlobalControl, AnArmedPressOpensThePopupOnReleaseWhateverTheControlBecame)
{
    // Only the press asks for a value box; the release opens the popup for
    // the control as it is bound then, here the coarse tuning knob.
    constexpr int coarse = 0;
    answer = 3;

    press (control, 10, 5);
    ASSERT_TRUE (control.popupArmed);
    control.InitializeMe (coarse);
    release (control, 10, 5);

    EXPECT_FALSE (control.popupArmed);
    EXPECT_EQ (menusShown, 1);
    EXPECT_EQ (link.state->globalModel.controlValues[coarse], 2.0f);
    EXPECT_EQ (storedInModel(), 0.0f);
    // Index 0 goes out as number 32 * 128 + 1 = 4097, although index 3 goes out as 4099, so the
    // parameter number is not a fixed offset from the index.
    EXPECT_EQ (link.sentBytes(), (Bytes { { 0xB0, 99, 32 }, { 0xB0, 98, 1 }, { 0xB0, 6, 0 }, { 0xB0, 38, 2 } }));
}

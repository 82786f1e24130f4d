#include "widgets/KroCont.h"
#include "widgets/ValueBox.h"

#include "controller/MidiCntrState.h"
#include "support/TempSettingsFolder.h"
#include "widgets/WidgetEvents.h"

#include <gtest/gtest.h>

using namespace WidgetEvents;
using WidgetRecords::Edit;
using WidgetRecords::EditCable;
using WidgetRecords::MenuItem;
using WidgetRecords::itemsOf;

namespace
{
    // Parameters of layer A by control style, with their ranges.
    constexpr int oscFrequency = 0;     // knob 0..120, 65 x 60
    constexpr int resonance = 23;       // knob 0..127
    constexpr int syncRate = 121;       // knob 0..10
    constexpr int bpm = 130;            // knob 30..250
    constexpr int unisonMode = 124;     // value box 0..16
    constexpr int modDestination = 30;  // value box 0..52, 80 x 20
    constexpr int keyboardSwitch = 10;  // LED switch 0..1, 65 x 46
    constexpr int oscShape = 4;         // shape strip 0..4, 76 x 70
    constexpr int glideMode = 18;       // strip of 4, 84 x 74
    constexpr int lfoShape = 57;        // strip of 5, 86 x 78
    constexpr int arpMode = 132;        // strip of 5, 88 x 82
    constexpr int clockDivide = 131;    // two columns 0..12, 140 x 114
    constexpr int seqType = 139;        // strip of 2, 80 x 40
    constexpr int abMode = 231;         // A/B selector 0..2, 30 x 50

    // A controller state alone, with two listeners standing in for the
    // processor, and a chooser standing in for the user at the value popup.
    class ParameterControl : public ::testing::Test
    {
    protected:
        // A control bound by the model, showing `start`.
        KroCont& bound (int index, int start)
        {
            control.InitializeSC (index);
            control.setValue (start);
            return control;
        }

        // The edits reported since the last call, by value alone.
        std::vector<int> reportedValues()
        {
            std::vector<int> values;
            for (const auto& e : edits)
                if (e.listener == 1)
                    values.push_back (e.value);
            edits.clear();
            return values;
        }

        int stored (int index) { return state.workingBank.editBuffer[index]; }

        juce::ScopedJuceInitialiser_GUI juce;
        TempSettingsFolder folder;
        MidiCntrState state;
        std::vector<Edit> edits;
        EditCable first { edits, 1 }, second { edits, 2 };
        bool added = [this] { state.cableList.addListener (&first); state.cableList.addListener (&second); return true; }();

        KroCont control { state };
        ChangeRecorder changes { control, [this] { return control.lastAction; } };

        int menusShown = 0;
        int answer = 0;
        std::vector<MenuItem> lastMenu;
        ValueBox::ScopedChooser chooser { [this] (const juce::PopupMenu& m) {
            ++menusShown;
            lastMenu = itemsOf (m);
            return answer;
        } };
    };
}

//==============================================================================
TEST_F (ParameterControl, BindingTakesNameRectangleStyleAndKindFromTheModel)
{
    struct Row
    {
        int index, style, x, y, w, h, nameOffset;
        const char* name;
    };
    const Row rows[] = {
        // clang-format off
        { oscFrequency,   3,  16, 14, 65, 60, 56, "FREQUENCY" },
        { modDestination, 0,  16, 16, 80, 20, 20, "DESTINATION" },
        { keyboardSwitch, 101, 376, 31, 65, 46, 39, "KEYBOARD" },
        { abMode + 1024,  65, 34, 58, 30, 50, 39, "A-B MODE" },   // keeps the offset it had
        { clockDivide,    507, 74, 20, 140, 114, 39, "DIVIDE" },
        // clang-format on
    };

    for (const auto& r : rows)
    {
        control.InitializeSC (r.index);
        EXPECT_EQ (control.paramIndex, r.index);
        EXPECT_EQ (control.paramName, r.name);
        EXPECT_EQ (control.ctrlStyle, r.style) << r.index;
        EXPECT_EQ (control.labelKind, (int) state.programModel.labelKind[r.index]);
        EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (r.x, r.y, r.w, r.h)) << r.index;
        EXPECT_EQ (control.nameOffset, r.nameOffset) << r.index;
    }

    // Scaling and moving truncate every product.
    control.InitializeSC (oscFrequency);
    control.ScaleMe (1.5f);
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (24, 21, 97, 90));
    control.MoveIt (3, 5);
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (4, 7, 97, 90));
    EXPECT_EQ (control.baseX, 3.0f);

    // The sequencer panel's binding: its own style and rectangle, the model's name.
    control.InitializeAsOther (clockDivide, 0, 10, 20, 90, 20);
    EXPECT_EQ (control.ctrlStyle, 0);
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (10, 20, 90, 20));
    EXPECT_EQ (control.paramName, "DIVIDE");
    EXPECT_EQ (control.nameOffset, 20);
}

TEST_F (ParameterControl, KnobFrameFollowsTheValueAcrossTheRange)
{
    struct Row
    {
        int index, value, frame;
    };
    const Row rows[] = {
        // clang-format off
        { resonance, 0, 0 }, { resonance, 127, 60 }, { resonance, 64, 30 },   // 30.24
        { bpm, 140, 30 }, { bpm, 30, 0 }, { bpm, 250, 60 },
        { syncRate, 5, 30 }, { syncRate, 1, 6 },
        { oscFrequency, 1, 0 }, { oscFrequency, 3, 2 }, { oscFrequency, 5, 2 },   // 0.5, 1.5, 2.5: halves to even
        { resonance, 200, 60 },   // beyond the range: clamped to the last frame
        { bpm, 10, 0 },           // below it: the first
        // clang-format on
    };

    for (const auto& r : rows)
    {
        bound (r.index, r.value);
        EXPECT_EQ (control.GetValueK (r.value), r.frame) << r.index << " " << r.value;
        EXPECT_EQ (control.knobFrame, r.frame) << r.index << " " << r.value;
    }

    // A parameter beyond the model's tables has the range 0 to 0: no frame but the first.
    control.InitializeAsOther (2100, 3, 0, 0, 65, 60);
    EXPECT_EQ (control.GetValueK (5), 0);
}

TEST_F (ParameterControl, SetValueStoresTheByteUnclampedAndReportsNothing)
{
    bound (resonance, 10);
    control.setValue (200);

    EXPECT_EQ (stored (resonance), 200);
    EXPECT_EQ (control.getStoredValue(), 200);
    EXPECT_EQ (control.valueText, state.programModel.ParamCaption (control.labelKind, 200));
    EXPECT_EQ (control.knobFrame, 60);

    control.setValue (0x1FF);   // the low byte
    EXPECT_EQ (stored (resonance), 0xFF);

    EXPECT_TRUE (edits.empty());
    EXPECT_TRUE (changes.take().empty());
}

//==============================================================================
TEST_F (ParameterControl, DragStepsByTheDivisorOfTheMaximum)
{
    struct Row
    {
        int index, style;
        int dx, dy, expected;
    };
    const Row rows[] = {
        // clang-format off
        { syncRate,   3, 14, 0, 5 },    // maximum 10: 15 pixels a step
        { syncRate,   3, 15, 0, 6 },
        { syncRate,   3, -30, 0, 3 },
        { unisonMode, 3, 7, 0, 5 },     // maximum 16: 8 pixels a step
        { unisonMode, 3, 8, 0, 6 },
        { unisonMode, 3, 0, -16, 7 },   // up raises
        { resonance,  3, 1, 0, 6 },     // maximum 127: every pixel
        { resonance,  3, 3, 5, 3 },     // right and down add
        { resonance,  3, 10, 10, 5 },   // and cancel out
        // clang-format on
    };

    for (const auto& r : rows)
    {
        control.InitializeAsOther (r.index, r.style, 0, 0, 65, 60);
        control.setValue (5);
        edits.clear();

        press (control, 30, 30);
        drag (control, 30 + r.dx, 30 + r.dy);
        release (control, 30 + r.dx, 30 + r.dy);

        EXPECT_EQ (stored (r.index), r.expected) << r.index << " " << r.dx << "," << r.dy;
        const auto reported = reportedValues();
        if (r.expected == 5)
            EXPECT_TRUE (reported.empty()) << r.index;
        else
            EXPECT_EQ (reported, std::vector<int> { r.expected }) << r.index;
    }
}

TEST_F (ParameterControl, ADragReportsEachChangeOnceAndStopsAtTheLimits)
{
    bound (resonance, 120);
    press (control, 30, 30);
    for (int x = 31; x <= 45; ++x)
        drag (control, x, 30);

    EXPECT_EQ (stored (resonance), 127);
    EXPECT_EQ (reportedValues(), (std::vector<int> { 121, 122, 123, 124, 125, 126, 127 }));
    EXPECT_EQ (control.knobFrame, 60);
    EXPECT_EQ (control.valueText, state.programModel.ParamCaption (control.labelKind, 127));

    // Back below the start and past the minimum.
    drag (control, 30 - 200, 30);
    EXPECT_EQ (stored (resonance), 0);
    EXPECT_EQ (reportedValues(), std::vector<int> { 0 });
    release (control, 0, 30);

    // Without a press, or after the release, a drag does nothing.
    drag (control, 100, 0);
    EXPECT_TRUE (edits.empty());

    // BPM stops at its minimum of 30, not at 0.
    bound (bpm, 35);
    press (control, 30, 30);
    drag (control, 30, 60);
    EXPECT_EQ (stored (bpm), 30);
    EXPECT_EQ (reportedValues(), std::vector<int> { 30 });

    // Drags move only knobs.
    bound (modDestination, 3);
    press (control, 30, 5);
    drag (control, 60, 5);
    EXPECT_EQ (stored (modDestination), 3);
    EXPECT_TRUE (edits.empty());
    EXPECT_TRUE (changes.take().empty());
}

TEST_F (ParameterControl, EveryListenerHearsTheEditLastAddedFirst)
{
    bound (resonance, 40);
    wheel (control, 1.0f);

    EXPECT_EQ (edits, (std::vector<Edit> { { 2, resonance, 41, true, false, true, false },
                                           { 1, resonance, 41, true, false, true, false } }));
    EXPECT_EQ (control.lastAction, 1);
    EXPECT_EQ (control.pendingValue, 41);

    // The owner hears of user changes only when it asked to.
    EXPECT_TRUE (changes.take().empty());
    control.notifyOthers = true;
    wheel (control, 1.0f);
    EXPECT_EQ (changes.take(), std::vector<int> { 1 });
    control.setValue (3);
    EXPECT_TRUE (changes.take().empty());
}

TEST_F (ParameterControl, ContextPressesAndSmallScalesStoreAndSendNothing)
{
    struct Case
    {
        const char* what;
        juce::ModifierKeys mods;
        float scale;
    };
    const Case cases[] = {
        { "right button", right, 1.0f },
        { "control key", ctrlLeft, 1.0f },
        { "scale 0.5", left, 0.5f },
    };

    for (const auto& c : cases)
    {
        bound (resonance, 64);
        control.ScaleMe (c.scale);
        control.notifyOthers = true;
        edits.clear();

        press (control, 20, 20, c.mods);
        EXPECT_EQ (control.lastAction, 100) << c.what;
        EXPECT_FALSE (control.dragArmed) << c.what;
        drag (control, 80, 20, c.mods);
        release (control, 80, 20, c.mods);

        EXPECT_EQ (changes.take(), std::vector<int> { 100 }) << c.what;
        EXPECT_EQ (stored (resonance), 64) << c.what;
        EXPECT_TRUE (edits.empty()) << c.what;
        control.ScaleMe (1.0f);
    }

    // A context press on a value box opens no popup, and a context release
    // leaves an armed box armed.
    bound (modDestination, 2);
    press (control, 10, 5, right);
    release (control, 10, 5, right);
    press (control, 10, 5);
    release (control, 10, 5, right);
    EXPECT_TRUE (control.popupArmed);
    EXPECT_EQ (menusShown, 0);

    // LEDs and strips take no click below the scale either.
    bound (keyboardSwitch, 0);
    control.ScaleMe (0.5f);
    press (control, 16, 5);
    EXPECT_EQ (stored (keyboardSwitch), 0);
    EXPECT_TRUE (edits.empty());
}

TEST_F (ParameterControl, WheelStepsOneValueWithinTheRangeOnEveryStyle)
{
    bound (resonance, 127);
    wheel (control, 1.0f);
    EXPECT_TRUE (edits.empty());
    wheel (control, -0.5f);
    EXPECT_EQ (stored (resonance), 126);
    wheel (control, 0.0f);
    EXPECT_EQ (reportedValues(), std::vector<int> { 126 });

    bound (resonance, 0);
    wheel (control, -1.0f);
    EXPECT_TRUE (edits.empty());

    // An LED switch steps to 1 and back; below the scale the wheel still works.
    bound (keyboardSwitch, 0);
    control.ScaleMe (0.5f);
    wheel (control, 1.0f);
    wheel (control, 1.0f);
    wheel (control, -1.0f);
    EXPECT_EQ (reportedValues(), (std::vector<int> { 1, 0 }));

    // A value stored beyond the range steps back into it.
    bound (bpm, 10);
    wheel (control, 1.0f);
    EXPECT_EQ (stored (bpm), 30);
    EXPECT_EQ (menusShown, 0);
}

//==============================================================================
TEST_F (ParameterControl, PopupListsEveryCaptionFromZeroToTheMaximum)
{
    bound (modDestination, 0);
    EXPECT_EQ (control.Menu_Parameter_At(), -1);
    ASSERT_EQ (menusShown, 1);

    const auto& model = state.programModel;
    std::vector<int> expectedIds;
    for (int v = 0; v <= 52; ++v)
        if (model.ParamCaption (control.labelKind, v) != "*/*")
            expectedIds.push_back (v + 1);

    std::vector<int> ids;
    for (const auto& item : lastMenu)
    {
        ids.push_back (item.id);
        EXPECT_EQ (item.text, model.ParamCaption (control.labelKind, item.id - 1));
        EXPECT_NE (item.text, "*/*");
        EXPECT_TRUE (item.enabled);
        EXPECT_FALSE (item.ticked);   // not even the current value
    }
    EXPECT_EQ (ids, expectedIds);
    EXPECT_LE (ids.size(), 53u);
    EXPECT_EQ (ids.front(), 1);

    // The minimum is not applied to the list: BPM offers 0 to 250.
    bound (bpm, 100);
    control.Menu_Parameter_At();
    EXPECT_EQ (lastMenu.front().id, 1);
    EXPECT_EQ (lastMenu.back().id, 251);
}

TEST_F (ParameterControl, APopupChoiceIsStoredAndReportedEvenWhenUnchanged)
{
    bound (modDestination, 4);
    control.notifyOthers = true;

    answer = 8;   // value 7
    press (control, 10, 5);
    EXPECT_TRUE (control.popupArmed);
    release (control, 10, 17);
    EXPECT_FALSE (control.popupArmed);
    EXPECT_EQ (control.lastAction, 99);
    EXPECT_EQ (stored (modDestination), 7);
    EXPECT_EQ (control.valueText, state.programModel.ParamCaption (control.labelKind, 7));
    EXPECT_EQ (reportedValues(), std::vector<int> { 7 });
    EXPECT_EQ (changes.take(), std::vector<int> { 99 });

    // The current value again: nothing new is stored, the value is reported.
    press (control, 10, 5);
    release (control, 10, 5);
    EXPECT_EQ (reportedValues(), std::vector<int> { 7 });
    EXPECT_EQ (changes.take(), std::vector<int> { 99 });

    // Dismissed: nothing stored, reported or told; lastAction stays 99.
    answer = 0;
    press (control, 10, 5);
    release (control, 10, 5);
    EXPECT_EQ (menusShown, 3);
    EXPECT_EQ (stored (modDestination), 7);
    EXPECT_TRUE (edits.empty());
    EXPECT_TRUE (changes.take().empty());
    EXPECT_EQ (control.lastAction, 99);

    // A choice below the minimum is clamped before it is stored and reported.
    bound (bpm, 100);
    control.InitializeAsOther (bpm, 0, 0, 0, 90, 20);
    answer = 11;   // value 10
    control.Control_Action (99);
    EXPECT_EQ (stored (bpm), 30);
    EXPECT_EQ (reportedValues(), std::vector<int> { 30 });
}

TEST_F (ParameterControl, OnlyAPressAndReleaseInTheBoxBandOpenThePopup)
{
    bound (modDestination, 4);
    answer = 3;

    press (control, 10, 18);   // below the box
    EXPECT_FALSE (control.popupArmed);
    release (control, 10, 5);
    press (control, 10, 17);
    release (control, 10, 18);   // released below the box
    EXPECT_FALSE (control.popupArmed);
    EXPECT_EQ (menusShown, 0);

    // At scale 2 the band is 36 pixels high.
    control.ScaleMe (2.0f);
    press (control, 10, 35);
    release (control, 10, 35);
    EXPECT_EQ (menusShown, 1);
    EXPECT_EQ (stored (modDestination), 2);
}

//==============================================================================
TEST_F (ParameterControl, PressesOnLedsStripsAndSelectorsSetTheirValues)
{
    struct Row
    {
        const char* what;
        int index, start, x, y, expected;
    };
    const Row rows[] = {
        { "A-B at 0, upper", abMode, 0, 10, 10, 2 },
        { "A-B at 0, lower", abMode, 0, 10, 25, 1 },
        { "A-B at 1, upper", abMode, 1, 10, 24, 2 },
        { "A-B at 2, upper", abMode, 2, 10, 10, 0 },
        { "A-B at 2, lower", abMode, 2, 10, 40, 1 },
        { "A-B at 1, lower", abMode, 1, 10, 40, 0 },
        { "LED off", keyboardSwitch, 0, 23, 40, 1 },
        { "LED on", keyboardSwitch, 1, 41, 0, 0 },
        { "LED at 5", keyboardSwitch, 5, 30, 10, 0 },
        { "shape y 5", oscShape, 3, 10, 5, 0 },
        { "shape y 10", oscShape, 3, 10, 10, 1 },
        { "shape y 20", oscShape, 3, 10, 20, 2 },
        { "shape y 40", oscShape, 0, 10, 40, 3 },
        { "shape y 60", oscShape, 0, 10, 60, 4 },
        { "LFO y 77", lfoShape, 0, 10, 77, 4 },
        { "LFO y 16", lfoShape, 0, 10, 16, 1 },
        { "LFO y 15", lfoShape, 2, 10, 15, 0 },
        { "glide y 16", glideMode, 3, 10, 16, 0 },
        { "glide y 51", glideMode, 0, 10, 51, 2 },
        { "glide y 52", glideMode, 0, 10, 52, 3 },
        { "arp y 17", arpMode, 0, 10, 17, 1 },
        { "arp y 70", arpMode, 0, 10, 70, 3 },
        { "arp y 80", arpMode, 0, 10, 80, 4 },
        { "type y 19", seqType, 1, 10, 19, 0 },
        { "type y 20", seqType, 0, 10, 20, 1 },
        { "divide (30, 40)", clockDivide, 0, 30, 40, 2 },
        { "divide (100, 40)", clockDivide, 0, 100, 40, 9 },
        { "divide (70, 40)", clockDivide, 0, 70, 40, 2 },
        { "divide right, row 7", clockDivide, 0, 100, 100, 12 },
    };

    for (const auto& r : rows)
    {
        bound (r.index, r.start);
        edits.clear();
        press (control, r.x, r.y);
        release (control, r.x, r.y);

        EXPECT_EQ (stored (r.index), r.expected) << r.what;
        EXPECT_EQ (reportedValues(), std::vector<int> { r.expected }) << r.what;
        EXPECT_EQ (control.lastAction, 1) << r.what;
    }
}

TEST_F (ParameterControl, ClickingTheLitLedReportsTheSameValueAgain)
{
    bound (lfoShape, 2);
    press (control, 10, 40);
    EXPECT_EQ (stored (lfoShape), 2);
    EXPECT_EQ (reportedValues(), std::vector<int> { 2 });

    bound (oscShape, 0);
    press (control, 10, 3);   // the band above the first LED is "off" again
    EXPECT_EQ (reportedValues(), std::vector<int> { 0 });
}

TEST_F (ParameterControl, PressesBesideAnLedOrOnAnUnknownStyleDoNothing)
{
    // A 65-wide switch: its LED column is 22 < x < 42.
    for (int x : { 0, 22, 42, 64 })
    {
        bound (keyboardSwitch, 0);
        press (control, x, 10);
        EXPECT_EQ (stored (keyboardSwitch), 0) << x;
    }

    // At scale 2 the column is 44 < x < 84.
    bound (keyboardSwitch, 0);
    control.ScaleMe (2.0f);
    press (control, 44, 10);
    press (control, 84, 10);
    EXPECT_TRUE (edits.empty());
    press (control, 45, 10);
    EXPECT_EQ (reportedValues(), std::vector<int> { 1 });

    control.InitializeAsOther (resonance, 77, 0, 0, 65, 60);
    control.setValue (9);
    press (control, 10, 10);
    release (control, 10, 10);
    wheel (control, 1.0f);   // the wheel steps every style
    EXPECT_EQ (reportedValues(), std::vector<int> { 10 });
    EXPECT_EQ (menusShown, 0);
}

TEST_F (ParameterControl, ClampingAppliesAtEveryUserPathAndLayerBHasItsOwnByte)
{
    bound (resonance + 1024, 3);
    control.Send_Change (500);
    EXPECT_EQ (stored (resonance + 1024), 127);
    control.Send_Change (-4);
    EXPECT_EQ (stored (resonance + 1024), 0);
    EXPECT_EQ (reportedValues(), (std::vector<int> { 127, 0 }));

    // ValueChanged clamps and stores but reports nothing.
    control.ValueChanged (300);
    EXPECT_EQ (stored (resonance + 1024), 127);
    EXPECT_EQ (control.knobFrame, 60);
    EXPECT_TRUE (edits.empty());

    // An action code other than the three does nothing.
    control.pendingValue = 5;
    control.Control_Action (7);
    EXPECT_EQ (stored (resonance + 1024), 127);
    EXPECT_TRUE (edits.empty());
}

TEST_F (ParameterControl, AnIndexBeyondTheEditBufferReadsZeroAndWritesNothing)
{
    const auto before = state.workingBank.editBuffer;

    control.InitializeAsOther (3001, 3, 0, 0, 65, 60);   // the program number's id
    EXPECT_EQ (control.getStoredValue(), 0);
    control.setValue (5);
    control.Send_Change (1);
    wheel (control, 1.0f);
    press (control, 10, 10);
    drag (control, 60, 10);
    EXPECT_EQ (control.knobFrame, 0);

    EXPECT_EQ (state.workingBank.editBuffer, before);
    EXPECT_EQ (state.currentProgram.load(), 0);
    EXPECT_TRUE (edits.empty());
}

TEST_F (ParameterControl, ARebindingBetweenPressAndReleaseKeepsThePopupShut)
{
    // The release asks the control's style again, not only the press.
    bound (modDestination, 4);
    answer = 3;

    press (control, 10, 5);
    ASSERT_TRUE (control.popupArmed);
    control.InitializeAsOther (modDestination, KroCont::knobStyle, 0, 0, 65, 60);
    release (control, 10, 5);

    EXPECT_FALSE (control.popupArmed);
    EXPECT_EQ (menusShown, 0);
    EXPECT_EQ (stored (modDestination), 4);
    EXPECT_TRUE (edits.empty());
}

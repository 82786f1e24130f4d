#include "editor/EditorPanel.h"
#include "editor/GroupClass.h"
#include "editor/ZoneKeyClass.h"

#include "controller/MidiCntrState.h"
#include "support/TempSettingsFolder.h"
#include "widgets/KroCont.h"
#include "widgets/LCD_Comp.h"
#include "widgets/WidgetEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using WidgetRecords::Edit;
using WidgetRecords::EditCable;

namespace
{
    using Rect = juce::Rectangle<int>;

    // A controller state alone, with a listener standing in for the
    // processor, and the editing panel at the root view's usual place.
    class EditingPanel : public ::testing::Test
    {
    protected:
        EditingPanel()
        {
            state.cableList.addListener (&cable);
            panel = std::make_unique<EditorPanel> (state);
            panel->setBounds (0, 28, 1000, 668);
        }

        GroupClass& a (int g) { return *panel->layerA[g]; }
        GroupClass& b (int g) { return *panel->layerB[g]; }

        // The edit buffer's byte: a control that takes a value from outside
        // writes it there, so an unchanged byte means nothing took it.
        int byte (int index) { return state.Program_Param_Get (index); }

        juce::ScopedJuceInitialiser_GUI juce;
        TempSettingsFolder folder;
        MidiCntrState state;
        std::vector<Edit> edits;
        EditCable cable { edits, 1 };
        std::unique_ptr<EditorPanel> panel;
    };
}

//==============================================================================
TEST_F (EditingPanel, BuildsBothLayersRowsFromTheGroupLayout)
{
    ASSERT_EQ (panel->layerA.size(), 16);
    ASSERT_EQ (panel->layerB.size(), 16);
    EXPECT_TRUE (panel->isOpaque());

    // Children A0, B0, A1, B1 ...: the pinned groups lie above the ones that
    // scroll under them.
    ASSERT_EQ (panel->getNumChildComponents(), 32);
    for (int g = 0; g < 16; ++g)
    {
        EXPECT_EQ (panel->getChildComponent (2 * g), &a (g));
        EXPECT_EQ (panel->getChildComponent (2 * g + 1), &b (g));
        EXPECT_EQ (a (g).layer, 0);
        EXPECT_EQ (b (g).layer, 1);
        EXPECT_EQ (b (g).groupNumber, g);
    }

    const struct
    {
        int group;
        Rect bounds;
    } cases[] = {
        // clang-format off
        { 1, { 280, 166, 726, 166 } },  { 4, { 1006, 0, 726, 166 } },  { 6, { 2356, 0, 530, 332 } },
        { 10, { 0, 166, 280, 166 } },   { 14, { 3376, 0, 380, 332 } }, { 15, { 0, 0, 280, 166 } },
        // clang-format on
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (a (c.group).getBounds(), c.bounds) << c.group;
        EXPECT_EQ (b (c.group).getBounds(), c.bounds.translated (0, 332)) << c.group;
        EXPECT_TRUE (a (c.group).isVisible());
    }

    // The empty groups lie far left with no width and stay hidden.
    for (int g : { 0, 9 })
    {
        EXPECT_FALSE (a (g).isVisible());
        EXPECT_FALSE (b (g).isVisible());
    }
}

TEST_F (EditingPanel, EachPageCodeShiftsTheStripByTheGroupsThatScrollOut)
{
    const struct
    {
        int code, shift;
    } cases[] = {
        // clang-format off
        { 1, 0 }, { 2, 726 }, { 5, 1452 }, { 6, 2076 }, { 7, 2606 }, { 14, 3096 },
        { 0, 0 }, { 3, 0 }, { 4, 0 }, { 2014, 0 }, { -1, 0 },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (EditorPanel::pageShift (state, c.code), c.shift) << c.code;

        panel->SetGroup_Left (c.code);
        EXPECT_EQ (a (4).left, 1006 - c.shift) << c.code;
        EXPECT_EQ (b (1).left, 280 - c.shift) << c.code;
        EXPECT_EQ (b (1).top, 332 + 166) << c.code;

        // The program display and the miscellaneous group never move.
        EXPECT_EQ (a (15).getBounds(), Rect (0, 0, 280, 166)) << c.code;
        EXPECT_EQ (b (10).getBounds(), Rect (0, 498, 280, 166)) << c.code;
    }
}

TEST_F (EditingPanel, OnTheControlsPageOnlyModulationStaysUnderThePinnedGroups)
{
    panel->SetGroup_Left (14);

    for (auto* layer : { &panel->layerA, &panel->layerB })
    {
        for (int g = 0; g < 16; ++g)
        {
            // Modulation ends exactly at x 280 (2886 - 3096 = -210, 490 wide).
            const bool expected = g == 7 || g == 10 || g == 14 || g == 15;
            EXPECT_EQ ((*layer)[g]->isVisible(), expected) << g;
            EXPECT_EQ ((*layer)[g]->shown, expected) << g;
        }
    }

    EXPECT_EQ (a (7).getX(), -210);
    EXPECT_EQ (a (14).getX(), 280);

    // Back to the first page: every group with parameters shows again, those
    // beyond the right edge too.
    panel->SetGroup_Left (1);
    for (int g = 1; g < 16; ++g)
        EXPECT_EQ (b (g).isVisible(), g != 9) << g;
    EXPECT_EQ (a (14).getX(), 3376);
}

TEST_F (EditingPanel, APageSwitchAndAScaleRebuildTheBackgroundAtThePanelsSize)
{
    state.backgroundImage = {};
    panel->SetGroup_Left (6);
    EXPECT_EQ (state.backgroundImage.getBounds(), Rect (0, 0, 1000, 668));

    // The shift stays in the group rectangles through a rescale.
    panel->setSize (1200, 668);
    panel->ScaleEditor (1.0f);
    EXPECT_EQ (state.backgroundImage.getBounds(), Rect (0, 0, 1200, 668));
    EXPECT_EQ (a (6).getX(), 280);
    EXPECT_FALSE (a (1).isVisible());
}

TEST_F (EditingPanel, AResizeStoresTheBoundsButNotTheParkedSliver)
{
    panel->setBounds (0, 28, 1200, 668);
    EXPECT_TRUE (panel->isTimerRunning());

    auto slots = [this] {
        std::vector<int> r;
        for (int s : EditorPanel::boundsSlots)
            r.push_back (state.getINI_int32Val (s));
        return r;
    };
    EXPECT_EQ (slots(), (std::vector<int> { 0, 28, 1200, 668 }));

    // The bank view parks the panel; the last real rectangle stays stored.
    panel->setBounds (-500, -500, 100, 10);
    EXPECT_EQ (slots(), (std::vector<int> { 0, 28, 1200, 668 }));

    // A height of exactly the top bar's is stored.
    panel->setBounds (0, 28, 900, 28);
    EXPECT_EQ (slots(), (std::vector<int> { 0, 28, 900, 28 }));
}

TEST_F (EditingPanel, TheSettledResizeRebuildsTheBackgroundOnce)
{
    state.backgroundImage = {};
    panel->setSize (1100, 668);
    panel->setSize (1300, 668);
    EXPECT_FALSE (state.backgroundImage.isValid());

    panel->timerCallback();
    EXPECT_FALSE (panel->isTimerRunning());
    EXPECT_EQ (state.backgroundImage.getBounds(), Rect (0, 0, 1300, 668));

    // A panel of no size keeps the previous image.
    panel->setSize (0, 0);
    panel->timerCallback();
    EXPECT_EQ (state.backgroundImage.getBounds(), Rect (0, 0, 1300, 668));
}

TEST_F (EditingPanel, TheWholeProgramReachesBothDisplaysAndEveryControlWithoutSending)
{
    {
        const juce::ScopedLock sl (state.stateLock);
        state.workingBank.PatchSetName ("WARM PAD");
        state.workingBank.PatchSetCat (1);
    }
    state.currentBank = 2;
    state.currentProgram = 17;

    // Values the controls show only when the push reaches them, with the
    // panel (layer, group) that holds each: layer A's cutoff, layer B's
    // tempo, the misc group's last parameter, the A-B mode and split point,
    // and layer B's effect type (ring modulator).
    const struct
    {
        int index, value, layer, group;
    } bytes[] = {
        // clang-format off
        { 22, 99, 0, 4 }, { 1024 + 130, 140, 1, 11 }, { 209, 3, 0, 10 },
        { 231, 1, 1, 15 }, { 232, 60, 1, 15 }, { 1024 + 115, 11, 1, 5 },
        // clang-format on
    };
    for (const auto& v : bytes)
        state.Program_Param_Set (v.index, v.value);

    panel->PROGRAM_EDIT();

    auto* large = a (15).programDisplay.get();
    auto* small = b (15).programDisplay.get();
    ASSERT_NE (large, nullptr);
    ASSERT_NE (small, nullptr);
    EXPECT_EQ (large->getBank(), 2);
    EXPECT_EQ (large->getProgram(), 17);
    EXPECT_EQ (large->getCategory(), 1);
    EXPECT_EQ (large->getName(), state.workingBank.PatchGetName().toUpperCase());
    EXPECT_EQ (small->getName(), state.workingBank.LayerBGetName().toUpperCase());
    EXPECT_EQ (small->getBank(), 2);
    EXPECT_EQ (small->getCategory(), 1);

    for (const auto& v : bytes)
    {
        auto* c = (v.layer == 0 ? a (v.group) : b (v.group)).controlFor (v.index);
        ASSERT_NE (c, nullptr) << v.index;
        EXPECT_EQ (c->valueText, state.programModel.ParamCaption (c->labelKind, v.value)) << v.index;
    }

    // The split strip and layer B's effect section followed.
    ASSERT_NE (b (15).splitStrip, nullptr);
    EXPECT_EQ (b (15).splitStrip->value, 60);
    EXPECT_EQ (b (5).controls[4]->labelKind, 121);
    EXPECT_EQ (a (5).controls[4]->labelKind, 420);
    EXPECT_TRUE (edits.empty());
}

TEST_F (EditingPanel, ASingleValueReachesOnlyTheControlBoundToIt)
{
    // (group, index, value, whether the edit buffer's byte takes it).
    const struct
    {
        int group, index, value;
        bool shown;
    } cases[] = {
        { 1, 1024 + 1, 5, true },     // layer B's oscillator
        { 4, 22, 77, true },          // layer A's cutoff
        { 15, 231, 1, true },         // A-B mode, in layer B's program display group
        { 15, 1024 + 231, 1, false }, // the program-wide switches carry no layer offset
        { 12, 150, 9, false },        // a gated step: the sequencer window's
        { 12, 1024 + 150, 9, false },
        { 0, 20, 9, false },          // groups outside 1 to 15
        { 16, 20, 9, false },
        { -1, 20, 9, false },
        { 9, 20, 9, false },          // the unison group has no controls
        { 4, 20, 9, false },          // an index the group does not hold
    };

    for (const auto& c : cases)
    {
        const int before = byte (c.index);
        ASSERT_NE (before, c.value) << c.index;
        panel->Update_Groups (c.group, c.index, c.value);
        EXPECT_EQ (byte (c.index), c.shown ? c.value : before) << c.group << " " << c.index;
    }

    // The split point reaches the control and the split strip.
    panel->Update_Groups (15, 232, 70);
    EXPECT_EQ (b (15).controlFor (232)->valueText, state.programModel.ParamCaption (b (15).controlFor (232)->labelKind, 70));
    EXPECT_EQ (b (15).splitStrip->value, 70);
    EXPECT_TRUE (edits.empty());
}

TEST_F (EditingPanel, AValueWithoutAControlLeavesTheDependentDisplaysAlone)
{
    // The edit buffer says reverb, but the effect section has not been told.
    state.Program_Param_Set (115, 10);
    const auto before = a (5).controls[3]->paramName;
    ASSERT_NE (before, "TIME");

    panel->Update_Groups (5, 20, 9);
    EXPECT_EQ (a (5).controls[3]->paramName, before);

    panel->Update_Groups (5, 115, 10);
    EXPECT_EQ (a (5).controls[3]->paramName, "TIME");
    EXPECT_EQ (b (5).controls[3]->paramName, before);
}

TEST_F (EditingPanel, TheLargeDisplayFollowsTheEditBuffersCategoryWhenAsked)
{
    panel->PROGRAM_EDIT();
    auto* large = a (15).programDisplay.get();
    const auto nameBefore = large->getName();

    {
        const juce::ScopedLock sl (state.stateLock);
        state.workingBank.PatchSetCat (3);
    }
    EXPECT_NE (large->getCategory(), 3);

    panel->showEditBufferCategory();
    EXPECT_EQ (large->getCategory(), 3);
    EXPECT_EQ (large->getCategoryText(), state.programModel.Category (3).toUpperCase());
    EXPECT_EQ (large->getName(), nameBefore);
    EXPECT_NE (b (15).programDisplay->getCategory(), 3);
}

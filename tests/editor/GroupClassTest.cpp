/*
 * Checks the behaviour of a single group panel: which controls and extra widgets it builds, how it
 * is placed and scaled, and how values travel through it. Values from outside go in through
 * UpdateParameter and must reach the edit buffer and the dependent displays without being sent on.
 * User edits start at a control or at the envelope graph and must arrive in the recorded list of
 * edits. Change messages of controls are dispatched by hand, since the tests run no message loop.
 * All panels of a test share one controller state, where layer B's parameters lie 1024 above layer
 * A's.
 */
#include "editor/GroupClass.h"
#include "editor/ZoneKeyClass.h"

#include "controller/MidiCntrState.h"
#include "support/RecordingGraphics.h"
#include "support/TempSettingsFolder.h"
#include "widgets/Envel.h"
#include "widgets/KroCont.h"
#include "widgets/KroLabel.h"
#include "widgets/KroSwitch.h"
#include "widgets/LCD_Comp.h"
#include "widgets/WidgetEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace WidgetEvents;
using WidgetRecords::Edit;
using WidgetRecords::EditCable;

namespace
{
    using Rect = juce::Rectangle<int>;

    // Both ends are included, so range (115, 121) gives seven indices; a start beyond the end
    // gives an empty list.
    std::vector<int> range (int from, int to)
    {
        std::vector<int> r;
        for (int i = from; i <= to; ++i)
            r.push_back (i);
        return r;
    }

    // Keeps the order of the parts without sorting, which matters because the results are compared
    // element by element.
    std::vector<int> join (std::initializer_list<std::vector<int>> parts)
    {
        std::vector<int> r;
        for (const auto& p : parts)
            r.insert (r.end(), p.begin(), p.end());
        return r;
    }

    // A controller state alone, with a listener standing in for the processor.
    class GroupPanel : public ::testing::Test
    {
    protected:
        // Each panel is kept until the test ends. The vector holds pointers, so references handed
        // out earlier stay good when it grows.
        GroupClass& panel (int layer, int group)
        {
            panels.push_back (std::make_unique<GroupClass> (state, layer, group));
            return *panels.back();
        }

        std::vector<int> indices (const GroupClass& p)
        {
            std::vector<int> r;
            for (auto* c : p.controls)
                r.push_back (c->paramIndex);
            return r;
        }

        // Lists the parameters whose controls send their changes on to the panel, in the order of
        // the control list.
        std::vector<int> notifying (const GroupClass& p)
        {
            std::vector<int> r;
            for (auto* c : p.controls)
                if (c->notifyOthers)
                    r.push_back (c->paramIndex);
            return r;
        }

        juce::ScopedJuceInitialiser_GUI juce;
        TempSettingsFolder folder;
        MidiCntrState state;
        std::vector<Edit> edits;
        // Writes into the list declared above it, which therefore has to be constructed first.
        EditCable cable { edits, 1 };
        // Registers the listener while the fixture is being constructed. It must stay below the
        // state and the cable, both of which it uses, and above the panels, so that it is in place
        // before any panel exists.
        bool added = [this] { state.cableList.addListener (&cable); return true; }();
        std::vector<std::unique_ptr<GroupClass>> panels;
    };
}

//==============================================================================
TEST_F (GroupPanel, EachGroupHoldsTheControlsOfItsParametersInIndexOrder)
{
    struct Case
    {
        int group;
        std::vector<int> layerA;
    };
    // The gaps in one group's ranges are filled by others: parameters 8, 9, 18 and 19, left out of
    // group 1, belong to group 8, and 20 belongs to group 10.
    const Case cases[] = {
        { 0, {} },
        { 1, join ({ range (0, 7), range (10, 17), { 21 } }) },
        { 2, { 29, 33, 36, 39, 42, 45, 48, 51 } },
        { 3, { 30, 31, 34, 37, 40, 43, 46, 49, 52 } },
        { 4, join ({ range (22, 26), { 32, 35, 38, 41, 44, 47, 50 } }) },
        { 5, range (115, 121) },
        { 6, range (53, 76) },
        { 7, range (77, 100) },
        { 8, { 8, 9, 18, 19 } },
        { 9, {} },
        { 10, { 20, 27, 28, 122, 123, 124, 208, 209 } },
        { 11, { 130, 131 } },
        { 12, { 111, 112, 113, 114, 138, 139 } },
        { 13, range (132, 136) },
        { 14, range (101, 110) },
    };

    for (const auto& c : cases)
    {
        // A copy, because the same list is shifted below to serve as layer B's expectation.
        auto expected = c.layerA;
        EXPECT_EQ (indices (panel (0, c.group)), expected) << c.group;

        // Layer B holds the same controls in the same order, so 130 in the clock group becomes
        // 1154.
        for (auto& i : expected)
            i += 1024;
        EXPECT_EQ (indices (panel (1, c.group)), expected) << c.group;
    }

    // The program display group: A-B mode and split point, in layer B only and
    // without the layer offset.
    EXPECT_TRUE (indices (panel (0, 15)).empty());
    EXPECT_EQ (indices (panel (1, 15)), (std::vector<int> { 231, 232 }));
}

TEST_F (GroupPanel, TheExtrasOfEachGroup)
{
    for (int layer : { 0, 1 })
    {
        // Goes through all sixteen groups, so an extra that turns up in the wrong group fails as
        // surely as a missing one.
        for (int group = 0; group <= 15; ++group)
        {
            auto& p = panel (layer, group);
            const bool hasEnvelope = group >= 2 && group <= 4;
            EXPECT_EQ (p.envelope != nullptr, hasEnvelope) << layer << " " << group;
            EXPECT_EQ (p.seqEditLabel != nullptr, group == 12) << layer << " " << group;
            EXPECT_EQ (p.programDisplay != nullptr, group == 15) << layer << " " << group;
            // The sequencer has its switch in both layers, while the program display group has one
            // in layer B only.
            EXPECT_EQ (p.specialSwitch != nullptr, group == 12 || (group == 15 && layer == 1)) << layer << " " << group;
            EXPECT_EQ (p.splitStrip != nullptr, group == 15 && layer == 1) << layer << " " << group;
            EXPECT_TRUE (p.isOpaque());
        }
    }

    struct Envelope
    {
        int group, x;
    };
    // The three graphs differ only in x; their top and size are the same.
    for (auto e : { Envelope { 2, 310 }, Envelope { 3, 324 }, Envelope { 4, 454 } })
    {
        auto& p = panel (1, e.group);
        EXPECT_EQ (p.envelope->groupId, e.group);
        EXPECT_EQ (p.envelope->getBounds(), Rect (e.x, 40, 250, 76));
        EXPECT_TRUE (p.envelope->isVisible());
    }

    auto& seqA = panel (0, 12);
    auto& seqB = panel (1, 12);
    // The position is the same in both layers, but the id must tell which layer's sequencer the
    // switch plays.
    EXPECT_EQ (seqA.specialSwitch->switchId, KroSwitch::seqPlayASwitch);
    EXPECT_EQ (seqB.specialSwitch->switchId, KroSwitch::seqPlayBSwitch);
    EXPECT_EQ (seqA.specialSwitch->getBounds(), Rect (40, 112, 30, 24));
    EXPECT_EQ (seqA.seqEditLabel->text, "EDIT");
    EXPECT_EQ (seqA.seqEditLabel->getBounds(), Rect (120, 40, 70, 16));
    EXPECT_EQ (seqA.seqEditLabel->style, 2);
    EXPECT_EQ (seqA.seqEditLabel->borderColour, 0xFF9F9F9Fu);

    auto& displayA = panel (0, 15);
    auto& displayB = panel (1, 15);
    EXPECT_TRUE (displayA.programDisplay->isLarge());
    EXPECT_FALSE (displayB.programDisplay->isLarge());
    EXPECT_EQ (displayA.programDisplay->getBounds(), Rect (18, 20, 240, 62));
    // The small display ends at y 52, which leaves room for the switch at 58 and the split strip
    // at 114.
    EXPECT_EQ (displayB.programDisplay->getBounds(), Rect (18, 20, 240, 32));
    EXPECT_TRUE (displayB.programDisplay->isAlwaysOnTop());
    EXPECT_EQ (displayB.specialSwitch->switchId, KroSwitch::editLayerBSwitch);
    EXPECT_EQ (displayB.specialSwitch->getBounds(), Rect (150, 58, 30, 24));
    EXPECT_EQ (displayB.splitStrip->getBounds(), Rect (6, 114, 269, 18));
    EXPECT_TRUE (displayB.splitStrip->isVisible());
}

TEST_F (GroupPanel, CaptionOffsetsAndTheEffectsOwnNames)
{
    struct Case
    {
        int group;
        std::vector<int> positions;
        int offset;
    };
    // Positions in the control list again: position 4 of group 10 is parameter 123.
    const Case cases[] = {
        { 13, { 3, 4 }, 24 },
        { 12, { 0, 1, 2, 3, 4 }, 18 },
        { 10, { 4 }, 20 },
    };

    for (const auto& c : cases)
    {
        auto& p = panel (0, c.group);
        for (int i : c.positions)
            EXPECT_EQ (p.controls[i]->nameOffset, c.offset) << c.group << " " << i;
    }

    auto& fx = panel (0, 5);
    // Positions 3, 4 and 6 draw their names themselves, since the names change with the effect
    // type. The group panel therefore draws no standard caption for them.
    for (int i = 0; i < fx.controls.size(); ++i)
        EXPECT_EQ (fx.controls[i]->showName, i == 3 || i == 4 || i == 6) << i;
    // The synchronised rate starts hidden; it takes the place of position 3 once a digital delay
    // runs with clock sync.
    EXPECT_FALSE (fx.controls[6]->isVisible());
}

TEST_F (GroupPanel, OnlyControlsThatOtherDisplaysFollowNotifyThePanel)
{
    struct Case
    {
        int layer, group;
        std::vector<int> notifying;
    };
    // The lists for groups 2 to 4 are the four envelope stages, which the graph follows, with
    // layer B's offset included: 1024 + 43 = 1067. The effect's 115 and 120 are its type and clock
    // sync, and 232 is the split point, which has no offset.
    const Case cases[] = {
        { 0, 2, { 42, 45, 48, 51 } },
        { 1, 3, { 1067, 1070, 1073, 1076 } },
        { 0, 4, { 41, 44, 47, 50 } },
        { 1, 4, { 1065, 1068, 1071, 1074 } },
        { 0, 5, { 115, 120 } },
        { 1, 15, { 232 } },
        { 0, 1, {} },
        { 0, 12, {} },
        { 1, 14, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (notifying (panel (c.layer, c.group)), c.notifying) << c.layer << " " << c.group;
}

//==============================================================================
TEST_F (GroupPanel, APanelWhollyLeftOfTheEditingPanelHidesItself)
{
    auto& p = panel (0, 7);

    p.set_LTWH (2886, 0, 490, 332);
    EXPECT_TRUE (p.shown);
    EXPECT_TRUE (p.isVisible());
    EXPECT_EQ (p.getBounds(), Rect (2886, 0, 490, 332));

    p.set_LTWH (-490, 0, 490, 332);   // its right edge exactly at x 0
    EXPECT_TRUE (p.shown);
    EXPECT_TRUE (p.isVisible());

    // One unit further the right edge is at -1. Only an edge below zero hides the panel, and the
    // bounds are stored all the same.
    p.set_LTWH (-491, 0, 490, 332);
    EXPECT_FALSE (p.shown);
    EXPECT_FALSE (p.isVisible());
    EXPECT_EQ (p.getBounds(), Rect (-491, 0, 490, 332));

    for (int group : { 0, 9 })
    {
        auto& empty = panel (1, group);
        const auto& m = state.programModel;
        // The model's own rectangle for an empty group is what hides it; the panel needs no
        // special case from its caller.
        empty.set_LTWH (m.Group_L (group), 332 + m.Group_T (group), m.Group_W (group), m.Group_H (group));
        EXPECT_FALSE (empty.shown) << group;
        EXPECT_TRUE (empty.controls.isEmpty()) << group;
    }
}

TEST_F (GroupPanel, ScalingMovesEveryChild)
{
    auto& seq = panel (1, 12);
    seq.set_LTWH (690, 332, 316, 166);
    seq.ScaleGroup (2.0f);

    // Position and size both scale: 690 and 316 become 1380 and 632.
    EXPECT_EQ (seq.getBounds(), Rect (1380, 664, 632, 332));
    EXPECT_EQ (seq.seqEditLabel->getBounds(), Rect (240, 80, 140, 32));
    EXPECT_FLOAT_EQ (seq.seqEditLabel->scale, 2.0f);
    EXPECT_EQ (seq.specialSwitch->getBounds(), Rect (80, 224, 60, 48));
    EXPECT_FLOAT_EQ (seq.controls[0]->uiScale, 2.0f);

    auto& amp = panel (0, 2);
    amp.set_LTWH (1006, 166, 726, 166);
    amp.ScaleGroup (0.5f);
    EXPECT_EQ (amp.envelope->getBounds(), Rect (155, 20, 125, 38));
    EXPECT_FLOAT_EQ (amp.envelope->uiScale, 0.5f);
    EXPECT_EQ (amp.getBounds(), Rect (503, 83, 363, 83));

    auto& display = panel (1, 15);
    display.ScaleGroup (1.5f);
    // Fractions are cut, not rounded: 269 * 1.5 = 403.5 gives 403. The children are placed
    // relative to their panel, so this one needed no rectangle of its own first.
    EXPECT_EQ (display.splitStrip->getBounds(), Rect (9, 171, 403, 27));
    EXPECT_EQ (display.specialSwitch->getBounds(), Rect (225, 87, 45, 36));
    // The program display keeps its size.
    EXPECT_EQ (display.programDisplay->getBounds(), Rect (18, 20, 240, 32));
}

//==============================================================================
TEST_F (GroupPanel, AValueFromOutsideIsShownAndNothingIsSent)
{
    auto& amp = panel (1, 2);

    amp.UpdateParameter (1024 + 45, 77);   // amplifier decay, layer B
    // The control writes a value from outside into the edit buffer, so the buffer shows that the
    // control took it.
    EXPECT_EQ (state.Program_Param_Get (1024 + 45), 77);
    EXPECT_FLOAT_EQ (amp.envelope->stageD, 77.0f);
    // 1069 is 1024 + 45. The caption depends on the control's label kind, so the expected text is
    // asked of the model instead of being written out.
    EXPECT_EQ (amp.controlFor (1069)->valueText, state.programModel.ParamCaption (amp.controlFor (1069)->labelKind, 77));

    // A parameter of the layer that is not the panel's: no control, no stage.
    amp.UpdateParameter (45, 12);
    EXPECT_FLOAT_EQ (amp.envelope->stageD, 77.0f);

    // The split point moves its control and the split strip.
    auto& display = panel (1, 15);
    display.UpdateParameter (232, 70);
    EXPECT_EQ (state.Program_Param_Get (232), 70);
    EXPECT_EQ (display.splitStrip->value, 70);
    EXPECT_EQ (display.controls[1]->valueText, state.programModel.ParamCaption (display.controls[1]->labelKind, 70));

    // Sending a received value back would return it to where it came from, so an outside update
    // must leave the list empty.
    EXPECT_TRUE (edits.empty());
}

TEST_F (GroupPanel, EachEnvelopeGraphFollowsItsOwnStageControls)
{
    struct Case
    {
        int layer, group, index, stage;
    };
    // The stage number picks from attack, decay, sustain and release in that order, as laid out in
    // the array below.
    const Case cases[] = {
        { 0, 3, 43, 0 },          // auxiliary attack
        { 0, 3, 52, 3 },          // auxiliary release
        { 1, 4, 1024 + 47, 2 },   // filter sustain, layer B
        { 0, 2, 45, 1 },          // amplifier decay
    };

    for (const auto& c : cases)
    {
        auto& p = panel (c.layer, c.group);
        auto* control = p.controlFor (c.index);
        ASSERT_NE (control, nullptr) << c.index;
        // Gives the wheel step a known start: 40 plus one step is the 41 expected below.
        control->setValue (40);

        // A wheel step is a user edit: it is sent, and its change message
        // brings the new value to the graph.
        wheel (*control, 1.0f);
        // The change message is asynchronous; without this call the graph would still show its old
        // stage when it is read.
        control->dispatchPendingMessages();

        const float stages[] = { p.envelope->stageA, p.envelope->stageD, p.envelope->stageS, p.envelope->stageR };
        EXPECT_FLOAT_EQ (stages[c.stage], 41.0f) << c.index;
        ASSERT_FALSE (edits.empty()) << c.index;
        EXPECT_EQ (edits.back().id, c.index);
        EXPECT_EQ (edits.back().value, 41);
        // Empties the list so that the check in the next round cannot pass on this round's edit.
        edits.clear();
    }
}

TEST_F (GroupPanel, TheSplitStripFollowsAUserEditOfTheSplitPoint)
{
    auto& display = panel (1, 15);
    auto* split = display.controls[1];
    split->setValue (60);

    // One step down from 60 gives the 59 that the strip must show.
    wheel (*split, -1.0f);
    split->dispatchPendingMessages();
    EXPECT_EQ (display.splitStrip->value, 59);

    // The A-B mode does not notify the panel.
    display.controls[0]->pendingValue = 1;
    // Acts as a user edit of the mode without a mouse: the value is left pending and then
    // committed. The strip must keep its 59.
    display.controls[0]->Control_Action (KroCont::userChange);
    display.controls[0]->dispatchPendingMessages();
    EXPECT_EQ (display.splitStrip->value, 59);
}

TEST_F (GroupPanel, AContextClickOrAControlThatDoesNotNotifyChangesNoOtherDisplay)
{
    auto& amp = panel (0, 2);
    const float before = amp.envelope->stageA;

    auto* attack = amp.controlFor (42);
    // A context click changes no value, so neither the graph nor the list of edits may move.
    press (*attack, 10, 10, ctrlLeft);
    attack->dispatchPendingMessages();
    EXPECT_FLOAT_EQ (amp.envelope->stageA, before);
    EXPECT_TRUE (edits.empty());

    // The velocity amount is not a stage: the graph stays as it is.
    auto* other = amp.controls[0];
    // This step is a real edit, which is why the check for an empty list stands before it. The
    // control does not notify the panel, so the graph hears nothing.
    wheel (*other, 1.0f);
    other->dispatchPendingMessages();
    EXPECT_FLOAT_EQ (amp.envelope->stageA, before);
    EXPECT_FLOAT_EQ (amp.envelope->stageD, 30.0f);
}

TEST_F (GroupPanel, ADragOnTheGraphSendsOnlyTheStagesItChanged)
{
    auto& aux = panel (1, 3);
    // Gives all four stages the same known value, against which the panel later decides what has
    // changed.
    for (int i : { 43, 46, 49, 52 })
        aux.UpdateParameter (1024 + i, 30);
    edits.clear();

    auto& graph = *aux.envelope;

    // Begun, ended and context-click messages carry no values.
    for (int action : { 67, 66, 100 })
    {
        // A changed stage is put in on purpose: if one of these actions were taken for a value
        // change, the 90 would appear among the edits.
        graph.stageA = 90;
        graph.lastAction = action;
        graph.sendSynchronousChangeMessage();
        EXPECT_TRUE (edits.empty()) << action;
    }

    // Attack is cut to 50, not rounded to 51. Decay and sustain still equal the stored 30 and are
    // left out, while release differs by one and is sent.
    graph.stageA = 50.7f;
    graph.stageD = 30;
    graph.stageS = 30;
    graph.stageR = 31;
    graph.lastAction = Envel::valuesChanged;
    graph.sendSynchronousChangeMessage();

    ASSERT_EQ (edits.size(), 2u);
    // The edits come in stage order and carry layer B's offset: 1067 first, then 1076.
    EXPECT_EQ (edits[0].id, 1024 + 43);
    EXPECT_EQ (edits[0].value, 50);
    EXPECT_EQ (edits[1].id, 1024 + 52);
    EXPECT_EQ (edits[1].value, 31);
    // The edit buffer has to take the value too, not only the listener.
    EXPECT_EQ (state.Program_Param_Get (1024 + 43), 50);
}

//==============================================================================
TEST_F (GroupPanel, TheEffectSectionFollowsTheTypeAndClockSync)
{
    // A null syncRate means that the control still has the name it was built with. The kind is the
    // label kind of the second parameter.
    struct Case
    {
        int type, sync;
        const char* param1;
        const char* param2;
        const char* syncRate;
        bool rateShown;
        int kind;
    };
    // Names not given in a row stay as the row before left them.
    const Case cases[] = {
        { 0, 0, "PARAM 1", "PARAM 2", nullptr, false, 420 },
        { 1, 0, "DLY TIME", "FEEDBACK", nullptr, false, 420 },
        { 1, 1, "DLY TIME", "FEEDBACK", "SYNC TIME", true, 420 },
        { 2, 1, "DLY TIME", "FEEDBACK", "SYNC TIME", true, 420 },
        { 3, 1, "BBD TIME", "FEEDBACK", "SYNC TIME", false, 420 },   // sync matters to the digital delays only
        { 4, 0, "RATE", "DEPTH", "SYNC TIME", false, 420 },
        { 9, 1, "RATE", "DEPTH", "SYNC TIME", false, 420 },
        { 10, 0, "TIME", "TONE", "SYNC TIME", false, 420 },
        { 11, 0, "TUNE", "KEY TRACK", "SYNC TIME", false, 121 },
        { 12, 0, "GAIN", "TONE", "SYNC TIME", false, 420 },
        { 13, 0, "CUTOFF", "RESONANCE", "SYNC TIME", false, 420 },
        { 14, 0, "PARAM 1", "PARAM 2", "SYNC TIME", false, 420 },
        { 255, 1, "PARAM 1", "PARAM 2", "SYNC TIME", false, 420 },
    };

    for (int layer : { 0, 1 })
    {
        auto& fx = panel (layer, 5);
        const int offset = 1024 * layer;
        // Read before the first update, because the name is replaced the first time clock sync is
        // on with a digital delay and is not put back afterwards.
        const auto initialRateName = fx.controls[6]->paramName;

        for (const auto& c : cases)
        {
            // Type and sync arrive one after the other, so each must refresh the section. Between
            // rows two and three only sync changes, and that alone has to swap the rate controls.
            fx.UpdateParameter (115 + offset, c.type);
            fx.UpdateParameter (120 + offset, c.sync);

            EXPECT_EQ (fx.controls[3]->paramName, c.param1) << layer << " " << c.type;
            EXPECT_EQ (fx.controls[4]->paramName, c.param2) << layer << " " << c.type;
            EXPECT_EQ (fx.controls[6]->paramName, c.syncRate != nullptr ? juce::String (c.syncRate) : initialRateName)
                << layer << " " << c.type;
            // Exactly one of the two controls is visible at a time: the synchronised rate for
            // types 1 and 2 with sync on, the plain parameter otherwise.
            EXPECT_EQ (fx.controls[3]->isVisible(), ! c.rateShown) << layer << " " << c.type;
            EXPECT_EQ (fx.controls[6]->isVisible(), c.rateShown) << layer << " " << c.type;
            EXPECT_EQ (fx.controls[4]->labelKind, c.kind) << layer << " " << c.type;
        }
    }
    EXPECT_TRUE (edits.empty());
}

TEST_F (GroupPanel, RingModulationShowsParameterTwoAsOffOrOnAtOnce)
{
    auto& fx = panel (0, 5);
    // Parameter two stays at 1 for the whole test; only the way it is written out changes, from
    // "1" to "ON" and back.
    fx.UpdateParameter (119, 1);
    fx.UpdateParameter (115, 4);
    EXPECT_EQ (fx.controls[4]->valueText, "1");

    // Chosen by the user on the type's value box.
    auto* type = fx.controls[0];
    type->pendingValue = 11;
    type->Control_Action (KroCont::userChange);
    type->dispatchPendingMessages();
    // Both the label kind and the text must have changed, although parameter two itself received
    // no new value that would refresh its text.
    EXPECT_EQ (fx.controls[4]->labelKind, 121);
    EXPECT_EQ (fx.controls[4]->valueText, "ON");

    type->pendingValue = 12;
    type->Control_Action (KroCont::userChange);
    type->dispatchPendingMessages();
    EXPECT_EQ (fx.controls[4]->valueText, "1");
}

//==============================================================================
TEST_F (GroupPanel, AHiddenPanelPaintsNothingAndAShownOneTheBackgroundUnderItFirst)
{
    // The panel copies its background from this image, so it has to exist before the first paint.
    // At 1000 wide it covers the panel's later place, which ends at 504.
    state.MakeBackGround (1000, 668, 1.0f);

    auto& clock = panel (0, 11);
    // The right edge is at -300 + 224 = -76, so the panel hides itself. Painting it directly must
    // then record nothing at all.
    clock.set_LTWH (-300, 0, 224, 166);

    RecordingGraphics rec;
    rec.paint (clock);
    EXPECT_TRUE (rec.ops.empty());

    clock.set_LTWH (280, 0, 224, 166);
    rec.paint (clock);
    // The two entries are indexed below, so a shorter list has to stop the test here.
    ASSERT_GE (rec.ops.size(), 2u);
    ASSERT_EQ (rec.ops[0].kind, RecordingGraphics::Op::Kind::fill);
    EXPECT_EQ (rec.fills[rec.ops[0].index].colour(), juce::Colour (0xFF292828));
    ASSERT_EQ (rec.ops[1].kind, RecordingGraphics::Op::Kind::image);
    // The source is the panel's own rectangle within the editor, so the picture runs on unbroken
    // from one panel to the next. An entry's index counts within the list of its kind, not within
    // all operations.
    EXPECT_EQ (rec.images[rec.ops[1].index].sourceIn (state.backgroundImage), Rect (280, 0, 224, 166));
}

/*
 * Drives the sequencer panel with mouse events and with the calls its owner makes, then checks
 * three things: the state of its child widgets, the bytes of the edit buffer, and the edits it
 * hands on. Step values start at parameter 140, sixteen to a track, and layer B repeats the layout
 * 1024 higher. The fixture collects handed-on edits in one list, which tests clear between stages,
 * so an empty list proves that a refresh or a change of view sent nothing. One test uses a host
 * harness and a simulated synthesizer instead, to follow an edit the whole way.
 */
#include "sequencer/SeqPanel.h"

#include "PanelFixture.h"
#include "support/HostHarness.h"
#include "support/SimulatedSynth.h"
#include "widgets/ValueBox.h"

#include <gtest/gtest.h>

namespace
{
    using namespace TrackEvents;
    using WidgetRecords::Edit;

    class SequencerPanel : public ::testing::Test, public PanelFixture
    {
    protected:
        SequencerPanel() : PanelFixture (0) {}

        // Slots 0 to 3 are the destinations of the four tracks, 4 is BPM, 5 the clock divide and 6
        // the mode.
        KroCont& control (int slot) { return *panel->controls[slot]; }
        SeqClass& track (int t) { return *panel->tracks[(size_t) t]; }

        // Presses below the strip and then moves within the same column to the height of the
        // value, so one step changes. A press inside the strip would act on the step's reset
        // instead. The button is not released.
        void dragStep (int t, int step, int value)
        {
            press (track (t), stepX (step), belowStrip);
            drag (track (t), stepX (step), valueY (value));
        }
    };

    class SequencerPanelB : public ::testing::Test, public PanelFixture
    {
    protected:
        SequencerPanelB() : PanelFixture (1) {}
    };

    // One row of the expected layout: the slot in the panel, the parameter it edits on layer A,
    // its style and its place.
    struct ControlCase
    {
        int slot, index, style;
        juce::Rectangle<int> bounds;
    };
}

TEST_F (SequencerPanel, OpensInTheOverviewWithItsChildrenInPlace)
{
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 1024, 686));
    EXPECT_TRUE (panel->isOpaque());
    EXPECT_FALSE (panel->largeView);
    EXPECT_FLOAT_EQ (panel->panelScale, 1.0f);

    const ControlCase controls[] = {
        // clang-format off
        { 0, 111, 0,   { 48, 72, 100, 20 } },
        { 1, 112, 0,   { 48, 238, 100, 20 } },
        { 2, 113, 0,   { 48, 404, 100, 20 } },
        { 3, 114, 0,   { 48, 570, 100, 20 } },
        { 4, 130, 3,   { 720, 92, 60, 60 } },
        { 5, 131, 507, { 732, 192, 138, 114 } },
        { 6, 138, 0,   { 790, 112, 100, 20 } },
        // clang-format on
    };
    // Must hold before the loop, which reaches into the array by slot.
    ASSERT_EQ (panel->controls.size(), 7);
    for (const auto& c : controls)
    {
        EXPECT_EQ (control (c.slot).paramIndex, c.index) << c.slot;
        EXPECT_EQ (control (c.slot).ctrlStyle, c.style) << c.slot;
        EXPECT_EQ (control (c.slot).getBounds(), c.bounds) << c.slot;
        EXPECT_TRUE (control (c.slot).isVisible()) << c.slot;
        EXPECT_EQ (control (c.slot).getParentComponent(), panel.get());
    }
    EXPECT_EQ (control (4).paramName, "BPM");
    EXPECT_EQ (control (5).paramName, "DIVIDE");
    EXPECT_EQ (control (6).paramName, "MODE");
    EXPECT_EQ (control (0).paramName, "DESTINATION");

    for (int t = 0; t < 4; ++t)
    {
        // The track and its edit button move down by the same 166 pixels per track, so track 3
        // stands at y 530 and its button at 640.
        EXPECT_EQ (track (t).getBounds(), juce::Rectangle<int> (158, 32 + 166 * t, 522, 155)) << t;
        EXPECT_EQ (track (t).viewKind, SeqClass::overview);
        EXPECT_EQ (track (t).trackIndex, t);

        auto& edit = *panel->editButtons[(size_t) t];
        EXPECT_EQ (edit.buttonId, 73 + t);
        EXPECT_EQ (edit.caption, "EDIT");
        EXPECT_EQ (edit.getBounds(), juce::Rectangle<int> (68, 142 + 166 * t, 60, 18)) << t;
        EXPECT_TRUE (edit.isVisible());
    }

    EXPECT_EQ (panel->drawModeButton->buttonId, 730);
    EXPECT_EQ (panel->drawModeButton->caption, "Draw Mode");
    EXPECT_EQ (panel->drawModeButton->getBounds(), juce::Rectangle<int> (720, 62, 100, 18));
    // OK has no use in the overview: it waits left of the panel.
    EXPECT_EQ (panel->okButton->buttonId, 1111);
    // At 60 wide its right edge is at -965, so no part of it reaches into the panel.
    EXPECT_EQ (panel->okButton->getBounds(), juce::Rectangle<int> (-1025, 58, 60, 18));

    const auto& label = *panel->layerLabel;
    EXPECT_EQ (label.text, "LAYER A");
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (720, 32, 100, 20));
    EXPECT_EQ (label.style, 2);
    EXPECT_EQ (label.borderColour, 0xFF9F9F9Fu);
    EXPECT_TRUE (label.isVisible());

    EXPECT_EQ (panel->toolStrip->getBounds(), juce::Rectangle<int> (2, 3, 54, 22));
    EXPECT_TRUE (panel->toolStrip->isVisible());
}

TEST_F (SequencerPanelB, ALayerBPanelEditsLayerBsBytes)
{
    // Each index is the layer A one plus 1024, for example 1135 = 1024 + 111.
    const int indices[] = { 1135, 1136, 1137, 1138, 1154, 1155, 1162 };
    for (int slot = 0; slot < 7; ++slot)
        EXPECT_EQ (panel->controls[slot]->paramIndex, indices[slot]) << slot;

    EXPECT_EQ (panel->layerLabel->text, "LAYER B");
}

TEST_F (SequencerPanel, GateEditLoadsTheControlsAndTheTracksOfItsLayer)
{
    // Layer B holds other values, which a layer-A panel must not show.
    setByte (130, 120);
    setByte (131, 5);
    setByte (138, 2);
    // Destination 3 is an oscillator frequency and 9 is not, so the tracks 1 and 2 must end up
    // with different caption modes.
    setByte (112, 3);
    setByte (113, 9);
    setByte (1024 + 130, 33);
    // The 64 step bytes get 0 to 63, all different, so a step loaded into the wrong place shows.
    // The values stay below 126, which stands for reset.
    for (int i = 140; i <= 203; ++i)
    {
        setByte (i, (i - 140) % 126);
        // One value throughout layer B, so a read from the wrong layer gives 7 in nearly every
        // step.
        setByte (1024 + i, 7);
    }
    // Track 1 has no off state: 127 shows as reset.
    setByte (140 + 16 + 2, 127);

    panel->GATE_EDIT();

    // The caption is asked of the program model for 120, layer A's tempo; layer B's 33 would give
    // another one.
    EXPECT_EQ (control (4).valueText, controller.state.programModel.ParamCaption (control (4).labelKind, 120));
    EXPECT_EQ (control (4).knobFrame, control (4).GetValueK (120));
    EXPECT_EQ (control (5).getStoredValue(), 5);
    EXPECT_EQ (control (6).getStoredValue(), 2);
    EXPECT_EQ (control (1).valueText, "Osc All Freq");

    for (int t = 0; t < 4; ++t)
        for (int s = 0; s < 16; ++s)
        {
            // Track 2, step 3 expects 16 * 2 + 3 = 35; the one exception is the byte set to 127
            // above.
            const int expected = (t == 1 && s == 2) ? 126 : (16 * t + s) % 126;
            EXPECT_EQ (track (t).shownValues[s], expected) << t << "/" << s;
        }

    // The destinations set the caption mode of their tracks.
    EXPECT_FALSE (track (0).noteCaptions);
    EXPECT_TRUE (track (1).noteCaptions);
    EXPECT_FALSE (track (2).noteCaptions);
    // Loading must not come back as edits, or opening the panel would resend the program.
    EXPECT_TRUE (edits.empty());
}

TEST (SequencerPanelRefresh, StepsAndControlsFollowTheLayerRule)
{
    // (panel layer, index, value): which track step or control changes.
    struct Case
    {
        int layer, index, value;
        int track, step;
    };
    // An index is taken back to its layer and then split: 1024 + 171 on layer B is 171 - 140 = 31,
    // which is track 1, step 15. Track -1 means that no step may change.
    const Case steps[] = {
        { 1, 1164, 90, 0, 0 },      // layer B's first step reaches a layer-B panel as 140
        { 0, 140, 91, 0, 0 },
        { 0, 203, 92, 3, 15 },
        { 1, 1024 + 171, 93, 1, 15 },
        { 0, 1164, 94, -1, -1 },    // layer B's index: ignored by layer A
        { 1, 140, 95, -1, -1 },     // layer A's index: ignored by layer B
        { 0, 139, 96, -1, -1 },     // the sequencer type is no step
        { 0, 204, 97, -1, -1 },
        { 0, -5, 98, -1, -1 },
        { 1, 2048 + 140, 99, -1, -1 },
    };

    for (const auto& c : steps)
    {
        // A fresh panel for each case, so every step starts at 0 and a stray change stands out.
        PanelFixture f (c.layer);
        f.panel->Update_SeqG (c.index, c.value);

        // All 64 steps are compared, not just the target. With track -1 the condition matches none
        // of them, so all must still be 0.
        for (int t = 0; t < 4; ++t)
            for (int s = 0; s < 16; ++s)
                EXPECT_EQ (f.panel->tracks[(size_t) t]->shownValues[s], t == c.track && s == c.step ? c.value : 0)
                    << c.layer << ":" << c.index << " " << t << "/" << s;

        // A refresh neither stores nor reports.
        EXPECT_TRUE (f.edits.empty());
    }

    // Slot -1 marks an index that none of the slots 4 to 6 may react to.
    struct ControlCase
    {
        int layer, index, slot;
    };
    const ControlCase controls[] = {
        // clang-format off
        { 0, 130, 4 }, { 0, 131, 5 }, { 0, 138, 6 }, { 1, 1154, 4 }, { 1, 1162, 6 },
        { 0, 1154, -1 }, { 1, 130, -1 }, { 0, 139, -1 }, { 0, 140, -1 },
        // clang-format on
    };

    for (const auto& c : controls)
    {
        PanelFixture f (c.layer);
        int before[7];
        // Just the slots 4 to 6 are filled and compared; the destinations have their own test
        // below.
        for (int slot = 4; slot < 7; ++slot)
            before[slot] = f.panel->controls[slot]->getStoredValue();

        // The edit buffer holds the value already when a refresh arrives.
        f.setByte (c.index, 4);
        f.panel->Update_Controls (c.index, 4);

        for (int slot = 4; slot < 7; ++slot)
        {
            auto& control = *f.panel->controls[slot];
            EXPECT_EQ (control.getStoredValue(), slot == c.slot ? 4 : before[slot]) << c.layer << ":" << c.index;
            // GATE_EDIT is not called here, so captions start empty and a filled one shows which
            // control took the refresh.
            EXPECT_EQ (control.valueText.isNotEmpty(), slot == c.slot) << c.layer << ":" << c.index;
        }
    }
}

TEST_F (SequencerPanel, AnOscillatorDestinationFromOutsideSwitchesItsTrackToNoteCaptions)
{
    // Values 1 to 3 ask for note captions. They alternate with others, so from the second entry on
    // each refresh has to flip the mode.
    const std::pair<int, bool> values[] = { { 1, true }, { 4, false }, { 2, true }, { 0, false }, { 3, true }, { 53, false } };

    for (const auto& [value, notes] : values)
    {
        panel->Update_Controls (112, value);
        EXPECT_EQ (track (1).noteCaptions, notes) << value;
        // The test does not set the byte first here, so the refresh alone must leave the control
        // holding the value.
        EXPECT_EQ (control (1).getStoredValue(), value);
        EXPECT_FALSE (track (0).noteCaptions);
    }
}

TEST_F (SequencerPanel, AStepEditIsStoredAndHandedOnOnlyWhenItChangesTheEditBuffer)
{
    dragStep (2, 5, 77);
    EXPECT_EQ (byteAt (140 + 32 + 5), 77);
    // The whole gesture gives one edit: the press below the strip adds none of its own.
    EXPECT_EQ (edits, (std::vector<Edit> { { 1, 140 + 32 + 5, 77, true, false, true, false } }));
    edits.clear();

    // The byte already holds what the track reports: nothing is passed on.
    setByte (140 + 3, 40);
    // Calls the handler as the track would, with the value the byte already has.
    panel->SeqC_Action (0, SeqClass::stepReport, 143, 40);
    EXPECT_TRUE (edits.empty());

    // Track 1's reset step stays reset on a further press and reports 126 again.
    press (track (1), stepX (4), inStrip);
    ASSERT_EQ (edits.size(), 1u);
    EXPECT_EQ (edits[0].id, 140 + 16 + 4);
    EXPECT_EQ (edits[0].value, 126);
    edits.clear();
    // The track reports 126 a second time, but the byte is 126 by now, so the panel drops it.
    press (track (1), stepX (4), inStrip);
    EXPECT_TRUE (edits.empty());

    // A report that points outside the edit buffer stores and sends nothing;
    // other codes do nothing.
    panel->SeqC_Action (0, SeqClass::stepReport, 5000, 3);
    panel->SeqC_Action (0, SeqClass::stepReport, -500, 3);
    panel->SeqC_Action (0, 70, 141, 9);
    EXPECT_TRUE (edits.empty());
    // 141 is a valid step index, so the code 70 alone must have kept the 9 from being stored.
    EXPECT_EQ (byteAt (141), 0);
}

// Follows one step edit through the panel, the edit buffer, the synthesizer and the host's
// parameter reports.
TEST (SequencerPanelLink, ATrackZeroStepOfLayerBReachesTheSynthesizerAndTheHostAtItsLayerBIndex)
{
    HostHarness host;
    host.runBlock();
    SimulatedSynth synth { host.synthIn(), host.synthOut() };
    // Declared after the host, so it is destroyed before the state it works on.
    SeqPanel panel (host.state(), 1);
    panel.ScaleGS (1.0f);
    panel.GATE_EDIT();
    // Drains what opening the panel and the first block have queued and empties both logs, so that
    // what follows stems from the step edit.
    synth.process();
    synth.clearLogs();
    host.takeReports();

    auto& t = *panel.tracks[0];
    press (t, stepX (6), belowStrip);
    drag (t, stepX (6), valueY (64));
    synth.process();

    const int id = 1024 + 140 + 6;
    EXPECT_EQ (host.state().Program_Param_Get (id), 64);
    // The same step of layer A must stay untouched; a lost offset would land here.
    EXPECT_EQ (host.state().Program_Param_Get (140 + 6), 0);
    EXPECT_EQ (synth.getEditByte (id), 64);

    const auto nrpn = synth.getNrpnLog();
    // Press and drag together must send a single message.
    ASSERT_EQ (nrpn.size(), 1u);
    EXPECT_EQ (nrpn[0].number, host.state().nrpnNumberOf (id));
    EXPECT_EQ (nrpn[0].value, 64);

    const auto reports = host.takeReports();
    // back() needs a report to be there. Earlier ones are not examined, just the last.
    ASSERT_FALSE (reports.empty());
    EXPECT_EQ (reports.back().index, host.state().programModel.paramToHost[id]);
}

TEST_F (SequencerPanel, EditButtonsThumbnailsAndOkSwitchBetweenTheViews)
{
    // Track 2 gets 10 to 25, so its values can be recognised after the views have changed.
    for (int s = 0; s < 16; ++s)
        setByte (140 + 32 + s, 10 + s);
    panel->GATE_EDIT();

    click (*panel->editButtons[2]);

    EXPECT_TRUE (panel->largeView);
    EXPECT_EQ (panel->largeTrack, 2);
    EXPECT_FLOAT_EQ (panel->panelScale, 0.85f);
    EXPECT_EQ (track (2).viewKind, SeqClass::enlarged);
    // These fields hold the layout before scaling; the factor stands beside them in scale.
    EXPECT_EQ (juce::Rectangle<int> (track (2).x, track (2).y, track (2).w, track (2).h), juce::Rectangle<int> (118, 192, 976, 522));
    EXPECT_FLOAT_EQ (track (2).scale, 0.85f);

    // The slots are 143 apart from 266 on. The -1 belongs to the enlarged track and is not read,
    // as the loop leaves out 2.
    const int thumbX[] = { 266, 409, -1, 695 };
    for (int t : { 0, 1, 3 })
    {
        EXPECT_EQ (track (t).viewKind, SeqClass::thumbnail) << t;
        EXPECT_EQ (juce::Rectangle<int> (track (t).x, track (t).y, track (t).w, track (t).h),
                   juce::Rectangle<int> (thumbX[t], 94, 136, 60))
            << t;
    }

    for (auto& b : panel->editButtons)
        EXPECT_FALSE (b->isVisible());
    EXPECT_FALSE (panel->layerLabel->isVisible());

    // The clock divide becomes a value box; the controls keep scale 1.
    EXPECT_EQ (control (5).ctrlStyle, 0);
    EXPECT_EQ (control (5).getBounds(), juce::Rectangle<int> (810, 66, 100, 20));
    EXPECT_EQ (control (5).paramIndex, 131);
    EXPECT_EQ (control (4).getPosition(), juce::Point<int> (730, 66));
    EXPECT_EQ (control (6).getPosition(), juce::Point<int> (810, 106));
    EXPECT_EQ (control (2).getPosition(), juce::Point<int> (108, 102));
    // The destinations of the other three tracks are parked far left of the panel, which leaves
    // one box for the enlarged track.
    EXPECT_EQ (control (0).getPosition(), juce::Point<int> (-1500, 56));
    EXPECT_EQ (control (1).getPosition(), juce::Point<int> (-1500, 224));
    EXPECT_EQ (control (3).getPosition(), juce::Point<int> (-1500, 550));

    // OK comes in from its place left of the panel. Its size stays 60 by 18, so the buttons are
    // not scaled either.
    EXPECT_EQ (panel->okButton->getBounds(), juce::Rectangle<int> (860, 630, 60, 18));
    EXPECT_EQ (panel->drawModeButton->getBounds(), juce::Rectangle<int> (118, 28, 100, 18));
    EXPECT_FLOAT_EQ (panel->okButton->fontHeight, 12.0f);

    // The values stay.
    EXPECT_EQ (track (2).shownValues[15], 25);

    // A press on the thumbnail of track 1 enlarges it; track 2 takes its slot.
    press (track (1), 20.0f, 20.0f);
    EXPECT_EQ (panel->largeTrack, 1);
    EXPECT_EQ (track (1).viewKind, SeqClass::enlarged);
    EXPECT_EQ (track (2).viewKind, SeqClass::thumbnail);
    // The slot follows from the track number: 266 + 143 * 2 = 552.
    EXPECT_EQ (track (2).x, 552);
    EXPECT_EQ (control (1).getPosition(), juce::Point<int> (108, 102));
    EXPECT_EQ (control (2).getPosition(), juce::Point<int> (-1500, 390));
    // The press that picks a thumbnail must not edit one of its steps as well.
    EXPECT_TRUE (edits.empty());

    click (*panel->okButton);

    EXPECT_FALSE (panel->largeView);
    EXPECT_FLOAT_EQ (panel->panelScale, 1.0f);
    EXPECT_TRUE (panel->layerLabel->isVisible());
    // Leaving the large view has to undo the change to a value box: style, place and size all
    // return.
    EXPECT_EQ (control (5).ctrlStyle, 507);
    EXPECT_EQ (control (5).getBounds(), juce::Rectangle<int> (732, 192, 138, 114));
    EXPECT_EQ (control (4).getBounds(), juce::Rectangle<int> (720, 92, 60, 60));
    EXPECT_EQ (control (6).getPosition(), juce::Point<int> (790, 112));
    for (int t = 0; t < 4; ++t)
    {
        EXPECT_EQ (track (t).viewKind, SeqClass::overview) << t;
        EXPECT_EQ (track (t).getBounds(), juce::Rectangle<int> (158, 32 + 166 * t, 522, 155)) << t;
        EXPECT_EQ (control (t).getPosition(), juce::Point<int> (48, 72 + 166 * t)) << t;
        EXPECT_TRUE (panel->editButtons[(size_t) t]->isVisible());
        EXPECT_EQ (panel->editButtons[(size_t) t]->getBounds(), juce::Rectangle<int> (68, 142 + 166 * t, 60, 18));
    }
    EXPECT_EQ (panel->okButton->getBounds().getX(), -1025);
    EXPECT_EQ (panel->drawModeButton->getBounds(), juce::Rectangle<int> (720, 62, 100, 18));
    EXPECT_FLOAT_EQ (panel->drawModeButton->fontHeight, 12.0f);

    // The wheel still edits a thumbnail's step, in the large view.
    click (*panel->editButtons[0]);
    wheel (track (3), 3.5f, 20.0f, 1.0f);
    // One notch up raises the first step of track 3, byte 188, from 0 to 1. The list is compared
    // whole, so the changes of view before it must have added nothing.
    EXPECT_EQ (edits, (std::vector<Edit> { { 1, 140 + 48, 1, true, false, true, false } }));

    // A report of a track the panel does not have changes nothing.
    panel->SeqC_Action (9, SeqClass::enlargeRequest, 140, 0);
    // The large view must stay on track 0, since track numbers run from 0 to 3.
    EXPECT_EQ (panel->largeTrack, 0);
}

TEST_F (SequencerPanel, TheLayerLabelSwitchesTheLayerAndReloadsEverything)
{
    // Layer A's steps hold 1 and layer B's 2, so the values shown tell which layer was loaded.
    for (int s = 0; s < 16; ++s)
    {
        setByte (140 + s, 1);
        setByte (1024 + 140 + s, 2);
    }
    setByte (130, 100);
    setByte (1024 + 130, 200);
    panel->GATE_EDIT();

    auto& label = *panel->layerLabel;
    // Two presses, there and back: the second has to reload layer A, not just move the offset.
    const int expectedOffsets[] = { 1024, 0 };
    for (int offset : expectedOffsets)
    {
        WidgetEvents::press (label, 3, 3);

        EXPECT_EQ (panel->layerOffset, offset);
        EXPECT_EQ (label.text, offset != 0 ? "LAYER B" : "LAYER A");
        // Every control must move with the layer; one left behind would write its edits into the
        // other layer.
        for (int slot = 0; slot < 7; ++slot)
            EXPECT_EQ (panel->controls[slot]->paramIndex, offset + SeqPanel::controlParams[slot]) << slot;
        EXPECT_EQ (shown (0), std::vector<int> (16, offset != 0 ? 2 : 1));
        EXPECT_EQ (control (4).getStoredValue(), offset != 0 ? 200 : 100);
        // Place and style of the controls stay.
        EXPECT_EQ (control (5).ctrlStyle, 507);
        EXPECT_EQ (control (5).getBounds(), juce::Rectangle<int> (732, 192, 138, 114));
    }

    // Once on layer B, a step edit lands in layer B.
    WidgetEvents::press (label, 3, 3);
    dragStep (3, 0, 50);
    EXPECT_EQ (byteAt (1024 + 140 + 48), 50);
    EXPECT_EQ (byteAt (140 + 48), 0);
    // The list has not been cleared since the start, so the three layer changes must have reported
    // nothing.
    ASSERT_EQ (edits.size(), 1u);
    EXPECT_EQ (edits[0].id, 1024 + 188);
}

TEST_F (SequencerPanel, TheDrawModeMenuSetsAllFourTracks)
{
    struct Case
    {
        // The item id that the menu returns, 0 when it is dismissed. The ticks are those seen as
        // the menu opens, so they show the state before the answer takes effect.
        int answer;
        int drawMode;
        bool quantize;
        std::vector<bool> ticks;
    };
    // Each case starts where the one before left the tracks.
    const Case cases[] = {
        // clang-format off
        { 2, SeqClass::pen, false,     { true, false, false } },
        { 3, SeqClass::pen, true,      { false, true, false } },
        { 0, SeqClass::pen, true,      { false, true, true } },    // dismissed
        { 1, SeqClass::sliders, true,  { false, true, true } },
        { 3, SeqClass::sliders, false, { true, false, true } },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        std::vector<WidgetRecords::MenuItem> items;
        // Stands in for the user: it notes the items and answers at once. It has to be alive
        // during the click below.
        ValueBox::ScopedChooser chooser ([&] (const juce::PopupMenu& m) {
            items = WidgetRecords::itemsOf (m);
            return c.answer;
        });

        click (*panel->drawModeButton);

        // The indexing below reaches up to item 3.
        ASSERT_EQ (items.size(), 4u);
        const juce::String texts[] = { "Sliders", "Pen", "", "Quantize" };
        // Skips the separator at position 2, so the ids 1, 2 and 3 belong to positions 0, 1 and 3.
        const size_t itemOf[] = { 0, 1, 3 };
        for (size_t i = 0; i < 3; ++i)
        {
            const auto& item = items[itemOf[i]];
            EXPECT_EQ (item.text, texts[itemOf[i]]);
            EXPECT_EQ (item.id, (int) i + 1);
            EXPECT_TRUE (item.enabled);
            EXPECT_EQ (item.ticked, c.ticks[i]) << c.answer << " item " << i;
        }
        EXPECT_EQ (items[2].id, 0);

        for (int t = 0; t < 4; ++t)
        {
            EXPECT_EQ (track (t).drawMode, c.drawMode) << c.answer;
            EXPECT_EQ (track (t).quantize, c.quantize) << c.answer;
        }
    }

    // With Quantize on, a drag to 51 reaches the edit buffer as 50.
    panel->tracks[0]->quantize = true;
    dragStep (0, 1, 51);
    EXPECT_EQ (byteAt (141), 50);
}

TEST_F (SequencerPanel, DraggingTheTopTwentyPixelsAsksTheOwnerToMoveTheWindow)
{
    RecordingToolListener owner;
    panel->toolStrip->addListener (&owner);

    WidgetEvents::press (*panel, 300, 10);
    // Row 10 lies within the top 20, so this press arms the drag; a later drag then needs no check
    // of its own row.
    EXPECT_TRUE (panel->titleDragArmed);
    WidgetEvents::drag (*panel, 340, 15);
    WidgetEvents::drag (*panel, 250, 2);

    // One code for each drag and none for the press.
    EXPECT_EQ (owner.codes, (std::vector<int> { 123, 123 }));
    EXPECT_EQ (owner.lastStrip, panel->toolStrip.get());
    // The start stays at the press while the other pair follows the mouse, so the owner can work
    // out the shift: here 250 - 300 = -50 and 2 - 10 = -8.
    EXPECT_EQ (panel->dragStartX, 300);
    EXPECT_EQ (panel->dragStartY, 10);
    EXPECT_EQ (panel->dragX, 250);
    EXPECT_EQ (panel->dragY, 2);

    owner.codes.clear();
    // Row 20 is the first one outside the title area, which takes in 0 to 19.
    WidgetEvents::press (*panel, 300, 20);
    EXPECT_FALSE (panel->titleDragArmed);
    // The drag enters the title rows but the press was outside them, so the window must stay where
    // it is.
    WidgetEvents::drag (*panel, 340, 5);
    EXPECT_TRUE (owner.codes.empty());

    // The cursor shows where a press drags the window.
    panel->mouseMove (WidgetEvents::at (*panel, 500, 19));
    EXPECT_EQ (panel->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::DraggingHandCursor));
    panel->mouseMove (WidgetEvents::at (*panel, 500, 20));
    EXPECT_EQ (panel->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    // The tool strip's own button closes.
    WidgetEvents::press (*panel->toolStrip, 4, 4);
    WidgetEvents::release (*panel->toolStrip, 400, 400);
    // The list was empty before, so press and release together give a single code, even with the
    // release far outside the 54 by 22 strip.
    EXPECT_EQ (owner.codes, (std::vector<int> { 122 }));
}

TEST_F (SequencerPanel, NoTwoChildrenThatShowOverlapInEitherView)
{
    auto check = [this] (const char* view) {
        std::vector<juce::Component*> shown;
        // Children parked left of the panel, such as OK in the overview, are left out: they may
        // lie on one another without harm.
        for (auto* child : panel->getChildren())
            if (child->isVisible() && child->getBounds().intersects (panel->getLocalBounds()))
                shown.push_back (child);

        // Takes each pair once. Rectangles that merely share an edge do not count as overlapping.
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE (shown[i]->getBounds().intersects (shown[j]->getBounds()))
                    << view << ": " << shown[i]->getBounds().toString() << " and " << shown[j]->getBounds().toString();
    };

    check ("overview");
    // Goes from one enlarged track straight to the next, so a child left behind by the previous
    // layout would show as an overlap.
    for (int t = 0; t < 4; ++t)
    {
        panel->ShowLG (t);
        check ("large view");
    }
}

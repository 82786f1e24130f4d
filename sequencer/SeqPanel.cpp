/*
 * Lays out and runs the gated sequencer panel: four step tracks and seven parameter controls,
 * shown either all at once or with one track enlarged and the others as thumbnails. GATE_EDIT,
 * Update_Controls and Update_SeqG bring parameter values in to the views. A step set by a gesture
 * goes the other way, through SeqC_Action, which stores it in the edit buffer and then tells the
 * cable listeners. One set of views serves both layers, because layerOffset is added to indexes
 * going out and taken off those coming in. largeView chooses both the scaling and the painting, so
 * it has to be set before ScaleGS runs.
 */
#include "SeqPanel.h"

#include "controller/MidiCntrState.h"
#include "model/DSIProgram.h"
#include "widgets/KroResor.h"
#include "widgets/ValueBox.h"

namespace
{
    // Where the overview puts things, in units at scale 1.
    constexpr int editButtonY[SeqPanel::numTracks] = { 142, 308, 474, 640 };
    constexpr int editButtonX = 68, editButtonW = 60, buttonH = 18;
    const juce::Rectangle<int> drawModeOverview { 720, 62, 100, 18 };
    // OK has no use in the overview and waits out of sight, left of the panel.
    const juce::Rectangle<int> okOverview { -1025, 58, 60, 18 };
    // The two large-view button rectangles are pixels: ScaleLG applies them without scaling,
    // unlike the overview rectangles above.
    const juce::Rectangle<int> okLarge { 860, 630, 60, 18 };
    const juce::Rectangle<int> drawModeLarge { 118, 28, 100, 18 };
    // A caption any taller runs onto the lower border of an 18-high button.
    constexpr float largeCaptionHeight = 12.0f;

    // Track t sits at y 32 + 166 * t, so at 32, 198, 364 and 530. The EDIT buttons, destination
    // boxes, frames and titles repeat that step of 166 as written-out numbers, so a new trackPitch
    // has to be carried into each of those tables.
    constexpr int trackX = 158, trackY = 32, trackPitch = 166;
    constexpr int trackW = 522, trackH = 155;

    constexpr float largeViewScale = 0.85f;
    // In units, still to be multiplied by largeViewScale: the bottom edge, 192 + 522 = 714, lands
    // near pixel 606, which leaves the OK button at pixel 630 clear below it.
    const juce::Rectangle<int> enlargedTrack { 118, 192, 976, 522 };
    // The slots start at 266, 409, 552 and 695, each 136 wide, which leaves 7 units between
    // neighbours.
    constexpr int thumbX = 266, thumbPitch = 143, thumbY = 94, thumbW = 136, thumbH = 60;

    // The seven controls: overview style and rectangle, large-view place.
    struct ControlPlace
    {
        int style;
        juce::Rectangle<int> overview;
        juce::Point<int> large;
    };

    // The large view shows one destination: the enlarged track's, at (108, 102);
    // the other three wait out of sight at the x below, each at its own y.
    constexpr int hiddenX = -1500;
    constexpr int hiddenDestinationY[SeqPanel::numTracks] = { 56, 224, 390, 550 };
    const juce::Point<int> largeDestination { 108, 102 };

    // Rows are looked up by slot number, the same number that indexes controls and controlParams,
    // so the order here must match theirs. The destination rows must stay together, since track t
    // uses row destination0 + t.
    const ControlPlace controlPlaces[SeqPanel::numControls] = {
        // clang-format off
        { KroCont::valueBoxStyle,    { 48, 72, 100, 20 },   largeDestination },
        { KroCont::valueBoxStyle,    { 48, 238, 100, 20 },  largeDestination },
        { KroCont::valueBoxStyle,    { 48, 404, 100, 20 },  largeDestination },
        { KroCont::valueBoxStyle,    { 48, 570, 100, 20 },  largeDestination },
        { KroCont::knobStyle,        { 720, 92, 60, 60 },   { 730, 66 } },
        { KroCont::clockDivideStrip, { 732, 192, 138, 114 }, { 810, 66 } },
        { KroCont::valueBoxStyle,    { 790, 112, 100, 20 }, { 810, 106 } },
        // clang-format on
    };

    // In the large view the clock divide is a value box.
    const juce::Rectangle<int> clockDivideLarge { 810, 66, 100, 20 };

    const juce::Rectangle<int> layerLabelBounds { 720, 32, 100, 20 };

    constexpr juce::uint32 frameFill = 0xFF232323;
    constexpr juce::uint32 frameLine = 0xFFE4E4E4;
    constexpr juce::uint32 emptySlotFill = 0xFF2E3236;
    constexpr juce::uint32 titleFill = 0xFF0A0A0A;
    constexpr juce::uint32 titleText = 0xFFEDE9E9;
    constexpr int tileW = 300, tileH = 100;

    const juce::Rectangle<int> overviewFrames[] = {
        // clang-format off
        { 30, 31, 670, 158 }, { 30, 197, 670, 158 }, { 30, 363, 670, 158 }, { 30, 529, 670, 158 },
        // clang-format on
    };
    const juce::Point<int> overviewTitles[SeqPanel::numTracks] = { { 56, 52 }, { 56, 218 }, { 56, 384 }, { 56, 550 } };
    const juce::Rectangle<int> largeFrames[] = { { 108, 64, 992, 110 }, { 108, 187, 992, 532 } };
    const juce::Point<int> largeTitle { 128, 100 };
    constexpr int thumbSlotH = 58;
    constexpr int thumbTitleX = 306, thumbTitleY = 86;

    // Captions of the controls, centred in these pixel rectangles.
    const juce::Rectangle<int> overviewBpmName { 700, 152, 100, 16 };
    const juce::Rectangle<int> overviewModeName { 790, 132, 100, 16 };
    // Centred on the strip below it: 732 + 138 / 2 and 751 + 100 / 2 are both 801. It ends at y
    // 188, just above the strip's top at 192.
    const juce::Rectangle<int> overviewDivideName { 751, 172, 100, 16 };
    // Under the knob's own value caption, level with the mode's name.
    const juce::Rectangle<int> largeBpmName { 710, 126, 100, 16 };
    // Starts where its control ends, 66 + 20 = 86. The mode name (106 + 20) and the destination
    // name (102 + 20) follow the same rule, so a control that moves must take its name along.
    const juce::Rectangle<int> largeDivideName { 810, 86, 100, 16 };
    const juce::Rectangle<int> largeModeName { 810, 126, 100, 16 };
    const juce::Rectangle<int> largeDestinationName { 108, 122, 100, 16 };

    // The cast drops the fraction, toward zero: 142 at 0.85 is 120.7 and gives 120.
    int scaled (int v, float s) noexcept { return (int) ((float) v * s); }

    // Position and size are cut to whole pixels separately, so a right edge can fall one pixel
    // short of the scaled edge: x 108 and width 992 at 0.85 give 91 + 843 = 934, while 1100 scales
    // to 935.
    juce::Rectangle<float> scaledRect (juce::Rectangle<int> r, float s)
    {
        return { (float) scaled (r.getX(), s), (float) scaled (r.getY(), s),
                 (float) scaled (r.getWidth(), s), (float) scaled (r.getHeight(), s) };
    }

    void drawFrame (juce::Graphics& g, juce::Rectangle<int> r, float s)
    {
        const auto area = scaledRect (r, s);
        g.setColour (juce::Colour (frameFill));
        g.fillRoundedRectangle (area, 10.0f * s);
        g.setColour (juce::Colour (frameLine));
        // Drawn after the fill because the line is centred on the edge: half its width lies inside
        // the area and would be covered otherwise.
        g.drawRoundedRectangle (area, 10.0f * s, 2.0f * s);
    }

    // The point is the left end of the text's baseline, not a top corner. The bold font and white
    // colour stay set in g, so a caller that draws other text afterwards has to choose its own
    // font.
    void drawTitle (juce::Graphics& g, const juce::String& text, juce::Point<int> baseline, float s)
    {
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font ("Arial", 14.0f * s, juce::Font::bold));
        g.drawSingleLineText (text, scaled (baseline.x, s), scaled (baseline.y, s), juce::Justification::left);
    }

    // Uses the colour and font the caller has set, and takes the rectangle as pixels, without
    // scaling. The final false means a name too long for it gets no ellipsis.
    void drawName (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> r)
    {
        g.drawText (text, r, juce::Justification::centred, false);
    }
}

//==============================================================================
SeqPanel::SeqPanel (MidiCntrState& controllerState, int layer)
    : state (controllerState),
      layerOffset (layer > 0 ? layerBOffset : 0)
{
    // An opaque component promises JUCE to fill its whole area, since nothing behind it is drawn;
    // the tiling in paint is what covers the background.
    setOpaque (true);
    setBufferedToImage (false);
    panelTile = KroResor::imageFromMemory (KroResor::skin_png, KroResor::skin_pngSize);

    // Has to come before the loop below, because it creates the tracks that the loop registers
    // with.
    SetInitial();

    for (auto& track : tracks)
        track->addListener (this);

    toolStrip = std::make_unique<WinMovCan>();
    addAndMakeVisible (*toolStrip);

    // Comes last because it triggers resized, which places the tool strip created just above.
    setSize (1024, 686);
}

SeqPanel::~SeqPanel()
{
    // The controls go first, then every other child.
    controls.clear();
    // Resetting by hand fixes the order here instead of leaving it to the order in which the
    // members are declared. Each child leaves its parent as it is destroyed, while the panel
    // itself is still whole.
    for (auto& track : tracks)
        track.reset();
    for (auto& button : editButtons)
        button.reset();
    drawModeButton.reset();
    okButton.reset();
    layerLabel.reset();
    toolStrip.reset();
}

// Builds every child except the tool strip and places it for the overview at scale 1. It must run
// once, before any scaling or view change, since those use the children without checking for null.
// Step values are not loaded here; GATE_EDIT does that.
void SeqPanel::SetInitial()
{
    // addAndMakeVisible does not take ownership, so the returned pointer has to be kept in a
    // member for as long as the button is shown. The id is what Action_Button later receives.
    auto makeButton = [this] (const juce::String& caption, int id, juce::Rectangle<int> r) {
        auto button = std::make_unique<KroBut> (caption, id, 0);
        button->InitializeMe (r.getX(), r.getY(), r.getWidth(), r.getHeight(), true);
        addAndMakeVisible (*button);
        button->addListener (this);
        return button;
    };

    okButton = makeButton ("OK", okId, okOverview);

    for (int k = 0; k < numTracks; ++k)
        editButtons[(size_t) k] = makeButton ("EDIT", firstEditId + k, { editButtonX, editButtonY[k], editButtonW, buttonH });

    drawModeButton = makeButton ("Draw Mode", drawModeId, drawModeOverview);

    // Added hidden, and shown only after the next loop has given each control its parameter, style
    // and place.
    for (int i = 0; i < numControls; ++i)
        addChildComponent (controls.add (new KroCont (state)));

    for (int i = 0; i < numControls; ++i)
    {
        const auto& place = controlPlaces[i];
        controls[i]->InitializeAsOther (layerOffset + controlParams[i], place.style, place.overview.getX(),
                                        place.overview.getY(), place.overview.getWidth(), place.overview.getHeight());
    }

    for (auto* control : controls)
        control->setVisible (true);

    for (int t = 0; t < numTracks; ++t)
    {
        // A track knows its number but not the layer; SeqC_Action adds the layer offset to what it
        // reports.
        tracks[(size_t) t] = std::make_unique<SeqClass> (state, t);
        tracks[(size_t) t]->MoveMe (trackX, trackY + trackPitch * t, trackW, trackH);
        addAndMakeVisible (*tracks[(size_t) t]);
    }

    layerLabel = std::make_unique<KroLabel>();
    layerLabel->InitializeMe (layerOffset != 0 ? "LAYER B" : "LAYER A", "Arial", 12.0f, 0xFFFFFFFF,
                              juce::Font::plain, juce::Justification::centred);
    layerLabel->SetStyle (2, 0xFF000000, 0xFF9F9F9F);
    layerLabel->setBounds (layerLabelBounds);
    addAndMakeVisible (*layerLabel);
    layerLabel->addListener (this);
}

//==============================================================================
int SeqPanel::ownIndexOf (int index) const noexcept
{
    // The result is -1 for an index of the other layer. With layer B shown, layerBOffset + 177
    // becomes 177 and a plain 177 becomes -1; with layer A shown it is the other way round.
    if (layerOffset != 0)
        return index < layerBOffset ? -1 : index - layerBOffset;

    return index >= layerBOffset ? -1 : index;
}

// Reloads the whole panel from the edit buffer for the current layer. SetValueS never reports, so
// loading the steps cannot come back through SeqC_Action as edits.
void SeqPanel::GATE_EDIT()
{
    constexpr int reloadOrder[] = { 130, 131, 138, 111, 112, 113, 114 };

    for (int param : reloadOrder)
    {
        const int index = layerOffset + param;
        // Takes the full index, layer included, because Update_Controls strips the offset itself.
        // Going through it also gives each track the caption mode that belongs to its destination.
        Update_Controls (index, state.Program_Param_Get (index));
    }

    for (int t = 0; t < numTracks; ++t)
    {
        juce::Array<juce::uint8> bytes;
        for (int s = 0; s < SeqClass::numSteps; ++s)
        {
            // Tracks lie one after another, sixteen bytes each: step 5 of track 2 is 140 + 32 + 5
            // = 177, plus the layer offset.
            const int index = layerOffset + SeqClass::firstStepIndex + SeqClass::numSteps * t + s;
            bytes.add ((juce::uint8) state.Program_Param_Get (index));
        }
        tracks[(size_t) t]->SetValueS (bytes);
    }
}

// Shows one changed parameter. An index of the other layer, or one that no control here stands
// for, falls through without effect.
void SeqPanel::Update_Controls (int index, int value)
{
    const int own = ownIndexOf (index);

    // The destinations have consecutive parameter numbers, so the distance from the first is the
    // track number. A destination also decides how that track captions its steps, so control and
    // track are updated together.
    if (own >= controlParams[destination0] && own < controlParams[destination0] + numTracks)
    {
        const int t = own - controlParams[destination0];
        controls[destination0 + t]->setValue (value);
        tracks[(size_t) t]->SetCaptionMode (value);
        return;
    }

    for (int slot : { (int) bpmSlot, (int) clockDivideSlot, (int) modeSlot })
        if (own == controlParams[slot])
            controls[slot]->setValue (value);
}

// Shows one changed step, found by dividing its distance from the first: index 177 in layer A is
// 37, which is track 2 (37 / 16), step 5 (37 % 16). The range test comes first because -1 from
// ownIndexOf would otherwise give a negative track.
void SeqPanel::Update_SeqG (int index, int value)
{
    const int step = ownIndexOf (index) - SeqClass::firstStepIndex;

    if (! juce::isPositiveAndBelow (step, numTracks * SeqClass::numSteps))
        return;

    tracks[(size_t) (step / SeqClass::numSteps)]->SetValue (step % SeqClass::numSteps, value);
}

void SeqPanel::SetLayer (int newLayerOffset)
{
    // Any positive argument selects layer B, so the member only ever receives 0 or layerBOffset
    // here, the two values the index arithmetic relies on.
    layerOffset = newLayerOffset > 0 ? layerBOffset : 0;
    layerLabel->Caption (layerOffset != 0 ? "LAYER B" : "LAYER A");

    // Only the parameter index changes: place, style and scale stay.
    for (int i = 0; i < numControls; ++i)
        controls[i]->paramIndex = layerOffset + controlParams[i];

    // Runs after both the offset and the controls' indexes have changed, so that the values it
    // reads belong to the new layer.
    GATE_EDIT();
}

//==============================================================================
void SeqPanel::ScaleGS (float scale)
{
    // The large view has one fixed scale, so the argument is ignored while it is open.
    if (largeView)
        ScaleLG (largeViewScale);
    else
        ScaleSQ (scale);
}

// Scales the overview. It also undoes what ScaleLG did to the Draw Mode button, giving it back its
// scaled font and place.
void SeqPanel::ScaleSQ (float s)
{
    panelScale = s;

    for (auto* control : controls)
        control->ScaleMe (s);
    for (auto& track : tracks)
        track->ScaleMe (s);

    for (int k = 0; k < numTracks; ++k)
    {
        auto& button = *editButtons[(size_t) k];
        button.fontHeight = 12.0f * s;
        button.setBounds (scaled (editButtonX, s), scaled (editButtonY[k], s), scaled (editButtonW, s), scaled (buttonH, s));
    }

    drawModeButton->fontHeight = 12.0f * s;
    drawModeButton->setBounds (scaled (drawModeOverview.getX(), s), scaled (drawModeOverview.getY(), s),
                               scaled (drawModeOverview.getWidth(), s), scaled (drawModeOverview.getHeight(), s));
    // Scaling keeps the button out of sight: its right edge is at -1025 + 60 = -965, which stays
    // negative at any positive scale. On the way back from the large view this is the step that
    // hides it.
    okButton->setBounds (scaled (okOverview.getX(), s), scaled (okOverview.getY(), s),
                         scaled (okOverview.getWidth(), s), scaled (okOverview.getHeight(), s));
}

void SeqPanel::ScaleLG (float s)
{
    panelScale = s;

    // The controls keep their scale; only the tracks follow.
    for (auto& track : tracks)
        track->ScaleMe (s);

    okButton->fontHeight = largeCaptionHeight;
    drawModeButton->fontHeight = largeCaptionHeight;
    okButton->setBounds (okLarge);
    drawModeButton->setBounds (drawModeLarge);
}

// Opens the large view, or changes the enlarged track if it is already open, since each track and
// destination control is placed afresh. A track number outside 0 to 3 changes nothing.
void SeqPanel::ShowLG (int track)
{
    if (! juce::isPositiveAndBelow (track, numTracks))
        return;

    largeTrack = track;
    largeView = true;

    for (auto& button : editButtons)
        button->setVisible (false);

    const auto& divide = clockDivideLarge;
    controls[bpmSlot]->MoveIt (controlPlaces[bpmSlot].large.x, controlPlaces[bpmSlot].large.y);
    // The clock divide changes style as well as place, so it is set up again rather than moved.
    // The layer offset has to be passed again too, or the control would fall back to layer A.
    controls[clockDivideSlot]->InitializeAsOther (layerOffset + controlParams[clockDivideSlot], KroCont::valueBoxStyle,
                                                  divide.getX(), divide.getY(), divide.getWidth(), divide.getHeight());
    controls[modeSlot]->MoveIt (controlPlaces[modeSlot].large.x, controlPlaces[modeSlot].large.y);

    for (int t = 0; t < numTracks; ++t)
    {
        auto& view = *tracks[(size_t) t];
        view.viewKind = SeqClass::thumbnail;

        // The enlarged track's slot among the thumbnails stays empty.
        if (t != largeTrack)
            view.MoveMe (thumbX + thumbPitch * t, thumbY, thumbW, thumbH);
    }

    // Comes after the loop, which marked this track as a thumbnail like the rest.
    auto& enlarged = *tracks[(size_t) largeTrack];
    enlarged.MoveMe (enlargedTrack.getX(), enlargedTrack.getY(), enlargedTrack.getWidth(), enlargedTrack.getHeight());
    enlarged.viewKind = SeqClass::enlarged;

    for (int t = 0; t < numTracks; ++t)
    {
        if (t == largeTrack)
            controls[destination0 + t]->MoveIt (largeDestination.x, largeDestination.y);
        else
            controls[destination0 + t]->MoveIt (hiddenX, hiddenDestinationY[t]);
    }

    // The label is what switches layers on a click, so while it is hidden the layer cannot be
    // changed from it.
    layerLabel->setVisible (false);
    // With largeView already true this ends in ScaleLG (largeViewScale), whatever panelScale
    // holds.
    ScaleGS (panelScale);
    repaint();
}

void SeqPanel::placeOverviewTracks()
{
    for (int t = 0; t < numTracks; ++t)
    {
        auto& view = *tracks[(size_t) t];
        view.MoveMe (trackX, trackY + trackPitch * t, trackW, trackH);
        view.viewKind = SeqClass::overview;
    }
}

// Returns to the overview, at scale 1 regardless of the scale in use before the large view was
// opened.
void SeqPanel::ShowSM()
{
    // Cleared before the ScaleGS call below, which would otherwise apply the large view's scale
    // and leave OK in sight.
    largeView = false;
    layerLabel->setVisible (true);
    panelScale = 1.0f;

    const auto& bpm = controlPlaces[bpmSlot].overview;
    const auto& divide = controlPlaces[clockDivideSlot].overview;
    const auto& mode = controlPlaces[modeSlot].overview;
    controls[bpmSlot]->MoveIt (bpm.getX(), bpm.getY());
    controls[clockDivideSlot]->InitializeAsOther (layerOffset + controlParams[clockDivideSlot], KroCont::clockDivideStrip,
                                                  divide.getX(), divide.getY(), divide.getWidth(), divide.getHeight());
    controls[modeSlot]->MoveIt (mode.getX(), mode.getY());

    for (int t = 0; t < numTracks; ++t)
    {
        const auto& r = controlPlaces[destination0 + t].overview;
        controls[destination0 + t]->MoveIt (r.getX(), r.getY());
    }

    for (auto& button : editButtons)
        button->setVisible (true);

    placeOverviewTracks();

    ScaleGS (1.0f);
    repaint();
}

// Offers the drawing mode and the Quantize switch. Both are set on all the tracks together, so the
// first track's state can stand for the rest in the ticks.
void SeqPanel::PopUpDrawMode()
{
    auto& first = *tracks[0];

    juce::PopupMenu menu;
    menu.addItem (slidersItem, "Sliders", true, first.drawMode == SeqClass::sliders);
    menu.addItem (penItem, "Pen", true, first.drawMode != SeqClass::sliders);
    menu.addSeparator();
    menu.addItem (quantizeItem, "Quantize", true, first.quantize);

    // The value box's chooser answers id - 1, and -1 when dismissed.
    const int chosen = ValueBox::choose (menu, *drawModeButton, state.popupBuilder.setLAF()) + 1;

    // After the + 1 above, a dismissed menu gives 0, which JUCE does not allow as an item id, so
    // neither branch runs.
    if (chosen == slidersItem || chosen == penItem)
    {
        const int mode = chosen == slidersItem ? SeqClass::sliders : SeqClass::pen;
        for (auto& track : tracks)
            track->drawMode = mode;
    }
    else if (chosen == quantizeItem)
    {
        // Worked out once before the loop: the loop changes the first track too, so negating its
        // flag inside would give later tracks the opposite value.
        const bool on = ! first.quantize;
        for (auto& track : tracks)
            track->quantize = on;
    }
}

//==============================================================================
void SeqPanel::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (e.y < titleHeight ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

void SeqPanel::mouseDown (const juce::MouseEvent& e)
{
    dragStartX = e.x;
    dragStartY = e.y;
    // Decided at the press and kept for the whole drag, so a drag begun in the title strip goes on
    // when the pointer leaves it, and one begun lower never turns into a title drag.
    titleDragArmed = e.y < titleHeight;
}

void SeqPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (! titleDragArmed)
        return;

    // Stored before the action is sent, so that whoever handles moveCode can compare the current
    // point with the drag's start. The panel does not move anything itself.
    dragX = e.x;
    dragY = e.y;
    toolStrip->sendAction (WinMovCan::moveCode);
}

void SeqPanel::resized()
{
    // The strip does not exist until late in the constructor, so a resize before that has to be
    // let through.
    if (toolStrip != nullptr)
        toolStrip->setBounds (2, 3, 54, 22);
}

//==============================================================================
void SeqPanel::paint (juce::Graphics& g)
{
    // Images are drawn at the opacity of the current colour.
    g.setColour (juce::Colours::black);
    // The steps are the constants, not the image's own size. At 1024 by 686 this draws 4 columns
    // and 7 rows, with the last ones cut off at the edges.
    if (panelTile.isValid())
        for (int y = 0; y < getHeight(); y += tileH)
            for (int x = 0; x < getWidth(); x += tileW)
                g.drawImageAt (panelTile, x, y);

    if (largeView)
        paintLargeView (g, panelScale);
    else
        paintOverview (g, panelScale);

    // Painted last so that the title bar covers whatever the views draw beneath it. Its size and
    // font do not follow panelScale.
    g.setColour (juce::Colour (titleFill));
    g.fillRect (0, 4, getWidth(), titleHeight);
    g.setColour (juce::Colour (titleText));
    g.setFont (juce::Font (15.0f, juce::Font::plain));
    g.drawText ("GATED SEQUENCER", 0, 4, getWidth(), titleHeight, juce::Justification::centred, true);
}

void SeqPanel::paintOverview (juce::Graphics& g, float s)
{
    for (const auto& frame : overviewFrames)
        drawFrame (g, frame, s);

    for (int t = 0; t < numTracks; ++t)
        drawTitle (g, "SEQUENCER  " + juce::String (t + 1), overviewTitles[t], s);

    // Set after the titles, which leave their larger bold font in g. The names' font follows the
    // scale while their rectangles do not.
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 12.0f * s, juce::Font::plain));
    drawName (g, controls[bpmSlot]->paramName, overviewBpmName);
    drawName (g, controls[modeSlot]->paramName, overviewModeName);
    drawName (g, "CLOCK DIVIDE", overviewDivideName);
}

void SeqPanel::paintLargeView (juce::Graphics& g, float s)
{
    for (const auto& frame : largeFrames)
        drawFrame (g, frame, s);

    drawTitle (g, "SEQUENCER  " + juce::String (largeTrack + 1), largeTitle, s);

    g.setFont (juce::Font ("Arial", 12.0f * s, juce::Font::plain));
    for (int t = 0; t < numTracks; ++t)
    {
        if (t == largeTrack)
        {
            g.setColour (juce::Colour (emptySlotFill));
            // Fills the gap left by the enlarged track. For track 2 the slot starts at 266 + 286 =
            // 552 units, which is pixel 469 at 0.85.
            g.fillRect (scaledRect ({ thumbX + thumbPitch * t, thumbY, thumbW, thumbSlotH }, s));
        }
        else
        {
            g.setColour (juce::Colours::white);
            g.drawSingleLineText ("SEQUENCER " + juce::String (t + 1), scaled (thumbTitleX + thumbPitch * t, s),
                                  scaled (thumbTitleY, s), juce::Justification::left);
        }
    }

    // Needed again because the loop ends on the slot's fill colour when the last track is the
    // enlarged one.
    g.setColour (juce::Colours::white);
    drawName (g, controls[bpmSlot]->paramName, largeBpmName);
    drawName (g, controls[clockDivideSlot]->paramName, largeDivideName);
    drawName (g, controls[modeSlot]->paramName, largeModeName);
    drawName (g, controls[destination0]->paramName, largeDestinationName);
}

//==============================================================================
void SeqPanel::Action_Button (int buttonId)
{
    // EDIT only passes the press on to its track. The large view opens when a track's
    // enlargeRequest arrives in SeqC_Action.
    if (buttonId >= firstEditId && buttonId < firstEditId + numTracks)
        tracks[(size_t) (buttonId - firstEditId)]->SwitchMe();
    else if (buttonId == drawModeId)
        PopUpDrawMode();
    else if (buttonId == okId)
        ShowSM();
}

// Takes the tracks' reports: a request to be enlarged changes the view, a step report changes the
// edit buffer, and any other code is dropped.
void SeqPanel::SeqC_Action (int track, int code, int index, int value)
{
    if (code == SeqClass::enlargeRequest)
    {
        ShowLG (track);
        return;
    }

    if (code != SeqClass::stepReport)
        return;

    // The track's index already includes 140, so only its sixteen-step block and the layer are
    // added: step 5 of track 2 reports 145 and gives 32 + 145 = 177, the same place GATE_EDIT
    // reads.
    const int p = layerOffset + SeqClass::numSteps * track + index;

    // Only a byte of the edit buffer can hold a step; anything else is no
    // change of it and goes nowhere.
    if (! juce::isPositiveAndBelow (p, ProgramImage::imageBytes))
        return;

    // A drag can report the same value repeatedly; stopping here keeps repeats from reaching the
    // listeners.
    if (state.Program_Param_Get (p) == value)
        return;

    // Stored before the listeners are called, so that one which reads the buffer finds the new
    // value.
    state.Program_Param_Set (p, value);
    state.cableList.callListeners ([p, value] (CableListener& l) {
        // Stored here already: the processor reports it to the host and sends it.
        constexpr bool toSynth = true, toHost = false, notifyHost = true, updateGui = false;
        l.PARAMETER_CHANGE (p, value, toSynth, toHost, notifyHost, updateGui);
    });
}

// A click on the layer label switches to the other layer; SetLayer then updates the caption, the
// controls and the steps.
void SeqPanel::Action_kroLabel (KroLabel*)
{
    layerOffset = layerOffset == 0 ? layerBOffset : 0;
    SetLayer (layerOffset);
}

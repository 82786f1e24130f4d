/*
 * Builds and runs one parameter group of one layer: its controls and, depending on the group, an
 * envelope graph, an effect section, a program display, a split strip or a switch. Values from
 * outside enter through UpdateParameter, which sets the control and then lets UpdateControls bring
 * the dependent parts in line. Changes made on a control arrive by change message and join the
 * same path at UpdateControls, while a dragged envelope goes the other way, from graph to
 * controls. Several rules address controls by position, so the order in which the constructor adds
 * them matters. Geometry is kept unscaled and multiplied by the current scale whenever it is
 * applied.
 */
#include "editor/GroupClass.h"

#include "controller/MidiCntrState.h"
#include "editor/ZoneKeyClass.h"
#include "widgets/Envel.h"
#include "widgets/KroCont.h"
#include "widgets/KroLabel.h"
#include "widgets/KroSwitch.h"
#include "widgets/LCD_Comp.h"

namespace
{
    // The program parameters that have a group control: layer A's bytes 0 to
    // 209 (the gated steps above them belong to the sequencer window).
    constexpr int lastGroupedIndex = 209;
    constexpr int abModeIndex = 231;
    constexpr int splitPointIndex = 232;

    // Effect section controls by position, and their parameters (layer A).
    constexpr int fxTypeControl = 0, fxSyncControl = 5;
    constexpr int fxParam1Control = 3, fxParam2Control = 4, fxSyncRateControl = 6;
    // Positions and indices must agree: type is position 0 and index 115, sync is position 5 and
    // index 120. This relies on the constructor adding parameters in ascending order.
    constexpr int fxTypeIndex = 115, fxSyncIndex = 120;

    constexpr int plainNumberKind = 420;
    constexpr int offOnKind = 121;

    // The names of the effect's two parameters (and of the sync rate, which
    // stands in for parameter 1 while a digital delay is synced), by effect
    // type; an empty name leaves the control's name as it is.
    struct FxNames
    {
        const char* param1;
        const char* param2;
        const char* syncRate;
        // The label kind that parameter 2's value text is looked up with.
        int param2Kind;
    };

    // The synced flag matters for types 1 and 2 alone. Type 1 synced yields an empty name,
    // "FEEDBACK" and "SYNC TIME"; unsynced it yields "DLY TIME", "FEEDBACK" and an empty name.
    FxNames fxNamesOf (int type, bool synced)
    {
        switch (type)
        {
            case 1:
            case 2: return { synced ? "" : "DLY TIME", "FEEDBACK", synced ? "SYNC TIME" : "", plainNumberKind };
            case 3: return { "BBD TIME", "FEEDBACK", "", plainNumberKind };
            case 4:
            case 5:
            case 6:
            case 7:
            case 8:
            case 9:
                return { "RATE", "DEPTH", "", plainNumberKind };
            // clang-format off
            case 10:          return { "TIME", "TONE", "", plainNumberKind };
            // The one type whose second parameter reads as a switch rather than a number, hence
            // the different kind.
            case 11:          return { "TUNE", "KEY TRACK", "", offOnKind };
            case 12:          return { "GAIN", "TONE", "", plainNumberKind };
            case 13:          return { "CUTOFF", "RESONANCE", "", plainNumberKind };
            // Also catches type 0 and any value above 13, so the controls get neutral names
            // instead of keeping those of the previous type.
            default:          return { "PARAM 1", "PARAM 2", "", plainNumberKind };
            // clang-format on
        }
    }

    // Caption offsets that differ from what binding gives: (group, control
    // positions from, to, offset).
    struct NameOffset
    {
        // Both positions are inclusive, so from 4 to 4 means one control.
        int group, from, to, offset;
    };
    constexpr NameOffset nameOffsets[] = {
        { GroupClass::arpeggiator, 3, 4, 24 },
        { GroupClass::sequencer, 0, 4, 18 },
        { GroupClass::misc, 4, 4, 20 },
    };

    // The sequencer group's edit label and play switch, and the edit-layer-B
    // switch of layer B's program display group (unscaled).
    const juce::Rectangle<int> seqEditLabelArea { 120, 40, 70, 16 };
    const juce::Rectangle<int> seqPlaySwitchArea { 40, 112, 30, 24 };
    const juce::Rectangle<int> editLayerBSwitchArea { 150, 58, 30, 24 };

    // The envelope graph: its x by group, and its fixed top and size.
    constexpr int envelopeTop = 40, envelopeWidth = 250, envelopeHeight = 76;

    // Both program displays sit at (18, 20) of the program display group.
    constexpr int displayX = 18, displayY = 20;

    // Layer B's split-point strip, under the program display.
    constexpr int splitX = 6, splitY = 114, splitWidth = 269, splitHeight = 18;

    constexpr juce::uint32 panelFill = 0xFF292828;
}

//==============================================================================
int GroupClass::envelopeAttackIndex (int group) noexcept
{
    // Gives layer A's index of the attack stage; decay, sustain and release follow at steps of 3
    // because the three envelopes are interleaved. The amplifier's stages are 42, 45, 48 and 51,
    // the auxiliary envelope's 43, 46, 49 and 52. The result -1 doubles as the test for a group
    // without an envelope.
    switch (group)
    {
        // clang-format off
        case amplifier:     return 42;
        case auxEnvelope:   return 43;
        case lowpassFilter: return 41;
        default:            return -1;
        // clang-format on
    }
}

// Unscaled, like the other layout constants. The 0 is not used for placing, since a graph exists
// just for the three groups listed.
int GroupClass::envelopeX() const noexcept
{
    switch (groupNumber)
    {
        // clang-format off
        case amplifier:     return 310;
        case auxEnvelope:   return 324;
        case lowpassFilter: return 454;
        default:            return 0;
        // clang-format on
    }
}

GroupClass::GroupClass (MidiCntrState& state, int layerNumber, int group)
    : cntrState (state), layer (layerNumber), groupNumber (group)
{
    setBufferedToImage (true);
    setOpaque (true);

    const auto& model = cntrState.programModel;

    // Each control's position in the list is the order of these calls, and this panel listens to
    // it until the destructor.
    auto addControl = [this] (int index) {
        auto* c = controls.add (new KroCont (cntrState));
        addAndMakeVisible (c);
        c->InitializeSC (index);
        c->addChangeListener (this);
    };

    if (groupNumber != programDisplayGroup)
    {
        // Scans layer A's indices and shifts the matches for layer B: parameter 42 becomes 1066
        // there. Ascending order is what the position constants above rely on.
        for (int j = 0; j <= lastGroupedIndex; ++j)
            if ((int) model.paramGroup[j] == groupNumber)
                addControl (j + layerOffset * layer);
    }
    else if (layer == 1)
    {
        // Layer B's program display group holds the program-wide A-B mode and
        // split point, which have no layer offset.
        addControl (abModeIndex);
        // Must be added second: setNotifyOthers recognises the split point by position 1.
        addControl (splitPointIndex);
    }

    // Runs after the controls exist, and the size check stops early in a group that has fewer of
    // them.
    for (const auto& o : nameOffsets)
        if (o.group == groupNumber)
            for (int i = o.from; i <= o.to && i < controls.size(); ++i)
                controls[i]->nameOffset = o.offset;

    if (groupNumber == sequencer)
    {
        seqEditLabel = std::make_unique<KroLabel>();
        seqEditLabel->InitializeMe ({}, "Arial", 12.0f, 0xFFFFFFFF, juce::Font::plain, juce::Justification::centred);
        seqEditLabel->SetStyle (2, 0xFF000000, 0xFF9F9F9F);
        seqEditLabel->setBounds (seqEditLabelArea);
        seqEditLabel->setText ("EDIT");
        addAndMakeVisible (*seqEditLabel);

        // Kept unscaled in a member because the area differs by group and ScaleGroup needs it
        // again.
        switchArea = seqPlaySwitchArea;
        specialSwitch = std::make_unique<KroSwitch> (cntrState, layer == 0 ? KroSwitch::seqPlayASwitch
                                                                           : KroSwitch::seqPlayBSwitch);
        specialSwitch->ScaleMe (switchArea.getX(), switchArea.getY(), switchArea.getWidth(), switchArea.getHeight(), scale);
        addAndMakeVisible (*specialSwitch);
    }

    if (envelopeAttackIndex (groupNumber) >= 0)
    {
        envelope = std::make_unique<Envel> (cntrState.resources);
        // EnvelopeAction finds the stage parameters through this id, so it has to match the
        // panel's group.
        envelope->groupId = groupNumber;
        envelope->setBounds (envelopeX(), envelopeTop, envelopeWidth, envelopeHeight);
        addAndMakeVisible (*envelope);
        envelope->addChangeListener (this);
    }

    if (groupNumber == programDisplayGroup)
    {
        if (layer == 1)
        {
            programDisplay = std::make_unique<LCD_Comp> (false);

            splitStrip = std::make_unique<ZoneKeyClass>();
            splitStrip->ScaleMe (scale, splitX, splitY, splitWidth, splitHeight);
            addAndMakeVisible (*splitStrip);

            switchArea = editLayerBSwitchArea;
            specialSwitch = std::make_unique<KroSwitch> (cntrState, KroSwitch::editLayerBSwitch);
            specialSwitch->ScaleMe (switchArea.getX(), switchArea.getY(), switchArea.getWidth(), switchArea.getHeight(), scale);
            addAndMakeVisible (*specialSwitch);
        }
        else
        {
            programDisplay = std::make_unique<LCD_Comp> (true);
        }

        programDisplay->ScaleMe (displayX, displayY, 1.0f);
        addAndMakeVisible (*programDisplay);
        // Keeps the display above its siblings whatever order they are added in.
        programDisplay->setAlwaysOnTop (true);
    }

    // The highest position used here is 6, so one size check covers all three. The sync rate
    // starts hidden and setFxSection shows it when a delay is synced.
    if (groupNumber == effects && controls.size() > fxSyncRateControl)
    {
        controls[fxSyncRateControl]->setVisible (false);
        for (int i : { fxParam1Control, fxParam2Control, fxSyncRateControl })
            controls[i]->showName = true;
    }

    // Comes last because it goes by index and position over the finished list.
    setNotifyOthers();
}

GroupClass::~GroupClass()
{
    // Unregisters before the members are destroyed, so no child still refers to this panel while
    // it goes away.
    for (auto* c : controls)
        c->removeChangeListener (this);

    if (envelope != nullptr)
        envelope->removeChangeListener (this);
}

//==============================================================================
void GroupClass::setNotifyOthers()
{
    // Flags the controls whose value another part of the panel follows: the envelope graph, the
    // split strip or the effect section.
    const int attack = envelopeAttackIndex (groupNumber);

    for (int i = 0; i < controls.size(); ++i)
    {
        auto* c = controls[i];

        if (attack >= 0)
        {
            // The four stage controls of the group's envelope.
            const int k = c->paramIndex - (attack + layerOffset * layer);
            // For layer B's amplifier the base is 42 + 1024 = 1066, so index 1072 gives 6, the
            // sustain stage. Other distances are other parameters of the group and stay unflagged.
            if (k == 0 || k == 3 || k == 6 || k == 9)
                c->notifyOthers = true;
        }
        else if (groupNumber == programDisplayGroup && layer == 1 && i == 1)
        {
            c->notifyOthers = true;
        }
        else if (groupNumber == effects && (i == fxTypeControl || i == fxSyncControl))
        {
            // Type and sync together decide which effect controls show and what they are called.
            c->notifyOthers = true;
        }
    }
}

KroCont* GroupClass::controlFor (int index) const
{
    // Compares full indices, so layer B's need the 1024 included. The null result is an ordinary
    // answer: EditorPanel::Update_Groups uses it to try layer B's program display group instead.
    for (auto* c : controls)
        if (c->paramIndex == index)
            return c;

    return nullptr;
}

void GroupClass::UpdateParameter (int index, int value)
{
    // An index without a control is not an error here; the dependent parts are still updated
    // below.
    if (auto* c = controlFor (index))
        c->setValue (value);

    UpdateControls (index, value);
}

void GroupClass::UpdateControls (int index, int value)
{
    // No layer offset is added, because the split point is program-wide and bound under its plain
    // index.
    if (groupNumber == programDisplayGroup && layer == 1 && index == splitPointIndex)
    {
        if (splitStrip != nullptr)
            splitStrip->PutValue (value);
        return;
    }

    if (groupNumber == effects)
    {
        // Neither index nor value is used: the section is worked out afresh from the current
        // program, so it shows a new type or sync only once the program holds it.
        setFxSection();
        return;
    }

    const int attack = envelopeAttackIndex (groupNumber);
    if (attack < 0 || envelope == nullptr)
        return;

    const int k = index - (attack + layerOffset * layer);
    // Dividing by 3 turns the distances 0, 3, 6 and 9 into the graph's stages 0 to 3.
    if (k == 0 || k == 3 || k == 6 || k == 9)
        envelope->SetValue (k / 3, value);
}

void GroupClass::setFxSection()
{
    // Guards the fixed positions used below.
    if (groupNumber != effects || controls.size() <= fxSyncRateControl)
        return;

    const int type = cntrState.Program_Param_Get (fxTypeIndex + layerOffset * layer);
    const int sync = cntrState.Program_Param_Get (fxSyncIndex + layerOffset * layer);
    // Sync has an effect on visibility for the two digital delay types alone; any other type shows
    // parameter 1 even with sync on.
    const bool delaySynced = (type == 1 || type == 2) && sync != 0;

    auto* param1 = controls[fxParam1Control];
    auto* param2 = controls[fxParam2Control];
    auto* syncRate = controls[fxSyncRateControl];

    // A digital delay synced to the clock sets its time by the sync rate,
    // which takes parameter 1's place.
    if (param1->isVisible() == delaySynced)
        param1->setVisible (! delaySynced);
    // The sync rate's visibility follows delaySynced directly, parameter 1's is its opposite, so
    // exactly one of the two is shown.
    if (syncRate->isVisible() != delaySynced)
        syncRate->setVisible (delaySynced);

    const auto names = fxNamesOf (type, sync != 0);

    // Parameter 2's value texts follow its kind at once, not only at its
    // next value, so switching to or from the ring modulator shows at once.
    if (param2->labelKind != names.param2Kind)
    {
        param2->labelKind = names.param2Kind;
        // Made from the stored value, so the text changes its form without the parameter itself
        // changing.
        param2->valueText = cntrState.programModel.ParamCaption (param2->labelKind, param2->getStoredValue());
    }

    const std::pair<KroCont*, const char*> renames[] = {
        { param1, names.param1 }, { param2, names.param2 }, { syncRate, names.syncRate }
    };

    for (auto [c, name] : renames)
    {
        // An empty name belongs to the control that is out of use for this type; it keeps its old
        // name and needs no repaint.
        if (*name == 0)
            continue;

        c->paramName = name;
        c->repaint();
    }
}

void GroupClass::EnvelopeAction (Envel* graph)
{
    // Other actions of the graph carry no new stage values and are dropped.
    if (graph == nullptr || graph->lastAction != Envel::valuesChanged)
        return;

    const int attack = envelopeAttackIndex (graph->groupId);
    if (attack < 0)
        return;

    const int base = attack + layerOffset * layer;
    // The order must be attack, decay, sustain, release, because k / 3 picks the entry.
    const float stages[] = { graph->stageA, graph->stageD, graph->stageS, graph->stageR };

    for (auto* c : controls)
    {
        const int k = c->paramIndex - base;
        // The cast cuts off the fraction, so a stage of 63.9 is sent as 63. All four stages are
        // sent, not just the one that moved.
        if (k == 0 || k == 3 || k == 6 || k == 9)
            c->Send_Change ((int) stages[k / 3]);
    }
}

void GroupClass::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The source is identified by address, controls first and then the graph.
    for (auto* c : controls)
    {
        if (c == source)
        {
            // A context click leaves the value alone, so nothing depends on it. Otherwise the
            // control's pending value is passed on to the dependent parts.
            if (c->lastAction != KroCont::contextClick)
                UpdateControls (c->paramIndex, c->pendingValue);
            return;
        }
    }

    if (envelope != nullptr && source == envelope.get())
        EnvelopeAction (envelope.get());
}

//==============================================================================
void GroupClass::set_LTWH (int newLeft, int newTop, int newWidth, int newHeight)
{
    // The arguments are unscaled and are stored that way, so a later ScaleGroup can place the
    // panel again without them.
    left = newLeft;
    top = newTop;
    width = newWidth;
    height = newHeight;

    // Hides a panel that has scrolled out past the left edge. At scale 1 and width 250, a left of
    // -251 hides it, while -250 still counts as shown.
    if (-scaled ((float) left) > scaled ((float) width))
    {
        setVisible (false);
        shown = false;
    }
    else
    {
        ScaleGroup (scale);
        setVisible (true);
        shown = true;
        // The panel is buffered to an image, and a move alone would reuse the old one. Its
        // background depends on its position, so it has to be drawn anew.
        repaint();
    }

    // Needed for the hidden case, which skips ScaleGroup; for a shown panel it repeats the same
    // bounds.
    setBounds (scaled ((float) left), scaled ((float) top), scaled ((float) width), scaled ((float) height));
}

void GroupClass::ScaleGroup (float newScale)
{
    // Everything below is computed from unscaled numbers, not from current bounds, so repeated
    // scaling adds up no rounding errors.
    scale = newScale;

    for (auto* c : controls)
        c->ScaleMe (scale);

    if (envelope != nullptr)
    {
        envelope->uiScale = scale;
        envelope->setBounds (scaled ((float) envelopeX()), scaled ((float) envelopeTop),
                             scaled ((float) envelopeWidth), scaled ((float) envelopeHeight));
    }

    if (seqEditLabel != nullptr)
    {
        seqEditLabel->scale = scale;
        seqEditLabel->setBounds (scaled ((float) seqEditLabelArea.getX()), scaled ((float) seqEditLabelArea.getY()),
                                 scaled ((float) seqEditLabelArea.getWidth()), scaled ((float) seqEditLabelArea.getHeight()));
    }

    if (splitStrip != nullptr)
        splitStrip->ScaleMe (scale, splitX, splitY, splitWidth, splitHeight);

    // One call serves both kinds of switch, since switchArea was set to match the group.
    if (specialSwitch != nullptr)
        specialSwitch->ScaleMe (switchArea.getX(), switchArea.getY(), switchArea.getWidth(), switchArea.getHeight(), scale);

    setBounds (scaled ((float) left), scaled ((float) top), scaled ((float) width), scaled ((float) height));
}

void GroupClass::refreshGraphics()
{
    // Hidden controls, such as the effect section's unused one, are skipped.
    for (auto* c : controls)
        if (c->isVisible())
            c->repaint();
}

void GroupClass::paint (juce::Graphics& g)
{
    if (! shown)
        return;

    // The panel is declared opaque, so the fill has to cover its whole area before anything else
    // is drawn.
    g.fillAll (juce::Colour (panelFill));
    // The position in the parent is passed along too, which ties the drawn background to where the
    // panel currently stands.
    cntrState.PaintBackGroup (g, getX(), getY(), getWidth(), getHeight(), scale, groupNumber);
    PaintRect (g, 0, 0, width, height);
}

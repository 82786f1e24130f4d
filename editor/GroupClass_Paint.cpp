// The group panels' own drawing: the frame and title of a group and the
// captions of its controls, over the editor background. The controls draw
// only their images and values.

#include "editor/GroupClass.h"

#include "controller/MidiCntrState.h"
#include "widgets/KroCont.h"
#include "widgets/KroResor.h"

namespace
{
    // Typeface shared by the captions and titles drawn here; fontOf is the one place that uses it.
    constexpr const char* fontName = "Calibri";

    // Colours are 0xAARRGGBB; the leading FF makes all three fully opaque.
    constexpr juce::uint32 frameColour = 0xFFF0F0F0;
    constexpr juce::uint32 captionColour = 0xFFFFFFFF;
    constexpr juce::uint32 arrowColour = 0xFFDDDDDD;

    constexpr float titleFontHeight = 14.0f;
    constexpr float captionHeight = 16.0f;
    // A caption reaches this far past its control on either side.
    constexpr float captionMargin = 50.0f;

    // Layer B's program display texts: left-justified in boxes of a fixed
    // pixel width.
    constexpr int layerBTextWidth = 100;
    // Unlike the width above, this height is multiplied by the scale, so at a small scale the
    // boxes get flatter but stay 100 pixels wide.
    constexpr float layerBTextHeight = 20.0f;

    // Above the destination menus of the controller group's five sources:
    // (control position, text).
    struct SourceLabel
    {
        // Position in controls, not a parameter index, so it depends on the creation order of the
        // group's controls.
        int control;
        const char* text;
    };
    constexpr SourceLabel sourceLabels[] = {
        // clang-format off
        { 1, "MOD WHEEL" }, { 3, "PRESSURE" }, { 5, "BREATH CONT" }, { 7, "VELOCITY" }, { 9, "FOOT PEDAL" },
        // clang-format on
    };
    constexpr float sourceLabelRise = 20.0f;

    juce::Font fontOf (float height)
    {
        return juce::Font (fontName, height, juce::Font::plain);
    }

    bool listed (std::initializer_list<int> list, int v)
    {
        return std::find (list.begin(), list.end(), v) != list.end();
    }
}

//==============================================================================
void GroupClass::PaintRect (juce::Graphics& g, int x, int y, int w, int h)
{
    using Painter = void (GroupClass::*) (juce::Graphics&, int, int, int, int);
    // Indexed by groupNumber, so the entries must stay in the order of the Group enum. The null
    // entries at 0 and 9 keep the later painters at their numbers; without the one at 9, group 10
    // would be drawn by the clock's painter.
    static const Painter painters[] = {
        // clang-format off
        nullptr,
        &GroupClass::Paint_1_Osc, &GroupClass::Paint_2_Aenv, &GroupClass::Paint_3_Xenv, &GroupClass::Paint_4_Fenv,
        &GroupClass::Paint_5_fx, &GroupClass::Paint_6_lfo, &GroupClass::Paint_7_mod, &GroupClass::Paint_8_glid,
        nullptr,
        &GroupClass::Paint_10_misc, &GroupClass::Paint_11_Clk, &GroupClass::Paint_12_Seq, &GroupClass::Paint_13_Arp,
        &GroupClass::Paint_14_cont, &GroupClass::Paint_15_LCD,
        // clang-format on
    };

    // The range check comes first because it guards the table lookup after it. A number outside 0
    // to 15, or a group with a null entry, draws nothing.
    if (juce::isPositiveAndBelow (groupNumber, (int) std::size (painters)) && painters[groupNumber] != nullptr)
        (this->*painters[groupNumber]) (g, x, y, w, h);
}

// The position arguments are unnamed because drawing is relative to the panel's own top left
// corner; only the size matters. Group painters call this before drawing captions, since it leaves
// the title's font and the frame's colour set in g.
void GroupClass::Paint_Regular (juce::Graphics& g, int, int, int w, int h, int titleWidth, juce::String title)
{
    const float s = scale;

    g.setColour (juce::Colour (frameColour));
    // The outline is inset 6 units left and right, 8 at the top and 4 at the bottom. For w = 200
    // at scale 0.5 it starts at x = 3 and is 200 * 0.5 - 6 = 94 pixels wide.
    g.drawRoundedRectangle (6.0f * s, 8.0f * s, (float) w * s - 12.0f * s, (float) h * s - 12.0f * s,
                            10.0f * s, 2.0f * s);

    // Centres the title box in the panel: with w = 300, titleWidth = 136 and scale 1, tx is (300 -
    // 136) / 2 = 82. titleWidth also sets the length of the gap, so a longer title needs a larger
    // value.
    const int tw = (int) ((float) titleWidth * s);
    const int tx = (int) (((float) w * s - (float) tw) * 0.5f);

    // The title stands in a gap of the outline's top edge.
    cntrState.PaintCaptionBack (g, tx, (int) (7.0f * s), tw, (int) (4.0f * s), s);

    // Set again because PaintCaptionBack has used the same Graphics since the outline was drawn.
    g.setColour (juce::Colour (frameColour));
    g.setFont (fontOf (titleFontHeight * s));
    g.drawText (title, tx, 0, tw, (int) (titleFontHeight * s), juce::Justification::centred, true);
}

//==============================================================================
void GroupClass::paintCaptionAt (juce::Graphics& g, const KroCont& c, float y, const juce::String& text)
{
    // The box widens equally on both sides, which keeps the text centred on the control. With
    // baseX = 100 and baseW = 40 it runs from 50 to 190, centre 120. Font and colour are whatever
    // the caller left in g.
    g.drawText (text, scaled (c.baseX - captionMargin), scaled (y), scaled (c.baseW + 2.0f * captionMargin),
                scaled (captionHeight), juce::Justification::centred, false);
}

void GroupClass::paintCaption (juce::Graphics& g, const KroCont& c)
{
    // nameOffset counts from the control's top edge, not its bottom, in unscaled units.
    paintCaptionAt (g, c, c.baseY + (float) c.nameOffset, c.paramName);
}

// Captions every control whose position is not in skipped. The font and colour set here stay in g,
// and painters rely on that when they add captions of their own afterwards.
void GroupClass::paintCaptions (juce::Graphics& g, std::initializer_list<int> skipped)
{
    g.setFont (fontOf (captionFontHeight * scale));
    g.setColour (juce::Colour (captionColour));

    for (int i = 0; i < controls.size(); ++i)
        if (! listed (skipped, i))
            paintCaption (g, *controls[i]);
}

//==============================================================================
void GroupClass::Paint_1_Osc (juce::Graphics& g, int x, int y, int w, int h)
{
    // Positions in controls. Adding or removing a control ahead of one of these shifts it, and the
    // numbers must follow.
    constexpr int shape1 = 4, shape2 = 5, sync = 15;

    Paint_Regular (g, x, y, w, h, 136, "OSCILLATORS");
    paintCaptions (g, { shape1, shape2, sync });

    // OwnedArray returns null for a position past its end, so a control that was not created is
    // passed over.
    if (const auto* c = controls[sync])
        paintCaptionAt (g, *c, c->baseY + 28.0f, c->paramName);

    // The two shape strips share one word, left of each strip.
    if (const auto* c = controls[shape1])
    {
        // Without a second strip the word is drawn twice on the first strip's row, which looks the
        // same as once. Both rows take their horizontal place from the first strip.
        const auto* d = controls[shape2];
        for (float rowY : { c->baseY, d != nullptr ? d->baseY : c->baseY })
            g.drawText ("SHAPE", scaled (c->baseX - 110.0f), scaled (rowY + 26.0f), scaled (c->baseW + 100.0f),
                        scaled (captionHeight), juce::Justification::centred, false);
    }
}

void GroupClass::Paint_2_Aenv (juce::Graphics& g, int x, int y, int w, int h)
{
    Paint_Regular (g, x, y, w, h, 170, cntrState.programModel.GroupName (amplifier));
    // An empty list skips nothing, so all controls of the group get the standard caption.
    paintCaptions (g, {});
}

void GroupClass::Paint_3_Xenv (juce::Graphics& g, int x, int y, int w, int h)
{
    constexpr int repeat = 1;

    Paint_Regular (g, x, y, w, h, 170, "AUXILIARY ENVELOPE");
    paintCaptions (g, { repeat });

    // Placed a fixed 22 units below the control's top instead of at its nameOffset.
    if (const auto* c = controls[repeat])
        paintCaptionAt (g, *c, c->baseY + 22.0f, c->paramName);
}

void GroupClass::Paint_4_Fenv (juce::Graphics& g, int x, int y, int w, int h)
{
    Paint_Regular (g, x, y, w, h, 140, cntrState.programModel.GroupName (lowpassFilter));
    paintCaptions (g, {});
}

void GroupClass::Paint_5_fx (juce::Graphics& g, int x, int y, int w, int h)
{
    // Parameters 1 and 2 and the sync rate show their changing names themselves.
    Paint_Regular (g, x, y, w, h, 136, "EFFECT");
    paintCaptions (g, { 3, 4, 6 });
}

void GroupClass::Paint_6_lfo (juce::Graphics& g, int x, int y, int w, int h)
{
    Paint_Regular (g, x, y, w, h, 40, "LFO");

    // paintCaptions skips by position, while here the choice is by style, so its font and colour
    // setup has to be repeated.
    g.setFont (fontOf (captionFontHeight * scale));
    g.setColour (juce::Colour (captionColour));

    // The shape strips label their own rows.
    for (auto* c : controls)
        if (c->ctrlStyle != KroCont::lfoShapeStrip)
            paintCaption (g, *c);
}

void GroupClass::Paint_7_mod (juce::Graphics& g, int x, int y, int w, int h)
{
    Paint_Regular (g, x, y, w, h, 112, cntrState.programModel.GroupName (modulation));
    paintCaptions (g, {});
}

void GroupClass::Paint_8_glid (juce::Graphics& g, int x, int y, int w, int h)
{
    Paint_Regular (g, x, y, w, h, 60, "GLIDE");
    paintCaptions (g, { 2 });
}

void GroupClass::Paint_10_misc (juce::Graphics& g, int x, int y, int w, int h)
{
    Paint_Regular (g, x, y, w, h, 146, "MISC PARAMETERS");
    paintCaptions (g, {});
}

void GroupClass::Paint_11_Clk (juce::Graphics& g, int x, int y, int w, int h)
{
    Paint_Regular (g, x, y, w, h, 80, "CLOCK");
    paintCaptions (g, { 1 });
}

void GroupClass::Paint_12_Seq (juce::Graphics& g, int x, int y, int w, int h)
{
    const float s = scale;

    Paint_Regular (g, x, y, w, h, 120, "SEQUENCER");
    // Leaves out the last control, however many there are. With no controls the value is -1, which
    // matches no position.
    paintCaptions (g, { controls.size() - 1 });

    // From the sequencer type selector down to the sequencer play switch.
    g.setColour (juce::Colour (arrowColour));
    // The arrow's coordinates are fixed and not read from the controls, so moving either control
    // means changing them too. The shaft runs from y = 74 to 104, where the head's base takes
    // over.
    g.drawLine (55.0f * s, 74.0f * s, 55.0f * s, 104.0f * s, 2.0f * s);

    juce::Path head;
    // Tip at (55, 110), base from x = 52 to 58, so the head is centred on the shaft.
    head.addTriangle (55.0f * s, 110.0f * s, 58.0f * s, 104.0f * s, 52.0f * s, 104.0f * s);
    g.fillPath (head);
}

void GroupClass::Paint_13_Arp (juce::Graphics& g, int x, int y, int w, int h)
{
    Paint_Regular (g, x, y, w, h, 136, "ARPEGGIATOR");
    paintCaptions (g, { 0 });
}

void GroupClass::Paint_14_cont (juce::Graphics& g, int x, int y, int w, int h)
{
    Paint_Regular (g, x, y, w, h, 116, cntrState.programModel.GroupName (controllers));
    paintCaptions (g, {});

    // Must follow paintCaptions, which sets its own smaller font; the colour it set is still in
    // use. At scale 1 a captionFontHeight of 11 gives 13 here.
    g.setFont (fontOf ((captionFontHeight + 2.0f) * scale));

    for (const auto& label : sourceLabels)
        if (const auto* c = controls[label.control])
            paintCaptionAt (g, *c, c->baseY - sourceLabelRise, label.text);
}

// Draws no frame or title, so the size arguments go unused. Layer A's panel gets just the logo,
// layer B's the texts beside its switches.
void GroupClass::Paint_15_LCD (juce::Graphics& g, int, int, int, int)
{
    const float s = scale;

    if (layer == 0)
    {
        AppLogos::draw_R2_Logo (g, 16, 94, s);
        return;
    }

    // Both controls are needed as anchors for the texts; if either is absent, none is drawn.
    const auto* abMode = controls[0];
    const auto* splitPoint = controls[1];
    if (abMode == nullptr || splitPoint == nullptr)
        return;

    g.setFont (fontOf (captionFontHeight * s));
    g.setColour (juce::Colour (captionColour));

    const int boxHeight = (int) (layerBTextHeight * s);
    // Takes coordinates that are already scaled, unlike the caption helpers above, which scale
    // their arguments themselves.
    auto text = [&g, boxHeight] (const char* t, int tx, int ty) {
        g.drawText (t, tx, ty, layerBTextWidth, boxHeight, juce::Justification::centredLeft, false);
    };

    // The two positions of the A-B mode switch, the edit-layer-B switch's
    // name, and the split point box's name on its left.
    const int x0 = (int) ((abMode->baseX + 34.0f) * s);
    // Also the row of the edit switch's name, which is placed relative to the A-B switch and not
    // to its own control.
    const int y0 = (int) (s * abMode->baseY);
    text ("Split A|B", x0, y0);
    // Half the switch's height lower: with baseH = 40 at scale 0.5, 10 pixels below the first
    // line.
    text ("Stack A+B", x0, (int) (abMode->baseH * 0.5f * s + (float) y0));
    text ("Edit Layer B", (int) (116.0f * s + (float) x0), y0);
    text ("SPLIT POINT", (int) ((splitPoint->baseX - 100.0f) * s), (int) (s * splitPoint->baseY));
}

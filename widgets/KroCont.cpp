/*
 * Shows one program parameter as a knob, value box, switch or LED strip and turns mouse gestures
 * into new values. bind fixes the parameter, style and rectangle; the table in rowOf then decides
 * which function paints the control and which handles a press. Presses that pick a value pass
 * through pressNewValue, knob drags through Send_Change. The value lives in the program's edit
 * buffer: switches and strips paint from it, while knobFrame and valueText are copies that
 * setValue and showValue refresh. A user's choice is reported to the cableList listeners, a value
 * arriving through setValue is not.
 */
#include "widgets/KroCont.h"

#include "controller/MidiCntrState.h"
#include "model/DSIProgram.h"
#include "widgets/KroResor.h"
#include "widgets/ValueBox.h"

#include <cmath>

namespace
{
    constexpr const char* fontName = "Calibri";
    constexpr const char* noCaption = "*/*";

    constexpr juce::uint32 white = 0xFFFFFFFF;
    constexpr juce::uint32 knobTextColour = 0xFFEEEEEE;
    constexpr juce::uint32 seqPolyBoxColour = 0xFFDDDDDD;
    constexpr int seqTypeKind = 81;          // the sequencer type's strip names its rows itself

    // The number of the last frame, not a count: frames run from 0 to 60.
    constexpr int knobFrames = 60;

    // Cells of the LED images (source rectangles).
    constexpr int squareLedSize = 20, squareLitX = 21;
    // The unlit cell covers columns 0 to 27, column 28 is skipped and the lit cell begins at 29;
    // the other two images follow the same pattern.
    constexpr int rectCellW = 28, rectCellH = 20, rectLitX = 29;
    constexpr int stripLedSize = 10, stripLitX = 11;

    // Knob drags: pixels per value step, by the parameter's maximum. Short
    // ranges need a longer drag per step to be settable at all.
    struct DragDivisor
    {
        // Exclusive bound. The first row that fits wins, so the rows must stay in rising order: a
        // maximum of 14 takes 15 pixels per step, 15 takes 8, and 20 or more falls through to
        // fineDragPixels.
        int belowMaximum;
        int pixels;
    };
    constexpr DragDivisor dragDivisors[] = { { 15, 15 }, { 20, 8 } };
    constexpr int fineDragPixels = 1;

    // Fixed press bands (unscaled y upper bounds) of the strips whose bands do
    // not follow their drawn rows; a press below the last bound is the last value.
    constexpr int arpModeBands[] = { 17, 35, 53, 71 };
    constexpr int glideModeBands[] = { 17, 35, 52 };
    constexpr int oscShapeBands[] = { 6, 17, 35, 52 };

    // Returns the first band whose scaled upper bound lies above y. For arpModeBands at scale 1, y
    // = 16 gives 0, y = 17 gives 1 and y = 71 or more gives 4, so n bounds stand for n + 1 values.
    template <size_t n>
    int bandOf (const int (&bands)[n], int y, float scale)
    {
        for (size_t i = 0; i < n; ++i)
            if ((float) y < (float) bands[i] * scale)
                return (int) i;
        return (int) n;
    }

    juce::Font fontOf (float height, float scale)
    {
        return juce::Font (fontName, height * scale, juce::Font::plain);
    }
}

//==============================================================================
// What each control style draws, what a press on it does, and what binding sets.
struct KroCont::StyleRow
{
    int style;
    void (*paint) (KroCont&, juce::Graphics&);
    void (*press) (KroCont&, int x, int y);
    int nameOffset;      // -1: binding leaves it
    int stripRows;       // rows of a strip whose press divides its height evenly
    juce::Image KroCont::* image;          // loaded at binding, or none
    const char* const* imageData;
    const int* imageSize;
};

// Finds the row by a linear search; the table is static, so the returned pointer stays valid. A
// style without a row gives null, and then bind loads no image, paint draws nothing and a press
// does nothing.
const KroCont::StyleRow* KroCont::rowOf (int style)
{
    // A press on the value box or the knob changes no value yet: the first arms the popup, the
    // second records the value that mouseDrag counts from. The A/B press splits at half the
    // unscaled height, where Make_ABSwitch places its lower cell.
    static const StyleRow rows[] = {
        { valueBoxStyle,
          [] (KroCont& c, juce::Graphics& g) { c.Make_Label_LCD (g); },
          [] (KroCont& c, int, int y) { if (ValueBox::inBox (y, c.uiScale)) c.popupArmed = true; },
          20, 0,
          &KroCont::labelBoxImage, &KroResCont::valueBox_png, &KroResCont::valueBox_pngSize },
        { knobStyle,
          [] (KroCont& c, juce::Graphics& g) { c.Make_Knob (g); },
          [] (KroCont& c, int, int) { c.dragArmed = true; c.dragStartValue = c.getStoredValue(); },
          56, 0,
          nullptr, nullptr, nullptr },
        { abSelectorStyle,
          [] (KroCont& c, juce::Graphics& g) { c.Make_ABSwitch (g); },
          [] (KroCont& c, int, int y) { c.SwitchAB ((float) y < (float) (c.baseHeight / 2) * c.uiScale ? 0 : 1); },
          -1, 0,
          &KroCont::ledImage, &KroResCont::led_r2_rect_png, &KroResCont::led_r2_rect_pngSize },
        { ledSwitchStyle,
          [] (KroCont& c, juce::Graphics& g) { c.Make_LEDv (g); },
          [] (KroCont& c, int, int) { c.SwitchGesture(); },
          39, 0,
          &KroCont::ledImage, &KroResCont::led_r2_sqr_png, &KroResCont::led_r2_sqr_pngSize },
        { arpModeStrip,
          [] (KroCont& c, juce::Graphics& g) { c.Make_StripLed_Single (g, 5); },
          [] (KroCont& c, int, int y) { c.SwitchStripLedGesture_5 (y); },
          -1, 0,
          &KroCont::stripLedImage, &KroResCont::led_lphp_png, &KroResCont::led_lphp_pngSize },
        { glideModeStrip,
          [] (KroCont& c, juce::Graphics& g) { c.Make_StripLed_Single (g, 4); },
          [] (KroCont& c, int, int y) { c.SwitchStripLedGesture_4 (y); },
          -1, 0,
          &KroCont::stripLedImage, &KroResCont::led_lphp_png, &KroResCont::led_lphp_pngSize },
        { lfoShapeStrip,
          [] (KroCont& c, juce::Graphics& g) { c.Make_StripLed_Single (g, 5); },
          [] (KroCont& c, int, int y) { c.SwitchStripLedGesture (y); },
          -1, 5,
          &KroCont::stripLedImage, &KroResCont::led_lphp_png, &KroResCont::led_lphp_pngSize },
        { oscShapeStrip,
          [] (KroCont& c, juce::Graphics& g) { c.Make_StripLed_Shape (g, 4); },
          [] (KroCont& c, int, int y) { c.SwitchStripLedGesture_4G (y); },
          -1, 0,
          &KroCont::stripLedImage, &KroResCont::led_lphp_png, &KroResCont::led_lphp_pngSize },
        { seqTypeStrip,
          [] (KroCont& c, juce::Graphics& g) { c.Make_StripLed_Single (g, 2); },
          [] (KroCont& c, int, int y) { c.SwitchStripLedGesture (y); },
          -1, 2,
          &KroCont::stripLedImage, &KroResCont::led_lphp_png, &KroResCont::led_lphp_pngSize },
        { clockDivideStrip,
          [] (KroCont& c, juce::Graphics& g) { c.Make_StripLed_TmSig (g); },
          [] (KroCont& c, int x, int y) { c.SwitchStripLedGesture_10 (x, y); },
          -1, 7,
          &KroCont::stripLedImage, &KroResCont::led_lphp_png, &KroResCont::led_lphp_pngSize },
    };

    for (const auto& row : rows)
        if (row.style == style)
            return &row;

    return nullptr;
}

//==============================================================================
KroCont::KroCont (MidiCntrState& state)
    : cntrState (state)
{
}

KroCont::~KroCont() = default;

void KroCont::InitializeSC (int index)
{
    const auto& model = cntrState.programModel;

    // Styles are stored as 16-bit values with -1 as 65535.
    bind (index, (int) (juce::int16) model.ctrlStyle[index],
          (int) model.ctrlX[index], (int) model.ctrlY[index], (int) model.ctrlW[index], (int) model.ctrlH[index]);
}

void KroCont::InitializeAsOther (int index, int style, int x, int y, int w, int h)
{
    bind (index, style, x, y, w, h);
}

// Leaves valueText alone and reads no stored value, so setValue or showValue has to follow before
// the text and the knob show the parameter's current state.
void KroCont::bind (int index, int style, int x, int y, int w, int h)
{
    const auto& model = cntrState.programModel;

    paramIndex = index;
    paramName = model.paramNames[index];
    labelKind = (int) model.labelKind[index];
    ctrlStyle = style;

    baseX = (float) x;
    baseY = (float) y;
    baseW = (float) w;
    baseH = (float) h;
    baseWidth = w;
    baseHeight = h;
    // Unscaled, whatever uiScale holds; ScaleMe sets the scaled bounds.
    setBounds (x, y, w, h);

    if (const auto* row = rowOf (style))
    {
        if (row->nameOffset >= 0)
            nameOffset = row->nameOffset;

        // An image once loaded stays when the control is bound again.
        if (row->image != nullptr)
            this->*(row->image) = KroResor::imageFromMemory (*row->imageData, *row->imageSize);
    }

    if (style == knobStyle)
        knobFrame = 0;
}

// Computes from the unscaled base rectangle each time, so rounding errors do not add up over
// repeated scaling.
void KroCont::applyBounds()
{
    setBounds (scaled (baseX), scaled (baseY), scaled (baseW), scaled (baseH));
}

void KroCont::ScaleMe (float scale)
{
    uiScale = scale;
    applyBounds();
}

void KroCont::MoveIt (int x, int y)
{
    baseX = (float) x;
    baseY = (float) y;
    applyBounds();
}

//==============================================================================
int KroCont::getStoredValue() const
{
    if (! juce::isPositiveAndBelow (paramIndex, ProgramImage::imageBytes))
        return 0;

    return cntrState.Program_Param_Get (paramIndex);
}

int KroCont::getMinimum() const { return (int) cntrState.programModel.minValue[paramIndex]; }
int KroCont::getMaximum() const { return (int) cntrState.programModel.maxValue[paramIndex]; }

void KroCont::storeValue (int v)
{
    // Only the edit buffer is the control's to write: the ids above it are the
    // special parameters, which have switches of their own.
    if (juce::isPositiveAndBelow (paramIndex, ProgramImage::imageBytes))
        cntrState.Program_Param_Set (paramIndex, v);
}

int KroCont::GetValueK (int v) const
{
    const double maximum = cntrState.programModel.maxValue[paramIndex];
    const double minimum = cntrState.programModel.minValue[paramIndex];
    const int r = (int) (maximum - minimum);
    const int a = (int) ((double) v - minimum);

    // A parameter without a range (an index beyond the model's tables) has
    // no frame but the first; the formula would divide by zero.
    if (r <= 0)
        return 0;

    // Works out to 60 * a / r, so the minimum gives 0 and the maximum 60. With a range of 0 to
    // 127, 64 gives about 30.24 and so frame 30.
    const double f = (300.0 - (double) (r - a) * (300.0 / (double) r)) / 5.0;
    // The clamp holds a value outside the range to the end frames. In the default rounding mode
    // halves go to the even frame: with a range of 0 to 120, value 1 gives 0.5 and frame 0, value
    // 3 gives 1.5 and frame 2.
    return (int) std::nearbyint (juce::jlimit (0.0, (double) knobFrames, f));
}

void KroCont::showStored()
{
    if (ctrlStyle == knobStyle)
        knobFrame = GetValueK (getStoredValue());
}

void KroCont::setValue (int v)
{
    // The edit buffer holds v already when a value arrives from outside; the
    // byte is written as it stands, without the exclusion a user's edit runs.
    if (juce::isPositiveAndBelow (paramIndex, ProgramImage::imageBytes))
    {
        // Held only for the write, not for the caption and the repaint. The size test is needed
        // because setUnchecked does not check the index in release builds, and the mask keeps the
        // low byte: 300 would be stored as 44.
        const juce::ScopedLock sl (cntrState.stateLock);
        auto& buffer = cntrState.workingBank.editBuffer;
        if (paramIndex < buffer.size())
            buffer.setUnchecked (paramIndex, (juce::uint8) (v & 0xFF));
    }

    // After the write, since the knob frame is worked out from the buffer and not from v.
    showStored();
    valueText = cntrState.programModel.ParamCaption (labelKind, v);
    repaint();
}

// Expects v to be in the store already, because the knob frame comes from there and only the text
// from v. Asks for no repaint; that is left to the caller.
void KroCont::showValue (int v)
{
    showStored();
    valueText = cntrState.programModel.ParamCaption (labelKind, v);
}

void KroCont::ValueChanged (int v)
{
    commitValue (v);
}

void KroCont::Send_Change (int v)
{
    stepTo (v);
}

void KroCont::Control_Action (int code)
{
    runAction (code);
}

void KroCont::announceChoice()
{
    // The value reported is the stored one, which a click reports even when
    // it did not change.
    const int index = paramIndex;
    const int b = getStoredValue();
    // Index and value are captured as copies, so each listener gets the same pair even if an
    // earlier one changes or rebinds this control.
    cntrState.cableList.callListeners ([index, b] (CableListener& l) {
        // Stored here already: the processor reports it to the host and sends it.
        constexpr bool toSynth = true, toHost = false, notifyHost = true, updateGui = false;
        l.PARAMETER_CHANGE (index, b, toSynth, toHost, notifyHost, updateGui);
    });

    if (notifyOthers)
        sendChangeMessage();
}

int KroCont::Menu_Parameter_At()
{
    const auto& model = cntrState.programModel;
    const int kind = labelKind;

    // Every value from 0 up: the popup lists the captions the value can show,
    // and a choice below the minimum is clamped when it is applied.
    auto menu = ValueBox::buildMenu (getMaximum(), [&model, kind] (int v) { return model.ParamCaption (kind, v); }, noCaption);
    return ValueBox::choose (menu, *this, cntrState.programModel.setLAF());
}

//==============================================================================
void KroCont::pressAt (int x, int y)
{
    if (const auto* row = rowOf (ctrlStyle))
        row->press (*this, x, y);
}

void KroCont::mouseDrag (const juce::MouseEvent& e)
{
    if (uiScale < minScale || ! dragArmed || ctrlStyle != knobStyle)
        return;

    const int maximum = getMaximum();
    int k = fineDragPixels;
    for (const auto& d : dragDivisors)
    {
        if (maximum < d.belowMaximum)
        {
            k = d.pixels;
            break;
        }
    }

    // Right and up raise the value. Counting from the value at the press keeps partial steps from
    // getting lost between events. Each axis is truncated on its own: with 15 pixels per step, a
    // start of 4 dragged 31 right and 16 up gives 4 + 2 + 1 = 7, while 14 right and 14 up changes
    // nothing.
    Send_Change (dragStartValue + (e.x - pressX) / k - (e.y - pressY) / k);
}

//==============================================================================
void KroCont::pressNewValue (int v)
{
    // Set first, because Control_Action carries only a code and the value travels in pendingValue.
    pendingValue = v;
    Control_Action (userChange);
}

void KroCont::SwitchAB (int half)
{
    // The upper cell stands for 2, the lower for 1, and 0 lights neither. With 2 stored, a press
    // on the upper half gives 0 and one on the lower half gives 1.
    const int v = getStoredValue();

    // Each cell toggles its own value; lighting one puts the other out.
    if (half == 0)
        pressNewValue (v == 2 ? 0 : 2);
    else
        pressNewValue (v == 1 ? 0 : 1);
}

void KroCont::SwitchGesture()
{
    // The LED's width reacts, at any height. A control 56 wide puts it at x0 = 18, so at scale 1
    // presses from 19 to 37 count.
    const int x0 = (baseWidth - squareLedSize) / 2;

    if ((float) pressX > (float) x0 * uiScale && (float) pressX < (float) (x0 + squareLedSize) * uiScale)
        pressNewValue (getStoredValue() == 0 ? 1 : 0);
}

void KroCont::SwitchStripLedGesture (int y)
{
    const auto* row = rowOf (ctrlStyle);
    const int rows = row != nullptr && row->stripRows > 0 ? row->stripRows : 1;

    // With a height of 90, five rows and scale 1, y = 40 gives 2.22 and so value 2. At the lower
    // edge y = 90 gives 5.0, which the clamp brings back to a maximum of 4.
    auto q = (float) y / ((float) baseHeight * uiScale / (float) rows);
    q = juce::jmax (q, (float) getMinimum());
    q = juce::jmin (q, (float) getMaximum());
    pressNewValue ((int) q);
}

// clang-format off
void KroCont::SwitchStripLedGesture_4 (int y)    { pressNewValue (bandOf (glideModeBands, y, uiScale)); }
// The bands give 0 to 4 for four drawn rows: at scale 1, the top 6 pixels pick 0, which lights no
// LED, and y = 10 picks 1, the first LED.
void KroCont::SwitchStripLedGesture_4G (int y)   { pressNewValue (bandOf (oscShapeBands, y, uiScale)); }
void KroCont::SwitchStripLedGesture_5 (int y)    { pressNewValue (bandOf (arpModeBands, y, uiScale)); }
// clang-format on

void KroCont::SwitchStripLedGesture_10 (int x, int y)
{
    // Has to match leftRows in Make_StripLed_TmSig, or presses would pick other values than the
    // LEDs drawn there.
    constexpr int rows = 7;
    int v = (int) ((float) y / ((float) baseHeight * uiScale / (float) rows));

    // The right column continues where the left one ends. With a height of 126 at scale 1, y = 40
    // is row 2: value 2 on the left, 9 on the right.
    if ((float) x > (float) (baseWidth / 2) * uiScale)
        v += rows;

    // The right column draws six LEDs, but a press can hit a seventh row, which gives 13; the
    // clamp brings that back to the parameter's maximum if it is lower.
    pressNewValue (clampToRange (v));
}

//==============================================================================
void KroCont::paint (juce::Graphics& g)
{
    if (const auto* row = rowOf (ctrlStyle))
        row->paint (*this, g);
}

void KroCont::Make_Label_LCD (juce::Graphics& g)
{
    ValueBox::paint (g, labelBoxImage, baseWidth, valueText, uiScale);
}

void KroCont::Make_Knob (juce::Graphics& g)
{
    const int w = scaled ((float) baseWidth);

    cntrState.resources.PaintKnob_WithIndicator (g, baseWidth, knobFrame, 0, uiScale);

    g.setColour (juce::Colour (knobTextColour));
    g.setFont (fontOf (11.0f, uiScale));
    g.drawText (valueText, juce::Rectangle<int> (0, scaled (44), w, scaled (18)), juce::Justification::centred, false);

    if (showName)
    {
        g.setColour (juce::Colour (white));
        g.setFont (fontOf (10.0f, uiScale));
        g.drawText (paramName, juce::Rectangle<int> (0, scaled (28), w, scaled ((float) baseHeight)),
                    juce::Justification::centred, false);
    }
}

void KroCont::Make_ABSwitch (juce::Graphics& g)
{
    const int v = getStoredValue();
    const int w = scaled (rectCellW), h = scaled (rectCellH);

    // JUCE draws images with the opacity of the current colour, so an opaque colour has to be set
    // first.
    g.setColour (juce::Colours::black);
    g.drawImage (ledImage, 0, 0, w, h, v == 2 ? rectLitX : 0, 0, rectCellW, rectCellH);
    g.drawImage (ledImage, 0, scaled ((float) (baseHeight / 2)), w, h, v == 1 ? rectLitX : 0, 0, rectCellW, rectCellH);
}

void KroCont::Make_LEDv (juce::Graphics& g)
{
    const int v = getStoredValue();
    if (v != 0 && v != 1)
        return;

    // The same position as in SwitchGesture; the two must move together or presses miss the LED.
    const int x0 = (baseWidth - squareLedSize) / 2;
    const int size = scaled (squareLedSize);

    g.setColour (juce::Colours::black);
    g.drawImage (ledImage, scaled ((float) x0), 0, size, size, v == 1 ? squareLitX : 0, 0, squareLedSize, squareLedSize);
}

void KroCont::drawStripLed (juce::Graphics& g, int x, int y, bool lit)
{
    const int size = scaled (stripLedSize);
    g.drawImage (stripLedImage, x, y, size, size, lit ? stripLitX : 0, 0, stripLedSize, stripLedSize);
}

void KroCont::Make_StripLed_Single (juce::Graphics& g, int rows)
{
    const auto& model = cntrState.programModel;
    const int v = getStoredValue();
    // Kept as a float and cut to a pixel only per row, so the loss does not grow down the strip: a
    // height of 90 with five rows at scale 1.25 gives 22.5, and row 3 starts at 67.
    const float pitch = (float) (baseHeight / rows) * uiScale;
    const int textW = scaled ((float) baseWidth), textH = scaled (18);

    auto rowText = [&] (int j, const juce::String& text) {
        g.drawText (text, juce::Rectangle<int> (scaled (24), (int) ((float) j * pitch), textW, textH),
                    juce::Justification::centredLeft, false);
    };

    g.setFont (fontOf (12.0f, uiScale));
    g.setColour (juce::Colour (white));

    if (labelKind == seqTypeKind && ctrlStyle == seqTypeStrip)
    {
        // The polyphonic row sits on a light box, whichever type is chosen.
        rowText (0, "Gated");
        g.setColour (juce::Colour (seqPolyBoxColour));
        // Filled before its text is drawn, as it would otherwise cover it.
        g.fillRoundedRectangle ((float) 0, (float) scaled (20), (float) scaled (56), (float) scaled (16), (float) scaled (4));
        g.setColour (juce::Colours::black);
        rowText (1, "Poly");
    }
    else
    {
        for (int j = 0; j < rows; ++j)
            rowText (j, model.ParamCaption (labelKind, j));
    }

    g.setColour (juce::Colour (white));
    for (int j = 0; j < rows; ++j)
        drawStripLed (g, scaled (8), (int) ((float) scaled (3) + (float) j * pitch), v == j);
}

void KroCont::Make_StripLed_Shape (juce::Graphics& g, int rows)
{
    const auto& model = cntrState.programModel;
    // With 3 stored, the third LED is lit, the one at k = 2; with 0 stored all stay dark.
    const int v = getStoredValue();
    const float pitch = (float) (baseHeight / rows) * uiScale;
    const int textW = scaled ((float) baseWidth), textH = scaled (18);

    g.setFont (fontOf (12.0f, uiScale));
    g.setColour (juce::Colour (white));

    for (int j = 0; j < rows; ++j)
        g.drawText (model.ParamCaption (labelKind, j), juce::Rectangle<int> (scaled (24), (int) ((float) j * pitch), textW, textH),
                    juce::Justification::centredLeft, false);

    // Value 0 is "off": LED k stands for value k + 1.
    for (int k = 0; k < rows; ++k)
        drawStripLed (g, scaled (8), (int) ((float) scaled (3) + (float) k * pitch), v == k + 1);
}

void KroCont::Make_StripLed_TmSig (juce::Graphics& g)
{
    constexpr int leftRows = 7, rightRows = 6;
    const auto& model = cntrState.programModel;
    const int v = getStoredValue();
    const int rh = baseHeight / leftRows;
    // For a width of 100 at scale 1 the LEDs start at 36 and 54 and are 10 wide, so the middle at
    // 50, where SwitchStripLedGesture_10 splits the columns, falls between them.
    const int xl = scaled ((float) (baseWidth / 2 - 14));
    const int xr = scaled ((float) (baseWidth / 2 + 4));

    g.setColour (juce::Colour (white));
    for (int j = 0; j < leftRows; ++j)
        drawStripLed (g, xl, scaled ((float) (rh * j + 3)), v == j);
    for (int k = 0; k < rightRows; ++k)
        drawStripLed (g, xr, scaled ((float) (rh * k + 3)), v == k + leftRows);

    g.setFont (fontOf (11.0f, uiScale));
    const int textH = scaled (18);

    // The left column's texts end left of its LEDs, the right column's start
    // right of them.
    for (int j = 0; j < leftRows; ++j)
        g.drawText (model.ParamCaption (labelKind, j), juce::Rectangle<int> (0, scaled ((float) (rh * j)), xl - scaled (6), textH),
                    juce::Justification::centredRight, false);
    // l is the value itself and l - leftRows its row: value 9 stands in row 2, beside the LED
    // drawn for k = 2.
    for (int l = leftRows; l < leftRows + rightRows; ++l)
        g.drawText (model.ParamCaption (labelKind, l),
                    juce::Rectangle<int> (xr + scaled (16), scaled ((float) (rh * (l - leftRows))), scaled ((float) baseWidth), textH),
                    juce::Justification::centredLeft, false);
}

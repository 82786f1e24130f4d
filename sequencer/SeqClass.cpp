/*
 * Draws and edits one track of a step sequencer as a row of columns, each with a button on top and
 * a bar with a caption below. Position and scale feed updateGeometry, whose results both painting
 * and mouse handling use, so hits match what is drawn. Values set by the owner change the display
 * silently, while mouse edits go through ValueChanged, which clamps, quantizes, repaints and then
 * reports to the listeners. Values above the highest plain one are the states reset and off, which
 * have no bar.
 */
#include "SeqClass.h"

#include "EmbeddedImages.h"

#include <algorithm>
#include <cmath>

const unsigned char* const SeqClass::seq_skin_png = EmbeddedImages::seq_skin;
const int SeqClass::seq_skin_pngSize = EmbeddedImages::seq_skinSize;

namespace
{
    // Quarter-tone note names of one octave: value mod 24 picks the name, "+"
    // marks the quarter tone above.
    constexpr const char* quarterToneNames[24] = {
        // clang-format off
        "C", "C+", "C#", "C#+", "D", "D+", "D#", "D#+", "E", "E+", "F", "F+",
        "F#", "F#+", "G", "G+", "G#", "G#+", "A", "A+", "A#", "A#+", "B", "B+",
        // clang-format on
    };

    // Destinations 1 to 3 are the oscillator frequencies, whose steps are pitches.
    bool isPitchDestination (int destination) noexcept { return destination >= 1 && destination <= 3; }

    // A degenerate size still gives an image to draw into.
    juce::Image blankImage (int width, int height)
    {
        // One bad side resets both: 40 by 0 becomes 1 by 1.
        if (width <= 0 || height <= 0)
            width = height = 1;

        // Cleared to transparent, so what a caller leaves undrawn lets the background through.
        return juce::Image (juce::Image::ARGB, width, height, true);
    }

    // The box every step button and caption box shares: a dark outer ring, an
    // inner ring and two shadow lines along the bottom and the right, the
    // bottom one `bottomInset` pixels above the edge.
    void drawBox (juce::Graphics& g, int width, int height, juce::uint32 inner, juce::uint32 shadow, int bottomInset)
    {
        g.setColour (juce::Colour (0xFF0D0D0D));
        g.drawRect (0, 0, width, height, 1);

        // Below three pixels there is no room for a ring inside the outer one.
        if (width > 2 && height > 2)
        {
            g.setColour (juce::Colour (inner));
            g.drawRect (1, 1, width - 2, height - 2, 1);
        }

        // The shadow lines are drawn last and so cover parts of both rings. With height 13 and an
        // inset of 2 the bottom line lies at y 11.
        g.setColour (juce::Colour (shadow));
        const auto bottom = (float) (height - bottomInset);
        g.drawLine (2.0f, bottom, (float) (width - 1), bottom);
        g.drawLine ((float) (width - 2), 2.0f, (float) (width - 2), (float) (height - 1));
    }

    void drawCentredText (juce::Graphics& g, const juce::String& text, juce::uint32 colour,
                          float fontHeight, int width, int height)
    {
        g.setColour (juce::Colour (colour));
        g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
        g.drawText (text, 0, 0, width, height, juce::Justification::centred, false);
    }

    constexpr juce::uint32 guideColour = 0xFF404040;
    // The alpha of 0x25 is about 15 percent, so the guide lines stay visible through a bar.
    constexpr juce::uint32 barFill = 0x252287A0;
    constexpr juce::uint32 litCaption = 0xFF00FFFF;
    constexpr juce::uint32 dimCaption = 0xFF007777;
}

SeqClass::SeqClass (MidiCntrState& controllerState, int track)
    : state (controllerState),
      trackIndex (track),
      stepMax (track == 0 ? offValue : resetValue)
{
    // JUCE does not paint what lies behind an opaque component, so paint must cover the whole
    // area; the stretched skin, drawn first, is there for that.
    setOpaque (true);
    setBufferedToImage (false);
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    // The image cache lets the tracks share one decoded skin.
    skin = juce::ImageCache::getFromMemory (seq_skin_png, seq_skin_pngSize);
}

SeqClass::~SeqClass() = default;

//==============================================================================
void SeqClass::MoveMe (int newX, int newY, int newW, int newH)
{
    x = newX;
    y = newY;
    w = newW;
    h = newH;
    updateGeometry();
}

void SeqClass::ScaleMe (float newScale)
{
    scale = newScale;
    updateGeometry();
}

// Derives all pixel measures from the unscaled rectangle and the scale, so MoveMe and ScaleMe can
// come in either order. The step width is cut to whole pixels: 42.6 becomes 42, and the remainder
// is left over at the right edge.
void SeqClass::updateGeometry()
{
    X = (float) x * scale;
    Y = (float) y * scale;
    W = (float) w * scale;
    H = (float) h * scale;
    stepWidth = (int) (W / (float) numSteps);
    scaleX = W / (float) designWidth;
    scaleY = H / (float) designHeight;
    setBounds ((int) X, (int) Y, (int) W, (int) H);
    repaint();
}

void SeqClass::repaintStep (int step)
{
    repaint (step * stepWidth, 0, stepWidth, (int) H);
}

int SeqClass::captionBoxWidth() const noexcept
{
    // Uses the uncut step width: 40 pixels per step at scaleX 1 give a box of 38.
    return (int) (W / (float) numSteps - 2.0f * scaleX);
}

int SeqClass::boxHeight() const noexcept
{
    return (int) (13.0f * scaleY);
}

int SeqClass::clampToTrack (int value) const noexcept
{
    // On tracks other than 0 the upper limit is reset, so off cannot be stored there.
    return juce::jlimit (0, stepMax, value);
}

// Both limits are exclusive: with a step width of 40, pixels 1 to 39 are step 0, 41 to 79 step 1,
// and 0 or 40 no step. Callers must expect -1, also beyond the last step.
int SeqClass::stepAt (int px) const noexcept
{
    for (int s = 0; s < numSteps; ++s)
        if (s * stepWidth < px && px < (s + 1) * stepWidth)
            return s;

    return -1;
}

//==============================================================================
void SeqClass::SetValueS (const juce::Array<juce::uint8>& bytes)
{
    for (int s = 0; s < numSteps; ++s)
    {
        const int value = clampToTrack (s < bytes.size() ? (int) bytes.getUnchecked (s) : 0);
        dragValues[s] = value;
        shownValues[s] = value;
    }

    repaint();
}

// The silent counterpart of ValueChanged for one step: no quantizing and no report.
void SeqClass::SetValue (int step, int value)
{
    if (! isStep (step))
        return;

    const int clamped = clampToTrack (value);
    if (clamped == shownValues[step])
        return;

    shownValues[step] = clamped;
    repaintStep (step);
}

void SeqClass::SetCaptionMode (int destination)
{
    const bool notes = isPitchDestination (destination);
    // Only a change between notes and numbers needs a repaint; going from destination 1 to 2 does
    // not.
    if (notes == noteCaptions)
        return;

    noteCaptions = notes;
    repaint();
}

//==============================================================================
void SeqClass::addListener (seqCListener* listener)
{
    if (listener == nullptr)
        return;

    const juce::ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

void SeqClass::SEQ_Action (int code, int index, int value)
{
    // The last added hears first. The list is only added to, on this thread,
    // so a listener that adds another while it runs cannot invalidate i.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->SeqC_Action (trackIndex, code, index, value);
}

void SeqClass::SwitchMe()
{
    SEQ_Action (enlargeRequest, firstStepIndex, 0);
}

// The path of mouse edits. Listeners get the value that was stored, not the one asked for, and get
// it even when nothing changed on screen.
void SeqClass::ValueChanged (int step, int value)
{
    if (! isStep (step))
        return;

    const int clamped = clampToTrack (value);

    if (clamped != shownValues[step])
    {
        // Quantize keeps plain values on whole semitones; reset and off stay.
        const bool lower = quantize && clamped <= highestPlainValue && (clamped % 2) != 0;
        // Two values make a semitone, so an odd one lies a quarter tone above it: 61 becomes 60.
        shownValues[step] = lower ? clamped - 1 : clamped;
        repaintStep (step);
    }

    SEQ_Action (stepReport, firstStepIndex + step, shownValues[step]);
}

//==============================================================================
juce::String SeqClass::KeyListCap (int value)
{
    if (value < 0)
        return {};

    // 61 is 2 * 24 + 13, which gives "F#+2"; 48 gives "C2".
    return juce::String (quarterToneNames[value % 24]) + juce::String (value / 24);
}

juce::String SeqClass::captionOf (int step) const
{
    if (! isStep (step))
        return {};

    const int value = shownValues[step];
    // Tested before the caption mode, or the two states would appear as a note or a number.
    if (value == resetValue)
        return "RST";
    if (value == offValue)
        return "OFF";

    return noteCaptions ? KeyListCap (value) : juce::String (value);
}

//==============================================================================
void SeqClass::mouseDown (const juce::MouseEvent& e)
{
    // Cleared first, so a press on a button, between steps or on a thumbnail leaves the drag that
    // follows without effect.
    dragArmed = false;

    if (viewKind == thumbnail)
    {
        SwitchMe();
        return;
    }

    currentStep = stepAt (e.x);
    if (currentStep < 0)
        return;

    const int s = currentStep;

    // The button strip is the top 15 design units: at scaleY 2, y below 30.
    if ((float) e.y < 15.0f * scaleY)
    {
        // The button cycles value, reset, off (track 0 only) and back to the
        // value it had before reset.
        const int shown = shownValues[s];
        int target;

        if (shown == offValue)
            target = savedValues[s];
        else if (shown == resetValue)
            target = offValue;
        else
        {
            // Saved only when a plain value is left, so passing through reset does not overwrite
            // it: on track 0 a step at 60 goes to RST, then OFF, then 60 again.
            savedValues[s] = shown;
            target = resetValue;
        }

        dragValues[s] = target;
        ValueChanged (s, target);
        return;
    }

    // The value follows on the first drag event, so a click alone changes nothing.
    dragArmed = true;
}

void SeqClass::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragArmed)
        return;

    // One value per unit down, with the caption box of the new value under
    // the pointer. Clamped before the cast, so a degenerate height cannot
    // turn an infinite quotient into an integer.
    const double raw = 125.0 - ((double) e.y / (double) scaleY - 23.0);
    // A zero scale with the pointer at y 0 divides zero by zero; clamp would pass that NaN on to
    // the cast.
    if (std::isnan (raw))
        return;

    // At scaleY 1, y 88 gives 125 - (88 - 23) = 60, and y 148 or further down gives 0.
    const int r = (int) std::clamp (raw, 0.0, (double) highestPlainValue);

    // Sliders keep the step that was pressed however far the pointer strays sideways; the pen
    // edits the step under the pointer. In other modes the step stays -1 and nothing happens.
    int step = -1;
    if (drawMode == sliders)
        step = currentStep;
    else if (drawMode == pen)
        step = currentStep = stepAt (e.x);

    if (! isStep (step) || r == dragValues[step])
        return;

    // Keeps the value before quantizing, so further events at the same height are dropped above
    // instead of being reported again.
    dragValues[step] = r;
    ValueChanged (step, r);
}

void SeqClass::mouseUp (const juce::MouseEvent&) {}

void SeqClass::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    currentStep = stepAt (e.x);
    if (currentStep < 0 || wheel.deltaY == 0.0f)
        return;

    // The wheel moves plain values only: it never steps into reset or off.
    const int increment = quantize ? 2 : 1;
    const int shown = shownValues[currentStep];

    if (wheel.deltaY > 0.0f)
    {
        // A notch that would pass the highest plain value is ignored, not shortened.
        if (shown + increment <= highestPlainValue)
            ValueChanged (currentStep, shown + increment);
    }
    else if (shown - increment >= 0)
    {
        ValueChanged (currentStep, shown - increment);
    }
}

//==============================================================================
juce::Image SeqClass::MakeButton (int step) const
{
    auto image = blankImage ((int) (30.0f * scaleX), boxHeight());
    if (! isStep (step))
        return image;

    const int width = image.getWidth(), height = image.getHeight();
    juce::Graphics g (image);
    drawBox (g, width, height, 0xFF565656, 0xFF4E4E4E, 1);

    const int value = shownValues[step];
    // The button names the state it stands for, lit while reset or off holds and dim over a plain
    // value.
    drawCentredText (g, value == offValue ? "OFF" : "RST",
                     value >= resetValue ? litCaption : dimCaption,
                     (float) (int) (11.0f * scaleX), width, height);
    return image;
}

juce::Image SeqClass::MakeThumb (int step) const
{
    auto image = blankImage (captionBoxWidth(), boxHeight());
    if (! isStep (step))
        return image;

    const int width = image.getWidth(), height = image.getHeight();
    juce::Graphics g (image);
    drawBox (g, width, height, 0xFF4797EE, 0xFF0000FF, 2);

    if (width > 4 && height > 4)
    {
        // Leaves two pixels free on each side for the rings.
        g.setColour (juce::Colour (0xFF133254));
        g.fillRect (2, 2, width - 4, height - 4);
    }

    drawCentredText (g, captionOf (step), 0xFFFFFFFF, (float) (int) (11.0f * scaleX), width, height);
    return image;
}

void SeqClass::paint (juce::Graphics& g)
{
    const int bw = captionBoxWidth();
    const int bh = boxHeight();

    // The skin is stretched from its own size to the component's, so one image serves all scales.
    g.drawImage (skin, 0, 0, (int) W, (int) H, 0, 0, skinWidth, skinHeight);

    g.setColour (juce::Colour (guideColour));
    const float left = 3.0f * scaleX, right = W - 6.0f * scaleX;
    const auto horizontal = [&] (int k) {
        const auto lineY = (float) (int) ((float) (k + 4) * scaleY);
        g.drawLine (left, lineY, right, lineY);
    };

    if (viewKind == enlarged)
    {
        // The enlarged view has a line every 3 units, the thumbnail one every 24, where finer
        // lines would run together.
        for (int k = 12; k <= 177; k += 3)
            horizontal (k);

        for (int s = 0; s < numSteps; ++s)
        {
            const auto lineX = (float) (int) (2.0f * scaleX + (float) (s * stepWidth + stepWidth / 2));
            g.drawLine (lineX, 30.0f * scaleX, lineX, H);
        }
    }
    else
    {
        for (int k = 24; k <= 144; k += 24)
            horizontal (k);
    }

    // Pixels per value: the height less 30 design units kept for the button strip and the caption
    // box.
    const float unit = (H - 30.0f * scaleY) / (float) highestPlainValue;

    for (int s = 0; s < numSteps; ++s)
    {
        g.drawImageAt (MakeButton (s), s * stepWidth + 1, (int) (2.0f * scaleY));

        const int value = shownValues[s];
        if (value > highestPlainValue)
            continue;

        // At scaleY 1 the highest value puts the caption at y 17, just below the button. Value 0
        // puts it near H - 13, so the 13 pixel box ends at the bottom edge.
        const int top = (int) ((float) (int) ((float) (highestPlainValue - value) * unit) + 17.0f * scaleY);
        const int x0 = (int) ((float) (s * stepWidth) + scaleX);
        const int barTop = top + bh;
        const int barHeight = (int) (H - (float) barTop - (float) (int) (5.0f * scaleY));

        // Near value 0 the caption takes the remaining height and the bar height turns negative,
        // so the bar is left out.
        if (barHeight > 0 && bw > 0)
        {
            g.setColour (juce::Colour (barFill));
            g.fillRect (x0, barTop, bw, barHeight);
            g.setColour (juce::Colours::black);
            g.drawRect (x0, barTop, bw, barHeight, 1);
        }

        g.drawImageAt (MakeThumb (s), x0, top);
    }
}

// Nothing to lay out: updateGeometry sets the bounds itself, so size changes must go through
// MoveMe or ScaleMe to keep the measures in step.
void SeqClass::resized() {}

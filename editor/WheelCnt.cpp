/*
 * Turns drags and mouse-wheel steps into pitch bend or modulation messages and shows the position
 * as a film-strip frame. Every mouse handler ends in SetValue, which clamps, picks the frame,
 * sends and repaints. A caller that passes false for send moves the picture without any message
 * going out.
 */
#include "editor/WheelCnt.h"

#include "EmbeddedImages.h"
#include "controller/MidiCntrState.h"
#include "widgets/KroResor.h"

const char* const WheelCnt::modWheelfilmstrip_png = reinterpret_cast<const char*> (EmbeddedImages::modWheelfilmstrip);
const int WheelCnt::modWheelfilmstrip_pngSize = EmbeddedImages::modWheelfilmstripSize;

WheelCnt::WheelCnt (MidiCntrState& s, int min, int max, int start, bool isPitch)
    : minimum ((float) min),
      maximum ((float) juce::jmax (min, max)),
      frameStep (max > 0 ? (float) lastFrame / (float) max : 0.0f),
      pitchBend (isPitch),
      filmStrip (KroResor::imageFromMemory (modWheelfilmstrip_png, modWheelfilmstrip_pngSize)),
      state (s)
{
    value = (float) juce::jlimit ((int) minimum, (int) maximum, start);
    frame = juce::jlimit (0, lastFrame, (int) (frameStep * value));
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

WheelCnt::~WheelCnt() = default;

void WheelCnt::setPosition (int x, int y, int width, int height)
{
    unscaledX = x;
    unscaledY = y;
    unscaledWidth = width;
    unscaledHeight = height;
    setBounds (x, y, width, height);
}

void WheelCnt::ScaleMe (float s)
{
    scale = s;
    setBounds ((int) ((float) unscaledX * s), (int) ((float) unscaledY * s),
               (int) ((float) unscaledWidth * s), (int) ((float) unscaledHeight * s));
}

void WheelCnt::SetValue (int v, bool send)
{
    // Since the clamped value is compared, pushing on at the end of the range sends nothing more.
    v = juce::jlimit ((int) minimum, (int) maximum, v);
    if (v == (int) value)
        return;

    value = (float) v;
    // In whole numbers, so the top of the range always reaches the last frame
    // (34 / 127 x 127 in floats falls just short of 34).
    frame = maximum > 0.0f ? juce::jlimit (0, lastFrame, lastFrame * v / (int) maximum) : 0;

    if (send)
    {
        // Pitch bend has 14 bits, so the 7-bit value is multiplied by 128: the centre 64 becomes
        // 8192, the MIDI rest position, and 127 becomes 16256.
        const int channel = state.synthChannel;
        if (pitchBend)
            state.Send_PchBn_Message (channel, v * 128, true, true);
        else
            state.Send_CC_Message (channel, 1, v, true, true);
    }

    repaint();
}

void WheelCnt::mouseDown (const juce::MouseEvent& e)
{
    // The drag is measured from the press and not from the last event. From 64, going 100 pixels
    // up stops at 127, and coming back to 50 pixels up gives 114.
    dragStartY = e.y;
    dragStartValue = (int) value;
}

void WheelCnt::mouseDrag (const juce::MouseEvent& e)
{
    // Up raises the value, one step a pixel.
    const int v = dragStartValue + (dragStartY - e.y);
    if (v != (int) value)
        SetValue (v, true);
}

void WheelCnt::mouseUp (const juce::MouseEvent&)
{
    // A plain click ends here too, but with the value already at 64 SetValue sends nothing.
    if (pitchBend)
        SetValue (pitchCentre, true);
}

void WheelCnt::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Only the sign of deltaY counts: each event is one step, however large the movement.
    if (wheel.deltaY > 0.0f)
        SetValue ((int) value + 1, true);
    else if (wheel.deltaY < 0.0f)
        SetValue ((int) value - 1, true);
}

void WheelCnt::paint (juce::Graphics& g)
{
    const float s = scale;
    // The image takes its opacity from the current colour. Frame 17, the pitch wheel at rest, is
    // cut from x = 54 x 17 = 918.
    g.setColour (juce::Colours::black);
    // The last frame's source reaches past the strip's right edge; the
    // framework clips it to the image.
    g.drawImage (filmStrip, 0, 0, (int) (31.0f * s), (int) (112.0f * s),
                 frameStride * frame, 0, frameWidth, frameHeight);
}

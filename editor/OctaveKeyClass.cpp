#include "editor/OctaveKeyClass.h"

#include "EmbeddedImages.h"
#include "controller/MidiCntrState.h"
#include "editor/NoteMiniature.h"
#include "widgets/KroResor.h"

#include <cmath>

const char* const OctaveKeyClass::uOct127_png = reinterpret_cast<const char*> (EmbeddedImages::uOct127);
const int OctaveKeyClass::uOct127_pngSize = EmbeddedImages::uOct127Size;

namespace
{
    const juce::Colour shade (0x66000000);

    // The miniature's white keys, 75 over its 268 pixels, and what each white
    // key of an octave adds to the count of white keys before it to make its
    // note (D is white key 1 and note 2, E key 2 and note 4 ...).
    constexpr double whiteKeyWidth = 3.573;
    constexpr int whiteKeyLift[7] = { 0, 1, 2, 2, 3, 4, 5 };
}

OctaveKeyClass::OctaveKeyClass (MidiCntrState& s, int keys)
    : keyCount (keys),
      stripImage (KroResor::imageFromMemory (uOct127_png, uOct127_pngSize)),
      state (s)
{
    setOpaque (true);
    setSize (NoteMiniature::imageWidth, NoteMiniature::imageHeight);
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

OctaveKeyClass::~OctaveKeyClass() = default;

void OctaveKeyClass::ScaleMe (float s, int x, int y, int width, int height)
{
    scale = s;
    setBounds ((int) ((float) x * s), (int) ((float) y * s), (int) ((float) width * s), (int) ((float) height * s));
}

void OctaveKeyClass::PutValue (int n)
{
    value = n < 0 ? 0 : juce::jmin (highestWindow, 12 * (n / 12));
    repaint();
}

int OctaveKeyClass::GetNum (float p)
{
    double a = (double) p / whiteKeyWidth;
    const int o = (int) (a / 7.0);
    const int r = (int) (a - 7.0 * o);

    if (r > 0 && r < 7)
        a += whiteKeyLift[r];

    return (int) a + 5 * o;
}

void OctaveKeyClass::pick (float x)
{
    if (x < 0.0f || x > (float) getWidth() || scale <= 0.0f)
        return;

    // The window opens a little left of the pointer, so the pointer falls
    // inside the octaves it chose rather than on their left edge.
    PutValue (GetNum (x / scale - 25.0f * scale));
    state.keyboardOctave = value / 12;
}

void OctaveKeyClass::mouseDown (const juce::MouseEvent& e) { pick (e.position.x); }
void OctaveKeyClass::mouseDrag (const juce::MouseEvent& e) { pick (e.position.x); }

void OctaveKeyClass::paint (juce::Graphics& g)
{
    const float s = scale;
    const int h = (int) (NoteMiniature::imageHeight * s);

    g.drawImage (stripImage, 0, 0, (int) (NoteMiniature::imageWidth * s), h,
                 0, 0, stripImage.getWidth(), stripImage.getHeight());

    g.setColour (shade);
    const int right = juce::jmax (0, (int) ((float) NoteMiniature::x (value + keyCount) * s));
    g.fillRect (right, 0, juce::roundToInt (270.0f * s), h);

    const int left = (int) ((float) NoteMiniature::x (value) * s);
    if (left > 0)
        g.fillRect (0, 0, left, h);
}

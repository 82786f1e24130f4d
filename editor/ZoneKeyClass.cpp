/*
 * Draws the miniature keyboard and lays a translucent shade from the split note to the right edge.
 * PutValue stores the note and asks for the repaint; paint derives the rest from value and scale.
 */
#include "editor/ZoneKeyClass.h"

#include "EmbeddedImages.h"
#include "editor/NoteMiniature.h"
#include "widgets/KroResor.h"

const char* const ZoneKeyClass::uOct127_png = reinterpret_cast<const char*> (EmbeddedImages::uOct127);
const int ZoneKeyClass::uOct127_pngSize = EmbeddedImages::uOct127Size;

namespace
{
    // The notes above the split point lie under this shade.
    const juce::Colour shade (0x66000000);
}

ZoneKeyClass::ZoneKeyClass()
    : stripImage (KroResor::imageFromMemory (uOct127_png, uOct127_pngSize))
{
    setSize (NoteMiniature::imageWidth, NoteMiniature::imageHeight);
}

ZoneKeyClass::~ZoneKeyClass() = default;

void ZoneKeyClass::ScaleMe (float s, int x, int y, int width, int height)
{
    scale = s;
    setBounds ((int) ((float) x * s), (int) ((float) y * s), (int) ((float) width * s), (int) ((float) height * s));
}

void ZoneKeyClass::PutValue (int note)
{
    // The clamp keeps the lookup in NoteMiniature::x within the 128 notes.
    value = juce::jlimit (0, 127, note);
    repaint();
}

void ZoneKeyClass::paint (juce::Graphics& g)
{
    const float s = scale;
    const int h = (int) (NoteMiniature::imageHeight * s);

    g.drawImage (stripImage, 0, 0, (int) (NoteMiniature::imageWidth * s), h,
                 0, 0, stripImage.getWidth(), stripImage.getHeight());

    const int split = (int) ((float) NoteMiniature::x (value) * s);
    // With the split at or past the right edge there is nothing to shade, and the width below
    // would be zero or negative.
    if (split < getWidth())
    {
        g.setColour (shade);
        g.fillRect (split, 0, getWidth() - split, h);
    }
}

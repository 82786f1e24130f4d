/*
 * Binds the embedded PNG data to the static pointers and sizes the views use, and paints the
 * shared logos, knobs, envelope background and piano keys. Every image passes through
 * imageFromMemory. The constructor loads the keys, while MakeKnob and MakeEnvelope must run before
 * their painters have an image to show. The painters take unscaled units and apply the scale
 * themselves.
 */
#include "KroResor.h"

#include "EmbeddedImages.h"
#include "KnobFrame.h"

// Defines the pair of statics a holder class declares: (Cont_Images, knobStrip) yields
// Cont_Images::knobStrip_png and knobStrip_pngSize from EmbeddedImages::knobStrip and
// knobStripSize. A new image needs both its declarations in the class and a line below.
#define TESSALINE_EMBED(holder, name)                                                            \
    const char* const holder::name##_png = reinterpret_cast<const char*> (EmbeddedImages::name); \
    const int holder::name##_pngSize = EmbeddedImages::name##Size;

TESSALINE_EMBED (Cont_Images, knobStrip)
TESSALINE_EMBED (Cont_Images, knob_indicators_blank)
TESSALINE_EMBED (KroResCont, valueBox)
TESSALINE_EMBED (KroResCont, led_r2_rect)
TESSALINE_EMBED (KroResCont, led_r2_sqr)
TESSALINE_EMBED (KroResCont, led_lphp)
TESSALINE_EMBED (AppLogos, zez2logo)
TESSALINE_EMBED (AppLogos, DsiLogo)
TESSALINE_EMBED (KroResor, envBk)
TESSALINE_EMBED (KroResor, keyWhiteUp)
TESSALINE_EMBED (KroResor, keyWhiteDn)
TESSALINE_EMBED (KroResor, keyBlackUp)
TESSALINE_EMBED (KroResor, keyBlackDn)
TESSALINE_EMBED (KroResor, backgroundTile)
TESSALINE_EMBED (KroResor, skin)
TESSALINE_EMBED (KroResor, seq_skin)
TESSALINE_EMBED (KroResor, gridThumb)

#undef TESSALINE_EMBED

namespace
{
    // A whole image at (x, y), its pixel size times the scale, each product
    // truncated toward zero.
    void drawWholeScaled (juce::Graphics& g, const juce::Image& image, int x, int y, float scale)
    {
        // A 25 by 152 key at scale 1.5 is drawn 37 by 228.
        const int w = image.getWidth(), h = image.getHeight();
        g.drawImage (image, x, y, (int) ((float) w * scale), (int) ((float) h * scale), 0, 0, w, h);
    }

    void drawLogo (juce::Graphics& g, const char* data, int size, int x, int y, float scale)
    {
        // The position is scaled here because drawWholeScaled scales only the size.
        drawWholeScaled (g, KroResor::imageFromMemory (data, size),
                         (int) ((float) x * scale), (int) ((float) y * scale), scale);
    }
}

void AppLogos::draw_R2_Logo (juce::Graphics& g, int x, int y, float scale)
{
    drawLogo (g, zez2logo_png, zez2logo_pngSize, x, y, scale);
}

void AppLogos::draw_DSI_Logo (juce::Graphics& g, int x, int y, float scale)
{
    drawLogo (g, DsiLogo_png, DsiLogo_pngSize, x, y, scale);
}

//==============================================================================
juce::Image KroResor::imageFromMemory (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return {};

    // The cache lets go of an image that nobody else has held for a while. The members of KroResor
    // keep theirs alive; a logo, held by no one between paints, may be decoded again.
    return juce::ImageCache::getFromMemory (data, size);
}

KroResor::KroResor()
    : whiteKeyUp (imageFromMemory (keyWhiteUp_png, keyWhiteUp_pngSize)),
      whiteKeyDown (imageFromMemory (keyWhiteDn_png, keyWhiteDn_pngSize)),
      blackKeyUp (imageFromMemory (keyBlackUp_png, keyBlackUp_pngSize)),
      blackKeyDown (imageFromMemory (keyBlackDn_png, keyBlackDn_pngSize))
{
}

KroResor::~KroResor() = default;

void KroResor::MakeKnob()
{
    // Until this has run both images are null, and drawing a null image does nothing.
    knobStrip = imageFromMemory (Cont_Images::knobStrip_png, Cont_Images::knobStrip_pngSize);
    indicatorRing = imageFromMemory (Cont_Images::knob_indicators_blank_png, Cont_Images::knob_indicators_blank_pngSize);
}

void KroResor::MakeEnvelope()
{
    envelopeBackground = imageFromMemory (envBk_png, envBk_pngSize);
}

void KroResor::PaintKnob_WithIndicator (juce::Graphics& g, int width, int frame, int ringType, float scale)
{
    const float s = scale;
    // Truncates toward zero, so the ring's top of -4 becomes -3 at scale 0.9.
    auto scaled = [s] (int v) { return (int) ((float) v * s); };

    // The ring at opacity 0xBB.
    g.setColour (juce::Colour (0xBB000000));
    // Another ring type leaves out the ring but still gets the shadow and the knob. The source is
    // the 50 by 50 area at (16, 10) of the ring image.
    if (ringType == 0)
        g.drawImage (indicatorRing, scaled ((width - 50) / 2), scaled (-4), scaled (50), scaled (50), 16, 10, 50, 50);

    // Centres a 38 unit knob before scaling: width 60 puts the knob at 11, the shadow at 18 and
    // the ring at 5. The shadow is drawn before the strip so that the knob lies over it.
    const int k = (width - 38) / 2;
    g.setColour (juce::Colour (0x88000000));
    g.fillEllipse ((float) (k + 7) * s, 13.0f * s, 30.0f * s, 30.0f * s);

    // A frame outside 0 to 60 would address pixels outside the strip, which
    // clipping would leave empty; it draws nothing.
    g.setColour (juce::Colours::black);
    // The opaque black set just above matters: with the shadow's colour still current, the knob
    // would be drawn half transparent.
    if (frame >= 0 && frame < KnobFrame::frameCount)
        g.drawImage (knobStrip, scaled (k), scaled (6), scaled (KnobFrame::sourceSize), scaled (KnobFrame::sourceSize),
                     KnobFrame::sourceX (frame), 0, KnobFrame::sourceSize, KnobFrame::sourceSize);
}

void KroResor::PaintEnvelope (juce::Graphics& g, float scale)
{
    drawWholeScaled (g, envelopeBackground, 0, 0, scale);
}

void KroResor::Paint_Key_White (juce::Graphics& g, float scale, bool down)
{
    // The key is sized by its image and the scale, not by the component it is drawn in.
    drawWholeScaled (g, down ? whiteKeyDown : whiteKeyUp, 0, 0, scale);
}

void KroResor::Paint_Key_Black (juce::Graphics& g, float scale, bool down)
{
    drawWholeScaled (g, down ? blackKeyDown : blackKeyUp, 0, 0, scale);
}

// The editor's size policy and its background: kept in the controller state so
// that every view of the instance reaches the same geometry and image.

#include "controller/MidiCntrState.h"

namespace
{
    // Settings-block slots of the stored editor size.
    constexpr int editorWidthSlot = 20;
    constexpr int editorHeightSlot = 24;

    // Fallback sizes when the stored one does not fit the monitor: the largest
    // size on a monitor wider or taller than it, a modest one otherwise.
    constexpr int fallbackWidth = 1000;
    constexpr int fallbackHeight = 700;

    // The keyboard's top lies this far above the editor's default bottom edge.
    constexpr int pianoTopInset = 8;

    constexpr int tileSize = 100;

    // The shading over the tiles: a faint light at the top left darkening
    // toward the bottom right.
    constexpr juce::uint32 shadeFrom = 0x1AC3C3C3;
    constexpr juce::uint32 shadeTo = 0xBB030403;
    constexpr float shadeFromX = 40.0f, shadeFromY = 232.0f;
    constexpr float shadeToX = 1168.0f, shadeToY = 616.0f;

    // Image sections are drawn unscaled: an empty one draws nothing (and would
    // otherwise make a transform of zero by zero).
    void drawSection (juce::Graphics& g, const juce::Image& image, int dx, int dy, int sx, int sy, int w, int h)
    {
        if (w <= 0 || h <= 0 || ! image.isValid())
            return;

        g.setColour (juce::Colours::black);
        g.drawImage (image, dx, dy, w, h, sx, sy, w, h);
    }
}

//==============================================================================
int MidiCntrState::def_Width()
{
    const int w = getINI_int32Val (editorWidthSlot);

    // A size that fits the monitor is still held within the editor's own
    // limits: a huge monitor does not make a stored 4500 a width the
    // editor can take.
    if (w > min_Width() && w < monitorArea.getWidth())
        return juce::jmin (w, max_Width());

    return monitorArea.getWidth() > max_Width() ? max_Width() : fallbackWidth;
}

int MidiCntrState::def_Height()
{
    const int h = getINI_int32Val (editorHeightSlot);

    if (h > min_Height() && h < monitorArea.getHeight())
        return juce::jmin (h, max_Height());

    return monitorArea.getHeight() > max_Height() ? max_Height() : fallbackHeight;
}

int MidiCntrState::Piano_Top()
{
    return def_Height() - pianoTopInset;
}

//==============================================================================
void MidiCntrState::MakeBackGround (int width, int height, float)
{
    if (width < 1 || height < 1)
        return;

    juce::Image image (juce::Image::RGB, width, height, true);
    const auto tile = KroResor::imageFromMemory (KroResor::backgroundTile_png, KroResor::backgroundTile_pngSize);

    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::black);

        // Both ends included, so the last row and column of tiles reach past
        // the image's edges and nothing is left uncovered.
        for (int i = 0; i <= width / tileSize; ++i)
            for (int j = 0; j <= height / tileSize; ++j)
                g.drawImage (tile, tileSize * i, tileSize * j, tileSize, tileSize, 0, 0, tileSize, tileSize);

        g.setGradientFill (juce::ColourGradient (juce::Colour (shadeFrom), shadeFromX, shadeFromY,
                                                 juce::Colour (shadeTo), shadeToX, shadeToY, false));
        g.fillRect (0, 0, width, height);
    }

    backgroundImage = image;
}

void MidiCntrState::PaintBackGroup (juce::Graphics& g, int x, int y, int width, int height, float, int)
{
    const int imageWidth = backgroundImage.getWidth();

    if (x + width < 0 || imageWidth < x)
        return;

    // A panel scrolled partly out to the left shows the image's left edge
    // where the panel comes into view.
    if (x >= 0)
        drawSection (g, backgroundImage, 0, 0, x, y, width, height);
    else
        drawSection (g, backgroundImage, -x, 0, 0, y, x + width, height);
}

void MidiCntrState::PaintCaptionBack (juce::Graphics& g, int x, int y, int width, int height, float)
{
    if (width <= 0 || height <= 0 || ! backgroundImage.isValid())
        return;

    g.drawImage (backgroundImage, x, y, width, height, x, y, width, height);
}

/*
 * Draws an image push button and turns mouse events into a click. InitializeMe comes first: it
 * stores the rectangle and fetches the background, which paint later passes to the static
 * paintButton with the caption, colours and flags. The mouse handlers keep the hovered and pressed
 * flags that choose the shades, and a release inside the bounds ends in the subclass's clicked.
 */
#include "KroImageButton.h"

#include "EmbeddedPng.h"

namespace
{
    // The largest height each background serves, in Backgrounds order.
    constexpr int backgroundHeights[] = { 16, 18, 20 };

    // The middle strip a wide button stretches, and the caps at each end.
    constexpr int imageWidth = 100;
    constexpr int capWidth = 2;
    constexpr int middleX = 2, middleWidth = 10;
    constexpr int wideFrom = 100;

    constexpr juce::uint32 hoverShade = 0x11000000;
    constexpr juce::uint32 pressedShade = 0x22000000;
}

KroImageButton::KroImageButton (juce::String captionText, int id, int styleNumber, const Backgrounds& images)
    : style (styleNumber), caption (std::move (captionText)), buttonId (id), backgrounds (images)
{
}

int KroImageButton::backgroundIndexFor (int height) noexcept
{
    int index = 0;
    // Stops at the first limit that is not below the height: 16 gives 0, 17 gives 1, 20 gives 2. A
    // height above 20 passes all three limits and gives 3, the last of the four backgrounds.
    while (index < (int) std::size (backgroundHeights) && height > backgroundHeights[index])
        ++index;
    return index;
}

void KroImageButton::InitializeMe (int x, int y, int width, int height, bool applyBounds)
{
    baseX = x;
    baseY = y;
    baseW = width;
    baseH = height;
    imageHeight = height;

    const auto& png = backgrounds[(size_t) backgroundIndexFor (height)];
    background = embeddedPng (png.data, png.size);

    // Another style keeps the colours and font height it already has.
    if (style == 0)
    {
        textColour = 0xFF000000;
        pressedTextColour = 0xFFFFFFFF;
        fontHeight = 12.0f;
    }

    if (applyBounds)
        setBounds (x, y, width, height);
}

void KroImageButton::MoveMe (int x, int y)
{
    baseX = x;
    baseY = y;
    // The size comes from InitializeMe, so a size set on the component since then is undone here.
    setBounds (x, y, baseW, baseH);
}

void KroImageButton::paintButton (juce::Graphics& g, const juce::Image& image, int w, int h, const Look& look)
{
    // Images are drawn at the opacity of the current colour.
    g.setColour (juce::Colours::black);

    const int y0 = (int) ((float) (h - look.imageHeight) * 0.5f);
    // Only the upper half of the image is used: r source rows are stretched to h.
    const int r = image.getHeight() / 2;

    if (w >= wideFrom)
    {
        // The strip goes first because the caps must cover its ends. At w 150, source columns 2 to
        // 11 fill the whole width, then columns 0 and 1 are laid over the left edge.
        g.drawImage (image, 0, y0, w, h, middleX, 0, middleWidth, r);
        g.drawImage (image, 0, y0, capWidth, h, 0, 0, capWidth, r);
    }
    else
    {
        // Columns are copied one to one here, left cap included: w 60 takes columns 0 to 59, and
        // the right cap drawn next replaces the last two.
        g.drawImage (image, 0, y0, w, h, 0, 0, w, r);
    }

    g.drawImage (image, w - capWidth, y0, capWidth, h, imageWidth - capWidth, 0, capWidth, r);

    // The shades are translucent, so they add up when both flags are set. They precede the
    // caption, which therefore keeps its exact colour.
    if (look.hovered)
        g.fillAll (juce::Colour (hoverShade));
    if (look.pressed)
        g.fillAll (juce::Colour (pressedShade));

    g.setFont (juce::Font ("Arial", look.fontHeight, juce::Font::plain));
    g.setColour (look.pressed ? look.pressedTextColour : look.textColour);
    g.drawText (look.caption, 0, 0, w, h, juce::Justification::centred, false);
}

void KroImageButton::paint (juce::Graphics& g)
{
    paintButton (g, background, getWidth(), getHeight(),
                 { caption, imageHeight, fontHeight, juce::Colour (textColour), juce::Colour (pressedTextColour),
                   hovered, pressed });
}

void KroImageButton::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void KroImageButton::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void KroImageButton::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void KroImageButton::mouseUp (const juce::MouseEvent& e)
{
    if (! pressed)
        return;

    // Cleared before clicked runs, because no member may be touched after that call.
    pressed = false;

    // The edges count as inside.
    if (e.x >= 0 && e.x <= getWidth() && e.y >= 0 && e.y <= getHeight())
    {
        repaint();
        clicked();
    }
}

/*
 * Draws a close button and tells listeners when a press on it ends. Mouse moves and exits switch a
 * hover flag and repaint, and paint picks its images from that flag. A release goes out through
 * sendAction, which owners can also call with other codes.
 */
#include "WinMovCan.h"

#include "EmbeddedImages.h"
#include "EmbeddedPng.h"

const unsigned char* const WinMovCan::winTool_up_png = EmbeddedImages::winTool_up;
const int WinMovCan::winTool_up_pngSize = EmbeddedImages::winTool_upSize;
const unsigned char* const WinMovCan::winTool_lit_png = EmbeddedImages::winTool_lit;
const int WinMovCan::winTool_lit_pngSize = EmbeddedImages::winTool_litSize;

namespace
{
    // The close button: the images' leftmost 16 x 17 pixels, two pixels down.
    const juce::Rectangle<int> closeSource { 0, 0, 16, 17 };
    const juce::Rectangle<int> closeDest { 0, 2, 16, 17 };
}

WinMovCan::WinMovCan()
    : restImage (embeddedPng (winTool_up_png, winTool_up_pngSize)),
      litImage (embeddedPng (winTool_lit_png, winTool_lit_pngSize))
{
    // Wider than the 16-pixel image; the mouse handlers check no position, so a press anywhere in
    // these 70 x 22 pixels counts.
    setSize (70, 22);
}

WinMovCan::~WinMovCan() = default;

void WinMovCan::addListener (winToolListener* listener)
{
    listeners.add (listener);
}

void WinMovCan::sendAction (int code)
{
    listeners.callLastFirst (*this, [this, code] (winToolListener& l) { l.WIN_Action (this, code); });
}

void WinMovCan::paint (juce::Graphics& g)
{
    // drawImage takes its opacity from the current colour, so an opaque one keeps the images at
    // full strength.
    g.setColour (juce::Colours::black);

    auto draw = [&g] (const juce::Image& image) {
        g.drawImage (image, closeDest.getX(), closeDest.getY(), closeDest.getWidth(), closeDest.getHeight(),
                     closeSource.getX(), closeSource.getY(), closeSource.getWidth(), closeSource.getHeight());
    };

    draw (restImage);
    if (hovered)
        draw (litImage);
}

void WinMovCan::mouseMove (const juce::MouseEvent&)
{
    // Moves arrive in a stream; only the first after an exit needs a repaint.
    if (hovered)
        return;

    hovered = true;
    repaint();
}

void WinMovCan::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void WinMovCan::mouseDown (const juce::MouseEvent&)
{
    lastPressedCode = closeCode;
}

void WinMovCan::mouseUp (const juce::MouseEvent&)
{
    // Set before sending, so listeners already see this release's code.
    lastReleasedCode = closeCode;
    sendAction (closeCode);
}

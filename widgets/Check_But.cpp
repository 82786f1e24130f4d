/*
 * Draws one of three embedded images for the press and tick state and announces each toggle with a
 * change message. The constructor fetches the images, and InitializeMe then sets the caption, its
 * look and the bounds. A caption outside the box is not part of paint: the owner has to call
 * PrintOver from its own painting.
 */
#include "widgets/Check_But.h"

#include "EmbeddedImages.h"
#include "widgets/KroResor.h"

const char* const Check_But::ch_on_png = reinterpret_cast<const char*> (EmbeddedImages::ch_on);
const int Check_But::ch_on_pngSize = EmbeddedImages::ch_onSize;
const char* const Check_But::ch_off_png = reinterpret_cast<const char*> (EmbeddedImages::ch_off);
const int Check_But::ch_off_pngSize = EmbeddedImages::ch_offSize;
const char* const Check_But::ch_dn_png = reinterpret_cast<const char*> (EmbeddedImages::ch_dn);
const int Check_But::ch_dn_pngSize = EmbeddedImages::ch_dnSize;

namespace
{
    // The caption's place right of the box, and the box image's.
    constexpr int captionOffsetX = 30;
    constexpr int captionWidth = 300, captionHeight = 15;
    const juce::Rectangle<int> imageArea { 2, 2, 20, 11 };
}

Check_But::Check_But()
    : onImage (KroResor::imageFromMemory (ch_on_png, ch_on_pngSize)),
      offImage (KroResor::imageFromMemory (ch_off_png, ch_off_pngSize)),
      downImage (KroResor::imageFromMemory (ch_dn_png, ch_dn_pngSize))
{
    setSize (30, 30);
}

Check_But::~Check_But() = default;

void Check_But::InitializeMe (juce::String caption, int x, int y, int w, int h, float height,
                              juce::uint32 colour, bool inside)
{
    captionText = std::move (caption);
    textColour = colour;
    fontHeight = height;
    captionInside = inside;
    setBounds (x, y, w, h);
}

void Check_But::SetValue (bool t)
{
    ticked = t;
    repaint();
}

void Check_But::drawCaption (juce::Graphics& g, juce::Rectangle<int> area) const
{
    g.setColour (juce::Colour (textColour));
    g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
    g.drawText (captionText, area, juce::Justification::centredLeft, true);
}

void Check_But::PrintOver (juce::Graphics& g)
{
    // These are the owner's coordinates, so the box's position is added: a box at (100, 40) puts
    // its caption at (130, 40).
    if (! captionInside)
        drawCaption (g, { getX() + captionOffsetX, getY(), captionWidth, captionHeight });
}

void Check_But::paint (juce::Graphics& g)
{
    // Drawing is clipped to the component, so the width given to InitializeMe must leave room for
    // the caption.
    if (captionInside)
        drawCaption (g, { captionOffsetX, 0, captionWidth, captionHeight });

    // The pressed image wins, so the new tick state becomes visible only on release.
    const auto& image = pressed ? downImage : (ticked ? onImage : offImage);
    g.drawImage (image, imageArea.getX(), imageArea.getY(), imageArea.getWidth(), imageArea.getHeight(),
                 0, 0, image.getWidth(), image.getHeight());
}

void Check_But::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    ticked = ! ticked;
    repaint();
    // Delivery is asynchronous and pending messages merge, so listeners should read ticked and not
    // count messages.
    sendChangeMessage();
}

void Check_But::mouseUp (const juce::MouseEvent&)
{
    pressed = false;
    repaint();
}

void Check_But::resized()
{
}

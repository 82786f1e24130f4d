/*
 * Draws a captioned button from two images and reports a press to its listeners, and builds and
 * lays out columns of such buttons. LibButColumn::make creates the buttons from a table of
 * captions and ids and connects one listener to them all; place then positions them by their index
 * in that array, so it has to run after make.
 */
#include "LibBut.h"

#include "EmbeddedImages.h"
#include "widgets/EmbeddedPng.h"

const unsigned char* const LibBut::libBut_left_png = EmbeddedImages::libBut_left;
const int LibBut::libBut_left_pngSize = EmbeddedImages::libBut_leftSize;
const unsigned char* const LibBut::libBut_cap_png = EmbeddedImages::libBut_cap;
const int LibBut::libBut_cap_pngSize = EmbeddedImages::libBut_capSize;

namespace
{
    // The images are drawn 24 high, centred in the button's height.
    constexpr int drawnHeight = 24;
    // Twice the drawn size in both directions: 200 by 48 becomes 100 by 24, and 10 by 48 becomes 5
    // by 24.
    constexpr int leftSourceWidth = 200, capSourceWidth = 10, sourceHeight = 48;
    constexpr int leftDrawnWidth = 100, capDrawnWidth = 5;
}

LibBut::LibBut (juce::String captionText, int buttonId, float height)
    : caption (std::move (captionText)), id (buttonId), fontHeight (height),
      leftImage (embeddedPng (libBut_left_png, libBut_left_pngSize)),
      capImage (embeddedPng (libBut_cap_png, libBut_cap_pngSize))
{
    // A starting size only; setPosition replaces it.
    setSize (60, 40);
}

LibBut::~LibBut() = default;

void LibBut::setPosition (int x, int y, int width, int height)
{
    setBounds (x, y, width, height);
    repaint();
}

void LibBut::setCaption (juce::String newCaption)
{
    if (newCaption == caption)
        return;

    caption = std::move (newCaption);
    repaint();
}

void LibBut::addListener (LibButListener* listener)
{
    listeners.add (listener);
}

void LibBut::Clicked()
{
    // A listener may close the page and the button with it; the list stops then.
    listeners.callLastFirst (*this, [this] (LibButListener& l) { l.LibBut_Clicked (this, id); });
}

void LibBut::paint (juce::Graphics& g)
{
    const int w = getWidth();
    // A button 40 high gives (40 - 24) / 2 = 8 pixels above the images.
    const int y0 = (getHeight() - drawnHeight) / 2;

    // Images are drawn at the opacity of the current colour.
    g.setColour (juce::Colours::black);
    g.drawImage (leftImage, 0, y0, leftDrawnWidth, drawnHeight, 0, 0, leftSourceWidth, sourceHeight);
    // Drawn second because it may lie over the left image: at a width of 60 the cap starts at 55,
    // while the left image would run to 100 and is clipped at the button's edge.
    g.drawImage (capImage, w - capDrawnWidth, y0, capDrawnWidth, drawnHeight, 0, 0, capSourceWidth, sourceHeight);

    if (caption.isEmpty())
        return;

    // The black set for the images must be replaced here, or the caption would be drawn in it.
    g.setColour (juce::Colour (captionColour));
    g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
    g.drawText (caption, 0, 0, w, getHeight(), juce::Justification::centred, true);
}

void LibBut::mouseDown (const juce::MouseEvent&)
{
    // Fires on the press, not the release, and for whichever mouse button was used.
    Clicked();
}

void LibButColumn::make (juce::OwnedArray<LibBut>& buttons, const Row* rows, int count,
                         juce::Component& page, LibButListener* listener)
{
    for (int i = 0; i < count; ++i)
    {
        // The array owns the button; the page merely shows it.
        auto* button = buttons.add (new LibBut (rows[i].caption, rows[i].id, 12.0f));
        page.addAndMakeVisible (button);
        button->addListener (listener);
    }
}

void LibButColumn::place (juce::OwnedArray<LibBut>& buttons, const Place* places, int count, int pageWidth, int pageHeight)
{
    for (int i = 0; i < count; ++i)
        if (auto* button = buttons[places[i].index])
            button->setPosition (pageWidth - 120, places[i].fromBottom ? pageHeight - places[i].y : places[i].y,
                                 buttonWidth, buttonHeight);
}

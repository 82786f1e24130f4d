/*
 * Shows an LED with a text and flips its state on a press in the LED's column. Change messages
 * arrive asynchronously, so two quick presses may reach a listener as one callback, with the state
 * back where it began.
 */
#include "widgets/SwitchLED.h"

#include "EmbeddedImages.h"
#include "widgets/KroResor.h"

const char* const SwitchLED::ledXx_png = reinterpret_cast<const char*> (EmbeddedImages::ledXx);
const int SwitchLED::ledXx_pngSize = EmbeddedImages::ledXxSize;

namespace
{
    // The LED image's two cells, unlit and lit, and where the LED sits.
    constexpr int cellWidth = 14, cellHeight = 9;
    constexpr int unlitCellX = 0, litCellX = 15;
    constexpr int ledY = 5;
    const juce::Rectangle<int> textArea { 20, 0, 140, 18 };
}

SwitchLED::SwitchLED (juce::String t, juce::uint32 colour, float height, int x, int y, int w, int h)
    : text (std::move (t)), textColour (colour), fontHeight (height),
      ledImage (KroResor::imageFromMemory (ledXx_png, ledXx_pngSize))
{
    setBounds (x, y, w, h);
}

SwitchLED::~SwitchLED() = default;

void SwitchLED::mouseDown (const juce::MouseEvent& e)
{
    // Only x is tested, so the column counts over the component's full height: x 19 toggles, while
    // x 20, where the text starts, does not.
    if (e.x > ledColumnEnd)
        return;

    state = ! state;
    sendChangeMessage();
    repaint();
}

void SwitchLED::paint (juce::Graphics& g)
{
    // The state only selects the source cell; the place on the component stays the same.
    g.drawImage (ledImage, 0, ledY, cellWidth, cellHeight, state ? litCellX : unlitCellX, 0, cellWidth, cellHeight);

    g.setColour (juce::Colour (textColour));
    g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
    g.drawText (text, textArea, juce::Justification::centredLeft, true);
}

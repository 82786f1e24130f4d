/*
 * Fills the label with one colour and draws its text on top. The setters request a repaint, but
 * the public colour and font fields are only read in paint, so code that changes them directly
 * must request one too.
 */
#include "SimpleLabel.h"

namespace
{
    // The text keeps to the label's first 20 pixels however tall it is.
    constexpr int textHeight = 20;
}

SimpleLabel::SimpleLabel (float height, unsigned int background, unsigned int colour, int style, int justify)
    : backgroundColour (background), textColour (colour), fontHeight (height), fontStyle (style),
      justification (justify)
{
    setSize (100, 20);
}

SimpleLabel::~SimpleLabel() = default;

void SimpleLabel::set_CaptionCN (int n)
{
    // A count of 0 blanks the label; 1 shows as "1".
    text = n < 1 ? juce::String() : juce::String (n);
    repaint();
}

void SimpleLabel::setText (juce::String newText)
{
    text = std::move (newText);
    repaint();
}

void SimpleLabel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));

    if (text.isEmpty())
        return;

    g.setColour (juce::Colour (textColour));
    g.setFont (juce::Font ("Arial", fontHeight, fontStyle));
    g.drawText (text, 0, 0, getWidth(), textHeight, juce::Justification (justification), true);
}

/*
 * Paints one line of text, optionally on a filled and bordered box, and passes each press to the
 * registered listeners. The setters store the look and request a repaint, and paint reads the
 * stored fields afresh each time.
 */
#include "KroLabel.h"

KroLabel::KroLabel() = default;
KroLabel::~KroLabel() = default;

void KroLabel::InitializeMe (juce::String newText, juce::String newFontName, float newFontHeight,
                             unsigned int colour, int newFontStyle, int newJustification)
{
    text = std::move (newText);
    fontName = std::move (newFontName);
    fontHeight = newFontHeight;
    textColour = colour;
    fontStyle = newFontStyle;
    justification = newJustification;
    repaint();
}

void KroLabel::SetStyle (int newStyle, unsigned int newFillColour, unsigned int newBorderColour)
{
    style = newStyle;
    fillColour = newFillColour;
    borderColour = newBorderColour;
    // Filled styles cover every pixel, so what lies behind need not be drawn.
    setOpaque (style > 0);
    repaint();
}

void KroLabel::Caption (juce::String newText)
{
    // Owners can set the same text repeatedly without causing repaints.
    if (newText == text)
        return;

    text = std::move (newText);
    repaint();
}

void KroLabel::setText (juce::String newText)
{
    Caption (std::move (newText));
}

void KroLabel::addListener (kroLabelListener* listener)
{
    // The list ignores null and duplicates and has no removal, so a listener must outlive the
    // label.
    listeners.add (listener);
}

void KroLabel::paint (juce::Graphics& g)
{
    if (style == 1 || style == 2)
    {
        g.setColour (juce::Colour (fillColour));
        g.fillRect (0, 0, getWidth(), getHeight());
    }

    // Drawn after the fill, which would otherwise cover it.
    if (style == 2)
    {
        g.setColour (juce::Colour (borderColour));
        g.drawRect (0, 0, getWidth(), getHeight(), 1);
    }

    // Only the font follows the scale: height 12 at scale 1.5 gives 18, while the box stays at the
    // component's bounds.
    g.setFont (juce::Font (fontName, fontHeight * scale, fontStyle));
    g.setColour (juce::Colour (textColour));
    g.drawText (text, 0, 0, getWidth(), getHeight(), juce::Justification (justification), false);
}

void KroLabel::mouseDown (const juce::MouseEvent&)
{
    // A listener may delete this label, so nothing that uses a member may follow this call.
    listeners.callLastFirst (*this, [this] (kroLabelListener& l) { l.Action_kroLabel (this); });
}

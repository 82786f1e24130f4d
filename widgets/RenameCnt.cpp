/*
 * Lays out a text field above two buttons in a fixed 180 x 50 box and paints the backdrop; it
 * handles no button message itself.
 */
#include "RenameCnt.h"

RenameCnt::RenameCnt (int x, int y, juce::String text)
{
    okButton.InitializeMe (130, 26, 50, 18, true);
    cancelButton.InitializeMe (0, 26, 50, 18, true);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);

    textField.setBounds (0, 0, 180, 24);
    textField.setMultiLine (false);
    textField.setReturnKeyStartsNewLine (false);
    textField.setReadOnly (false);
    textField.setScrollbarsShown (false);
    textField.setCaretVisible (true);
    textField.setPopupMenuEnabled (true);
    textField.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x40FFFFFF));
    textField.setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
    // The false keeps this initial text from being announced to the field's listeners as a change.
    textField.setText (text, false);
    textField.setSelectAllWhenFocused (true);
    // The limit filters what is typed or pasted; it does not shorten the text set above.
    textField.setInputRestrictions (maxLength, {});
    addAndMakeVisible (textField);

    setBounds (x, y, 180, 50);
}

RenameCnt::~RenameCnt() = default;

void RenameCnt::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF221414));
}

#pragma once

#include "KroListenerList.h"

#include <juce_gui_basics/juce_gui_basics.h>

class KroLabel;

// Told of a press on a KroLabel; owners tell their labels apart by pointer.
class kroLabelListener
{
public:
    virtual ~kroLabelListener() = default;
    virtual void Action_kroLabel (KroLabel* label) = 0;
};

// A text label that reports a press to its listeners, last registered first.
// Style 0 is plain text, 1 adds a filled background, 2 a one-pixel border too.
class KroLabel : public juce::Component
{
public:
    KroLabel();
    ~KroLabel() override;

    void InitializeMe (juce::String text, juce::String fontName, float fontHeight, unsigned int colour,
                       int fontStyle, int justification);
    void SetStyle (int style, unsigned int fillColour, unsigned int borderColour);

    // Replace the text and repaint, only when the text differs.
    void Caption (juce::String newText);
    void setText (juce::String newText);

    void addListener (kroLabelListener* listener);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    float scale = 1.0f;          // the owner writes it; scales the font height only
    int style = 0;
    float fontHeight = 12.0f;
    juce::uint32 textColour = 0xFFFFFFFF;
    juce::String fontName;
    juce::String text;
    int justification = juce::Justification::centred;
    int fontStyle = juce::Font::plain;
    juce::uint32 fillColour = 0xFF000000;
    juce::uint32 borderColour = 0xFF000000;

private:
    KroListenerList<kroLabelListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KroLabel)
};

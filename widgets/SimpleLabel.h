#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A filled label that only shows a text, one line, with an ellipsis when the
// text does not fit. The category grid's counters show numbers through it.
class SimpleLabel : public juce::Component
{
public:
    SimpleLabel (float fontHeight, unsigned int backgroundColour, unsigned int textColour, int fontStyle,
                 int justification);
    ~SimpleLabel() override;

    // The number in decimal, or nothing for a number below 1 (an empty counter).
    void set_CaptionCN (int n);
    void setText (juce::String newText);

    void paint (juce::Graphics& g) override;

    juce::uint32 backgroundColour;
    juce::uint32 textColour;
    float fontHeight;
    int fontStyle;
    int justification;
    juce::String text;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleLabel)
};

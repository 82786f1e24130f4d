#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A small LED with a text beside it. A press on the LED toggles it and sends
// a change message; the owner reads `state` and acts on it.
class SwitchLED : public juce::Component,
                  public juce::ChangeBroadcaster
{
public:
    SwitchLED (juce::String text, juce::uint32 textColour, float fontHeight, int x, int y, int w, int h);
    ~SwitchLED() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    juce::String text;
    juce::uint32 textColour;
    float fontHeight;
    bool state = false;
    juce::Image ledImage;

    static const char* const ledXx_png;   // 28 x 9: unlit cell at x 0, lit cell at x 15, 14 wide
    static const int ledXx_pngSize;

    // The LED's column: presses right of it, on the text, do nothing.
    static constexpr int ledColumnEnd = 19;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchLED)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An image check box with a caption. Each press toggles it and sends a change
// message; the owner reads `ticked`. The caption is drawn by the box itself
// when captionInside is set, otherwise by the owner through PrintOver.
class Check_But : public juce::Component,
                  public juce::ChangeBroadcaster
{
public:
    Check_But();
    ~Check_But() override;

    void InitializeMe (juce::String caption, int x, int y, int w, int h, float fontHeight,
                       juce::uint32 textColour, bool captionInside);
    // Sets the state without a change message.
    void SetValue (bool ticked);
    // The caption on the owner's graphics, beside the box, when the box does
    // not draw it itself.
    void PrintOver (juce::Graphics& g);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    bool ticked = false;
    juce::uint32 textColour = 0xFF000000;
    float fontHeight = 14;
    bool captionInside = false;
    juce::String captionText;
    bool pressed = false;
    juce::Image onImage, offImage, downImage;

    // 20 x 11 each: ticked, unticked, pressed.
    static const char* const ch_on_png;
    static const int ch_on_pngSize;
    static const char* const ch_off_png;
    static const int ch_off_pngSize;
    static const char* const ch_dn_png;
    static const int ch_dn_pngSize;

private:
    void drawCaption (juce::Graphics& g, juce::Rectangle<int> area) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Check_But)
};

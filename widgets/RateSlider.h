#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A 200 x 18 slider from 0 to 1000 milliseconds: the track in the middle is
// dragged, the arrows at both ends step by one every 100 ms while held. Every
// value it takes from the user goes out as a change message; the owner reads
// `value`.
class RateSlider : public juce::Component,
                   public juce::ChangeBroadcaster,
                   private juce::Timer
{
public:
    RateSlider();
    ~RateSlider() override;

    // Shows a value from outside, clamped, without a change message.
    void SetValue (int ms);
    // The same, then a change message even when the value stayed.
    void ValueChanging (int ms);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    // The step of a held arrow, as the 100 ms timer takes it.
    void timerCallback() override;
    using juce::Timer::isTimerRunning;
    using juce::Timer::getTimerInterval;

    // Geometry in pixels: arrows at 0..17 and 182..199, the track between.
    static constexpr int trackX = 18;
    static constexpr int trackWidth = 164;
    static constexpr int leftArrowEnd = 17;
    static constexpr int rightArrowFrom = 183;
    static constexpr int repeatMs = 100;

    bool leftHeld = false;
    bool rightHeld = false;
    bool dragging = false;
    float value = 0.0f;
    float maximum = 1000.0f;
    float pixelsPerMs = (float) trackWidth / 1000.0f;
    int step = 0;
    int dragStartX = 0;
    juce::Image upImage, downImage;

    static const unsigned char* const rateSlider_up_png;
    static const int rateSlider_up_pngSize;
    static const unsigned char* const rateSlider_dn_png;
    static const int rateSlider_dn_pngSize;

private:
    void setClamped (int ms);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RateSlider)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The about box: the picture with the version line over the whole root view,
// which shows through dimmed. A click, or the end of its timer, sends a change
// message; the owner then closes and deletes it.
class AboutPanel : public juce::Component,
                   public juce::ChangeBroadcaster,
                   private juce::Timer
{
public:
    static constexpr int pictureBoxWidth = 860;
    static constexpr int pictureBoxHeight = 440;

    // A timerMs above 0 closes the box after that long; 0 keeps it until clicked.
    AboutPanel (juce::String version, int timerMs);
    ~AboutPanel() override;

    // Covers width x height and places the picture in its middle, a third of
    // the free height from the top.
    void setMidPos (int width, int height);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    // Fires once: it stops the timer and asks the owner to close the box.
    void timerCallback() override;

    // Stops a running timer, hides the box and leaves the modal state.
    void CloseMe();

    using juce::Timer::isTimerRunning;
    using juce::Timer::getTimerInterval;

    int boxX = 0;
    int boxHeight = pictureBoxHeight;
    int boxY = 0;
    int boxWidth = pictureBoxWidth;
    bool timerRunning = false;
    juce::String version;
    juce::Image splashImage;

    // 600 x 456.
    static const char* const splash_screen_png;
    static const int splash_screen_pngSize;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};

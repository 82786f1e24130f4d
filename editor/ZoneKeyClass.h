#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The split-point strip of the program-display group: the miniature of all
// 128 notes with every note above the program's split point shaded. It only
// displays; the group panel hands it the split-point parameter's value.
class ZoneKeyClass : public juce::Component,
                     public juce::ChangeBroadcaster
{
public:
    ZoneKeyClass();
    ~ZoneKeyClass() override;

    // scale := s; bounds := (x, y, width, height) times s, each truncated.
    void ScaleMe (float s, int x, int y, int width, int height);

    // Shows a new split note (0 to 127; values outside are taken as the
    // nearest end) and repaints.
    void PutValue (int note);

    void paint (juce::Graphics& g) override;

    float scale = 1.0f;
    int value = 0;
    juce::Image stripImage;

    static const char* const uOct127_png;   // 269 x 18: the miniature of all 128 notes
    static const int uOct127_pngSize;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoneKeyClass)
};

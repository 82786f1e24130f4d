#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The velocity fader of the on-screen keyboard: a vertical track lit from
// the bottom up to the velocity the keys play, with the value and its title.
// Its value is the controller state's keyboard velocity; at 5 or below the
// keys take the velocity from the height of the click instead.
class VelIndClass : public juce::Component
{
public:
    explicit VelIndClass (MidiCntrState& state);
    ~VelIndClass() override;

    // Stores the unscaled rectangle; the bounds follow from ScaleMe.
    void setPosition (int x, int y, int width, int height);
    void ScaleMe (float s);

    // Clamps v to 0..127; a change becomes the keys' velocity and repaints the track.
    void setValue (int v);
    int getValue() const noexcept { return value; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    bool dragging = false;
    float scale = 1.0f;
    juce::Image labelImage;

    static const char* const lab_png;   // 27 x 13: the box behind the value
    static const int lab_pngSize;

private:
    MidiCntrState& state;
    int value = 0;
    int unscaledX = 0, unscaledY = 0, unscaledWidth = 70, unscaledHeight = 118;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelIndClass)
};

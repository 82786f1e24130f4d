#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The pitch wheel or the modulation wheel of the on-screen keyboard, drawn
// from a film strip of 35 frames. Drags and the mouse wheel move it; each
// change goes to the synthesizer and the host at once, as pitch bend (value
// x 128) or as controller 1. The pitch wheel springs back to its centre when
// released; the modulation wheel stays.
class WheelCnt : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    WheelCnt (MidiCntrState& state, int minimum, int maximum, int start, bool pitchBend);
    ~WheelCnt() override;

    void setPosition (int x, int y, int width, int height);
    void ScaleMe (float s);

    // Shows v (clamped to the range); sends it only when `send` is true.
    // Nothing happens when the value does not change.
    void SetValue (int v, bool send);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    int getValue() const noexcept { return (int) value; }
    int getFrame() const noexcept { return frame; }

    float scale = 1.0f;
    float value = 0.0f;
    float minimum, maximum;
    float frameStep;
    int frame = 0;
    bool pitchBend;
    juce::Image filmStrip;

    static const char* const modWheelfilmstrip_png;   // 1888 x 200: 35 frames, frame f at (54 f, 0, 55, 200)
    static const int modWheelfilmstrip_pngSize;

    static constexpr int lastFrame = 34;
    static constexpr int frameStride = 54, frameWidth = 55, frameHeight = 200;
    static constexpr int pitchCentre = 64;

private:
    MidiCntrState& state;
    int unscaledX = 0, unscaledY = 0, unscaledWidth = 31, unscaledHeight = 112;
    int dragStartY = 0;
    int dragStartValue = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WheelCnt)
};

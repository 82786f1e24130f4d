#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The octave strip of the on-screen keyboard: the miniature of all 128 notes
// with the window of notes the keys play left bright and the rest shaded. A
// press or drag on it moves the window to the octave under the pointer and
// makes that the keys' octave in the controller state.
class OctaveKeyClass : public juce::Component,
                       public juce::ChangeBroadcaster
{
public:
    OctaveKeyClass (MidiCntrState& state, int keyCount);
    ~OctaveKeyClass() override;

    // scale := s; bounds := (x, y, width, height) times s, each truncated.
    void ScaleMe (float s, int x, int y, int width, int height);

    // The window's lowest note := n rounded down to a C, 0 to 72. Display only.
    void PutValue (int n);

    // The note of the miniature's white key under position p (unscaled strip
    // pixels): white key r of octave o gives 12 o + 0, 2, 4, 5, 7, 9, 11.
    static int GetNum (float p);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    float scale = 1.0f;
    int value = 0;
    int keyCount;
    juce::Image stripImage;

    static const char* const uOct127_png;   // 269 x 18: the miniature of all 128 notes
    static const int uOct127_pngSize;

    static constexpr int highestWindow = 72;

private:
    void pick (float x);

    MidiCntrState& state;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OctaveKeyClass)
};

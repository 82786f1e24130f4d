#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The LED switch of one of the special parameters that live in the controller
// state rather than in the program image: sequencer play of layer A or B, and
// the edit-layer-B switch. A click reports the toggled value to every
// CableListener; the processor stores it and sends it on, and the image
// follows only when the controller state's notification comes back through
// setValue.
class KroSwitch : public juce::Component
{
public:
    KroSwitch (MidiCntrState& state, int switchId);
    ~KroSwitch() override;

    void ScaleMe (int x, int y, int w, int h, float scale);
    // A value the controller state reported; sends nothing.
    void setValue (int v);

    // The special parameter a switch id sets; -1 for an id of no switch.
    int specialParameter() const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    MidiCntrState& cntrState;
    float uiScale = 1.0f;
    int switchId;
    int state = 0;
    juce::Image ledImage;

    static constexpr int seqPlayASwitch = 512;
    static constexpr int seqPlayBSwitch = 528;
    static constexpr int editLayerBSwitch = 544;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KroSwitch)
};

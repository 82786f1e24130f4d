#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The control of one of the synthesizer's global settings. It reads and
// writes the global model's current value of its control and sends every
// choice to the synthesizer as NRPN at once; it touches neither the edit
// buffer nor the host, and reports to no CableListener.
class GlbCont : public juce::Component,
                public juce::ChangeBroadcaster
{
public:
    explicit GlbCont (MidiCntrState& state);
    ~GlbCont() override;

    // Binds to a global control of the model: caption, rectangle, range,
    // control type and value-label kind.
    void InitializeMe (int index);
    // A new unscaled rectangle and the bounds to match.
    void ResetPosition (int x, int y, int w, int h);
    // A value from outside, clamped to the range; sends nothing.
    void ValueSet (int v, juce::String text);

    // 1 apply pendingValue, 99 value popup, 100 context click.
    void ControlAction (int code);
    // The value popup; the chosen value, -1 when dismissed.
    int Menu_Parameter_At();
    void Send_Wheel (int v);

    // The model's current value of the bound control (0 when unbound).
    int getStoredValue() const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    MidiCntrState& cntrState;
    int globalIndex = -1;
    juce::String caption;
    int minValue = 0, maxValue = 0;
    int ctrlStyle = -1;
    int labelKind = 0;
    float baseX = 0, baseY = 0, baseW = 0, baseH = 0;
    int baseWidth = 0, baseHeight = 0;

    int lastAction = 0;
    int pendingValue = 0;
    juce::String valueText;
    bool popupArmed = false;
    bool dragArmed = false;
    int pressX = 0, pressY = 0;
    float uiScale = 1.0f;
    float minScale = 0.6f;
    juce::Image labelBoxImage;

    static constexpr int valueBoxStyle = 0;

private:
    bool isContextPress (const juce::MouseEvent& e) const;
    int clampToRange (int v) const noexcept;
    void storeValue (int v);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlbCont)
};

#pragma once

#include "widgets/GestureControl.h"

class MidiCntrState;

// The control of one of the synthesizer's global settings. It reads and
// writes the global model's current value of its control and sends every
// choice to the synthesizer as NRPN at once; it touches neither the edit
// buffer nor the host, and reports to no CableListener.
class GlbCont : public GestureControl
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
    int Menu_Parameter_At() override;

    // The model's current value of the bound control (0 when unbound).
    int getStoredValue() const override;

    void paint (juce::Graphics& g) override;

    MidiCntrState& cntrState;
    int globalIndex = -1;
    juce::String caption;
    int minValue = 0, maxValue = 0;
    int ctrlStyle = -1;
    int labelKind = 0;
    float baseX = 0, baseY = 0, baseW = 0, baseH = 0;
    int baseWidth = 0, baseHeight = 0;

    juce::String valueText;
    juce::Image labelBoxImage;

    static constexpr int valueBoxStyle = 0;

private:
    int getMinimum() const override { return minValue; }
    int getMaximum() const override { return maxValue; }
    void storeValue (int v) override;
    void showValue (int v) override;
    void pressAt (int x, int y) override;
    // An armed press opens the popup on its release even when the control
    // was bound to another style in between: only the press asks for a box.
    bool releaseMayOpenPopup() const override { return true; }
    // Every choice is sent, the one already shown included.
    void announceChoice() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlbCont)
};

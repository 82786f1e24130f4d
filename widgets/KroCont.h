#pragma once

#include "widgets/GestureControl.h"

class MidiCntrState;

// The image-drawn control of one synthesizer program parameter. Bound to a
// parameter index, it reads and writes that byte of the controller state's
// edit buffer, draws itself by the parameter's control style, and turns a knob
// drag, a click, a wheel step or a value-popup choice into a clamped value that
// it stores, shows and reports to every CableListener with PARAMETER_CHANGE.
// A value from outside arrives through setValue, which reports nothing.
// Message thread only.
class KroCont : public GestureControl
{
public:
    explicit KroCont (MidiCntrState& state);
    ~KroCont() override;

    // Binds to a parameter with the model's style and rectangle.
    void InitializeSC (int index);
    // Binds with the given style and unscaled rectangle; the name and the
    // value-label kind still come from the model.
    void InitializeAsOther (int index, int style, int x, int y, int w, int h);

    void ScaleMe (float scale);
    void MoveIt (int x, int y);

    // A value from outside: stored unclamped (its low byte) and shown.
    void setValue (int v);
    // Clamps, stores and shows a value without reporting it.
    void ValueChanged (int v);
    // A user change from a drag (and, through Send_Wheel, a wheel step):
    // reported only when it changes the stored value.
    void Send_Change (int v);
    // 1 apply pendingValue as a user change, 99 value popup, 100 context click.
    void Control_Action (int code);
    // Shows the value popup; the chosen value, -1 when dismissed.
    int Menu_Parameter_At() override;
    // The knob film-strip frame (0 to 60) of value v.
    int GetValueK (int v) const;

    // The edit-buffer byte at paramIndex, 0 beyond the edit buffer.
    int getStoredValue() const override;
    // The parameter's range, truncated to ints.
    int getMinimum() const override;
    int getMaximum() const override;

    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // Painters by control style.
    void Make_Label_LCD (juce::Graphics& g);
    void Make_Knob (juce::Graphics& g);
    void Make_ABSwitch (juce::Graphics& g);
    void Make_LEDv (juce::Graphics& g);
    void Make_StripLed_Single (juce::Graphics& g, int rows);
    void Make_StripLed_Shape (juce::Graphics& g, int rows);
    void Make_StripLed_TmSig (juce::Graphics& g);

    // Press handlers by control style; each reports its value even when it
    // equals the stored one. half: 0 the upper cell, 1 the lower.
    void SwitchAB (int half);
    void SwitchGesture();
    void SwitchStripLedGesture (int y);
    void SwitchStripLedGesture_4 (int y);
    void SwitchStripLedGesture_4G (int y);
    void SwitchStripLedGesture_5 (int y);
    void SwitchStripLedGesture_10 (int x, int y);

    MidiCntrState& cntrState;
    float baseX = 0, baseY = 0, baseW = 0, baseH = 0;
    int baseWidth = 0, baseHeight = 0;       // baseW and baseH as the painters use them
    juce::String paramName;
    bool showName = false;
    int nameOffset = 0;
    int paramIndex = 0;
    int labelKind = 0;
    bool notifyOthers = false;
    int ctrlStyle = 0;
    juce::Image labelBoxImage, ledImage, stripLedImage;
    int dragStartValue = 0;
    juce::String valueText;
    int knobFrame = 0;

    enum Style
    {
        // clang-format off
        valueBoxStyle = 0, knobStyle = 3, abSelectorStyle = 65, ledSwitchStyle = 101,
        arpModeStrip = 501, glideModeStrip = 503, lfoShapeStrip = 504, oscShapeStrip = 505,
        seqTypeStrip = 506, clockDivideStrip = 507
        // clang-format on
    };

private:
    struct StyleRow;
    static const StyleRow* rowOf (int style);

    void bind (int index, int style, int x, int y, int w, int h);
    void applyBounds();
    void storeValue (int v) override;
    void showValue (int v) override;
    void showStored();
    void pressAt (int x, int y) override;
    // A press arms the popup on a value box only, and a release opens it
    // only while the control still is one.
    bool releaseMayOpenPopup() const override { return ctrlStyle == valueBoxStyle; }
    // Every listener hears the stored value, a click on the value already
    // stored included; the owner hears of it only when it asked to.
    void announceChoice() override;
    int scaled (float v) const noexcept { return (int) (v * uiScale); }
    void pressNewValue (int v);
    // A one-column strip's LED j and its row text.
    void drawStripLed (juce::Graphics& g, int x, int y, bool lit);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KroCont)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// Hears a track view's reports. Code 68: step index - 140 of the track now
// shows value. Code 69: the track asks to be enlarged (index 140, value 0).
class seqCListener
{
public:
    virtual ~seqCListener() = default;
    virtual void SeqC_Action (int track, int code, int index, int value) = 0;
};

// The view of one track of the gated step sequencer: sixteen steps drawn as
// bars with captions, under a row of reset/off buttons. It turns presses,
// drags and wheel steps into step values and reports every value it sets to
// its listeners; it never reads or writes the edit buffer itself.
//
// Layout works in a design space of 522 by 155 units, mapped to the view's
// pixels by scaleX and scaleY.
class SeqClass : public juce::Component
{
public:
    SeqClass (MidiCntrState& state, int track);
    ~SeqClass() override;

    // Placement: unscaled bounds in units, then the scale; both recompute the
    // pixel bounds and the step geometry.
    void MoveMe (int x, int y, int w, int h);
    void ScaleMe (float scale);

    // Values from outside; they never report. SetValueS loads all sixteen
    // steps (0 for bytes the array lacks), SetValue one.
    void SetValueS (const juce::Array<juce::uint8>& bytes);
    void SetValue (int step, int value);

    // Note captions for the three oscillator-frequency destinations.
    void SetCaptionMode (int destination);

    void addListener (seqCListener* listener);
    void SEQ_Action (int code, int index, int value);
    void SwitchMe();

    // The set rule of the gestures: clamp, Quantize, show, then report.
    void ValueChanged (int step, int value);

    // "C0" .. "D+5": the quarter-tone note name of a value and its octave.
    static juce::String KeyListCap (int value);
    // The caption of a step: its number or note name, "RST" or "OFF".
    juce::String captionOf (int step) const;

    juce::Image MakeButton (int step) const;
    juce::Image MakeThumb (int step) const;

    // The step under a pointer x in pixels; -1 on a boundary or beyond the
    // sixteenth step.
    int stepAt (int x) const noexcept;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int numSteps = 16;
    static constexpr int firstStepIndex = 140;
    static constexpr int resetValue = 126;
    static constexpr int offValue = 127;
    static constexpr int highestPlainValue = 125;
    static constexpr int stepReport = 68;
    static constexpr int enlargeRequest = 69;

    enum ViewKind
    {
        overview = 0,
        enlarged = 1,
        thumbnail = 2
    };
    enum DrawMode
    {
        sliders = 0,
        pen = 1
    };

    MidiCntrState& state;
    const int trackIndex;
    // Only the first track has an off state.
    const int stepMax;

    int shownValues[numSteps] {};
    int dragValues[numSteps] {};
    int savedValues[numSteps] {};
    bool noteCaptions = false;
    int viewKind = overview;
    int drawMode = sliders;
    bool quantize = false;
    int currentStep = -1;
    bool dragArmed = false;

    int x = 0, y = 0, w = 0, h = 0;
    float scale = 1.0f;
    float X = 0.0f, Y = 0.0f, W = 0.0f, H = 0.0f;
    int stepWidth = 0;
    float scaleX = 0.0f;
    float scaleY = 0.0f;

    static const unsigned char* const seq_skin_png;
    static const int seq_skin_pngSize;

    static constexpr int designWidth = 522;
    static constexpr int designHeight = 155;
    static constexpr int skinWidth = 458;
    static constexpr int skinHeight = 155;

private:
    void updateGeometry();
    void repaintStep (int step);
    int clampToTrack (int value) const noexcept;
    // bw and bh: the caption box's width, and the height of buttons and boxes.
    int captionBoxWidth() const noexcept;
    int boxHeight() const noexcept;
    bool isStep (int step) const noexcept { return step >= 0 && step < numSteps; }

    juce::Array<seqCListener*> listeners;
    juce::CriticalSection listenerLock;
    juce::Image skin;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SeqClass)
};

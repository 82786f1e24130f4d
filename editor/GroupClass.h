#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MidiCntrState;
class KroCont;
class KroLabel;
class KroSwitch;
class Envel;
class LCD_Comp;
class ZoneKeyClass;

// One panel of the program editor: the parameter controls of one group of one
// layer, with the group's frame and captions and its extras (envelope graph,
// program display, special switches, split-point strip). Each control is bound to its parameter
// index and carries every user edit to the edit buffer, the synthesizer and
// the host itself; the panel only keeps the displays that depend on other
// parameters in step, and shows values that arrive from outside without
// sending anything. Message thread only.
class GroupClass : public juce::Component,
                   public juce::ChangeListener
{
public:
    // layer 0 is layer A, 1 layer B; group 0 to 15 as the program model numbers them.
    GroupClass (MidiCntrState& state, int layer, int group);
    ~GroupClass() override;

    // The unscaled rectangle in the editing panel; a panel wholly left of the
    // editing panel's left edge hides itself.
    void set_LTWH (int left, int top, int width, int height);
    void ScaleGroup (float scale);

    // A value from outside for a parameter: shown on its control (nothing is
    // sent), then the dependent displays follow.
    void UpdateParameter (int index, int value);
    // The dependent displays after index took value.
    void UpdateControls (int index, int value);
    void setNotifyOthers();
    // Names, shows and hides the effect's parameter controls by the effect
    // type and clock sync in the edit buffer.
    void setFxSection();
    // Applies a drag on the envelope graph to its four stage controls.
    void EnvelopeAction (Envel* graph);

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void refreshGraphics();
    void paint (juce::Graphics& g) override;

    // The group painters (GroupClass_Paint.cpp); lengths are unscaled and
    // multiplied by the panel's scale.
    void PaintRect (juce::Graphics& g, int x, int y, int w, int h);
    void Paint_Regular (juce::Graphics& g, int x, int y, int w, int h, int titleWidth, juce::String title);
    void Paint_1_Osc (juce::Graphics& g, int x, int y, int w, int h);
    void Paint_2_Aenv (juce::Graphics& g, int x, int y, int w, int h);
    void Paint_3_Xenv (juce::Graphics& g, int x, int y, int w, int h);
    void Paint_4_Fenv (juce::Graphics& g, int x, int y, int w, int h);
    void Paint_5_fx (juce::Graphics& g, int x, int y, int w, int h);
    void Paint_6_lfo (juce::Graphics& g, int x, int y, int w, int h);
    void Paint_7_mod (juce::Graphics& g, int x, int y, int w, int h);
    void Paint_8_glid (juce::Graphics& g, int x, int y, int w, int h);
    void Paint_10_misc (juce::Graphics& g, int x, int y, int w, int h);
    void Paint_11_Clk (juce::Graphics& g, int x, int y, int w, int h);
    void Paint_12_Seq (juce::Graphics& g, int x, int y, int w, int h);
    void Paint_13_Arp (juce::Graphics& g, int x, int y, int w, int h);
    void Paint_14_cont (juce::Graphics& g, int x, int y, int w, int h);
    void Paint_15_LCD (juce::Graphics& g, int x, int y, int w, int h);

    // The attack stage's parameter of a group's envelope (layer A), -1 for a
    // group without one; decay, sustain and release follow 3, 6 and 9 above.
    static int envelopeAttackIndex (int group) noexcept;

    // The first control bound to index, or null.
    KroCont* controlFor (int index) const;

    MidiCntrState& cntrState;
    const int layer;
    const int groupNumber;
    int left = 0, top = 0, width = 0, height = 0;

    // In creation order (ascending parameter index); the editing panel and the
    // painters address them by position.
    juce::OwnedArray<KroCont> controls;
    std::unique_ptr<LCD_Comp> programDisplay;   // group 15
    std::unique_ptr<KroSwitch> specialSwitch;   // group 12, and group 15 of layer B
    juce::Rectangle<int> switchArea;            // its unscaled rectangle
    std::unique_ptr<Envel> envelope;            // groups 2, 3 and 4
    std::unique_ptr<KroLabel> seqEditLabel;     // group 12
    std::unique_ptr<ZoneKeyClass> splitStrip;   // group 15 of layer B

    bool shown = false;
    float scale = 1.0f;
    float captionFontHeight = 11.0f;

    static constexpr int layerOffset = 1024;

    enum Group
    {
        // clang-format off
        oscillators = 1, amplifier = 2, auxEnvelope = 3, lowpassFilter = 4, effects = 5,
        lfos = 6, modulation = 7, glide = 8, unison = 9, misc = 10, clock = 11,
        sequencer = 12, arpeggiator = 13, controllers = 14, programDisplayGroup = 15
        // clang-format on
    };

private:
    int envelopeX() const noexcept;
    int scaled (float v) const noexcept { return (int) (v * scale); }
    // The standard caption of a control: its name centred under it.
    void paintCaption (juce::Graphics& g, const KroCont& c);
    void paintCaptionAt (juce::Graphics& g, const KroCont& c, float y, const juce::String& text);
    void paintCaptions (juce::Graphics& g, std::initializer_list<int> skipped);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroupClass)
};

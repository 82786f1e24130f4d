#pragma once

#include "sequencer/SeqClass.h"
#include "widgets/KroBut.h"
#include "widgets/KroCont.h"
#include "widgets/KroLabel.h"
#include "widgets/WinMovCan.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MidiCntrState;
class SEQ_win;

// The gated-sequencer panel of one layer: its four tracks stacked (the
// overview) or one of them enlarged above the other three as thumbnails (the
// large view), the destinations of the four tracks, the sequencer clock
// (BPM, clock divide) and the sequencer mode. A step that a track reports is
// stored in the edit buffer and handed to every CableListener, to go to the
// synthesizer and to the host as automation; the seven controls store and
// send their own edits. The owner keeps the panel in step with the edit
// buffer through GATE_EDIT, Update_Controls and Update_SeqG. Message thread
// only.
class SeqPanel : public juce::Component,
                 public seqCListener,
                 public krobutListener,
                 public kroLabelListener
{
public:
    // Layer 0 is A and 1 is B; a number below 0 counts as A, one above 1 as B.
    SeqPanel (MidiCntrState& state, int layer);
    ~SeqPanel() override;

    // Reloads the controls and the four tracks of the panel's layer from the
    // edit buffer.
    void GATE_EDIT();
    // One parameter or one step changed outside the panel. Indices of the
    // other layer, and those the panel does not show, are ignored.
    void Update_Controls (int index, int value);
    void Update_SeqG (int index, int value);

    // Shows layer A (an offset of 0 or less) or layer B, points the controls
    // at that layer and reloads everything.
    void SetLayer (int newLayerOffset);

    // The overview scales by the argument; the large view always by 0.85.
    void ScaleGS (float scale);
    void ScaleSQ (float scale);
    void ScaleLG (float scale);

    void ShowLG (int track);
    void ShowSM();

    // The Draw Mode menu: Sliders, Pen and the Quantize switch, for all four
    // tracks at once.
    void PopUpDrawMode();

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void Action_Button (int buttonId) override;
    void SeqC_Action (int track, int code, int index, int value) override;
    void Action_kroLabel (KroLabel* label) override;

    // Button ids and the layer-A parameters of the controls, in the order of
    // the controls list.
    static constexpr int firstEditId = 73;
    static constexpr int drawModeId = 730;
    static constexpr int okId = 1111;
    static constexpr int numTracks = 4;
    static constexpr int numControls = 7;
    static constexpr int controlParams[numControls] = { 111, 112, 113, 114, 130, 131, 138 };
    enum ControlSlot
    {
        destination0 = 0,
        bpmSlot = 4,
        clockDivideSlot = 5,
        modeSlot = 6
    };
    static constexpr int layerBOffset = 1024;
    static constexpr int titleHeight = 20;

    enum DrawModeItem
    {
        slidersItem = 1,
        penItem = 2,
        quantizeItem = 3
    };

    MidiCntrState& state;
    int layerOffset = 0;

    std::array<std::unique_ptr<SeqClass>, numTracks> tracks;
    juce::OwnedArray<KroCont> controls;
    std::array<std::unique_ptr<KroBut>, numTracks> editButtons;
    std::unique_ptr<KroBut> drawModeButton;
    std::unique_ptr<KroBut> okButton;
    std::unique_ptr<KroLabel> layerLabel;
    std::unique_ptr<WinMovCan> toolStrip;

    // Set by the window that holds the panel.
    SEQ_win* window = nullptr;

    bool largeView = false;
    int largeTrack = 0;
    float panelScale = 1.0f;
    bool titleDragArmed = false;
    int dragStartX = 0, dragStartY = 0;
    int dragX = 0, dragY = 0;

    juce::Image panelTile;

private:
    void SetInitial();
    void placeOverviewTracks();
    // The panel's own index of an index from outside, or -1 for the other layer.
    int ownIndexOf (int index) const noexcept;
    void paintOverview (juce::Graphics& g, float s);
    void paintLargeView (juce::Graphics& g, float s);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SeqPanel)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MidiCntrState;
class SeqPanel;

// The sequencer window: a borderless top-level window without title bar or
// buttons whose one content is the gated-sequencer panel of layer A or B.
// The editor opens it, listens to the panel's tool strip and deletes the
// window when it closes. Message thread only.
class SEQ_win : public juce::DocumentWindow
{
public:
    // A window that is not on the desktop can be built and laid out without a
    // display; the editor always puts it there.
    explicit SEQ_win (MidiCntrState& state, bool putOnDesktop = true);
    ~SEQ_win() override;

    // Builds the content: type 0, the gated-sequencer panel, is the only one;
    // layer 0 is A, 1 B. The window takes the panel's size.
    void Seq_Edit_Type (int type, int layer);

    // The answer to the panel's title drag: moves the window by how far the
    // pointer has moved since the title was pressed, so that it follows the
    // pointer.
    void FollowTitleDrag();

    void paint (juce::Graphics& g) override;
    void resized() override;
    // No frame: the panel covers the whole window.
    juce::BorderSize<int> getBorderThickness() override;

    MidiCntrState& state;
    SeqPanel* panel = nullptr;     // owned as the window's content

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SEQ_win)
};

#include "SEQ_win.h"

#include "SeqPanel.h"

SEQ_win::SEQ_win (MidiCntrState& controllerState, bool putOnDesktop)
    : juce::DocumentWindow ({}, juce::Colour (0xFF000000), 0, putOnDesktop),
      state (controllerState)
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (0);
    setResizable (false, false);
    setSize (100, 100);
}

SEQ_win::~SEQ_win()
{
    panel = nullptr;
    clearContentComponent();
}

void SEQ_win::Seq_Edit_Type (int, int layer)
{
    // The sequencer type of the program does not matter: the window has the
    // gated sequencer's panel only.
    auto* newPanel = new SeqPanel (state, layer);
    setContentOwned (newPanel, true);
    panel = newPanel;
    panel->window = this;
    panel->ScaleGS (1.0f);
}

void SEQ_win::FollowTitleDrag()
{
    if (panel == nullptr)
        return;

    setTopLeftPosition (getPosition() + juce::Point<int> (panel->dragX - panel->dragStartX, panel->dragY - panel->dragStartY));
}

void SEQ_win::paint (juce::Graphics&) {}

// The panel keeps the place it was given at the window's origin.
void SEQ_win::resized() {}

juce::BorderSize<int> SEQ_win::getBorderThickness()
{
    return {};
}

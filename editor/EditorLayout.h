#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the root view puts its children for one editor size: the top bar,
// the editing panel or the bank view below it, and the on-screen keyboard at
// the bottom edge of whichever of the two is shown. The editing panel keeps
// its fixed height at scale 1; the scale (the width over the default width)
// reaches only the keyboard and the bank view's bottom margin.
struct EditorLayout
{
    // The keyboard's placement, as its ScaleMe takes it.
    struct KeyboardPlace
    {
        float scale = 1.0f;
        int x = 0, y = 0, width = 0, height = 0;
    };

    float scale = 1.0f;
    juce::Rectangle<int> topBar;
    bool editPanelShown = true;
    juce::Rectangle<int> editPanel;     // parked while the bank view is shown
    juce::Rectangle<int> bankView;      // empty while it is not shown
    KeyboardPlace keyboard;

    // The layout for a root view of width x height units, with the default
    // width the size policy gives before this layout stores the new size.
    static EditorLayout forSize (int width, int height, int defaultWidth, bool bankViewShown);

    // Where the editing panel waits, hidden, while the bank view is shown.
    static juce::Rectangle<int> parkedEditPanel() { return { -500, -500, 100, 10 }; }

    static constexpr int topBarHeight = 28;
    static constexpr int editHeight = 668;
    static constexpr int keyboardHeight = 172;
    // The keyboard's caption strip, which stays in view below the bank view.
    static constexpr int keyboardCaptionHeight = 20;
};

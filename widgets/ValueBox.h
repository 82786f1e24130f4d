#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The value box that the parameter control and the global-settings control
// share: how it is drawn, where a press opens it, and its value popup.
namespace ValueBox
{
    // Unscaled height of the box image, which is also the band a press and
    // its release must fall in to open the popup.
    constexpr int boxHeight = 18;
    constexpr juce::uint32 textColour = 0xFFF7D8D2;

    // The box image from its left edge, its last four columns drawn again as
    // the box's right end at the control's right edge (w - 4), and the text
    // centred over it. w is the control's unscaled width; every position is
    // the unscaled one times scale, truncated.
    void paint (juce::Graphics& g, const juce::Image& box, int w, const juce::String& text, float scale);

    // True for a y (component pixels) inside the box band.
    bool inBox (int y, float scale) noexcept;

    // One enabled, unticked item per value 0 to maxValue, id value + 1, with
    // textOf (value); a value whose text is empty or equals `skipped` gets no
    // item.
    juce::PopupMenu buildMenu (int maxValue, const std::function<juce::String (int)>& textOf,
                               const juce::String& skipped = {});

    // Shows the menu at the component with the given look and blocks until it
    // closes; returns the chosen value (id - 1), -1 when it was dismissed.
    int choose (juce::PopupMenu& menu, juce::Component& at, juce::LookAndFeel* look);
    // The same for a menu that opens at the mouse position.
    int chooseAtMouse (juce::PopupMenu& menu, juce::LookAndFeel* look);

    // While a chooser is set, choose() hands it the menu instead of showing
    // it and takes its answer as the chosen id (0 dismisses). Tests stand in
    // for the user this way; message thread only. Returns the chooser it
    // replaced.
    using Chooser = std::function<int (const juce::PopupMenu&)>;
    Chooser setChooser (Chooser chooser);

    // Sets a chooser for its lifetime and then puts the previous one back.
    struct ScopedChooser
    {
        explicit ScopedChooser (Chooser chooser) : previous (setChooser (std::move (chooser))) {}
        ~ScopedChooser() { setChooser (std::move (previous)); }

        Chooser previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedChooser)
    };
}

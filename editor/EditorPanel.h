#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;
class GroupClass;

// The program editor below the top bar: the sixteen parameter-group panels
// of each layer, layer A's row above layer B's, placed by the program
// model's group layout in a strip wider than the window. The top bar's page
// buttons shift the strip sideways while the program display and the
// miscellaneous group stay pinned at the left. The panel pushes the whole
// current program into its groups, routes single values from outside to the
// control bound to them, rebuilds the editor background after a resize burst
// and stores its own bounds in the settings. Message thread only; the root
// view owns it.
class EditorPanel : public juce::Component,
                    public juce::Timer
{
public:
    explicit EditorPanel (MidiCntrState& state);
    ~EditorPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    // Rebuilds the background once a burst of resizes has settled.
    void timerCallback() override;

    // Sets the scale, rebuilds the background and rescales every group panel.
    void ScaleEditor (float newScale);

    // Page switch: pageCode is a page button's id minus 2000 (1, 2, 5, 6, 7
    // or 14); any other code shows the first page.
    void SetGroup_Left (int pageCode);

    // Shows the whole current program: both program displays and every
    // group control. Nothing is sent.
    void PROGRAM_EDIT();

    // Layer A's program display shows the edit buffer's category; after the
    // category menu, whether or not a category was chosen.
    void showEditBufferCategory();

    // Shows one value from outside on the control bound to index (layer B's
    // indices are 1024 up); a group outside 1 to 15 or an index without a
    // control is ignored.
    void Update_Groups (int group, int index, int value);

    // Repaints the visible controls of the visible group panels.
    void refreshGraphics();

    // The strip's sideways shift for a page code.
    static int pageShift (const MidiCntrState& state, int pageCode);

    // The group panels of layer A and B, position = group number; the root
    // view registers on their program displays, edit labels and switches.
    juce::OwnedArray<GroupClass> layerA, layerB;

    float scale = 1.0f;

    static constexpr int groupCount = 16;
    static constexpr int firstGroup = 1, lastGroup = 15;
    // Settings slots of the panel's stored x, y, width and height.
    static constexpr int boundsSlots[4] = { 28, 32, 36, 40 };
    static constexpr int resizeSettleMs = 10;

private:
    // Places every group for a shift; the pinned groups never move.
    void placeGroups (int shift);
    int rowHeight() const;

    MidiCntrState& cntrState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorPanel)
};

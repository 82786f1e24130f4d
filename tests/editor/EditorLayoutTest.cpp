#include "editor/EditorLayout.h"

#include <gtest/gtest.h>

namespace
{
    using Rect = juce::Rectangle<int>;
}

TEST (EditorLayout, TheChildrenOfEachEditorSize)
{
    struct Case
    {
        int w, h, defaultWidth;
        bool bank;
        float scale;
        Rect editPanel, bankView;
        int keyboardTop;
    };
    const Case cases[] = {
        { 1000, 870, 1000, false, 1.0f, { 0, 28, 1000, 668 }, {}, 696 },
        { 1000, 870, 1000, true, 1.0f, { -500, -500, 100, 10 }, { 0, 28, 1000, 822 }, 850 },
        // Twice the stored width: the keyboard's caption strip below the bank view doubles.
        { 2000, 870, 1000, true, 2.0f, { -500, -500, 100, 10 }, { 0, 28, 2000, 802 }, 830 },
        // The editing panel keeps its height whatever the scale.
        { 500, 400, 1000, false, 0.5f, { 0, 28, 500, 668 }, {}, 696 },
    };

    for (const auto& c : cases)
    {
        const auto l = EditorLayout::forSize (c.w, c.h, c.defaultWidth, c.bank);

        EXPECT_FLOAT_EQ (l.scale, c.scale) << c.w;
        EXPECT_EQ (l.topBar, Rect (0, 0, c.w, 28)) << c.w;
        EXPECT_EQ (l.editPanelShown, ! c.bank) << c.w;
        EXPECT_EQ (l.editPanel, c.editPanel) << c.w;
        EXPECT_EQ (l.bankView, c.bankView) << c.w;

        // The keyboard is placed at the default width; its own scale makes it
        // as wide as the editor.
        EXPECT_FLOAT_EQ (l.keyboard.scale, c.scale) << c.w;
        EXPECT_EQ (l.keyboard.x, 0) << c.w;
        EXPECT_EQ (l.keyboard.y, c.keyboardTop) << c.w;
        EXPECT_EQ (l.keyboard.width, c.defaultWidth) << c.w;
        EXPECT_EQ (l.keyboard.height, 172) << c.w;
    }
}

TEST (EditorLayout, AMissingDefaultWidthLeavesTheScaleAtOne)
{
    EXPECT_FLOAT_EQ (EditorLayout::forSize (800, 600, 0, false).scale, 1.0f);
}

#include "controller/MidiCntrState.h"

#include "support/RecordingGraphics.h"
#include "support/TempSettingsFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    constexpr int widthSlot = 20, heightSlot = 24;

    class EditorSizePolicy : public ::testing::Test
    {
    protected:
        void storeSize (int w, int h)
        {
            state.setINI_int32Val (widthSlot, w);
            state.setINI_int32Val (heightSlot, h);
        }

        juce::ScopedJuceInitialiser_GUI juce;
        TempSettingsFolder folder;
        MidiCntrState state;
    };

    using Rect = juce::Rectangle<int>;
}

TEST_F (EditorSizePolicy, FixedSizesOfTheEditor)
{
    EXPECT_EQ (state.min_Width(), 454);
    EXPECT_EQ (state.max_Width(), 4000);
    EXPECT_EQ (state.min_Height(), 330);
    EXPECT_EQ (state.max_Height(), 870);
    EXPECT_EQ (state.TBar_Height(), 28);
    EXPECT_EQ (state.edit_Height(), 668);
    EXPECT_EQ (state.Piano_Height(), 172);
}

TEST_F (EditorSizePolicy, TheStoredSizeIsTheDefaultOnlyWhenItFitsTheMonitorAndTheLimits)
{
    struct Case
    {
        int monitorW, monitorH, storedW, storedH, width, height;
    };
    const Case cases[] = {
        // clang-format off
        { 1920, 1080,    0,    0, 1000, 870 },   // nothing stored yet
        { 2560, 1440, 4500,  600, 1000, 600 },   // too wide for the monitor
        { 5120, 2880,  300,  200, 4000, 870 },   // too small: the largest size on a huge monitor
        { 1920,  800, 1200,    0, 1200, 700 },   // a low monitor falls back to 700
        { 1920, 1080,  454,  330, 1000, 870 },   // the minimum itself is not taken
        { 1920, 1080,  455,  331,  455, 331 },
        { 1920, 1080, 1920, 1080, 1000, 870 },   // as large as the monitor is not taken either
        {    0,    0, 1200,  800, 1000, 700 },   // no editor has stored a monitor yet
        { 1920, 1080,   -5,   -5, 1000, 870 },
        { 5120, 2880, 4500,   50, 4000, 870 },   // fits a huge monitor, but not the editor's limits
        { 2560, 1440, 1200,  900, 1200, 870 },
        { 5120, 2880, 4000,  870, 4000, 870 },   // the limits themselves are taken
        // clang-format on
    };

    for (const auto& c : cases)
    {
        state.monitorArea = { 0, 0, c.monitorW, c.monitorH };
        storeSize (c.storedW, c.storedH);

        EXPECT_EQ (state.def_Width(), c.width) << c.monitorW << " " << c.storedW;
        EXPECT_EQ (state.def_Height(), c.height) << c.monitorH << " " << c.storedH;
        EXPECT_EQ (state.Piano_Top(), c.height - 8) << c.monitorH << " " << c.storedH;
    }
}

TEST_F (EditorSizePolicy, ASizeStoredByOneLayoutIsTheNextEditorsDefault)
{
    state.monitorArea = { 0, 0, 1920, 1080 };
    storeSize (1200, 800);

    EXPECT_EQ (state.def_Width(), 1200);
    EXPECT_EQ (state.def_Height(), 800);
}

//==============================================================================
namespace
{
    juce::Image tile()
    {
        return KroResor::imageFromMemory (KroResor::backgroundTile_png, KroResor::backgroundTile_pngSize);
    }

    // The shading's colour at a point: the gradient runs from (40, 232) to
    // (1168, 616), and a point takes the colour of its projection on that line.
    juce::Colour shadeAt (float x, float y)
    {
        const juce::ColourGradient shade (juce::Colour (0x1AC3C3C3), 40.0f, 232.0f,
                                          juce::Colour (0xBB030403), 1168.0f, 616.0f, false);
        const float dx = 1128.0f, dy = 384.0f;
        const float t = ((x - 40.0f) * dx + (y - 232.0f) * dy) / (dx * dx + dy * dy);
        return shade.getColourAtPosition (juce::jlimit (0.0, 1.0, (double) t));
    }

    bool near (juce::Colour a, juce::Colour b, int tolerance)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance
               && std::abs (a.getGreen() - b.getGreen()) <= tolerance
               && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }
}

TEST_F (EditorSizePolicy, TheBackgroundIsTiledToItsLastCornerAndShaded)
{
    const auto texture = tile();
    ASSERT_EQ (texture.getWidth(), 100);
    ASSERT_EQ (texture.getHeight(), 100);

    state.MakeBackGround (250, 180, 2.0f);

    const auto& image = state.backgroundImage;
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 250);
    EXPECT_EQ (image.getHeight(), 180);
    EXPECT_FALSE (image.hasAlphaChannel());

    // Points in the first tile, in the partial third column and second row,
    // and in the very last pixel: each shows its tile's pixel under the shade.
    const juce::Point<int> points[] = { { 45, 75 }, { 245, 60 }, { 30, 175 }, { 249, 179 } };
    for (auto p : points)
    {
        const auto drawn = image.getPixelAt (p.x, p.y);
        const auto tiled = texture.getPixelAt (p.x % 100, p.y % 100).overlaidWith (shadeAt ((float) p.x, (float) p.y));
        const auto bare = juce::Colours::black.overlaidWith (shadeAt ((float) p.x, (float) p.y));

        EXPECT_TRUE (near (drawn, tiled, 3)) << p.toString() << " " << drawn.toString() << " " << tiled.toString();
        EXPECT_FALSE (near (drawn, bare, 3)) << p.toString();
    }
}

TEST_F (EditorSizePolicy, ABackgroundOfNoSizeKeepsThePreviousImage)
{
    state.MakeBackGround (300, 200, 1.0f);
    const auto before = state.backgroundImage;

    for (auto [w, h] : { std::pair { 0, 200 }, { 300, 0 }, { -1, -1 } })
    {
        state.MakeBackGround (w, h, 1.0f);
        EXPECT_EQ (state.backgroundImage, before) << w << " " << h;
    }
}

TEST_F (EditorSizePolicy, AGroupPanelDrawsTheBackgroundUnderItself)
{
    state.MakeBackGround (1200, 668, 1.0f);

    struct Case
    {
        int x, y, w, h;
        bool draws;
        Rect source, dest;
    };
    const Case cases[] = {
        { 280, 166, 726, 166, true, { 280, 166, 726, 166 }, { 0, 0, 726, 166 } },
        { -50, 0, 200, 166, true, { 0, 0, 150, 166 }, { 50, 0, 150, 166 } },      // partly out to the left
        { 1100, 0, 310, 166, true, { 1100, 0, 100, 166 }, { 0, 0, 100, 166 } },     // the image ends under it
        { -210, 0, 490, 332, true, { 0, 0, 280, 332 }, { 210, 0, 280, 332 } },
        { -201, 0, 200, 166, false, {}, {} },                                      // wholly left
        { -200, 0, 200, 166, false, {}, {} },                                      // ends exactly at the edge: nothing to draw
        { 1201, 0, 200, 166, false, {}, {} },                                      // right of the image
    };

    for (const auto& c : cases)
    {
        RecordingGraphics rec ({ -2000, -2000, 8000, 8000 });
        juce::Graphics g (rec);
        g.setColour (juce::Colour (0x10FFFFFF));
        state.PaintBackGroup (g, c.x, c.y, c.w, c.h, 1.0f, 4);

        if (! c.draws)
        {
            EXPECT_TRUE (rec.images.empty()) << c.x;
            continue;
        }

        ASSERT_EQ (rec.images.size(), 1u) << c.x;
        EXPECT_EQ (rec.images[0].sourceIn (state.backgroundImage), c.source) << c.x;
        // The part of the image that exists, unscaled, at its place in the panel.
        const auto dest = rec.images[0].destInt();
        EXPECT_EQ (dest.getPosition(), c.dest.getPosition()) << c.x;
        EXPECT_EQ (dest.getWidth(), c.source.getWidth()) << c.x;
        EXPECT_FLOAT_EQ (rec.images[0].opacity, 1.0f) << c.x;
    }
}

TEST_F (EditorSizePolicy, NothingIsDrawnBeforeTheBackgroundIsBuilt)
{
    RecordingGraphics rec;
    juce::Graphics g (rec);
    state.PaintBackGroup (g, 0, 0, 200, 166, 1.0f, 1);
    state.PaintCaptionBack (g, 10, 7, 100, 4, 1.0f);
    EXPECT_TRUE (rec.images.empty());
}

TEST_F (EditorSizePolicy, ACaptionBackDrawsTheSameSectionAtTheSamePlace)
{
    state.MakeBackGround (800, 400, 1.0f);

    RecordingGraphics rec;
    juce::Graphics g (rec);
    state.PaintCaptionBack (g, 295, 7, 136, 4, 1.0f);

    ASSERT_EQ (rec.images.size(), 1u);
    EXPECT_EQ (rec.images[0].sourceIn (state.backgroundImage), Rect (295, 7, 136, 4));
    EXPECT_EQ (rec.images[0].destInt(), Rect (295, 7, 136, 4));
}

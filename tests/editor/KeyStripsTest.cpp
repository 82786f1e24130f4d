// The split-point strip and the octave strip: the note miniature they share,
// what they shade, and how a click on the octave strip picks the keys' octave.
#include "editor/NoteMiniature.h"
#include "editor/ZoneKeyClass.h"

#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

namespace
{
    using Rect = juce::Rectangle<int>;

    // The JUCE initialiser is declared first, so it is up before the recorder is built and goes
    // down after it.
    class KeyStrips : public ::testing::Test
    {
    protected:
        juce::ScopedJuceInitialiser_GUI juce;
        RecordingGraphics rec;
    };
}

TEST (NoteMiniatureTest, PlacesEveryNoteOfAnOctaveAtItsColumn)
{
    struct Case
    {
        int note, x;
    };
    // An octave is 25 columns wide, and the note's place inside it is added: 61 is 5 x 25 + 4 =
    // 129. Columns do not always rise with the note, since 11 lies at 26 but 12 at 25. Notes below
    // 0 go to column 0, while 137 is still placed past 127, at 11 x 25 + 11 = 286.
    const Case cases[] = { { 0, 0 }, { 1, 4 }, { 11, 26 }, { 12, 25 }, { 60, 125 }, { 61, 129 }, { 127, 266 }, { 137, 286 }, { -5, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (NoteMiniature::x (c.note), c.x) << c.note;
}

TEST_F (KeyStrips, SplitStripShadesEveryNoteAboveTheSplitPoint)
{
    struct Case
    {
        int split;
        float scale;
        int shadeX;
    };
    // The shade starts at the split note's own column, scaled and cut to whole pixels: 125 x 0.7 =
    // 87.5 gives 87. A split of 0 shades the whole strip.
    const Case cases[] = { { 60, 1.0f, 125 }, { 60, 0.7f, 87 }, { 0, 1.0f, 0 }, { 12, 0.5f, 12 } };

    for (const auto& c : cases)
    {
        ZoneKeyClass strip;
        strip.ScaleMe (c.scale, 6, 114, 269, 18);
        strip.PutValue (c.split);
        EXPECT_EQ (strip.getBounds(), Rect ((int) (6 * c.scale), (int) (114 * c.scale), (int) (269 * c.scale), (int) (18 * c.scale)));

        rec.clear();
        rec.paint (strip);
        ASSERT_EQ (rec.images.size(), 1u);
        ASSERT_TRUE (strip.stripImage.isValid());
        EXPECT_EQ (rec.images[0].sourceIn (strip.stripImage), Rect (0, 0, 269, 18));
        EXPECT_EQ (rec.images[0].destInt(), Rect (0, 0, (int) (269 * c.scale), (int) (18 * c.scale)));

        ASSERT_EQ (rec.fills.size(), 1u) << c.split;
        // The shade runs to the right edge. At 0.7 the strip is 188 wide, so a split of 60 leaves
        // 188 - 87 = 101 pixels shaded.
        EXPECT_EQ (rec.fills[0].bounds.toNearestInt(), Rect (c.shadeX, 0, strip.getWidth() - c.shadeX, (int) (18 * c.scale)))
            << c.split << " at " << c.scale;
        EXPECT_EQ (rec.fills[0].colour(), juce::Colour (0x66000000));
    }
}

TEST_F (KeyStrips, SplitStripTakesOutOfRangeNotesAsTheNearestEnd)
{
    ZoneKeyClass strip;
    strip.ScaleMe (1.0f, 0, 0, 269, 18);

    strip.PutValue (-40);
    EXPECT_EQ (strip.value, 0);

    strip.PutValue (300);
    EXPECT_EQ (strip.value, 127);
    rec.paint (strip);
    ASSERT_EQ (rec.fills.size(), 1u);
    // Note 127 starts at column 266 of 269, so even the highest split leaves 3 columns shaded.
    EXPECT_EQ (rec.fills[0].bounds.toNearestInt(), Rect (266, 0, 3, 18));
}

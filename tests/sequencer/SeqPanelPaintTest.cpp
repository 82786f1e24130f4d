/*
 * Paints the panel into a recorder instead of onto a screen, then checks the recorded images,
 * fills and text runs against fixed pixel positions and colours. A test brings the panel into a
 * view, paints it once, and searches the record in rec through the fixture's helpers. Those
 * helpers read rec without a null test, so painting has to come first. The last test paints the
 * child widgets too, because it compares captions that they draw.
 */
#include "sequencer/SeqPanel.h"

#include "PanelFixture.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

namespace
{
    using Fill = RecordingGraphics::Fill;
    using TextRun = RecordingGraphics::TextRun;

    class PanelPainting : public ::testing::Test, public PanelFixture
    {
    protected:
        // Replaces the recorder, so a second call starts from an empty record and pointers taken
        // from textsOf before it no longer hold.
        RecordingGraphics& paint()
        {
            rec = std::make_unique<RecordingGraphics> (panel->getLocalBounds());
            rec->paint (*panel);
            return *rec;
        }

        // Matches shape and exact colour and keeps drawing order. Bounds are widened to whole
        // pixels: a path from x 30.5 to 699.5 comes back as x 30, width 670.
        std::vector<juce::Rectangle<int>> fillsOf (juce::uint32 colour, Fill::Shape shape) const
        {
            std::vector<juce::Rectangle<int>> result;
            for (const auto& f : rec->fills)
                if (f.shape == shape && f.colour() == juce::Colour (colour))
                    result.push_back (f.bounds.getSmallestIntegerContainer());
            return result;
        }

        // The whole trimmed run must equal the text, so "DIVIDE" does not find "CLOCK DIVIDE". The
        // pointers refer into rec.
        std::vector<const TextRun*> textsOf (const juce::String& text) const
        {
            std::vector<const TextRun*> result;
            for (const auto& t : rec->texts)
                if (t.text.trim() == text)
                    result.push_back (&t);
            return result;
        }

        // The run that stands centred in a pixel rectangle.
        static void expectCentredIn (const TextRun* run, juce::Rectangle<int> r)
        {
            // A failed ASSERT here leaves this helper, not the test that called it.
            ASSERT_NE (run, nullptr);
            EXPECT_NEAR (run->bounds.getCentreX(), (float) r.getCentreX(), 1.5f) << run->text;
            // Vertically just the baseline is held to the rectangle, not the height of the glyphs.
            EXPECT_GE (run->start.y, (float) r.getY());
            EXPECT_LE (run->start.y, (float) r.getBottom());
        }

        // Everything drawn after the title strip's fill, as one run: the
        // recorder splits a kerned pair of the default typeface in two.
        TextRun titleText() const
        {
            TextRun joined;
            bool afterStrip = false;
            for (const auto& op : rec->ops)
            {
                // op.index counts within the list of its own kind, so the kind has to be tested
                // before fills is indexed.
                if (op.kind == RecordingGraphics::Op::Kind::fill
                    && rec->fills[op.index].colour() == juce::Colour (0xFF0A0A0A))
                    afterStrip = true;

                if (! afterStrip || op.kind != RecordingGraphics::Op::Kind::text)
                    continue;

                const auto& run = rec->texts[op.index];
                // The first run gives the start, font and colour of the result; later ones add
                // their text and widen the bounds. With no strip fill the result stays empty.
                if (joined.text.isEmpty())
                {
                    joined = run;
                }
                else
                {
                    joined.text << run.text;
                    joined.bounds = joined.bounds.getUnion (run.bounds);
                }
            }
            return joined;
        }

        std::unique_ptr<RecordingGraphics> rec;
    };
}

TEST_F (PanelPainting, TheOverviewTilesFramesAndNamesTheFourTracksUnderTheTitleStrip)
{
    paint();

    // The tile, unscaled, every 300 by 100 pixels from the origin, first.
    ASSERT_FALSE (rec->ops.empty());
    EXPECT_EQ (rec->ops.front().kind, RecordingGraphics::Op::Kind::image);
    std::vector<juce::Point<int>> tiles;
    for (const auto& i : rec->images)
        if (i.isFrom (panel->panelTile))
            tiles.push_back (i.destInt().getPosition());
    // Four columns of 300 cover the width of 1024 and seven rows of 100 cover the height of 686.
    // Columns advance first, so the second tile is at (300, 0).
    ASSERT_EQ (tiles.size(), 4u * 7u);
    EXPECT_EQ (tiles[1], juce::Point<int> (300, 0));
    EXPECT_EQ (tiles.back(), juce::Point<int> (900, 600));
    EXPECT_EQ (panel->panelTile.getWidth(), 300);
    EXPECT_EQ (panel->panelTile.getHeight(), 100);

    const auto frames = fillsOf (0xFF232323, Fill::Shape::path);
    ASSERT_EQ (frames.size(), 4u);
    // Frames are 158 high at a pitch of 166, which leaves 8 pixels between them: the first ends at
    // 189 and the next starts at 197.
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ (frames[k], juce::Rectangle<int> (30, 31 + 166 * (int) k, 670, 158)) << k;
    EXPECT_EQ (fillsOf (0xFFE4E4E4, Fill::Shape::path).size(), 4u);

    for (int t = 0; t < 4; ++t)
    {
        const auto runs = textsOf ("SEQUENCER " + juce::String (t + 1));
        ASSERT_EQ (runs.size(), 1u) << t;
        EXPECT_EQ (runs[0]->start.toInt(), juce::Point<int> (56, 52 + 166 * t));
        EXPECT_TRUE (runs[0]->font.isBold());
        EXPECT_FLOAT_EQ (runs[0]->font.getHeight(), 14.0f);
        EXPECT_EQ (runs[0]->colour(), juce::Colours::white);
    }

    ASSERT_EQ (textsOf ("BPM").size(), 1u);
    // The name's rectangle starts where the knob ends, at 92 + 60 = 152, and shares its centre,
    // 720 + 30 = 750.
    expectCentredIn (textsOf ("BPM")[0], { 700, 152, 100, 16 });
    ASSERT_EQ (textsOf ("MODE").size(), 1u);
    expectCentredIn (textsOf ("MODE")[0], { 790, 132, 100, 16 });
    ASSERT_EQ (textsOf ("CLOCK DIVIDE").size(), 1u);
    expectCentredIn (textsOf ("CLOCK DIVIDE")[0], { 751, 172, 100, 16 });

    // The title strip comes last, over everything the panel draws.
    EXPECT_EQ (fillsOf (0xFF0A0A0A, Fill::Shape::rect), (std::vector<juce::Rectangle<int>> { { 0, 4, 1024, 20 } }));
    const auto title = titleText();
    EXPECT_EQ (title.text, "GATED SEQUENCER");
    EXPECT_EQ (title.colour(), juce::Colour (0xFFEDE9E9));
    EXPECT_FLOAT_EQ (title.font.getHeight(), 15.0f);
    EXPECT_NEAR (title.bounds.getCentreX(), 512.0f, 1.5f);
}

TEST_F (PanelPainting, TheLargeViewFramesTheEnlargedTrackAndNamesTheThumbnails)
{
    panel->ShowLG (2);
    paint();

    // Everything the large view places is scaled by 0.85 and truncated.
    const auto frames = fillsOf (0xFF232323, Fill::Shape::path);
    EXPECT_EQ (frames, (std::vector<juce::Rectangle<int>> { { 91, 54, 843, 93 }, { 91, 158, 843, 452 } }));

    // The enlarged track's thumbnail slot is dark.
    EXPECT_EQ (fillsOf (0xFF2E3236, Fill::Shape::rect), (std::vector<juce::Rectangle<int>> { { 469, 79, 115, 49 } }));

    const auto big = textsOf ("SEQUENCER 3");
    ASSERT_EQ (big.size(), 1u);
    EXPECT_TRUE (big[0]->font.isBold());
    EXPECT_EQ (big[0]->start.toInt(), juce::Point<int> (108, 85));

    // Thumbnail names are 143 apart before scaling: 306, 449 and 735 become 260, 381 and 624 after
    // the factor 0.85 and truncation.
    for (int t : { 0, 1, 3 })
    {
        const auto runs = textsOf ("SEQUENCER " + juce::String (t + 1));
        ASSERT_EQ (runs.size(), 1u) << t;
        EXPECT_FALSE (runs[0]->font.isBold());
        EXPECT_NEAR (runs[0]->font.getHeight(), 12.0f * 0.85f, 0.01f);
        EXPECT_EQ (runs[0]->start.toInt(), juce::Point<int> ((int) ((float) (306 + 143 * t) * 0.85f), 73));
    }

    // Controls keep their full size in this view, so these rectangles are unscaled; the knob at y
    // 66 is 60 high and its name follows at 126. A missing name makes at() throw, which fails the
    // test.
    expectCentredIn (textsOf ("BPM").at (0), { 710, 126, 100, 16 });
    expectCentredIn (textsOf ("DIVIDE").at (0), { 810, 86, 100, 16 });
    expectCentredIn (textsOf ("MODE").at (0), { 810, 126, 100, 16 });
    expectCentredIn (textsOf ("DESTINATION").at (0), { 108, 122, 100, 16 });
    EXPECT_TRUE (textsOf ("CLOCK DIVIDE").empty());
    EXPECT_EQ (titleText().text, "GATED SEQUENCER");
}

namespace
{
    // Position and size are truncated separately. For { 108, 64, 992, 110 } at 0.85 this gives {
    // 91, 54, 843, 93 }, the upper frame of the large view.
    juce::Rectangle<float> scaledRect (juce::Rectangle<int> r, float s)
    {
        return { (float) (int) ((float) r.getX() * s), (float) (int) ((float) r.getY() * s),
                 (float) (int) ((float) r.getWidth() * s), (float) (int) ((float) r.getHeight() * s) };
    }

    // Where a run's glyphs put ink, from their outlines.
    juce::Rectangle<float> inkOf (const TextRun& run)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (run.font, run.text, run.start.x, run.start.y);
        juce::Path outline;
        glyphs.createPath (outline);
        return outline.getBounds();
    }
}

TEST_F (PanelPainting, InTheLargeViewTheBpmNameAndTheButtonCaptionsStandClear)
{
    setByte (130, 80);
    panel->GATE_EDIT();
    panel->ShowLG (0);
    // The value and button captions come from child widgets, which paint() leaves out.
    rec = std::make_unique<RecordingGraphics> (panel->getLocalBounds());
    rec->paintWithChildren (*panel);

    // The knob's value caption and the name under it.
    const TextRun* value = nullptr;
    // The comparison is case-sensitive, so the name "BPM" is not taken for the value.
    for (const auto& t : rec->texts)
        if (t.text.endsWith ("bpm"))
            value = &t;
    ASSERT_NE (value, nullptr);
    ASSERT_EQ (textsOf ("BPM").size(), 1u);
    const auto name = inkOf (*textsOf ("BPM")[0]);
    EXPECT_FALSE (inkOf (*value).intersects (name)) << inkOf (*value).toString() << " / " << name.toString();
    // Not touching would also hold for a name above or beside the value; this fixes it below.
    EXPECT_GT (name.getY(), inkOf (*value).getBottom());
    EXPECT_TRUE (scaledRect ({ 108, 64, 992, 110 }, 0.85f).contains (name));

    // Each button's caption stands on its face, inside the two-pixel border
    // the button image has at top and bottom. The renderer puts a line of
    // glyphs on a whole pixel, so the baseline is taken rounded.
    for (auto* button : { panel->drawModeButton.get(), panel->okButton.get() })
    {
        const auto* caption = rec->findText (button->caption);
        ASSERT_NE (caption, nullptr) << button->caption;
        // Rounds a copy, so the recorded run stays as drawn.
        auto snapped = *caption;
        snapped.start.y = (float) juce::roundToInt (caption->start.y);
        const auto ink = inkOf (snapped);
        const auto face = button->getBounds().toFloat().reduced (0.0f, 2.0f);
        EXPECT_TRUE (face.contains (ink)) << button->caption << ": " << ink.toString() << " on " << face.toString();
    }
}

/*
 * Paints one track into a RecordingGraphics and checks the recorded fills, lines and images
 * against worked pixel positions. paint() renders the track as it stands and replaces the
 * recording; lines(), imagesOfSize() and barFills() then pick out guides, buttons with caption
 * boxes, and value bars by shape, size or colour. They read rec, so paint() has to run first.
 * MakeButton and MakeThumb are also called directly and their pixels inspected without a paint.
 */
#include "sequencer/SeqClass.h"

#include "TrackFixture.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using Fill = RecordingGraphics::Fill;

    class TrackPainting : public ::testing::Test
    {
    protected:
        TrackPainting()
        {
            // At 522 by 155 both scales are 1, so layout units equal pixels and the expected
            // positions can be read directly.
            track.MoveMe (0, 0, 522, 155);
        }

        RecordingGraphics& paint()
        {
            // Each call makes a new recording and frees the former one, so pointers that lines()
            // returned earlier dangle after it.
            rec = std::make_unique<RecordingGraphics> (track.getLocalBounds());
            rec->paint (track);
            return *rec;
        }

        std::vector<const Fill*> lines() const
        {
            std::vector<const Fill*> result;
            for (const auto& f : rec->fills)
                if (f.shape == Fill::Shape::line)
                    result.push_back (&f);
            return result;
        }

        // Images drawn at a size (the buttons and the caption boxes), in order.
        std::vector<juce::Rectangle<int>> imagesOfSize (int w, int h) const
        {
            std::vector<juce::Rectangle<int>> result;
            for (const auto& i : rec->images)
                if (i.image.getWidth() == w && i.image.getHeight() == h)
                    result.push_back (i.destInt());
            return result;
        }

        std::vector<juce::Rectangle<float>> barFills() const
        {
            // A bar is recognised by its exact translucent colour, so changing that colour in the
            // track leaves this list empty.
            std::vector<juce::Rectangle<float>> result;
            for (const auto& f : rec->fills)
                if (f.shape == Fill::Shape::rect && f.colour() == juce::Colour (0x252287A0))
                    result.push_back (f.bounds);
            return result;
        }

        // Does the image hold a pixel of exactly this colour, at any opacity?
        static bool holdsColour (const juce::Image& image, juce::Colour colour)
        {
            // Text edges are blended through alpha, so pixels up to alpha 0x40 are passed over and
            // the rest are compared as if opaque.
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (const auto c = image.getPixelAt (x, y); c.getAlpha() > 0x40 && c.withAlpha ((juce::uint8) 0xFF) == colour)
                        return true;
            return false;
        }

        ControllerState controller;
        SeqClass track { controller.state, 0 };
        std::unique_ptr<RecordingGraphics> rec;
    };
}

TEST_F (TrackPainting, TheOverviewDrawsSixGuidesAButtonPerStepAndABarAndBoxPerPlainValue)
{
    // 0 and 125 are the two ends; 126 and 127 are reset and off.
    track.SetValueS (stepBytes ({ 0, 125, 126, 127, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 1 }));
    paint();

    // The skin first, whole, stretched over the view.
    ASSERT_FALSE (rec->ops.empty());
    ASSERT_EQ (rec->ops[0].kind, RecordingGraphics::Op::Kind::image);
    EXPECT_EQ (rec->images[0].image.getBounds(), juce::Rectangle<int> (0, 0, 458, 155));
    EXPECT_EQ (rec->images[0].destInt(), juce::Rectangle<int> (0, 0, 522, 155));

    const auto guides = lines();
    ASSERT_EQ (guides.size(), 6u);
    for (size_t i = 0; i < guides.size(); ++i)
    {
        const float y = (float) (24 * (int) (i + 1) + 4);
        EXPECT_EQ (guides[i]->line, juce::Line<float> (3.0f, y, 516.0f, y)) << i;
        EXPECT_EQ (guides[i]->colour(), juce::Colour (0xFF404040));
    }

    // A caption box is int(522 / 16 - 2) = 30 wide, as wide as a button, so one size finds both.
    // Steps at 126 and 127 have no box, which leaves 16 + 14.
    const auto buttons = imagesOfSize (30, 13);
    ASSERT_EQ (buttons.size(), 16u + 14u) << "buttons and caption boxes share the size at scale 1";

    // Per step: the button at (32 s + 1, 2), then the caption box at (32 s + 1, t).
    std::vector<juce::Rectangle<int>> expected;
    // A box's top is 142 less the value: 125 gives 17, 60 gives 82 and 1 gives 141. The -1 marks
    // the reset and off steps, which have no box.
    const int tops[16] = { 142, 17, -1, -1, 82, 82, 82, 82, 82, 82, 82, 82, 82, 82, 82, 141 };
    for (int s = 0; s < 16; ++s)
    {
        expected.push_back ({ 32 * s + 1, 2, 30, 13 });
        if (tops[s] >= 0)
            expected.push_back ({ 32 * s + 1, tops[s], 30, 13 });
    }
    EXPECT_EQ (buttons, expected);

    // The box of 0 touches the bottom edge and has no bar; 1's bar is too short to draw.
    const auto bars = barFills();
    // Each bar runs from the foot of its box, 13 below the box's top, down to y = 150: for 60 that
    // is 82 + 13 = 95 and a height of 55. The twelve bars are the 125 and the eleven 60s; for 1
    // the box ends at 154, already past 150.
    ASSERT_EQ (bars.size(), 12u);
    EXPECT_EQ (bars[0], juce::Rectangle<float> (33.0f, 30.0f, 30.0f, 120.0f));     // 125
    EXPECT_EQ (bars[1], juce::Rectangle<float> (129.0f, 95.0f, 30.0f, 55.0f));     // 60
    for (const auto& b : bars)
        EXPECT_LE (b.getBottom(), 150.0f);
}

TEST_F (TrackPainting, TheEnlargedViewDrawsFiftySixGuidesAndAVerticalLinePerStep)
{
    track.MoveMe (118, 192, 976, 522);
    track.ScaleMe (0.85f);
    track.viewKind = SeqClass::enlarged;
    paint();

    ASSERT_FALSE (rec->images.empty());
    EXPECT_EQ (rec->images[0].image.getBounds(), juce::Rectangle<int> (0, 0, 458, 155));
    EXPECT_EQ (rec->images[0].destInt(), juce::Rectangle<int> (0, 0, 829, 443));

    const auto all = lines();
    std::vector<const Fill*> horizontal, vertical;
    for (const auto* f : all)
        (f->line.isHorizontal() ? horizontal : vertical).push_back (f);

    // From unit 16 to unit 181, 56 evenly spaced lines lie 165 / 55 = 3 units apart. With scaleY
    // about 2.863 the last one is at y = 518, while the view is 443.7 high.
    ASSERT_EQ (horizontal.size(), 56u);
    EXPECT_FLOAT_EQ (horizontal.front()->line.getStartY(), (float) (int) (16 * track.scaleY));
    EXPECT_FLOAT_EQ (horizontal.back()->line.getStartY(), (float) (int) (181 * track.scaleY));
    EXPECT_GT (horizontal.back()->line.getStartY(), track.H) << "the last lines fall below the view";

    ASSERT_EQ (vertical.size(), 16u);
    for (int s = 0; s < 16; ++s)
    {
        // The line stands near the middle of its step and is cut to a whole pixel: step 0 gives 2
        // * 1.589 + 25 = 28.18, so x = 28.
        const auto& l = vertical[(size_t) s]->line;
        EXPECT_FLOAT_EQ (l.getStartX(), (float) (int) (2 * track.scaleX + (float) (s * 51 + 25))) << s;
        EXPECT_FLOAT_EQ (std::min (l.getStartY(), l.getEndY()), 30.0f * track.scaleX);
        EXPECT_FLOAT_EQ (std::max (l.getStartY(), l.getEndY()), track.H);
    }

    // Buttons int(30 scaleX) by int(13 scaleY); caption boxes int(W/16 - 2 scaleX) by the same.
    EXPECT_EQ (imagesOfSize (47, 37).size(), 16u);
    // W / 16 is 829.6 / 16 = 51.85, and less 2 * 1.589 that is 48.67, cut to 48. The button's 30 *
    // 1.589 = 47.67 is cut to 47, so in this view the two sizes differ.
    EXPECT_EQ (imagesOfSize (48, 37).size(), 16u);
}

TEST_F (TrackPainting, ADegenerateSizePaintsOnePixelImagesAndNoBars)
{
    // Zero on both sides, zero on one side, and a tiny view: at 20 by 3 a button would be 13 * 3 /
    // 155 = 0.25 high, which has to be raised to one pixel.
    for (const auto& size : { juce::Point<int> { 0, 0 }, juce::Point<int> { 10, 0 }, juce::Point<int> { 0, 10 },
                              juce::Point<int> { 20, 3 } })
    {
        track.MoveMe (0, 0, size.x, size.y);
        track.SetValueS (stepBytes ({ 0, 125, 126, 127, 64 }));
        paint();

        for (int s = 0; s < 16; ++s)
        {
            const auto button = track.MakeButton (s);
            const auto box = track.MakeThumb (s);
            EXPECT_GE (button.getWidth(), 1);
            EXPECT_GE (box.getHeight(), 1);
        }

        if (size.x == 0 || size.y == 0)
        {
            EXPECT_EQ (track.MakeButton (0).getBounds(), juce::Rectangle<int> (0, 0, 1, 1)) << size.x << "x" << size.y;
            EXPECT_EQ (track.MakeThumb (0).getBounds(), juce::Rectangle<int> (0, 0, 1, 1));
            EXPECT_TRUE (barFills().empty()) << size.x << "x" << size.y;
        }

        for (const auto& bar : barFills())
            EXPECT_TRUE (track.getLocalBounds().toFloat().contains (bar)) << size.x << "x" << size.y;
    }
}

TEST_F (TrackPainting, ButtonsLightForResetAndOffAndBoxesCarryTheCaption)
{
    track.SetValueS (stepBytes ({ 37, 126, 127 }));

    struct Case
    {
        int step;
        juce::uint32 text;
    };
    // 37 is a plain value, so its button has the dim text colour; 126 and 127 light it.
    const Case cases[] = { { 0, 0xFF007777 }, { 1, 0xFF00FFFF }, { 2, 0xFF00FFFF } };
    for (const auto& c : cases)
    {
        const auto button = track.MakeButton (c.step);
        ASSERT_EQ (button.getBounds(), juce::Rectangle<int> (0, 0, 30, 13));
        EXPECT_EQ (button.getPixelAt (0, 0), juce::Colour (0xFF0D0D0D));
        EXPECT_EQ (button.getPixelAt (1, 1), juce::Colour (0xFF565656));
        EXPECT_TRUE (holdsColour (button, juce::Colour (c.text))) << c.step;
        EXPECT_FALSE (holdsColour (button, juce::Colour (c.text == 0xFF007777 ? 0xFF00FFFF : 0xFF007777))) << c.step;
    }

    const auto box = track.MakeThumb (0);
    ASSERT_EQ (box.getBounds(), juce::Rectangle<int> (0, 0, 30, 13));
    EXPECT_EQ (box.getPixelAt (0, 0), juce::Colour (0xFF0D0D0D));
    EXPECT_EQ (box.getPixelAt (1, 1), juce::Colour (0xFF4797EE));
    EXPECT_EQ (box.getPixelAt (3, 3), juce::Colour (0xFF133254));
    EXPECT_TRUE (holdsColour (box, juce::Colours::white));

    // A step the track does not have gives an image with nothing in it.
    EXPECT_FALSE (holdsColour (track.MakeThumb (16), juce::Colour (0xFF0D0D0D)));
}

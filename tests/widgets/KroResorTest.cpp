/*
 * Checks that the embedded PNGs decode at their expected sizes, that the resource holders point at
 * those same bytes, and that knobs, keys, the envelope background and the logos are drawn from the
 * right source area to the right place. Two tables drive the data checks: one is decoded straight
 * from memory, the other goes through the image cache. The drawing tests paint into a
 * RecordingGraphics, then compare the recorded images, fills and their order instead of pixels.
 * Knob and envelope images appear only after MakeKnob or MakeEnvelope, while keys and logos are
 * drawn here without such a call.
 */
#include "widgets/KnobFrame.h"
#include "widgets/KroResor.h"

#include "EmbeddedImages.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    // A row for the decode test: the raw bytes with their length, and the size the decoded picture
    // must have.
    struct Embedded
    {
        const char* name;
        const unsigned char* data;
        int size;
        int width, height;
    };

// Builds the label, data and length from a single name, so a row cannot pair one image's bytes
// with another's length. IMAGE (envBk, 250, 76) becomes { "envBk", EmbeddedImages::envBk,
// EmbeddedImages::envBkSize, 250, 76 }.
#define IMAGE(name, w, h) { #name, EmbeddedImages::name, EmbeddedImages::name##Size, w, h }
    // Every embedded image at the size its readers address.
    const Embedded embedded[] = {
        // clang-format off
        IMAGE (knobStrip, 3655, 55),        IMAGE (knob_indicators_blank, 80, 80), IMAGE (envBk, 250, 76),
        IMAGE (keyWhiteUp, 25, 152),        IMAGE (keyWhiteDn, 25, 152),           IMAGE (keyBlackUp, 16, 100),
        IMAGE (keyBlackDn, 16, 100),        IMAGE (zez2logo, 253, 55),             IMAGE (DsiLogo, 179, 52),
        IMAGE (valueBox, 200, 18),          IMAGE (led_r2_rect, 56, 20),           IMAGE (led_r2_sqr, 40, 20),
        IMAGE (led_lphp, 20, 10),           IMAGE (ledXx, 28, 9),                  IMAGE (ch_on, 20, 11),
        IMAGE (ch_off, 20, 11),             IMAGE (ch_dn, 20, 11),                 IMAGE (button_gray_16, 100, 16),
        IMAGE (button_gray_18, 100, 18),    IMAGE (button_gray_20, 100, 20),       IMAGE (button_gray_22, 100, 22),
        IMAGE (lcdLarge, 240, 62),          IMAGE (lcdSmall, 240, 32),             IMAGE (rateSlider_up, 200, 18),
        IMAGE (rateSlider_dn, 200, 18),     IMAGE (winTool_up, 53, 17),            IMAGE (winTool_lit, 53, 17),
        IMAGE (seq_skin, 458, 155),         IMAGE (skin, 300, 100),                IMAGE (backgroundTile, 100, 100),
        IMAGE (splash_screen, 600, 456),    IMAGE (topSide, 100, 20),              IMAGE (wheelShadow_bevel, 81, 206),
        IMAGE (modWheelfilmstrip, 1888, 200), IMAGE (lab, 27, 13),                 IMAGE (uOct127, 269, 18),
        IMAGE (scrollThumb, 25, 43),        IMAGE (gridThumb, 14, 31),             IMAGE (libBut_left, 200, 48),
        IMAGE (libBut_cap, 10, 48),
        // clang-format on
    };
#undef IMAGE

    // Pairs what a holder class exposes with the embedded array it must refer to. The two pointers
    // differ in type, char against unsigned char, so they need a cast before they can be compared.
    struct Held
    {
        const char* name;
        const char* data;
        int size;
        const unsigned char* embeddedData;
    };

// HELD (KroResor, skin) becomes { "KroResor::skin", KroResor::skin_png, KroResor::skin_pngSize,
// EmbeddedImages::skin }, so a holder's members must follow the _png and _pngSize naming to be
// listed.
#define HELD(holder, name) { #holder "::" #name, holder::name##_png, holder::name##_pngSize, EmbeddedImages::name }
    const Held held[] = {
        // clang-format off
        HELD (Cont_Images, knobStrip), HELD (Cont_Images, knob_indicators_blank),
        HELD (KroResCont, valueBox),   HELD (KroResCont, led_r2_rect), HELD (KroResCont, led_r2_sqr), HELD (KroResCont, led_lphp),
        HELD (AppLogos, zez2logo),     HELD (AppLogos, DsiLogo),
        HELD (KroResor, envBk),        HELD (KroResor, keyWhiteUp),    HELD (KroResor, keyWhiteDn),
        HELD (KroResor, keyBlackUp),   HELD (KroResor, keyBlackDn),    HELD (KroResor, backgroundTile),
        HELD (KroResor, skin),         HELD (KroResor, seq_skin),      HELD (KroResor, gridThumb),
        // clang-format on
    };
#undef HELD

    // GoogleTest builds a new fixture for each test, so images made by one test are not already
    // present in the resources of the next.
    class SharedImages : public ::testing::Test
    {
    protected:
        // Gives a test the decoded image it expects, to be matched against the source of a
        // recorded draw.
        static juce::Image cached (const char* data, int size) { return KroResor::imageFromMemory (data, size); }

        // Declared before resources so that JUCE is started first and shut down last, after the
        // images held there are released.
        juce::ScopedJuceInitialiser_GUI juce;
        KroResor resources;
    };
}

TEST_F (SharedImages, EveryEmbeddedImageIsAPngOfItsSize)
{
    juce::PNGImageFormat png;
    for (const auto& e : embedded)
    {
        SCOPED_TRACE (e.name);
        juce::MemoryInputStream probe (e.data, (size_t) e.size, false);
        ASSERT_TRUE (png.canUnderstand (probe));

        // A second stream, because canUnderstand has already read header bytes from the first and
        // decoding must begin at byte 0. The false argument makes the stream refer to the data
        // without copying it, which works because the arrays outlive it.
        juce::MemoryInputStream in (e.data, (size_t) e.size, false);
        const auto image = png.decodeImage (in);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), e.width);
        EXPECT_EQ (image.getHeight(), e.height);
        EXPECT_TRUE (image.hasAlphaChannel());
    }
}

TEST_F (SharedImages, HoldersReachTheEmbeddedDataThroughTheCache)
{
    for (const auto& h : held)
    {
        SCOPED_TRACE (h.name);
        // The addresses must match, so equal bytes in a separate copy would fail.
        EXPECT_EQ (static_cast<const void*> (h.data), static_cast<const void*> (h.embeddedData));
        const auto first = cached (h.data, h.size);
        ASSERT_TRUE (first.isValid());
        // Asked again, the cache hands back the same decoded pixels.
        EXPECT_EQ (first, cached (h.data, h.size));
    }
}

TEST_F (SharedImages, DataThatDoesNotDecodeIsAnEmptyImage)
{
    // Three separate ways to fail: readable bytes in no image format, a null pointer with a
    // nonzero length, and real PNG data with length zero. Each must give an invalid image.
    static const char notAnImage[] = "not a picture at all";
    EXPECT_FALSE (cached (notAnImage, (int) sizeof (notAnImage)).isValid());
    EXPECT_FALSE (cached (nullptr, 10).isValid());
    EXPECT_FALSE (cached (AppLogos::zez2logo_png, 0).isValid());
}

TEST (KnobFrames, FrameSourceXLosesAPixelAfterEveryTwelfthFrameFromSix)
{
    // The pairs sit on both sides of the steps. The start is 60 x frame, less one pixel for frames
    // 7 to 18, less two from 19, and so on: 7 x 60 - 1 = 419, 19 x 60 - 2 = 1138, 60 x 60 - 5 =
    // 3595.
    const std::pair<int, int> cases[] = { { 0, 0 }, { 1, 60 }, { 6, 360 }, { 7, 419 }, { 18, 1079 }, { 19, 1138 }, { 54, 3236 }, { 55, 3295 }, { 60, 3595 } };
    for (auto [frame, x] : cases)
        EXPECT_EQ (KnobFrame::sourceX (frame), x) << "frame " << frame;

    // Frames never overlap, and the last square ends inside the strip.
    for (int f = 1; f < KnobFrame::frameCount; ++f)
        EXPECT_GE (KnobFrame::sourceX (f) - KnobFrame::sourceX (f - 1), KnobFrame::sourceSize);
    // With a 56-pixel square the last frame ends at 3595 + 56 = 3651, four columns short of the
    // strip's end.
    EXPECT_LE (KnobFrame::sourceX (60) + KnobFrame::sourceSize, 3655);
}

TEST_F (SharedImages, KnobAtScaleOneDrawsRingShadowAndFrame)
{
    resources.MakeKnob();
    const auto strip = cached (Cont_Images::knobStrip_png, Cont_Images::knobStrip_pngSize);
    const auto ring = cached (Cont_Images::knob_indicators_blank_png, Cont_Images::knob_indicators_blank_pngSize);

    RecordingGraphics rec;
    juce::Graphics g (rec);
    resources.PaintKnob_WithIndicator (g, 50, 7, 0, 1.0f);

    ASSERT_EQ (rec.images.size(), 2u);
    ASSERT_EQ (rec.fills.size(), 1u);
    // The images and fills are kept in separate lists, so only ops shows how they interleave: ring
    // at the back, then shadow, then knob on top.
    ASSERT_EQ (rec.ops.size(), 3u);
    EXPECT_EQ (rec.ops[0].kind, RecordingGraphics::Op::Kind::image);
    EXPECT_EQ (rec.ops[1].kind, RecordingGraphics::Op::Kind::fill);
    EXPECT_EQ (rec.ops[2].kind, RecordingGraphics::Op::Kind::image);

    const auto& ringDraw = rec.images[0];
    EXPECT_EQ (ringDraw.sourceIn (ring), juce::Rectangle<int> (16, 10, 50, 50));
    // The negative y is intended: the ring starts four pixels above the origin.
    EXPECT_EQ (ringDraw.destInt(), juce::Rectangle<int> (0, -4, 50, 50));
    EXPECT_EQ (ringDraw.colour().getAlpha(), 0xBB);

    const auto& shadow = rec.fills[0];
    EXPECT_EQ (shadow.shape, RecordingGraphics::Fill::Shape::path);
    EXPECT_EQ (shadow.bounds, juce::Rectangle<float> (13, 13, 30, 30));
    EXPECT_EQ (shadow.colour(), juce::Colour (0x88000000));

    // The 56-pixel square is clipped to the strip's 55 rows; it is drawn unscaled.
    const auto& knob = rec.images[1];
    // Frame 7 is the first whose start is not a plain multiple of 60, so 419 here also shows that
    // painting follows KnobFrame::sourceX.
    EXPECT_EQ (knob.sourceIn (strip), juce::Rectangle<int> (419, 0, 56, 55));
    EXPECT_EQ (knob.destInt(), juce::Rectangle<int> (6, 6, 56, 55));
    // Full alpha shows that the ring's 0xBB opacity does not carry over to the knob.
    EXPECT_EQ (knob.colour(), juce::Colours::black);
}

TEST_F (SharedImages, KnobScalesEveryCoordinate)
{
    resources.MakeKnob();
    const auto strip = cached (Cont_Images::knobStrip_png, Cont_Images::knobStrip_pngSize);

    RecordingGraphics rec;
    juce::Graphics g (rec);
    resources.PaintKnob_WithIndicator (g, 50, 60, 0, 1.5f);

    ASSERT_EQ (rec.images.size(), 2u);
    EXPECT_EQ (rec.images[0].destInt(), juce::Rectangle<int> (0, -6, 75, 75));
    // The shadow is a path and keeps fractions, 13 x 1.5 = 19.5, whereas the image positions and
    // sizes are whole numbers.
    EXPECT_EQ (rec.fills[0].bounds, juce::Rectangle<float> (19.5f, 19.5f, 45, 45));
    // int(56 x 1.5) = 84 wide for 56 source pixels; 55 rows of them reach the destination.
    EXPECT_EQ (rec.images[1].sourceIn (strip), juce::Rectangle<int> (3595, 0, 56, 55));
    // Compared as floats because the clipped height, 55 x 1.5 = 82.5, is not whole.
    EXPECT_EQ (rec.images[1].dest, juce::Rectangle<float> (9, 9, 84, 55 * 1.5f));
}

TEST_F (SharedImages, KnobOfOtherWidthsCentresRingAndKnob)
{
    // Width 70: the ring moves by (70 - 50) / 2 = 10, the knob by (70 - 38) / 2 = 16;
    // width 45: the halvings truncate, (45 - 50) / 2 = -2 and (45 - 38) / 2 = 3.
    struct Case
    {
        int width;
        int ringX, shadowX, knobX;
    };
    // The shadow stays 7 pixels right of the knob: 16 + 7 = 23 and 3 + 7 = 10.
    for (const Case c : { Case { 70, 10, 23, 16 }, Case { 45, -2, 10, 3 } })
    {
        // Runs again on the same resources in the second pass, so a repeated call must still leave
        // one ring and one knob to draw.
        resources.MakeKnob();
        RecordingGraphics rec;
        juce::Graphics g (rec);
        resources.PaintKnob_WithIndicator (g, c.width, 0, 0, 1.0f);
        ASSERT_EQ (rec.images.size(), 2u);
        EXPECT_EQ (rec.images[0].destInt().getX(), c.ringX) << c.width;
        EXPECT_EQ (rec.fills[0].bounds.getX(), (float) c.shadowX) << c.width;
        EXPECT_EQ (rec.images[1].destInt().getX(), c.knobX) << c.width;
    }
}

// The shadow needs no image, so it is painted even when ring and knob have nothing to show.
TEST_F (SharedImages, KnobBeforeMakeKnobDrawsOnlyItsShadow)
{
    RecordingGraphics rec;
    juce::Graphics g (rec);
    resources.PaintKnob_WithIndicator (g, 50, 30, 0, 1.0f);
    EXPECT_TRUE (rec.images.empty());
    ASSERT_EQ (rec.fills.size(), 1u);
    EXPECT_EQ (rec.fills[0].bounds, juce::Rectangle<float> (13, 13, 30, 30));
}

TEST_F (SharedImages, KnobFrameOutsideTheStripDrawsNoKnob)
{
    resources.MakeKnob();
    // One below the first frame, one past the last (60), and a value so large that multiplying it
    // by 60 before a range check would overflow int.
    for (int frame : { -1, 61, std::numeric_limits<int>::max() })
    {
        RecordingGraphics rec;
        juce::Graphics g (rec);
        resources.PaintKnob_WithIndicator (g, 50, frame, 0, 1.0f);
        EXPECT_EQ (rec.images.size(), 1u) << frame; // the ring alone
        EXPECT_EQ (rec.fills.size(), 1u) << frame;
    }
}

TEST_F (SharedImages, KeysDrawTheirWholeImageScaledAtTheOrigin)
{
    struct Case
    {
        bool white, down;
        float scale;
        const char* data;
        int size;
        juce::Rectangle<int> dest;
    };
    // Sizes truncate: at 0.7 a white key is 25 x 0.7 = 17.5, so 17 wide, and 152 x 0.7 = 106.4, so
    // 106 high.
    const Case cases[] = {
        { true, true, 1.0f, KroResor::keyWhiteDn_png, KroResor::keyWhiteDn_pngSize, { 0, 0, 25, 152 } },
        { true, true, 0.7f, KroResor::keyWhiteDn_png, KroResor::keyWhiteDn_pngSize, { 0, 0, 17, 106 } },
        { true, false, 0.7f, KroResor::keyWhiteUp_png, KroResor::keyWhiteUp_pngSize, { 0, 0, 17, 106 } },
        { false, true, 1.0f, KroResor::keyBlackDn_png, KroResor::keyBlackDn_pngSize, { 0, 0, 16, 100 } },
        { false, false, 1.5f, KroResor::keyBlackUp_png, KroResor::keyBlackUp_pngSize, { 0, 0, 24, 150 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "white " << c.white << " down " << c.down << " scale " << c.scale);
        RecordingGraphics rec;
        juce::Graphics g (rec);
        // Half opacity set beforehand, so that a key painter choosing its own colour would show up
        // in the alpha check below.
        g.setColour (juce::Colour (0x80000000));
        if (c.white)
            resources.Paint_Key_White (g, c.scale, c.down);
        else
            resources.Paint_Key_Black (g, c.scale, c.down);

        ASSERT_EQ (rec.images.size(), 1u);
        const auto image = cached (c.data, c.size);
        EXPECT_EQ (rec.images[0].sourceIn (image), image.getBounds());
        EXPECT_EQ (rec.images[0].destInt(), c.dest);
        // No colour of their own: the caller's opacity holds.
        EXPECT_EQ (rec.images[0].colour().getAlpha(), 0x80);
    }
}

TEST_F (SharedImages, EnvelopeBackgroundAppearsOnceMade)
{
    {
        // Painting before MakeEnvelope must draw nothing. The inner scope keeps this recorder
        // apart from the one used after the image is made.
        RecordingGraphics rec;
        juce::Graphics g (rec);
        resources.PaintEnvelope (g, 1.0f);
        EXPECT_TRUE (rec.images.empty());
    }
    resources.MakeEnvelope();
    RecordingGraphics rec;
    juce::Graphics g (rec);
    resources.PaintEnvelope (g, 0.5f);
    ASSERT_EQ (rec.images.size(), 1u);
    EXPECT_EQ (rec.images[0].sourceIn (cached (KroResor::envBk_png, KroResor::envBk_pngSize)), juce::Rectangle<int> (0, 0, 250, 76));
    EXPECT_EQ (rec.images[0].destInt(), juce::Rectangle<int> (0, 0, 125, 38));
}

TEST_F (SharedImages, LogosDrawWholeAtScaledPositionAndSize)
{
    struct Case
    {
        // Both logo functions share this signature, so one loop can call either through the
        // pointer, with no KroResor object involved.
        void (*draw) (juce::Graphics&, int, int, float);
        const char* data;
        int size;
        int x, y;
        float scale;
        juce::Rectangle<int> dest;
    };
    // Position and size are each scaled and truncated: at 1.5, y is 94 x 1.5 = 141 and the width
    // 253 x 1.5 = 379.5 gives 379; at 0.75, x is 5 x 0.75 = 3.75, so 3.
    const Case cases[] = {
        { AppLogos::draw_R2_Logo, AppLogos::zez2logo_png, AppLogos::zez2logo_pngSize, 16, 94, 1.0f, { 16, 94, 253, 55 } },
        { AppLogos::draw_R2_Logo, AppLogos::zez2logo_png, AppLogos::zez2logo_pngSize, 16, 94, 1.5f, { 24, 141, 379, 82 } },
        { AppLogos::draw_DSI_Logo, AppLogos::DsiLogo_png, AppLogos::DsiLogo_pngSize, 5, 7, 0.75f, { 3, 5, 134, 39 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        RecordingGraphics rec;
        juce::Graphics g (rec);
        c.draw (g, c.x, c.y, c.scale);
        ASSERT_EQ (rec.images.size(), 1u);
        const auto logo = cached (c.data, c.size);
        EXPECT_EQ (rec.images[0].sourceIn (logo), logo.getBounds());
        EXPECT_EQ (rec.images[0].destInt(), c.dest);
    }
}

// What the global-settings control, the envelope graph and the small toggles
// draw, recorded headless.
#include "widgets/Check_But.h"
#include "widgets/Envel.h"
#include "widgets/GlbCont.h"
#include "widgets/KroResor.h"
#include "widgets/KroSwitch.h"
#include "widgets/SwitchLED.h"
#include "widgets/ValueBox.h"

#include "controller/MidiCntrState.h"
#include "support/RecordingGraphics.h"
#include "support/TempSettingsFolder.h"

#include <gtest/gtest.h>

namespace
{
    using Rect = juce::Rectangle<int>;

    // Cleared, fully transparent pixels are enough, since the tests look at which rectangles are
    // drawn and not at the picture.
    juce::Image blank (int w, int h) { return juce::Image (juce::Image::ARGB, w, h, true); }

    class KitPaint : public ::testing::Test
    {
    protected:
        // Declared first so that JUCE is running before the recorder is built and until after it
        // is destroyed.
        juce::ScopedJuceInitialiser_GUI juce;
        RecordingGraphics rec;
    };
}

TEST_F (KitPaint, ValueBoxDrawsItsRightEndAtTheControlsEdgeAndCentresTheText)
{
    const auto box = blank (200, 18);

    // w is the unscaled width of the control. The rectangles are the expected targets, in scaled
    // pixels, of the whole image, its right end and the text area.
    struct Case
    {
        int w;
        float scale;
        Rect whole, end, text;
    };
    // Sizes are scaled and then cut to whole pixels. At 1.5 the edge is 90 * 1.5 = 135 and the end
    // piece is 4 * 1.5 = 6 wide, so it starts at 129. At 0.7 the height of 12.6 becomes 12 and the
    // end starts at 105 - 2.8 = 102.2, which becomes 102.
    const Case cases[] = {
        { 90, 1.0f, { 0, 0, 200, 18 }, { 86, 0, 4, 18 }, { 0, 0, 90, 18 } },
        { 90, 1.5f, { 0, 0, 300, 27 }, { 129, 0, 6, 27 }, { 0, 0, 135, 27 } },
        { 150, 0.7f, { 0, 0, 140, 12 }, { 102, 0, 2, 12 }, { 0, 0, 105, 12 } },
    };

    for (const auto& c : cases)
    {
        rec.clear();
        {
            juce::Graphics g (rec);
            ValueBox::paint (g, box, c.w, "SLAVE", c.scale);
        }

        // The whole image goes first and its last 4 columns are drawn over it at the control's
        // edge. Without the second draw, a control narrower than 200 would show a box with no
        // right border.
        ASSERT_EQ (rec.images.size(), 2u) << c.w;
        EXPECT_EQ (rec.images[0].sourceIn (box), Rect (0, 0, 200, 18));
        EXPECT_EQ (rec.images[0].destInt(), c.whole) << c.scale;
        EXPECT_EQ (rec.images[1].sourceIn (box), Rect (196, 0, 4, 18));
        EXPECT_EQ (rec.images[1].destInt(), c.end) << c.scale;
        // JUCE draws images with the opacity of the current colour, so an opaque colour has to be
        // set before the draw.
        EXPECT_EQ (rec.images[0].colour(), juce::Colours::black);

        const auto* text = rec.findText ("SLAVE");
        ASSERT_NE (text, nullptr);
        EXPECT_EQ (text->colour(), juce::Colour (0xFFF7D8D2));
        EXPECT_FLOAT_EQ (text->font.getHeight(), 12.0f * c.scale);
        EXPECT_NEAR (text->bounds.getCentreX(), (float) c.text.getCentreX(), 1.0f) << c.scale;
    }
}

TEST_F (KitPaint, GlobalControlShowsNoTextUntilItsFirstValue)
{
    // Comes before the state so that the temporary folder exists for as long as the state does.
    TempSettingsFolder folder;
    MidiCntrState state;
    GlbCont control { state };
    control.InitializeMe (3);
    // Has to follow InitializeMe, because binding loads the embedded image and would replace this
    // one.
    control.labelBoxImage = blank (200, 18);

    rec.paint (control);
    // Binding alone leaves the value text empty, so the box is drawn without a caption until
    // ValueSet supplies one.
    EXPECT_EQ (rec.images.size(), 2u);
    EXPECT_TRUE (rec.texts.empty());

    control.ValueSet (2, "SLAVE");
    rec.clear();
    rec.paint (control);
    EXPECT_EQ (rec.joinedText(), "SLAVE");
    ASSERT_EQ (rec.images.size(), 2u);
    EXPECT_EQ (rec.images[1].destInt(), Rect (96, 0, 4, 18));   // 100 wide
    EXPECT_TRUE (rec.fills.empty());
}

TEST_F (KitPaint, EnvelopeOutlineIsFilledThenStrokedOverTheBackground)
{
    KroResor resources;
    Envel graph { resources };
    graph.uiScale = 2.0f;
    graph.setBounds (0, 0, 500, 152);

    rec.paint (graph);

    // Guards the index size() - 2 below, which would wrap round with fewer than two fills.
    ASSERT_GE (rec.fills.size(), 2u);
    // Counted from the end, because the outline comes last: first its translucent inside, then the
    // stroke, so the line stays crisp on top.
    const auto& fill = rec.fills[rec.fills.size() - 2];
    const auto& stroke = rec.fills.back();
    EXPECT_EQ (fill.shape, RecordingGraphics::Fill::Shape::path);
    EXPECT_EQ (fill.colour(), juce::Colour (0x66CDCDCD));
    EXPECT_EQ (fill.bounds, graph.outline.getBounds());
    EXPECT_EQ (stroke.colour(), juce::Colour (0xFFCCCCCC));
    // The stroke is 1.1 pixels wide at any scale: it reaches 0.55 beyond the outline.
    EXPECT_NEAR (stroke.bounds.getX(), graph.outline.getBounds().getX() - 0.55f, 0.2f);
    EXPECT_NEAR (stroke.bounds.getBottom(), graph.outline.getBounds().getBottom() + 0.55f, 0.2f);
}

TEST_F (KitPaint, SpecialSwitchDrawsTheCellOfItsStateScaled)
{
    TempSettingsFolder folder;
    MidiCntrState state;
    KroSwitch sw { state, 512 };
    // 57 wide so that the second cell, 29 + 28, fits completely. With a narrower image the source
    // rectangle would be clipped.
    sw.ledImage = blank (57, 20);

    struct Case
    {
        int value;
        float scale;
        Rect source, dest;
    };
    // Any value other than 0 in these cases uses the second cell, as 7 shows. Targets are cut to
    // whole pixels: at 0.7 the cell is 28 * 0.7 = 19.6, so 19 wide.
    const Case cases[] = {
        { 0, 1.0f, { 0, 0, 28, 20 }, { 0, 0, 28, 20 } },
        { 1, 1.0f, { 29, 0, 28, 20 }, { 0, 0, 28, 20 } },
        { 1, 1.5f, { 29, 0, 28, 20 }, { 0, 0, 42, 30 } },
        { 7, 0.7f, { 29, 0, 28, 20 }, { 0, 0, 19, 14 } },
    };

    for (const auto& c : cases)
    {
        // Scale and value are both set before each paint, since the same switch is reused and
        // would keep those of the previous case.
        sw.ScaleMe (0, 0, 30, 24, c.scale);
        sw.setValue (c.value);
        rec.clear();
        rec.paint (sw);

        ASSERT_EQ (rec.images.size(), 1u);
        EXPECT_EQ (rec.images[0].sourceIn (sw.ledImage), c.source) << c.value << " " << c.scale;
        EXPECT_EQ (rec.images[0].destInt(), c.dest) << c.scale;
        EXPECT_EQ (rec.images[0].colour(), juce::Colours::black);
    }
}

TEST_F (KitPaint, LedToggleDrawsItsCellAndCutsALongText)
{
    SwitchLED led { "Use Loaded Data", 0xFFFEFEFE, 10.0f, 54, 21, 100, 15 };
    // 29 columns hold two cells of 14 with one column between them, at x 0 for off and x 15 for
    // on.
    led.ledImage = blank (29, 9);

    rec.paint (led);
    ASSERT_EQ (rec.images.size(), 1u);
    EXPECT_EQ (rec.images[0].sourceIn (led.ledImage), Rect (0, 0, 14, 9));
    EXPECT_EQ (rec.images[0].destInt(), Rect (0, 5, 14, 9));

    const auto* text = rec.findText ("Use Loaded Data");
    ASSERT_NE (text, nullptr);
    EXPECT_EQ (text->colour(), juce::Colour (0xFFFEFEFE));
    EXPECT_FLOAT_EQ (text->font.getHeight(), 10.0f);
    EXPECT_NEAR (text->start.x, 20.0f, 1.0f);

    led.state = true;
    // 280 characters at this font height are far wider than the space for the text, so the drawing
    // has to shorten it.
    led.text = juce::String::repeatedString ("Loaded ", 40);
    rec.clear();
    rec.paint (led);
    EXPECT_EQ (rec.images[0].sourceIn (led.ledImage), Rect (15, 0, 14, 9));
    ASSERT_EQ (rec.texts.size(), 1u);
    EXPECT_LE (rec.texts[0].bounds.getRight(), 160.5f);
    // The shortened text may end in three dots or in the single ellipsis character, so both are
    // accepted.
    EXPECT_TRUE (rec.texts[0].text.endsWith ("...") || rec.texts[0].text.endsWith (juce::String::charToString (0x2026)))
        << rec.texts[0].text;
}

TEST_F (KitPaint, CheckBoxDrawsTheImageOfItsStateAndItsCaptionWhereAsked)
{
    Check_But box;
    box.onImage = blank (20, 11);
    box.offImage = blank (20, 11);
    box.downImage = blank (20, 11);
    box.InitializeMe ("MIDI Clock Out", 40, 50, 200, 20, 14.0f, 0xFF000000, false);

    // Clears, paints and returns a copy of the image list, so the result stays valid after the
    // recorder is cleared again.
    auto imageDrawn = [&] { rec.clear(); rec.paint (box); return rec.images; };

    auto drawn = imageDrawn();
    ASSERT_EQ (drawn.size(), 1u);
    EXPECT_TRUE (drawn[0].isFrom (box.offImage));
    EXPECT_EQ (drawn[0].destInt(), Rect (2, 2, 20, 11));
    EXPECT_TRUE (rec.texts.empty());   // the owner draws this caption

    box.SetValue (true);
    EXPECT_TRUE (imageDrawn()[0].isFrom (box.onImage));
    // The pressed image takes precedence over the on image, although the value is still true.
    box.pressed = true;
    EXPECT_TRUE (imageDrawn()[0].isFrom (box.downImage));
    box.pressed = false;

    // The owner's PrintOver puts the caption 30 pixels right of the box.
    rec.clear();
    {
        juce::Graphics g (rec);
        // PrintOver draws in the owner's coordinates: the box's x of 40 plus 30 gives 70. The
        // vertical centre matches that of the image, 50 + 2 + 11 / 2 = 57.5.
        box.PrintOver (g);
    }
    const auto* caption = rec.findText ("MIDI Clock Out");
    ASSERT_NE (caption, nullptr);
    EXPECT_NEAR (caption->start.x, 70.0f, 1.0f);
    EXPECT_NEAR (caption->bounds.getCentreY(), 57.5f, 2.0f);
    EXPECT_FLOAT_EQ (caption->font.getHeight(), 14.0f);

    // With the caption inside, the box draws it and PrintOver does not.
    box.captionInside = true;
    imageDrawn();
    ASSERT_NE (rec.findText ("MIDI Clock Out"), nullptr);
    // Here the 30 is measured inside the box itself, so the box's position of 40 is not added.
    EXPECT_NEAR (rec.findText ("MIDI Clock Out")->start.x, 30.0f, 1.0f);
    rec.clear();
    {
        juce::Graphics g (rec);
        box.PrintOver (g);
    }
    EXPECT_TRUE (rec.texts.empty());
}

TEST_F (KitPaint, EachWidgetLoadsItsEmbeddedImagesAtTheirSizes)
{
    TempSettingsFolder folder;
    MidiCntrState state;

    GlbCont control { state };
    EXPECT_FALSE (control.labelBoxImage.isValid());   // loaded at binding
    control.InitializeMe (3);
    EXPECT_EQ (control.labelBoxImage.getBounds(), Rect (0, 0, 200, 18));

    // The embedded image is 56 wide, one column short of two cells of 28 starting at 0 and 29, so
    // a draw of the lit cell is clipped there.
    KroSwitch sw { state, 528 };
    EXPECT_EQ (sw.ledImage.getBounds(), Rect (0, 0, 56, 20));

    SwitchLED led { "x", 0xFFFFFFFF, 10.0f, 0, 0, 100, 15 };
    EXPECT_EQ (led.ledImage.getBounds(), Rect (0, 0, 28, 9));

    Check_But box;
    for (const auto* image : { &box.onImage, &box.offImage, &box.downImage })
        EXPECT_EQ (image->getBounds(), Rect (0, 0, 20, 11));
    // Comparing JUCE images tests whether they share the same pixel data, not whether they look
    // alike. The three states must therefore be separate images.
    EXPECT_FALSE (box.onImage == box.offImage);
    EXPECT_FALSE (box.offImage == box.downImage);

    // Decoded once through the cache: a second holder gets the same image.
    Check_But other;
    EXPECT_TRUE (other.onImage == box.onImage);
}

TEST_F (KitPaint, EnvelopeDrawsItsBackgroundScaledBeneathTheOutline)
{
    KroResor resources;
    // Prepares the background image in the shared resources, which is why exactly one image draw
    // is expected below.
    resources.MakeEnvelope();
    Envel graph { resources };
    graph.uiScale = 1.5f;
    // The graph measures 250 x 76 at scale 1, which gives 375 x 114 at 1.5.
    graph.setBounds (0, 0, 375, 114);

    rec.paint (graph);

    ASSERT_EQ (rec.images.size(), 1u);
    EXPECT_EQ (rec.images[0].destInt(), Rect (0, 0, 375, 114));
    ASSERT_GE (rec.ops.size(), 3u);
    // ops keeps the order across images, fills and texts, so the first and last entries prove that
    // the background lies beneath the outline.
    EXPECT_EQ (rec.ops.front().kind, RecordingGraphics::Op::Kind::image);
    EXPECT_EQ (rec.ops.back().kind, RecordingGraphics::Op::Kind::fill);
}

// What a parameter control draws in each control style, recorded headless.
#include "widgets/KroCont.h"
#include "widgets/KnobFrame.h"
#include "widgets/KroResor.h"

#include "controller/MidiCntrState.h"
#include "support/RecordingGraphics.h"
#include "support/TempSettingsFolder.h"

#include <gtest/gtest.h>

namespace
{
    using Rect = juce::Rectangle<int>;

    constexpr int oscFrequency = 0;     // knob, 65 x 60
    constexpr int modDestination = 30;  // value box, 80 x 20
    constexpr int keyboardSwitch = 10;  // LED switch, 65 x 46
    constexpr int oscShape = 4;         // shape strip, 76 x 70
    constexpr int lfoShape = 57;        // strip of 5, 86 x 78
    constexpr int clockDivide = 131;    // two columns, 140 x 114
    constexpr int seqType = 139;        // strip of 2, 80 x 40
    constexpr int abMode = 231;         // A/B selector, 30 x 50

    // Binding loads the embedded images, whose sizes the painters address:
    // source rectangles past an image's edge are clipped.
    class ParameterControlPaint : public ::testing::Test
    {
    protected:
        // Binds, shows v at the scale and records one paint.
        void paintBound (int index, int v, float scale = 1.0f)
        {
            // Binding comes first because it sets up the style and images that painting uses. The
            // recorder is cleared just before the paint, so rec holds a single picture.
            control.InitializeSC (index);
            control.setValue (v);
            control.ScaleMe (scale);
            rec.clear();
            rec.paint (control);
        }

        // The LEDs drawn, in order: destination and whether the lit cell was used.
        struct Led
        {
            Rect dest;
            bool lit;
        };
        // litX is the source x at which the lit cell begins in the given image: 11 for the strip
        // LEDs, 21 for the switch and 29 for the selector. Draws from other images are passed
        // over.
        std::vector<Led> leds (const juce::Image& image, int litX)
        {
            std::vector<Led> result;
            for (const auto& draw : rec.images)
                if (auto source = draw.sourceIn (image))
                    result.push_back ({ draw.destInt(), source->getX() == litX });
            return result;
        }

        std::vector<int> litIndices (const std::vector<Led>& drawn)
        {
            // Gives positions in drawing order, so the expected lists rely on the control drawing
            // its LEDs in order of value.
            std::vector<int> lit;
            for (size_t i = 0; i < drawn.size(); ++i)
                if (drawn[i].lit)
                    lit.push_back ((int) i);
            return lit;
        }

        // Uses the label kind of the current binding, so it has to be called after the control is
        // bound.
        juce::String caption (int v) { return state.programModel.ParamCaption (control.labelKind, v); }

        juce::ScopedJuceInitialiser_GUI juce;
        // The folder must exist before the state and outlast it, and the control in turn needs the
        // state.
        TempSettingsFolder folder;
        MidiCntrState state;
        KroCont control { state };
        RecordingGraphics rec;
    };
}

TEST_F (ParameterControlPaint, BindingLoadsTheImagesOfItsStyle)
{
    // image is a pointer to member, which lets one loop check different image fields of the same
    // control.
    struct Row
    {
        int index;
        juce::Image KroCont::* image;
        int w, h;
    };
    // The order counts: the selector comes after the LED switch and must replace its image in the
    // shared field, which the check after the loop relies on.
    const Row rows[] = {
        { modDestination, &KroCont::labelBoxImage, 200, 18 },
        { keyboardSwitch, &KroCont::ledImage, 40, 20 },
        { oscShape, &KroCont::stripLedImage, 20, 10 },
        { abMode, &KroCont::ledImage, 56, 20 },   // replaces the switch's LED
    };

    for (const auto& r : rows)
    {
        control.InitializeSC (r.index);
        const auto& image = control.*(r.image);
        EXPECT_EQ (image.getBounds(), Rect (0, 0, r.w, r.h)) << r.index;
    }

    // A knob loads nothing and keeps what earlier bindings loaded.
    control.InitializeSC (oscFrequency);
    EXPECT_TRUE (control.labelBoxImage.isValid());
    EXPECT_EQ (control.ledImage.getWidth(), 56);
}

TEST_F (ParameterControlPaint, KnobDrawsTheFrameOfItsValueUnderItsText)
{
    state.resources.MakeKnob();
    // Loaded from the same embedded data as the control's strip, so that the knob's draw can be
    // picked out of the recorded images.
    const auto strip = KroResor::imageFromMemory (Cont_Images::knobStrip_png, Cont_Images::knobStrip_pngSize);

    struct Case
    {
        int value;
        float scale;
        int frame;
        Rect dest;
    };
    // Two value steps make one frame: 60 shows frame 30 and 120 shows frame 60. A value of 200
    // stays on the last frame. Positions are cut to whole pixels, so 13 * 1.5 = 19.5 becomes 19.
    const Case cases[] = {
        { 0, 1.0f, 0, { 13, 6, 56, 56 } },
        { 60, 1.0f, 30, { 13, 6, 56, 56 } },
        { 120, 1.0f, 60, { 13, 6, 56, 56 } },
        { 120, 1.5f, 60, { 19, 9, 84, 84 } },
        { 200, 1.0f, 60, { 13, 6, 56, 56 } },   // shown from outside beyond the range
    };

    for (const auto& c : cases)
    {
        paintBound (oscFrequency, c.value, c.scale);

        const RecordingGraphics::ImageDraw* knob = nullptr;
        for (const auto& draw : rec.images)
            if (draw.isFrom (strip))
                knob = &draw;

        // The pointer leads into rec.images and is good until the next clear, so all checks on it
        // stay inside this pass.
        ASSERT_NE (knob, nullptr) << c.value;
        EXPECT_EQ (knob->sourceIn (strip)->getX(), KnobFrame::sourceX (c.frame)) << c.value;
        // The strip is 55 high: the frame's last row is clipped.
        EXPECT_EQ (knob->destInt().getPosition(), c.dest.getPosition()) << c.value << " " << c.scale;
        EXPECT_EQ (knob->destInt().getWidth(), c.dest.getWidth()) << c.value << " " << c.scale;
        // Text as the last operation shows that the value lies on top of the knob and is not
        // covered by it.
        EXPECT_EQ (rec.ops.back().kind, RecordingGraphics::Op::Kind::text);
    }
}

TEST_F (ParameterControlPaint, KnobPrintsItsValueAndOnRequestItsName)
{
    // The boxes are the areas in which the texts are laid out, in scaled pixels. An empty nameBox
    // goes with a name that must not be drawn.
    struct Case
    {
        float scale;
        bool showName;
        Rect valueBox, nameBox;
    };
    // At 1.5 the width of 65 becomes 97.5 and is cut to 97, while the value box moves from y 44 to
    // 66 and the name box from 28 to 42.
    const Case cases[] = {
        { 1.0f, false, { 0, 44, 65, 18 }, {} },
        { 1.0f, true, { 0, 44, 65, 18 }, { 0, 28, 65, 60 } },
        { 1.5f, true, { 0, 66, 97, 27 }, { 0, 42, 97, 90 } },
    };

    for (const auto& c : cases)
    {
        // Set before paintBound, so the test also relies on binding to leave showName as it is.
        control.showName = c.showName;
        paintBound (oscFrequency, 60, c.scale);

        const auto* value = rec.findText (caption (60));
        ASSERT_NE (value, nullptr) << c.scale;
        EXPECT_EQ (value->colour(), juce::Colour (0xFFEEEEEE));
        EXPECT_FLOAT_EQ (value->font.getHeight(), 11.0f * c.scale);
        EXPECT_NEAR (value->bounds.getCentreX(), (float) c.valueBox.getCentreX(), 1.0f) << c.scale;
        // The glyphs may be smaller than their box, so the test asks that they stay inside it,
        // with one pixel to spare, and not for an exact height.
        EXPECT_GE (value->bounds.getY(), (float) c.valueBox.getY() - 1.0f) << c.scale;
        EXPECT_LE (value->bounds.getBottom(), (float) c.valueBox.getBottom() + 1.0f) << c.scale;

        const auto* name = rec.findText ("FREQUENCY");
        if (! c.showName)
        {
            EXPECT_EQ (name, nullptr);
            continue;
        }

        ASSERT_NE (name, nullptr) << c.scale;
        EXPECT_EQ (name->colour(), juce::Colours::white);
        EXPECT_FLOAT_EQ (name->font.getHeight(), 10.0f * c.scale);
        EXPECT_NEAR (name->bounds.getCentreX(), (float) c.nameBox.getCentreX(), 1.0f);
        EXPECT_NEAR (name->bounds.getCentreY(), (float) c.nameBox.getCentreY(), 1.0f);
    }
}

TEST_F (ParameterControlPaint, ValueBoxDrawsTheBoxItsRightEndAndTheCaption)
{
    // Gives style and bounds directly in place of the parameter's own, here 90 wide and not 80, so
    // the right end must follow the actual width.
    control.InitializeAsOther (modDestination, 0, 0, 0, 90, 20);
    control.setValue (3);
    rec.paint (control);

    ASSERT_EQ (rec.images.size(), 2u);
    EXPECT_EQ (rec.images[0].sourceIn (control.labelBoxImage), Rect (0, 0, 200, 18));
    EXPECT_EQ (rec.images[0].clip, Rect (0, 0, 90, 20));   // the control's bounds cut the box
    EXPECT_EQ (rec.images[1].sourceIn (control.labelBoxImage), Rect (196, 0, 4, 18));
    // The 4-pixel end piece starts at 90 - 4 = 86 and closes the box where the control's bounds
    // cut off the wide image.
    EXPECT_EQ (rec.images[1].destInt(), Rect (86, 0, 4, 18));

    const auto* text = rec.findText (caption (3));
    ASSERT_NE (text, nullptr);
    EXPECT_EQ (text->colour(), juce::Colour (0xFFF7D8D2));
    EXPECT_NEAR (text->bounds.getCentreX(), 45.0f, 1.0f);
}

TEST_F (ParameterControlPaint, SelectorLightsTheCellOfItsValue)
{
    // upper and lower are the targets of the two cells. Value 2 lights the upper one, value 1 the
    // lower one and 0 neither.
    struct Case
    {
        int value;
        float scale;
        bool upperLit, lowerLit;
        Rect upper, lower;
    };
    // The lit cell starts at source x 29 in an image 56 wide, so 27 of its 28 columns remain. At
    // 1.5 that gives 27 * 1.5 = 40.5, cut to 40, and the lower cell's y is 25 * 1.5 = 37.5, cut to
    // 37.
    const Case cases[] = {
        { 0, 1.0f, false, false, { 0, 0, 28, 20 }, { 0, 25, 28, 20 } },
        { 1, 1.0f, false, true, { 0, 0, 28, 20 }, { 0, 25, 27, 20 } },   // the lit cell ends at the image's edge
        { 2, 1.0f, true, false, { 0, 0, 27, 20 }, { 0, 25, 28, 20 } },
        { 2, 1.5f, true, false, { 0, 0, 40, 30 }, { 0, 37, 42, 30 } },
    };

    for (const auto& c : cases)
    {
        paintBound (abMode, c.value, c.scale);

        const auto drawn = leds (control.ledImage, 29);
        // Both cells are drawn for each value, lit or not, so a missing draw is an error and not
        // the sign of an unlit LED.
        ASSERT_EQ (drawn.size(), 2u) << c.value;
        EXPECT_EQ (drawn[0].lit, c.upperLit) << c.value;
        EXPECT_EQ (drawn[1].lit, c.lowerLit) << c.value;
        EXPECT_EQ (drawn[0].dest, c.upper) << c.value << " " << c.scale;
        EXPECT_EQ (drawn[1].dest, c.lower) << c.value << " " << c.scale;
        EXPECT_EQ (rec.images[0].colour(), juce::Colours::black);
    }
}

TEST_F (ParameterControlPaint, LedSwitchDrawsOneLedCentredAndNoneForOtherValues)
{
    struct Case
    {
        int value;
        float scale;
        size_t count;
        bool lit;
        Rect dest;
    };
    // The LED's x is (65 - 20) / 2 = 22 in whole pixels, and this is scaled afterwards: 44 at
    // scale 2, where centring the scaled sizes would give 45. Values other than 0 and 1 draw no
    // LED at all.
    const Case cases[] = {
        { 0, 1.0f, 1, false, { 22, 0, 20, 20 } },
        { 1, 1.0f, 1, true, { 22, 0, 19, 20 } },   // the lit cell ends at the image's edge
        { 0, 2.0f, 1, false, { 44, 0, 40, 40 } },
        { 2, 1.0f, 0, false, {} },
        { 255, 1.0f, 0, false, {} },
    };

    for (const auto& c : cases)
    {
        paintBound (keyboardSwitch, c.value, c.scale);

        const auto drawn = leds (control.ledImage, 21);
        ASSERT_EQ (drawn.size(), c.count) << c.value;
        // For values without an LED the list is empty, so drawn[0] must not be touched.
        if (c.count == 1)
        {
            EXPECT_EQ (drawn[0].lit, c.lit) << c.value;
            EXPECT_EQ (drawn[0].dest, c.dest) << c.value << " " << c.scale;
        }
    }
}

TEST_F (ParameterControlPaint, StripLedsSitOnTheirRowsAtAnyScale)
{
    // rowHeight is the unscaled distance between LEDs, count the number of rows and lit the rows
    // expected to be on.
    struct Case
    {
        const char* what;
        int index, value;
        float scale;
        int rowHeight;
        size_t count;
        std::vector<int> lit;
    };
    // The oscillator shape counts from 1, with 0 for off, so value 4 lights row 3. The LFO shape
    // counts from 0, so value 4 lights row 4. A value beyond the rows lights nothing.
    const Case cases[] = {
        { "shape off", oscShape, 0, 1.0f, 17, 4, {} },
        { "shape 1", oscShape, 1, 1.0f, 17, 4, { 0 } },
        { "shape 4", oscShape, 4, 1.0f, 17, 4, { 3 } },
        { "shape 4 at 2", oscShape, 4, 2.0f, 17, 4, { 3 } },
        { "LFO 0", lfoShape, 0, 1.0f, 15, 5, { 0 } },
        { "LFO 4 at 2", lfoShape, 4, 2.0f, 15, 5, { 4 } },
        { "LFO beyond", lfoShape, 9, 1.0f, 15, 5, {} },
    };

    for (const auto& c : cases)
    {
        paintBound (c.index, c.value, c.scale);

        const auto drawn = leds (control.stripLedImage, 11);
        ASSERT_EQ (drawn.size(), c.count) << c.what;
        EXPECT_EQ (litIndices (drawn), c.lit) << c.what;

        const int size = (int) (10 * c.scale);
        for (size_t j = 0; j < drawn.size(); ++j)
        {
            // Multiplied as floats and cut once at the end, as rounding each row height first
            // would let the error grow from row to row.
            const auto y = (int) (3 * c.scale + (float) j * (float) c.rowHeight * c.scale);
            // The lit cell begins at x 11 and runs past the edge of the 20-pixel image, which
            // makes its target narrower. Setting the width to the full size lets lit and unlit
            // LEDs share one check.
            EXPECT_EQ (drawn[j].dest.withWidth (size), Rect ((int) (8 * c.scale), y, size, size)) << c.what << " " << j;
        }

        // One caption per row, left-justified beside the LEDs.
        for (int j = 0; j < (int) c.count; ++j)
        {
            const auto* text = rec.findText (caption (j));
            ASSERT_NE (text, nullptr) << c.what << " " << j;
            EXPECT_EQ (text->colour(), juce::Colours::white);
            EXPECT_FLOAT_EQ (text->font.getHeight(), 12.0f * c.scale);
            // The text starts 6 pixels after the LED, at 8 + 10 + 6 = 24, times the scale.
            EXPECT_NEAR (text->bounds.getX(), 24.0f * c.scale, 1.0f) << c.what;
        }
    }

    // At scale 2 LED j sits at (16, 6 + 2 j rh).
    paintBound (lfoShape, 0, 2.0f);
    // A worked position for row 3: x is 8 * 2 = 16 and y is 6 + 2 * 3 * 15 = 96.
    EXPECT_EQ (leds (control.stripLedImage, 11)[3].dest, Rect (16, 6 + 2 * 3 * 15, 20, 20));
}

TEST_F (ParameterControlPaint, SequencerTypeNamesItsRowsAndKeepsPolyOnItsBox)
{
    // Both values are painted because the colours and the box must stay the same whichever row is
    // lit.
    for (int value : { 0, 1 })
    {
        paintBound (seqType, value);

        const auto* gated = rec.findText ("Gated");
        const auto* poly = rec.findText ("Poly");
        ASSERT_NE (gated, nullptr);
        ASSERT_NE (poly, nullptr);
        EXPECT_EQ (gated->colour(), juce::Colours::white);
        // Black, unlike the white first row, because this text stands on the light box.
        EXPECT_EQ (poly->colour(), juce::Colour (0xFF000000));

        ASSERT_EQ (rec.fills.size(), 1u);
        EXPECT_EQ (rec.fills[0].colour(), juce::Colour (0xFFDDDDDD));
        EXPECT_EQ (rec.fills[0].bounds, juce::Rectangle<float> (0, 20, 56, 16));

        // The box lies under the "Poly" text and the second LED.
        size_t fillOp = 0, polyOp = 0;
        // fills and texts are separate lists, so their order relative to each other can be read
        // from ops alone. Each op's index leads to its entry in the list of its kind.
        for (size_t i = 0; i < rec.ops.size(); ++i)
        {
            if (rec.ops[i].kind == RecordingGraphics::Op::Kind::fill)
                fillOp = i;
            if (rec.ops[i].kind == RecordingGraphics::Op::Kind::text && rec.texts[rec.ops[i].index].text == "Poly")
                polyOp = i;
        }
        EXPECT_LT (fillOp, polyOp);

        const auto drawn = leds (control.stripLedImage, 11);
        ASSERT_EQ (drawn.size(), 2u);
        EXPECT_EQ (litIndices (drawn), std::vector<int> { value });
        // The second row starts at y 20, and its LED sits 3 pixels below that, on the box.
        EXPECT_EQ (drawn[1].dest.getY(), 23);
        // The LEDs come after the box and texts, otherwise the box would cover the second one.
        EXPECT_EQ (rec.ops.back().kind, RecordingGraphics::Op::Kind::image);
    }
}

TEST_F (ParameterControlPaint, ClockDivideDrawsTwoColumnsWithTextsOutside)
{
    // The left column holds values 0 to 6 and the right one 7 to 12, so 9 lights the third LED on
    // the right, which is ninth when counting from 0.
    paintBound (clockDivide, 9);

    const auto drawn = leds (control.stripLedImage, 11);
    // Stops here if the count is wrong, since the loops below read indices up to 12.
    ASSERT_EQ (drawn.size(), 13u);
    EXPECT_EQ (litIndices (drawn), std::vector<int> { 9 });

    // 140 x 114: rows of 16, the left column at x 56, the right at 74.
    for (int j = 0; j < 7; ++j)
        EXPECT_EQ (drawn[(size_t) j].dest.getPosition(), juce::Point<int> (56, 16 * j + 3)) << j;
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (drawn[(size_t) (7 + k)].dest.getPosition(), juce::Point<int> (74, 16 * k + 3)) << k;

    for (int v = 0; v <= 12; ++v)
    {
        // Some captions end in a blank, which draws no glyph but still counts
        // when the text is right-justified.
        const auto* text = rec.findText (caption (v).trimEnd());
        ASSERT_NE (text, nullptr) << v;
        EXPECT_FLOAT_EQ (text->font.getHeight(), 11.0f);
        if (v < 7)
        {
            EXPECT_LE (text->bounds.getRight(), 50.5f) << v;   // right-justified before x_l - 6
            // The lower limit leaves room for a trailing blank, which pushes the visible glyphs to
            // the left of the right-hand edge.
            EXPECT_GE (text->bounds.getRight(), 46.0f) << v;
        }
        else
            EXPECT_NEAR (text->bounds.getX(), 90.0f, 1.0f) << v;       // from x_r + 16
    }

    // Value 0 lights the first LED, so LED 1 is unlit and shows its full 20 x 20 target.
    paintBound (clockDivide, 0, 2.0f);
    const auto scaled = leds (control.stripLedImage, 11);
    ASSERT_EQ (scaled.size(), 13u);
    // Row 1 of the left column: x is 56 * 2 = 112 and y is (16 + 3) * 2 = 38.
    EXPECT_EQ (scaled[1].dest, Rect (112, 38, 20, 20));
    EXPECT_EQ (scaled[7].dest.getPosition(), juce::Point<int> (148, 6));
}

TEST_F (ParameterControlPaint, UnknownStylesAndUnboundControlsDrawNothing)
{
    // The second argument is the control style. Neither 77 nor -1 selects a painter, and the
    // recorder is not cleared between the two paints, so the one check at the end covers both.
    control.InitializeAsOther (oscFrequency, 77, 0, 0, 65, 60);
    rec.paint (control);
    control.InitializeAsOther (oscFrequency, -1, 0, 0, 65, 60);
    rec.paint (control);

    EXPECT_TRUE (rec.ops.empty());
}

// What the group panels draw over the editor background: frames, titles and
// the captions of their controls, recorded headless.
#include "editor/GroupClass.h"

#include "controller/MidiCntrState.h"
#include "support/RecordingGraphics.h"
#include "support/TempSettingsFolder.h"
#include "widgets/KroCont.h"
#include "widgets/KroResor.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace
{
    using Rect = juce::Rectangle<int>;

    // Member order matters here: the JUCE initialiser is built first and destroyed last, and the
    // panel goes before the controller state it was built on.
    class GroupPaint : public ::testing::Test
    {
    protected:
        // The image spans both layers at scale 1: the rightmost group ends at 3376 + 380 = 3756,
        // and layer B's rows end at 664.
        GroupPaint() { state.MakeBackGround (3756, 668, 1.0f); }

        // A panel of layer A or B placed by the model's group table, painted once.
        GroupClass& painted (int layer, int group, float scale = 1.0f)
        {
            const auto& m = state.programModel;
            // Replaces the panel of the previous call, so a reference returned earlier dangles
            // from here on, and so do references to that panel's controls.
            current = std::make_unique<GroupClass> (state, layer, group);
            current->set_LTWH (m.Group_L (group), 332 * layer + m.Group_T (group), m.Group_W (group), m.Group_H (group));
            // Scaling works from the unscaled rectangle given just before, so the placement has to
            // come first.
            current->ScaleGroup (scale);
            rec.clear();
            rec.paint (*current);
            return *current;
        }

        // A run of `text` whose centre lies near (x, y).
        const RecordingGraphics::TextRun* textNear (const juce::String& text, float x, float y, float tolerance = 2.0f) const
        {
            // Returns the first match in drawing order. The vertical tolerance is one unit looser
            // than the horizontal one. The pointer leads into the recorder's list, so it is good
            // only until the next clear or paint.
            for (const auto& t : rec.texts)
                if (t.text == text.trim() && std::abs (t.bounds.getCentreX() - x) <= tolerance
                    && std::abs (t.bounds.getCentreY() - y) <= tolerance + 1.0f)
                    return &t;
            return nullptr;
        }

        // Where the standard caption of a control is centred, or would be at
        // a caption offset dy below its top.
        static juce::Point<float> captionCentre (const KroCont& c, float dy, float s = 1.0f)
        {
            // The caption box starts 50 left of the control, is 100 wider and 16 high, which
            // centres it on the control: x 100 and width 40 give 50 + 140 / 2 = 120. Each length
            // is cut to an integer on its own before the halves are added, so fractional scales
            // lose their remainders per length.
            return { (float) (int ((c.baseX - 50) * s)) + (float) (int ((c.baseW + 100) * s)) * 0.5f,
                     (float) (int ((c.baseY + dy) * s)) + (float) (int (16 * s)) * 0.5f };
        }

        bool hasStandardCaption (const KroCont& c, float s = 1.0f) const
        {
            const auto p = captionCentre (c, (float) c.nameOffset, s);
            return textNear (c.paramName, p.x, p.y) != nullptr;
        }

        juce::ScopedJuceInitialiser_GUI juce;
        TempSettingsFolder folder;
        MidiCntrState state;
        std::unique_ptr<GroupClass> current;
        RecordingGraphics rec;
    };
}

TEST_F (GroupPaint, EachFramedGroupDrawsItsOutlineAndItsTitleInAGapOfIt)
{
    struct Case
    {
        int group;
        const char* title;
        int titleWidth;
    };
    // Groups 0 and 9 have no controls and group 15 holds the program display, so none of them is
    // listed. The last number is the width of the gap, not of the text.
    const Case cases[] = {
        // clang-format off
        { 1, "OSCILLATORS", 136 }, { 2, "AMPLIFIER", 170 }, { 3, "AUXILIARY ENVELOPE", 170 },
        { 4, "LOWPASS FILTER", 140 }, { 5, "EFFECT", 136 }, { 6, "LFO", 40 }, { 7, "MODULATION", 112 },
        { 8, "GLIDE", 60 }, { 10, "MISC PARAMETERS", 146 }, { 11, "CLOCK", 80 }, { 12, "SEQUENCER", 120 },
        { 13, "ARPEGGIATOR", 136 }, { 14, "CONTROLS", 116 },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        auto& p = painted (0, c.group);
        const int w = p.width, h = p.height;

        // Takes the first path filled in the frame colour. A stroked line reaches the recorder as
        // a filled path, so its bounds include half the line thickness on each side.
        const auto* outline = [this]() -> const RecordingGraphics::Fill* {
            for (const auto& f : rec.fills)
                if (f.shape == RecordingGraphics::Fill::Shape::path && f.colour() == juce::Colour (0xFFF0F0F0))
                    return &f;
            return nullptr;
        }();
        ASSERT_NE (outline, nullptr) << c.group;
        // A 2-unit line around (6, 8, w - 12, h - 12).
        EXPECT_NEAR (outline->bounds.getX(), 5.0f, 0.5f) << c.group;
        EXPECT_NEAR (outline->bounds.getY(), 7.0f, 0.5f) << c.group;
        // 6 + (w - 12) is the middle of the line, and half its thickness brings the edge to w - 5;
        // the bottom follows as 8 + (h - 12) + 1 = h - 3.
        EXPECT_NEAR (outline->bounds.getRight(), (float) w - 5.0f, 0.5f) << c.group;
        EXPECT_NEAR (outline->bounds.getBottom(), (float) h - 3.0f, 0.5f) << c.group;

        // Integer halving, as in a panel 726 wide with a title width of 136: the gap starts at 295
        // and its centre is 363.
        const int tx = (w - c.titleWidth) / 2;
        bool gapDrawn = false;
        // The gap is made by copying a strip of background over the line. The strip runs from y 7
        // to 11 and so covers the top line, which lies between 7 and 9. Source and destination are
        // the same rectangle in panel coordinates.
        for (const auto& image : rec.images)
            if (image.sourceIn (state.backgroundImage) == Rect (tx, 7, c.titleWidth, 4) && image.destInt() == Rect (tx, 7, c.titleWidth, 4))
                gapDrawn = true;
        EXPECT_TRUE (gapDrawn) << c.group;

        const auto* title = textNear (c.title, (float) tx + (float) c.titleWidth * 0.5f, 7.0f, 2.0f);
        ASSERT_NE (title, nullptr) << c.group << " " << rec.joinedText();
        EXPECT_EQ (title->colour(), juce::Colour (0xFFF0F0F0));
        EXPECT_FLOAT_EQ (title->font.getHeight(), 14.0f);
    }
}

TEST_F (GroupPaint, ATitleWiderThanItsWidthIsCutWithAnEllipsis)
{
    auto& p = painted (0, 8);
    // Drops what the ordinary paint recorded, so that only the direct call below is judged.
    rec.clear();
    {
        juce::Graphics g (rec);
        p.Paint_Regular (g, 0, 0, p.width, p.height, 40, "GLIDE AND PORTAMENTO");
    }

    ASSERT_FALSE (rec.texts.empty());
    EXPECT_EQ (rec.findText ("GLIDE AND PORTAMENTO"), nullptr);
    // The one unit above the title width of 40 leaves room for rounding in the measured text.
    for (const auto& t : rec.texts)
        EXPECT_LE (t.bounds.getWidth(), 41.0f) << t.text;
}

TEST_F (GroupPaint, StandardCaptionsAndTheControlsThatHaveNone)
{
    // Control positions that draw no standard caption, by group.
    struct Case
    {
        int group;
        std::set<int> without;
    };
    // The numbers are positions in the panel's control list, not parameter indices: position 15 of
    // group 1 is parameter 17. Group 6 is checked separately below because its exceptions depend
    // on the control style.
    const Case cases[] = {
        // clang-format off
        { 1, { 4, 5, 15 } }, { 2, {} }, { 3, { 1 } }, { 4, {} }, { 5, { 3, 4, 6 } },
        { 7, {} }, { 8, { 2 } }, { 10, {} }, { 11, { 1 } }, { 12, { 5 } }, { 13, { 0 } }, { 14, {} },
        // clang-format on
    };

    for (int layer : { 0, 1 })
    {
        for (const auto& c : cases)
        {
            auto& p = painted (layer, c.group);
            for (int i = 0; i < p.controls.size(); ++i)
            {
                const auto& control = *p.controls[i];
                // Compares in both directions: a listed control must have no caption at the
                // standard place, and an unlisted one must have it.
                EXPECT_EQ (hasStandardCaption (control), c.without.count (i) == 0)
                    << layer << " " << c.group << " " << i << " " << control.paramName;
            }

            for (const auto& t : rec.texts)
            {
                // The font height tells captions from the title, which is 14 high and has the
                // frame colour instead of white.
                if (t.font.getHeight() == 11.0f)
                {
                    EXPECT_EQ (t.colour(), juce::Colours::white) << t.text;
                }
            }
        }
    }

    // The LFOs' shape strips label their own rows.
    auto& lfo = painted (0, 6);
    for (auto* control : lfo.controls)
        EXPECT_EQ (hasStandardCaption (*control), control->ctrlStyle != KroCont::lfoShapeStrip) << control->paramIndex;
}

TEST_F (GroupPaint, CaptionsThatStandApart)
{
    auto& osc = painted (0, 1);
    {
        const auto& sync = *osc.controls[15];
        const auto p = captionCentre (sync, 28);
        EXPECT_NE (textNear (sync.paramName, p.x, p.y), nullptr);

        // "SHAPE" left of each shape strip, 26 below its top.
        const auto& shape1 = *osc.controls[4];
        const auto& shape2 = *osc.controls[5];
        // This box starts 110 left of the strip instead of 50, which puts its centre 60 left of a
        // standard caption's. The same x serves both strips, so the two words must line up.
        const float x = shape1.baseX - 110 + (shape1.baseW + 100) * 0.5f;
        // The 8 is half the height of the 16-unit caption box.
        EXPECT_NE (textNear ("SHAPE", x, shape1.baseY + 26 + 8), nullptr);
        EXPECT_NE (textNear ("SHAPE", x, shape2.baseY + 26 + 8), nullptr);
    }

    // Building this panel destroys the oscillator panel, so nothing taken from it may be used
    // below.
    auto& aux = painted (1, 3);
    {
        const auto& repeat = *aux.controls[1];
        const auto p = captionCentre (repeat, 22);
        EXPECT_NE (textNear (repeat.paramName, p.x, p.y), nullptr);
    }

    auto& controllers = painted (0, 14);
    {
        struct Label
        {
            int control;
            const char* text;
        };
        for (auto l : { Label { 1, "MOD WHEEL" }, Label { 3, "PRESSURE" }, Label { 5, "BREATH CONT" },
                        Label { 7, "VELOCITY" }, Label { 9, "FOOT PEDAL" } })
        {
            const auto& c = *controllers.controls[l.control];
            // A negative offset puts the box above the control, from 20 to 4 units over its top.
            const auto p = captionCentre (c, -20);
            const auto* t = textNear (l.text, p.x, p.y);
            ASSERT_NE (t, nullptr) << l.text;
            EXPECT_FLOAT_EQ (t->font.getHeight(), 13.0f);
            EXPECT_EQ (t->colour(), juce::Colours::white);
        }
    }
}

TEST_F (GroupPaint, TheSequencerArrowPointsDownToThePlaySwitch)
{
    painted (0, 12);

    // Collected in drawing order, so the shaft comes first and the head second.
    std::vector<juce::Rectangle<float>> arrow;
    for (const auto& f : rec.fills)
        if (f.colour() == juce::Colour (0xFFDDDDDD))
            arrow.push_back (f.bounds);

    ASSERT_EQ (arrow.size(), 2u);
    EXPECT_NEAR (arrow[0].getCentreX(), 55.0f, 0.5f);
    EXPECT_NEAR (arrow[0].getY(), 74.0f, 0.5f);
    EXPECT_NEAR (arrow[0].getBottom(), 104.0f, 0.5f);
    // The head starts where the shaft ends and shares its centre, 52 + 3 = 55. It stops at y 110,
    // two units above the play switch, whose own centre is also x 55.
    EXPECT_EQ (arrow[1], juce::Rectangle<float> (52.0f, 104.0f, 6.0f, 6.0f));
}

TEST_F (GroupPaint, TheProgramDisplayGroups)
{
    painted (0, 15);
    const auto logo = KroResor::imageFromMemory (AppLogos::zez2logo_png, AppLogos::zez2logo_pngSize);
    ASSERT_EQ (rec.images.size(), 2u);   // the background, then the logo
    EXPECT_TRUE (rec.images[1].isFrom (logo));
    EXPECT_EQ (rec.images[1].destInt(), Rect (16, 94, 253, 55));
    EXPECT_TRUE (rec.texts.empty());

    painted (1, 15);
    struct Text
    {
        const char* text;
        int x, y;
    };
    // x is the left edge of the text and y the top of a 20-unit box, hence the 10 added for the
    // centre below. "Edit Layer B" starts 4 units right of its switch, which ends at 180.
    for (auto t : { Text { "Split A|B", 68, 58 }, Text { "Stack A+B", 68, 83 }, Text { "Edit Layer B", 184, 58 },
                    Text { "SPLIT POINT", 128, 136 } })
    {
        const auto* run = rec.findText (t.text);
        ASSERT_NE (run, nullptr) << t.text;
        EXPECT_NEAR (run->bounds.getX(), (float) t.x, 1.5f) << t.text;
        EXPECT_NEAR (run->bounds.getCentreY(), (float) t.y + 10.0f, 2.0f) << t.text;
        EXPECT_FLOAT_EQ (run->font.getHeight(), 11.0f);
    }
}

TEST_F (GroupPaint, EveryLengthFollowsTheScale)
{
    auto& amp = painted (0, 2, 2.0f);

    const auto* title = rec.findText ("AMPLIFIER");
    ASSERT_NE (title, nullptr);
    EXPECT_FLOAT_EQ (title->font.getHeight(), 28.0f);
    // getWidth is the scaled width, 1452 here, so the expected centre is 726.
    EXPECT_NEAR (title->bounds.getCentreX(), (float) amp.getWidth() * 0.5f, 2.0f);

    for (auto* c : amp.controls)
    {
        EXPECT_TRUE (hasStandardCaption (*c, 2.0f)) << c->paramName;
        const auto p = captionCentre (*c, (float) c->nameOffset, 2.0f);
        // The expectation above does not stop the test, so a missing caption must be kept from
        // being dereferenced here.
        if (const auto* t = textNear (c->paramName, p.x, p.y))
        {
            EXPECT_FLOAT_EQ (t->font.getHeight(), 22.0f);
        }
    }
}

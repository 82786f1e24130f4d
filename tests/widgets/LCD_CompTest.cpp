/*
 * Checks a program display in its two forms, large (240 x 62) and small (240 x 32), from the
 * outside: values go in through setters, scaling and simulated presses, and come back through
 * getters, change messages and recorded drawing. The fixture builds both forms anew for each test,
 * while the cases inside one test share an object. Drawing is read by painting into a
 * RecordingGraphics, which takes its area from the bounds at that moment, so scaling has to come
 * first.
 */
#include "widgets/LCD_Comp.h"

#include "support/RecordingGraphics.h"
#include "widgets/ParDes.h"
#include "widgets/WidgetEvents.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    class ProgramDisplay : public ::testing::Test
    {
    protected:
        // Declared first so that it is built before the two components and destroyed after them;
        // JUCE components need the message manager it sets up.
        juce::ScopedJuceInitialiser_GUI gui;
        LCD_Comp large { true };
        LCD_Comp small { false };
    };
}

TEST_F (ProgramDisplay, EachFormHasItsSizeAndScalesFromAnUnscaledPosition)
{
    EXPECT_EQ (large.getBounds(), juce::Rectangle<int> (0, 0, 240, 62));
    EXPECT_EQ (small.getBounds(), juce::Rectangle<int> (0, 0, 240, 32));

    struct Case
    {
        bool isLarge;
        int x, y;
        float scale;
        juce::Rectangle<int> bounds;
    };
    // Width and height are the base size times the scale, cut to whole pixels; x and y pass
    // through as given. 0.7f lies just under 0.7, so 240 x 0.7f comes to 168 in float arithmetic,
    // while the same product in double falls just short and would be cut to 167.
    const Case cases[] = {
        // clang-format off
        { true,  10, 20, 1.5f,  { 10, 20, 360, 93 } },
        { false, 10, 20, 1.5f,  { 10, 20, 360, 48 } },
        { true,   3,  4, 0.7f,  {  3,  4, 168, 43 } },    // 43.4 truncated
        { false,  3,  4, 0.7f,  {  3,  4, 168, 22 } },    // 22.4 truncated
        { true,   0,  0, 0.0f,  {  0,  0,   0,  0 } },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        auto& lcd = c.isLarge ? large : small;
        // The same two objects are rescaled from case to case, so each result has to start from
        // the base size: 0.7 after 1.5 gives 168, not 360 x 0.7 = 252.
        lcd.ScaleMe (c.x, c.y, c.scale);
        EXPECT_EQ (lcd.getBounds(), c.bounds) << c.isLarge << " " << c.scale;
    }
}

TEST_F (ProgramDisplay, TheFullNumberNamesTheUserOrFactoryBankAndTheProgramFromOne)
{
    struct Case
    {
        int bank, program;
        const char* text;
    };
    // Banks below 4 read U and bank + 1, banks from 4 on read F and bank - 3: bank 7, program 127
    // gives F4 and P128. The largest int as program needs a type wider than int for its + 1, or
    // the sum overflows.
    const Case cases[] = {
        // clang-format off
        { 0, 0,     "U1   P1" },
        { 3, 127,   "U4   P128" },
        { 4, 0,     "F1   P1" },
        { 7, 127,   "F4   P128" },
        // Numbers no synthesizer bank has still read by the same rule.
        { 8, 128,   "F5   P129" },
        { -1, -1,   "U0   P0" },
        { std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), "F2147483644   P2147483648" },
        { std::numeric_limits<int>::min(), 0, "U-2147483647   P1" },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        large.Set_LCD (c.bank, c.program, 3, "Name", "Strings");
        EXPECT_EQ (large.getNumberText(), c.text) << c.bank << " " << c.program;
        EXPECT_EQ (large.getBank(), c.bank);
        EXPECT_EQ (large.getProgram(), c.program);
    }
}

TEST_F (ProgramDisplay, TheNumberAloneReadsAsTheFullSetterWritesIt)
{
    struct Case
    {
        int bank, program;
        const char* text;
    };
    // Bank 0, program 127 and bank 1, program 27 would both make 127 in such a sum, so the pair
    // has to be kept as two values.
    const Case cases[] = {
        // clang-format off
        // Pairs a bank x 100 + program number would show alike.
        { 0, 127, "U1   P128" }, { 1, 27,  "U2   P28" },
        { 0, 5,   "U1   P6" },   { 3, 5,   "U4   P6" },
        { 2, 13,  "U3   P14" },  { 4, 0,   "F1   P1" },   { 7, 127, "F4   P128" },
        { std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), "F2147483644   P2147483648" },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        large.Set_Num (c.bank, c.program);
        EXPECT_EQ (large.getNumberText(), c.text) << c.bank << " " << c.program;
        EXPECT_EQ (large.getBank(), c.bank);
        EXPECT_EQ (large.getProgram(), c.program);

        small.Set_LCD (c.bank, c.program, 0, "x", "y");
        EXPECT_EQ (large.getNumberText(), small.getNumberText());
    }
}

TEST_F (ProgramDisplay, BothSettersShowTheCategoryInCapitalsTheNameSetterKeepsItsLetters)
{
    large.Set_LCD (0, 0, 24, "warm pad", "pads");
    EXPECT_EQ (large.getCategoryText(), "PADS");
    EXPECT_EQ (large.getName(), "WARM PAD");
    EXPECT_EQ (large.getCategory(), 24);

    large.Set_Cat (5, "Bright Lead");
    EXPECT_EQ (large.getCategoryText(), "BRIGHT LEAD");
    EXPECT_EQ (large.getCategory(), 5);

    // Stored as given, so a caller wanting the capitals that Set_LCD produces has to pass them.
    large.Set_Name ("mixed Case");
    EXPECT_EQ (large.getName(), "mixed Case");

    // A category byte outside the names is captioned by the names' own rule.
    large.Set_LCD (0, 0, 26, "x", ParDes::CategoryName (26));
    EXPECT_EQ (large.getCategoryText(), "*/*");
    large.Set_Cat (0, ParDes::CategoryName (0));
    EXPECT_EQ (large.getCategoryText(), "- NOT ASSIGNED -");
}

TEST_F (ProgramDisplay, APressInAZoneReportsItAndAPressElsewhereNothing)
{
    // The lambda reads lastZone for each reported change, so an entry proves both the message and
    // the zone set by then.
    WidgetEvents::ChangeRecorder changes (large, [this] { return large.lastZone; });

    struct Case
    {
        float scale;
        int x, y;
        int zone;
    };
    // Presses count in unscaled pixels: at 1.5 the point 150, 45 is 100, 30 and lands in zone 2.
    // There y 30 is exactly 20 and stays outside, while 31 is 20.67 and inside, so cutting to
    // whole pixels before the comparison would lose it.
    const Case cases[] = {
        // clang-format off
        { 1.0f, 100, 30, 2 }, { 1.0f, 5, 30, 0 }, { 1.0f, 200, 50, 3 }, { 1.0f, 50, 10, 1 },
        { 1.0f, 150, 10, 0 },
        // Each zone's bounds: exclusive below, inclusive above.
        { 1.0f, 12, 30, 0 }, { 1.0f, 13, 30, 2 }, { 1.0f, 181, 35, 2 }, { 1.0f, 182, 30, 0 },
        { 1.0f, 100, 20, 0 }, { 1.0f, 100, 36, 0 }, { 1.0f, 0, 43, 3 }, { 1.0f, 239, 54, 3 },
        { 1.0f, 100, 55, 0 }, { 1.0f, 115, 17, 1 }, { 1.0f, 116, 10, 0 }, { 1.0f, 50, 4, 0 },
        { 1.5f, 150, 45, 2 }, { 1.5f, 10, 75, 3 }, { 1.5f, 170, 25, 1 }, { 1.5f, 100, 30, 0 }, { 1.5f, 100, 31, 2 },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        large.ScaleMe (0, 0, c.scale);
        // None of the zones has this number, so a press that wrote lastZone without reporting
        // would show up below.
        large.lastZone = -7;
        WidgetEvents::press (large, c.x, c.y);

        const auto seen = changes.take();
        if (c.zone == 0)
        {
            EXPECT_TRUE (seen.empty()) << c.scale << " " << c.x << "," << c.y;
            EXPECT_EQ (large.lastZone, -7);
        }
        else
        {
            EXPECT_EQ (seen, std::vector<int> { c.zone }) << c.scale << " " << c.x << "," << c.y;
        }
    }

    // The small form answers in the same zones.
    WidgetEvents::ChangeRecorder smallChanges (small, [this] { return small.lastZone; });
    WidgetEvents::press (small, 100, 30);
    WidgetEvents::press (small, 5, 30);
    EXPECT_EQ (smallChanges.take(), std::vector<int> { 2 });
}

TEST_F (ProgramDisplay, TheLargeFormDrawsNumberNameAndCategoryInScaledBoxes)
{
    large.ScaleMe (0, 0, 1.5f);
    large.Set_LCD (2, 9, 4, "Glass", "soft lead");

    RecordingGraphics rec (large.getLocalBounds());
    rec.paint (large);

    ASSERT_FALSE (rec.fills.empty());
    EXPECT_EQ (rec.fills[0].colour(), juce::Colours::black);
    EXPECT_EQ (rec.fills[0].bounds, large.getLocalBounds().toFloat());

    // The whole display image, stretched over the scaled form, opaque, under the texts.
    ASSERT_EQ (rec.images.size(), 1u);
    EXPECT_EQ (rec.images[0].image.getBounds(), juce::Rectangle<int> (0, 0, 240, 62));
    EXPECT_EQ (rec.images[0].destInt(), juce::Rectangle<int> (0, 0, 360, 93));
    EXPECT_FLOAT_EQ (rec.images[0].colour().getFloatAlpha(), 1.0f);
    ASSERT_GE (rec.ops.size(), 2u);
    EXPECT_EQ (rec.ops[1].kind, RecordingGraphics::Op::Kind::image);

    // findText passes over spaces, so "U3 P10" finds the number although it is stored with three
    // spaces. The pointers lead into rec's own runs, so rec must not be painted into again while
    // they are used.
    const auto* number = rec.findText ("U3 P10");
    const auto* name = rec.findText ("GLASS");
    const auto* category = rec.findText ("SOFT LEAD");
    ASSERT_NE (number, nullptr) << rec.joinedText();
    ASSERT_NE (name, nullptr);
    ASSERT_NE (category, nullptr);

    struct Case
    {
        const RecordingGraphics::TextRun* run;
        float height;
        juce::Rectangle<int> box;
    };
    // Boxes and font heights are the unscaled ones times 1.5: the name's 12, 20, 170, 16 becomes
    // 18, 30, 255, 24, and the category's 12 pixel font becomes 18.
    const Case cases[] = {
        { number, 21.0f, { 18, 6, 156, 21 } },
        { name, 24.0f, { 18, 30, 255, 24 } },
        { category, 18.0f, { 0, 63, 360, 21 } },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.run->colour(), juce::Colours::white) << c.run->text;
        EXPECT_FLOAT_EQ (c.run->font.getHeight(), c.height) << c.run->text;
        EXPECT_EQ (c.run->font.getTypefaceName(), "Arial");
        EXPECT_TRUE (c.box.toFloat().expanded (1.0f).contains (c.run->bounds)) << c.run->text;
    }

    // Number and name start at the box's left edge; the category is centred.
    EXPECT_NEAR (number->bounds.getX(), 18.0f, 1.0f);
    EXPECT_NEAR (name->bounds.getX(), 18.0f, 1.0f);
    EXPECT_NEAR (category->bounds.getCentreX(), 180.0f, 1.5f);
}

TEST_F (ProgramDisplay, TheSmallFormDrawsTheNameOnlyAndLongTextsEndInAnEllipsis)
{
    small.Set_Name ("A NAME FAR TOO LONG FOR THE DISPLAY BOX OF THE SMALL FORM");
    // A number is set as well, so the single text found below shows that the small form leaves it
    // out.
    small.Set_Num (1, 2);

    RecordingGraphics rec (small.getLocalBounds());
    rec.paint (small);

    ASSERT_EQ (rec.images.size(), 1u);
    EXPECT_EQ (rec.images[0].image.getBounds(), juce::Rectangle<int> (0, 0, 240, 32));
    EXPECT_EQ (rec.images[0].destInt(), juce::Rectangle<int> (0, 0, 240, 32));

    ASSERT_EQ (rec.texts.size(), 1u) << rec.joinedText();
    const auto& run = rec.texts[0];
    EXPECT_TRUE (run.text.startsWith ("A NAME")) << run.text;
    EXPECT_TRUE (run.text.endsWith ("..")) << run.text;
    EXPECT_FLOAT_EQ (run.font.getHeight(), 16.0f);
    // The unscaled name box runs from x 12 to 12 + 170 = 182; both limits allow one pixel more.
    EXPECT_LE (run.bounds.getRight(), 183.0f);
    EXPECT_GE (run.bounds.getX(), 11.0f);
}

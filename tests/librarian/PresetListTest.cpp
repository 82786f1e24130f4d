// The preset list: where presses act, selection and popup codes, the held
// scroll-bar repeat, scrolling limits, and the rows it paints from the
// processor's plug-in programs.
#include "librarian/Plugin_File.h"
#include "controller/PluginProcessor.h"
#include "widgets/ParDes.h"

#include "support/HostHarness.h"
#include "support/RecordingGraphics.h"
#include "widgets/WidgetEvents.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace WidgetEvents;

namespace
{
    using Rect = juce::Rectangle<int>;
    using Codes = std::vector<std::pair<int, int>>;   // (listener, code)

    // Writes into a list shared by the listeners, so one sequence shows both who heard a code and
    // in what order.
    struct CodeLog : PlugFileListener
    {
        CodeLog (Codes& l, int tag) : log (l), me (tag) {}
        void Action_PlugFile (int code, int value) override
        {
            EXPECT_EQ (value, 0);
            log.push_back ({ me, code });
        }
        Codes& log;
        int me;
    };

    constexpr int rowHeight = 34;

    // The list as the preset-bank page sets it up: 15 rows of 34 shown, the
    // scroll bar's edge at x = 302.
    struct PresetList : ::testing::Test
    {
        HostHarness host;
        // Takes a pointer to the host's processor, so host has to be declared, and so built,
        // before it. The loggers below likewise bind to codes.
        Plugin_File list { &host.processor() };
        Codes codes;
        CodeLog first { codes, 1 }, second { codes, 2 };

        PresetList()
        {
            list.Initialize ({ 50, 180, 0, 0 });
            list.InitializeProp (0, rowHeight, 2);
            list.LoadColorSet (0);
            list.setVisible (true);
            list.backgroundColour = 0xFF373535;
            list.setPosition (20, 10, 334, 15 * rowHeight);
            list.addListener (&first);
            list.addListener (&second);
            // Adding first twice must neither report twice nor move it: the tests expect 2 before
            // 1, the last added listener first and each one once.
            list.addListener (&first);
        }

        Bank_Program& programs() { return host.state().workingBank; }

        // Empties the log as it reads it, so each check sees only the codes sent since the one
        // before.
        Codes take()
        {
            auto c = codes;
            codes.clear();
            return c;
        }

        std::vector<int> heardByFirst()
        {
            std::vector<int> c;
            for (auto& [listener, code] : take())
                if (listener == 1)
                    c.push_back (code);
            return c;
        }

        void paint()
        {
            RecordingGraphics rec;
            rec.paint (list);
        }
    };
}

TEST_F (PresetList, PressesActOnTheRowsOrOnTheScrollBarButNotBetween)
{
    EXPECT_EQ (list.getRowCount(), 128);
    EXPECT_EQ (list.getScrollBarEdge(), 302);
    // The top row stops where the last row is at the bottom: 128 rows less the 15 in view is 113.
    EXPECT_EQ (list.maxTop(), 113);
    paint();

    press (list, 271, 3 * rowHeight + 2);
    EXPECT_EQ (list.getSelectedRow(), 3);
    EXPECT_EQ (list.getSelectedSlot(), 3);
    EXPECT_EQ (take(), (Codes { { 2, 65 }, { 1, 65 } }));
    list.mouseUp (at (list, 271, 0));

    // Between the rows and the scroll bar: nothing at all.
    press (list, 272, 200);
    EXPECT_FALSE (list.isListDrag());
    EXPECT_FALSE (list.isThumbDrag());
    EXPECT_EQ (list.getScrollPosition(), 0);
    EXPECT_FALSE (list.isRepeating());

    // The last 30 pixels of the rows belong to the scroll bar.
    press (list, 273, 200);
    EXPECT_EQ (list.getScrollPosition(), 1);
    EXPECT_TRUE (list.isRepeating());
    list.mouseUp (at (list, 273, 200));
    EXPECT_FALSE (list.isRepeating());
    EXPECT_EQ (list.getSelectedRow(), 3);
    EXPECT_TRUE (take().empty());

    press (list, 0, 10);
    EXPECT_FALSE (list.isListDrag());
    EXPECT_TRUE (take().empty());
}

TEST_F (PresetList, APopupClickSelectsFirstThenNamesItsColumn)
{
    list.moveScrollPosition (20);

    // Columns 0 and 1 are 50 and 180 wide; their edges and everything past
    // them is column 2.
    const struct
    {
        int x;
        juce::ModifierKeys mods;
        // Columns 0 and 1 both give 90, column 2 gives 88. A column's edge is not part of it: x =
        // 50 and x = 230 give 88, while 229 gives 90.
        int code;
    } clicks[] = {
        // clang-format off
        { 10, right, 90 }, { 50, right, 88 }, { 100, ctrlLeft, 90 }, { 229, right, 90 }, { 230, right, 88 }, { 260, ctrlLeft, 88 },
        // clang-format on
    };
    for (auto& c : clicks)
    {
        press (list, c.x, rowHeight + 1, c.mods);
        // The selection code 65 comes first, so a listener that acts on the popup code finds the
        // slot already selected. It comes again for the later clicks, although slot 21 is selected
        // by then.
        EXPECT_EQ (heardByFirst(), (std::vector<int> { 65, c.code })) << c.x;
        EXPECT_EQ (list.getSelectedSlot(), 21);
    }
}

TEST_F (PresetList, HoldingTheTrackRepeatsEveryTickUntilReleaseOrTheEnd)
{
    list.moveScrollPosition (3);
    paint();
    // The press below needs a pixel above the thumb. At 467 pixels for 113 rows, position 3 puts
    // the thumb about 12 pixels down.
    ASSERT_GT (list.getThumbTop(), 0);

    // Above the thumb: one row at once, one more per tick, then the top holds.
    press (list, 320, list.getThumbTop() - 1);
    EXPECT_EQ (list.getScrollPosition(), 2);
    ASSERT_TRUE (list.isRepeating());
    list.timerCallback();
    EXPECT_EQ (list.getScrollPosition(), 1);
    // The first of these ticks goes from 1 to 0, and the other four must leave it there rather
    // than go negative.
    for (int i = 0; i < 5; ++i)
        list.timerCallback();
    EXPECT_EQ (list.getScrollPosition(), 0);
    EXPECT_EQ (list.getTopRow(), 0);
    list.mouseUp (at (list, 320, 0));
    EXPECT_FALSE (list.isRepeating());

    // Below the thumb, until the last row is the bottom row.
    paint();
    press (list, 320, list.getThumbTop() + Plugin_File::thumbHeight + 5);
    EXPECT_EQ (list.getScrollPosition(), 1);
    // From 1, 112 ticks reach 113 and the other 88 change nothing. The repeat carries on even
    // after the thumb has passed the pressed point, near the top of the track.
    for (int i = 0; i < 200; ++i)
        list.timerCallback();
    EXPECT_EQ (list.getScrollPosition(), 113);
    EXPECT_EQ (list.getTopRow(), 113);
    list.mouseUp (at (list, 320, 0));

    // On the thumb: a drag, no repeat.
    paint();
    press (list, 320, list.getThumbTop() + 10);
    EXPECT_TRUE (list.isThumbDrag());
    EXPECT_FALSE (list.isRepeating());
    EXPECT_TRUE (take().empty());
}

TEST_F (PresetList, TheThumbWheelAndDragStopAtTheLastFullView)
{
    // Track: 15 x 34 - 43 = 467 pixels for 113 rows.
    paint();
    press (list, 320, list.getThumbTop() + 10);
    drag (list, 320, 100);
    // The thumb's top is taken as 77, which is 23 above the pointer and not the 10 at which it was
    // pressed. 77 x 113 / 467 is 18.6, cut to 18.
    EXPECT_EQ (list.getScrollPosition(), (int) (77.0f * 113.0f / 467.0f));
    drag (list, 320, 5000);
    EXPECT_EQ (list.getScrollPosition(), 113);
    drag (list, 320, -40);
    EXPECT_EQ (list.getScrollPosition(), 0);

    for (int i = 0; i < 150; ++i)
        wheel (list, -1.0f);
    EXPECT_EQ (list.getTopRow(), 113);
    // One step back shows at once, so the notches spent at the end, 37 of the 150, were not saved
    // up.
    wheel (list, 1.0f);
    EXPECT_EQ (list.getTopRow(), 112);

    // A list drag past an edge moves one row per event.
    press (list, 100, 5);
    // The view is 510 high, so 600 is below it. The first event goes from 112 to 113 and the
    // second finds the limit.
    drag (list, 100, 600);
    drag (list, 100, 600);
    EXPECT_EQ (list.getTopRow(), 113);
    drag (list, 100, -1);
    EXPECT_EQ (list.getTopRow(), 112);
    EXPECT_EQ (list.getScrollPosition(), 112);
}

TEST_F (PresetList, AListThatFitsIgnoresTheScrollBarSideAndTheWheel)
{
    // Room for 130 rows with only 128 to show: the difference of -2 must not become a scroll
    // limit.
    list.setPosition (20, 10, 334, 130 * rowHeight);
    paint();
    press (list, 320, 30);
    wheel (list, -1.0f);
    EXPECT_FALSE (list.isRepeating());
    EXPECT_FALSE (list.isThumbDrag());
    EXPECT_EQ (list.getTopRow(), 0);

    // A drag past the bottom never lifts the first row off the top.
    press (list, 100, 5);
    drag (list, 100, 9000);
    EXPECT_EQ (list.getTopRow(), 0);
}

TEST_F (PresetList, PaintsEachSlotsCurrentNameAndCategory)
{
    programs().set_ProgramName (0, "Warm Strings");
    programs().SetCategory (0, 3);
    programs().set_ProgramName (1, "Bell Tower");
    programs().SetCategory (1, 99);
    list.moveScrollPosition (0);
    press (list, 100, rowHeight + 3);

    RecordingGraphics rec;
    rec.paint (list);

    auto* name = rec.findText ("Warm Strings");
    ASSERT_NE (name, nullptr);
    EXPECT_EQ (name->start, juce::Point<float> (44.0f, 22.0f));
    EXPECT_FALSE (name->font.isBold());
    EXPECT_EQ (name->colour(), juce::Colour (0xFFCCCCCC));

    auto* selected = rec.findText ("Bell Tower");
    ASSERT_NE (selected, nullptr);
    EXPECT_TRUE (selected->font.isBold());
    EXPECT_EQ (selected->colour(), juce::Colour (0xFFFFFFFF));

    auto* number = rec.findText ("2");
    ASSERT_NE (number, nullptr);
    EXPECT_EQ (number->start, juce::Point<float> (7.0f, rowHeight + 18.0f));
    EXPECT_EQ (number->colour(), juce::Colour (0xFFEEEEEE));

    // The category sits right-justified before the scroll bar; an unknown
    // number reads "*/*".
    auto* category = rec.findText (ParDes::CategoryName (3));
    ASSERT_NE (category, nullptr);
    EXPECT_LE (category->bounds.getRight(), 282.5f);
    EXPECT_GT (category->bounds.getRight(), 270.0f);
    EXPECT_NE (rec.findText ("*/*"), nullptr);

    // Fifteen rows, the row boxes 298 wide; the thumb from x = 304.
    EXPECT_NE (rec.findText ("15"), nullptr);
    // 510 / 34 is exactly 15, so no part of a sixteenth row is drawn.
    EXPECT_EQ (rec.findText ("16"), nullptr);

    // The box is row 1 inset by 4 above and below: y = 38, height 26. One matching fill is enough,
    // whatever else is painted.
    bool selectedBox = false;
    for (auto& f : rec.fills)
        selectedBox |= f.colour() == juce::Colour (0xFF7B7F95)
                       && f.bounds.toNearestInt() == Rect (0, rowHeight + 4, 298, rowHeight - 8);
    EXPECT_TRUE (selectedBox);

    const RecordingGraphics::ImageDraw* thumb = nullptr;
    for (auto& image : rec.images)
        if (image.isFrom (list.getThumbImage()))
            thumb = &image;
    ASSERT_NE (thumb, nullptr);
    EXPECT_EQ (thumb->dest.getPosition().toInt(), juce::Point<int> (304, 0));
    EXPECT_FLOAT_EQ (thumb->colour().getFloatAlpha(), 1.0f);

    // A rename shows at the next paint.
    programs().set_ProgramName (0, "Cold Strings");
    rec.clear();
    rec.paint (list);
    // Nothing here tells the list of the new name, so it must read the program's name while
    // painting, not keep a copy from before.
    EXPECT_NE (rec.findText ("Cold Strings"), nullptr);
}

TEST_F (PresetList, TheLastRowIsTheBottomRowAtTheEnd)
{
    // 500 is cut to 113, so the view shows the numbers 114 to 128.
    list.moveScrollPosition (500);
    EXPECT_EQ (list.getTopRow(), 113);

    RecordingGraphics rec;
    rec.paint (list);
    EXPECT_NE (rec.findText ("128"), nullptr);
    EXPECT_NE (rec.findText ("114"), nullptr);
    EXPECT_EQ (rec.findText ("113"), nullptr);

    // The fifteenth visible row is row 14, and 113 + 14 = 127 is the last slot.
    press (list, 100, 14 * rowHeight + 1);
    EXPECT_EQ (list.getSelectedSlot(), 127);
}

TEST_F (PresetList, AViewTallerThanTheListNeverScrollsAboveItsFirstRow)
{
    list.setPosition (20, 10, 334, 130 * rowHeight);
    press (list, 100, 10);
    drag (list, 100, 99999);
    list.moveScrollPosition (5);
    EXPECT_EQ (list.getTopRow(), 0);
    EXPECT_EQ (list.getSelectedSlot(), 0);
}

TEST_F (PresetList, AViewShorterThanTheThumbHasNoTrackToDrag)
{
    list.setPosition (20, 10, 334, 30);
    paint();
    press (list, 320, 10);
    // Without a thumb drag the next move would test nothing. 30 less the thumb's 43 is a negative
    // track, from which no row can be worked out.
    ASSERT_TRUE (list.isThumbDrag());
    drag (list, 320, 25);
    EXPECT_EQ (list.getScrollPosition(), 0);
    EXPECT_EQ (list.getThumbTop(), 0);
}

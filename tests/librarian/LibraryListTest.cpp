// The library list: rows under a category filter, selection, adding and
// removing records, scrolling and what a row draws.
#include "librarian/KroFile.h"
#include "widgets/ParDes.h"

#include "LibraryFixtures.h"
#include "support/RecordingGraphics.h"
#include "widgets/WidgetEvents.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace LibraryFixtures;
using namespace WidgetEvents;

namespace
{
    using Events = std::vector<std::pair<int, int>>;

    // Stores the value times ten plus the listener's tag, so a pair shows both what was reported
    // and who heard it. With tag 0, a report of record 2 is logged as 20, and a value of 100 as
    // 1000.
    struct EventLog : KroFileListener
    {
        EventLog (Events& l, int tag) : log (l), me (tag) {}
        void Action_KroFile (int event, int value) override { log.push_back ({ event, value * 10 + me }); }
        Events& log;
        int me;
    };

    // The category is written over byte 234 of the image, so two records of the same seed and
    // category are equal byte for byte and count as duplicates.
    Bytes record (int seed, int category)
    {
        auto r = image (seed);
        r.set (234, (juce::uint8) category);
        return r;
    }

    // The list as the library page sets it up: 15 rows of 34 shown, the
    // scroll bar at x = 302.
    struct LibraryList : ::testing::Test
    {
        juce::ScopedJuceInitialiser_GUI juce;
        KroFile list;
        Events events;
        // Holds a reference to events, so it has to be declared after it.
        EventLog log { events, 0 };

        LibraryList()
        {
            list.Initialize ({ 50, 180, 0, 0 });
            list.InitializeProp (0, 34, 2);
            list.LoadColorSet (0);
            list.setPosition (20, 10, 334, 15 * 34);
            list.addListener (&log);
            // The second registration is deliberate: the tests expect a single entry for a report,
            // so adding a listener twice must not double it.
            list.addListener (&log);
        }

        // Seeds run from 0 to count - 1, so record s carries seed s. The events of the filling are
        // dropped, and a test then sees just what it causes itself.
        void fill (int count, int category = 1)
        {
            for (int s = 0; s < count; ++s)
                list.LIB.ADD_ARR (record (s, category));
            list.Populate_Lib (0);
            events.clear();
        }
    };
}

TEST_F (LibraryList, RowsFollowTheFilterAndCountsCoverTheWholeLibrary)
{
    // Categories 3, 5 and 29 have counters and 40 has none, so five records are listed while the
    // counters add up to four.
    const std::pair<int, int> seedsAndCategories[] = { { 0, 3 }, { 1, 5 }, { 2, 3 }, { 3, 40 }, { 4, 29 } };
    for (auto [seed, category] : seedsAndCategories)
        list.LIB.ADD_ARR (record (seed, category));

    list.Populate_Lib (0);
    EXPECT_EQ (list.rows, juce::Array<int> ({ 0, 1, 2, 3, 4 }));
    EXPECT_EQ (events, (Events { { KroFile::countsChanged, 1000 } }));
    EXPECT_EQ (list.categoryCounts[3], 2);
    EXPECT_EQ (list.categoryCounts[5], 1);
    EXPECT_EQ (list.categoryCounts[29], 1);
    int counted = 0;
    for (int c : list.categoryCounts)
        counted += c;
    EXPECT_EQ (counted, 4);   // category 40 is not counted

    // Gives the new filter a selection to drop; without it the -1 below would prove nothing.
    list.setListIndex (2, false);
    list.filterCategory = 3;
    list.Populate_Lib (1);
    EXPECT_EQ (list.rows, juce::Array<int> ({ 0, 2 }));
    EXPECT_EQ (list.selectedRow, -1);

    // No record has category 7, so the rows run empty, yet the counters keep covering the whole
    // library.
    list.filterCategory = 7;
    list.Populate_Lib (1);
    EXPECT_EQ (list.rowCount, 0);
    EXPECT_EQ (list.selectedRecord, -1);
    EXPECT_EQ (list.categoryCounts[3], 2);

    // Selecting outside the rows does nothing; inside, it reports the record.
    events.clear();
    list.filterCategory = 3;
    list.Populate_Lib (1);
    events.clear();
    // The filter leaves two rows, so 2 is the first index past the end.
    for (int row : { -1, 2, 99 })
        list.setListIndex (row, true);
    EXPECT_TRUE (events.empty());
    // Row 1 under this filter is record 2: the event carries the record's index, not the row's.
    list.setListIndex (1, true);
    EXPECT_EQ (list.selectedRecord, 2);
    EXPECT_EQ (events, (Events { { KroFile::rowSelected, 20 } }));
}

TEST_F (LibraryList, AddingNamesTheRecordAndSelectsTheLastRowWhenItIsShown)
{
    fill (2);
    list.modified = false;

    list.addItem ("Fresh", block (record (7, 1)));
    EXPECT_EQ (list.LIB.size(), 3);
    // Names are padded with spaces to 16 characters.
    EXPECT_EQ (list.LIB.NAME (2), "Fresh           ");
    EXPECT_TRUE (list.modified);
    EXPECT_EQ (list.selectedRow, 2);
    // The counts are reported before the selection, and the order is part of the check.
    EXPECT_EQ (events, (Events { { KroFile::countsChanged, 1000 }, { KroFile::rowSelected, 20 } }));

    // The same program under the same name again: nothing added, the flag set,
    // the last row selected all the same.
    list.modified = false;
    events.clear();
    list.addItem ("Fresh", block (record (7, 1)));
    EXPECT_EQ (list.LIB.size(), 3);
    EXPECT_TRUE (list.modified);
    EXPECT_EQ (list.selectedRecord, 2);
    // Just the last event is compared, which leaves open whether the counts are reported again for
    // a duplicate.
    EXPECT_EQ (events.back(), (std::pair { KroFile::rowSelected, 20 }));

    // Under a filter of another category nothing is selected.
    list.filterCategory = 1;
    // Three records of category 1 are shown here. The one added next has category 4, so the row
    // count stays 3 and the earlier selection is dropped.
    list.Populate_Lib (1);
    list.addItem ("Other", block (record (8, 4)));
    EXPECT_EQ (list.LIB.size(), 4);
    EXPECT_EQ (list.rowCount, 3);
    EXPECT_EQ (list.selectedRow, -1);

    // A block of 100 bytes is too short for a record and is refused, so the size stays at 4.
    list.addItem ("Short", block (Bytes (record (9, 1).begin(), 100)));
    EXPECT_EQ (list.LIB.size(), 4);
}

TEST_F (LibraryList, RemovingTakesTheSelectedRecordOnly)
{
    fill (3);
    list.modified = false;

    // With nothing selected there is nothing to remove, and the library must not be marked as
    // changed.
    list.removeItem();
    EXPECT_EQ (list.LIB.size(), 3);
    EXPECT_FALSE (list.modified);

    // 39 pixels down at 34 a row is row 1.
    press (list, 100, 34 + 5);
    EXPECT_EQ (list.selectedRecord, 1);
    list.removeItem();
    EXPECT_EQ (list.LIB.size(), 2);
    EXPECT_TRUE (list.modified);
    EXPECT_EQ (list.selectedRecord, -1);
    // The records after the removed one move up, so index 1 now holds what was record 2.
    EXPECT_EQ (bytesOf (list.LIB.GET_MEM (1)), record (2, 1));
}

TEST_F (LibraryList, ATwentyRecordLibraryScrollsByTheWheelUntilRowSixIsFirst)
{
    // 20 records less 15 rows shown lets the top row go from 0 to 5.
    fill (20);
    EXPECT_EQ (list.scrollBarX, 302);

    RecordingGraphics rec (list.getLocalBounds());
    rec.paint (list);
    ASSERT_NE (rec.findText ("1"), nullptr);
    EXPECT_NE (rec.findText ("15"), nullptr);
    EXPECT_EQ (rec.findText ("16"), nullptr);
    ASSERT_EQ (rec.images.size(), 1u);
    EXPECT_TRUE (rec.images[0].isFrom (list.thumbImage));
    // The 25-pixel thumb from the 36-wide source area: drawn at its own width.
    EXPECT_EQ (rec.images[0].destInt(), juce::Rectangle<int> (304, 0, 25, 43));

    // Eight steps are more than the five available, so the last three must leave the top row at 5.
    for (int step = 1; step <= 8; ++step)
    {
        wheel (list, -1.0f);
        EXPECT_EQ (list.topRow, juce::jmin (step, 5));
    }
    // A wheel event without movement must not count as a step in either direction.
    wheel (list, 0.0f);
    EXPECT_EQ (list.topRow, 5);
    wheel (list, 1.0f);
    EXPECT_EQ (list.topRow, 4);

    // A press on a row counts from the first row shown.
    press (list, 100, 5);
    EXPECT_EQ (list.selectedRow, 4);
}

TEST_F (LibraryList, WithEveryRowShownThereIsNoScrollBarAndItsAreaIgnoresPresses)
{
    // Exactly as many records as rows shown: the largest library that needs no scroll bar.
    fill (15);

    RecordingGraphics rec (list.getLocalBounds());
    rec.paint (list);
    EXPECT_TRUE (rec.images.empty());
    EXPECT_NE (rec.findText ("15"), nullptr);

    // A y of 40 lies in row 1, so it is the x alone that rules these presses out.
    for (int x : { 272, 280, 330, 0 })
        press (list, x, 40);
    wheel (list, -1.0f);
    EXPECT_EQ (list.selectedRow, -1);
    EXPECT_EQ (list.topRow, 0);
    EXPECT_FALSE (list.isRepeating());
    EXPECT_TRUE (events.empty());

    // An empty list selects nothing.
    KroFile small;
    small.setPosition (0, 0, 334, 510);
    Events seen;
    EventLog smallLog { seen, 0 };
    small.addListener (&smallLog);
    press (small, 100, 5);
    EXPECT_EQ (small.selectedRow, -1);
    EXPECT_TRUE (seen.empty());

    // Dragging past the bottom of a list whose rows all fit keeps its first
    // row at the top, where a row above the first would have no record.
    for (int s = 0; s < 5; ++s)
        small.LIB.ADD_ARR (record (s, 1));
    small.Populate_Lib (0);
    // The press picks row 1; the drags to 600, below the 510-pixel list, must move neither the
    // selection nor the top row.
    press (small, 100, 40);
    for (int i = 0; i < 3; ++i)
        drag (small, 100, 600);
    EXPECT_EQ (small.topRow, 0);
    EXPECT_EQ (small.selectedRow, 1);

    RecordingGraphics rec5 (small.getLocalBounds());
    rec5.paint (small);
    EXPECT_NE (rec5.findText ("1"), nullptr);
    EXPECT_NE (rec5.findText ("5"), nullptr);
}

TEST_F (LibraryList, AListShorterThanTheViewNeverScrollsAboveItsFirstRow)
{
    fill (4);
    list.setListIndex (2, false);
    press (list, 100, 10);
    drag (list, 100, 9999);
    // Four records less 15 rows would give a limit of -11, so the position has to be held at 0
    // rather than follow that difference.
    list.moveScrollPosition (3);
    EXPECT_EQ (list.topRow, 0);
    EXPECT_EQ (list.scrollPosition, 0);
    EXPECT_EQ (list.selectedRecord, 0);
}

TEST_F (LibraryList, HoldingTheTrackBelowTheThumbRepeatsUntilTheRelease)
{
    fill (18);
    {
        RecordingGraphics rec (list.getLocalBounds());
        rec.paint (list);
    }
    EXPECT_EQ (list.thumbY, 0);

    // x = 310 is in the bar and y = 200 below the thumb. The press itself moves one row, before
    // the timer has run.
    press (list, 310, 200);
    EXPECT_EQ (list.scrollPosition, 1);
    EXPECT_TRUE (list.isRepeating());
    // The timer is called by hand, so the test waits for nothing. One step from the press and four
    // ticks would make 5, but the list stops at 3.
    for (int tick = 0; tick < 4; ++tick)
        list.timerCallback();
    EXPECT_EQ (list.topRow, 3);   // the end of the list: 18 rows, 15 shown
    release (list, 310, 200);
    EXPECT_FALSE (list.isRepeating());

    // Above the thumb it goes back up; on the thumb's edge nothing happens.
    {
        RecordingGraphics rec (list.getLocalBounds());
        rec.paint (list);
    }
    // t is the thumb's top edge and belongs to the thumb, so a press there moves nothing; one
    // pixel higher is track and moves a row up.
    const int t = list.thumbY;
    ASSERT_GT (t, 0);
    press (list, 310, t);
    EXPECT_EQ (list.scrollPosition, 3);
    EXPECT_FALSE (list.isRepeating());
    press (list, 310, t - 1);
    EXPECT_EQ (list.scrollPosition, 2);
    release (list, 310, t - 1);

    // Dragging the thumb places it along the track.
    press (list, 310, list.thumbY + 10);
    EXPECT_TRUE (list.thumbDrag);
    drag (list, 310, 23);
    EXPECT_EQ (list.scrollPosition, 0);
    // Far beyond the end of the track, the position stops at the last one, 3.
    drag (list, 310, 2000);
    EXPECT_EQ (list.scrollPosition, 3);
}

TEST_F (LibraryList, ARowDrawsItsNumberNameAndCategoryInTheSelectedStyle)
{
    list.LIB.ADD_ARR (record (1, 2));
    list.LIB.ADD_ARR (record (2, 40));
    list.LIB.RENAME (0, "Alpha");
    list.LIB.RENAME (1, "Beta");
    list.Populate_Lib (0);
    list.setListIndex (1, false);

    RecordingGraphics rec (list.getLocalBounds());
    rec.paint (list);

    const auto* alpha = rec.findText ("Alpha");
    const auto* beta = rec.findText ("Beta");
    // Row numbers are drawn from 1, so "2" belongs to row 1, the selected one.
    const auto* number = rec.findText ("2");
    const auto* category = rec.findText (ParDes::CategoryName (2));
    ASSERT_TRUE (alpha && beta && number && category);
    EXPECT_NE (rec.findText ("*/*"), nullptr);

    EXPECT_EQ (alpha->start, juce::Point<float> (44.0f, 22.0f));
    // Text positions move down by the row height: 22 in row 0 becomes 56 in row 1.
    EXPECT_EQ (beta->start, juce::Point<float> (44.0f, 34.0f + 22.0f));
    EXPECT_EQ (number->start, juce::Point<float> (7.0f, 34.0f + 18.0f));
    EXPECT_EQ (alpha->colour(), juce::Colour (0xFFCCCCCC));
    EXPECT_EQ (beta->colour(), juce::Colour (0xFFFFFFFF));
    EXPECT_FALSE (alpha->font.isBold());
    EXPECT_TRUE (beta->font.isBold());
    EXPECT_FLOAT_EQ (alpha->font.getHeight(), 15.0f);
    // The half pixel leaves room for fractional text widths.
    EXPECT_LE (category->bounds.getRight(), 282.0f + 0.5f);

    bool selectedBox = false, plainBox = false;
    // The colour is tied to the side of y = 34 it appears on, so a selected box drawn in row 0
    // would not pass.
    for (const auto& f : rec.fills)
    {
        selectedBox |= f.colour() == juce::Colour (0xFF7B7F95) && f.bounds.getY() >= 34.0f;
        plainBox |= f.colour() == juce::Colour (0xFF3B3B43) && f.bounds.getY() < 34.0f;
    }
    EXPECT_TRUE (selectedBox);
    EXPECT_TRUE (plainBox);
}

// The program grid: filling from the bank store, clicks and their codes,
// scrolling by wheel, thumb and drag, and what a paint draws.
#include "librarian/KroGrid.h"
#include "controller/MidiCntrState.h"
#include "model/DSIProgBank.h"
#include "widgets/ParDes.h"

#include "support/RecordingGraphics.h"
#include "support/TempSettingsFolder.h"
#include "widgets/WidgetEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

using namespace WidgetEvents;

namespace
{
    using Rect = juce::Rectangle<int>;

    // One callback as a listener heard it. The listener tag is part of the value, so a shared log
    // shows who was told and also in which order.
    struct Code
    {
        int listener, code, bank, program;
        bool operator== (const Code& o) const
        {
            return std::tie (listener, code, bank, program) == std::tie (o.listener, o.code, o.bank, o.program);
        }
    };

    // GoogleTest finds this operator by argument lookup, so a failed comparison prints readable
    // codes instead of raw bytes. It has to stay in the same namespace as Code.
    std::ostream& operator<< (std::ostream& os, const Code& c)
    {
        return os << "{" << c.listener << ": " << c.code << ", " << c.bank << ", " << c.program << "}";
    }

    // Both logs append to one vector held by reference, which keeps the order between listeners.
    // The vector must therefore outlive them.
    struct CodeLog : GridListener
    {
        CodeLog (std::vector<Code>& l, int tag) : log (l), me (tag) {}
        void Action_Grid (int code, int bank, int program) override { log.push_back ({ me, code, bank, program }); }
        std::vector<Code>& log;
        int me;
    };

    // The fixture hands this height to the grid and the expected positions are computed from it,
    // so row e starts at y = 46 * e.
    constexpr int rowHeight = 46;

    // The bank-and-program text of the e-th shown row, its words joined by
    // one blank (the recorder splits a run at the wide gap between them).
    juce::String numberOf (const RecordingGraphics& rec, int e)
    {
        // The number sits on the baseline 18 pixels into its row, so row 1 is looked up at y = 64.
        // The x limit drops text further right on that baseline. A row that draws no number gives
        // an empty string, which tests use to show that a row is absent.
        juce::StringArray words;
        for (auto& t : rec.texts)
            if (t.start.y == (float) (e * rowHeight + 18) && t.start.x < 100.0f)
                words.add (t.text);
        return words.joinIntoString (" ");
    }

    // The grid as the bank browser and the write page set it up, ten rows
    // high, filled with bank U1.
    struct ProgramGrid : ::testing::Test
    {
        // Members are built in this order and destroyed in reverse. JUCE has to be up before the
        // grid component exists and must go down after it, and the state has to outlive the grid
        // that was given it.
        juce::ScopedJuceInitialiser_GUI juce;
        TempSettingsFolder folder;
        MidiCntrState state;
        KroGrid grid { state };
        std::vector<Code> codes;
        CodeLog first { codes, 1 }, second { codes, 2 };

        ProgramGrid()
        {
            grid.Initialize ({ 50, 140, 100, 0 });
            grid.InitializeProp (128, rowHeight, 14, 2);
            grid.LoadColorSet (0);
            grid.scrollBarWidth = 32;
            // Ten rows of 46 pixels make the view 460 high, and the 32-pixel scroll bar starts at
            // x = 350 - 32 = 318. The scroll and thumb numbers in the tests follow from these
            // sizes.
            grid.setBounds (0, 0, 350, 10 * rowHeight);
            grid.addListener (&first);
            grid.addListener (&second);
            // The second listener is added twice on purpose. Tests that compare the whole log
            // expect a single entry from it for each code, so a repeated add must not make it hear
            // codes twice.
            grid.addListener (&second);

            // No user program has a category until a test gives it one.
            for (int b = 0; b < 4; ++b)
                for (int p = 0; p < 128; ++p)
                    bank (b).SetCategory (p, 0);
            // The listeners are already attached here, and some tests expect an empty log without
            // clearing it first, so filling the grid must send no code.
            grid.Populate (0, 0);
        }

        Bank_Program& bank (int b) { return *state.bankStore[b]; }

        void setArp (int b, int p, bool on)
        {
            // Each program takes 2048 bytes of the bank's data and its arpeggiator switch is byte
            // 136 of them. For program 2 that is 2 * 2048 + 136 = 4232.
            bank (b).bankData.set (p * 2048 + 136, on ? 1 : 0);
        }

        std::vector<Code> take()
        {
            // Copying before clearing hands over the codes and leaves the log empty, so the next
            // check sees only what happens after this call.
            auto c = codes;
            codes.clear();
            return c;
        }

        // The first of each code, as every listener hears every code.
        std::vector<Code> heardBy (int listener)
        {
            // This goes through take(), so asking for one listener also discards what the other
            // one heard. A second call straight after returns nothing.
            std::vector<Code> c;
            for (auto& code : take())
                if (code.listener == listener)
                    c.push_back (code);
            return c;
        }
    };
}

TEST_F (ProgramGrid, FillsFromOneBankOrFromOneCategoryOfTheUserBanks)
{
    grid.Populate (0, 5);
    EXPECT_EQ (grid.getRowCount(), 128);
    EXPECT_EQ (grid.gridMode, 0);
    EXPECT_EQ (grid.gridValue, 5);
    EXPECT_EQ (grid.rowBank (0), 5);
    EXPECT_EQ (grid.rowProgram (127), 127);

    // Category 7 in U3 and U1 only; the factory banks never count.
    bank (2).SetCategory (4, 7);
    // The categories are set out of order, U3 before U1 and program 90 before 3. The expected rows
    // are sorted by bank and then program, so the order must come from the grid's fill and not
    // from these writes.
    bank (0).SetCategory (90, 7);
    bank (0).SetCategory (3, 7);
    state.bankStore[5]->SetCategory (0, 7);
    // A row is selected first so that the -1 checked below proves that a refill drops the
    // selection.
    grid.setIndex (2);
    grid.Populate (1, 7);

    EXPECT_EQ (grid.gridMode, 1);
    EXPECT_EQ (grid.gridValue, 7);
    EXPECT_EQ (grid.getSelectedRow(), -1);
    ASSERT_EQ (grid.getRowCount(), 3);
    const std::vector<std::pair<int, int>> expected { { 0, 3 }, { 0, 90 }, { 2, 4 } };
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ (std::make_pair (grid.rowBank (r), grid.rowProgram (r)), expected[(size_t) r]) << r;

    // Rows outside the table read as U1 P1.
    EXPECT_EQ (grid.rowBank (3), 0);
    EXPECT_EQ (grid.rowProgram (-1), 0);

    // A mode other than 0 and 1 is still stored, but it yields no rows.
    grid.Populate (2, 0);
    EXPECT_EQ (grid.getRowCount(), 0);
    EXPECT_EQ (grid.gridMode, 2);
}

TEST_F (ProgramGrid, BankAndProgramTexts)
{
    const struct
    {
        int bank, program;
        const char* text;
    } cases[] = {
        // clang-format off
        { 0, 0, "U1   P1" }, { 3, 127, "U4   P128" }, { 4, 0, "F1   P1" }, { 7, 127, "F4   P128" },
        // clang-format on
    };
    // Bank and program come in counted from 0 and are shown counted from 1. Banks 0 to 3 are the U
    // banks and bank 4 starts again at F1.
    for (auto& c : cases)
        EXPECT_EQ (KroGrid::FormatBANK (c.bank, c.program), c.text);
}

TEST_F (ProgramGrid, APressSelectsTheRowAndAPopupClickNamesItsColumn)
{
    grid.Populate (0, 6);
    grid.moveScrollPosition (4);

    // The press is at y = 102, which is the third shown row (102 / 46 = 2). With the list scrolled
    // to row 4 that selects row 4 + 2 = 6.
    press (grid, 100, 2 * rowHeight + 10);
    EXPECT_EQ (grid.getSelectedRow(), 6);
    // The listener added last is told first, and each one hears the code once.
    EXPECT_EQ (take(), (std::vector<Code> { { 2, 91, 6, 6 }, { 1, 91, 6, 6 } }));
    EXPECT_TRUE (grid.isListDrag());

    // Columns 0 and 1 are 50 and 140 wide; their edges and everything past
    // them is column 2.
    const struct
    {
        int x;
        juce::ModifierKeys mods;
        int code;
    } clicks[] = {
        // clang-format off
        { 10, right, 90 },  { 49, right, 90 }, { 50, right, 88 }, { 51, ctrlLeft, 90 },
        { 189, right, 90 }, { 190, right, 88 }, { 300, ctrlLeft, 88 },
        // clang-format on
    };
    for (auto& c : clicks)
    {
        // At y = 5 the press hits the top row, which is row 4. The selection code 91 comes first
        // and the column's popup code follows, 90 for columns 0 and 1 and 88 for column 2. A
        // ctrl-click counts as a popup click as a right click does.
        press (grid, c.x, 5, c.mods);
        EXPECT_EQ (heardBy (1), (std::vector<Code> { { 1, 91, 6, 4 }, { 1, c.code, 6, 4 } })) << c.x;
    }

    // Far below the view a press takes the list's last row.
    grid.Populate (0, 1);
    // 9999 / 46 would be row 217, so the row has to be limited to the last one, 127.
    press (grid, 100, 9999);
    EXPECT_EQ (grid.getSelectedRow(), 127);

    take();
    // The pointer is over the top shown row, yet program 127 is reported: a double click sends the
    // selected row's pair, not the one under the pointer.
    grid.mouseDoubleClick (at (grid, 100, 5));
    EXPECT_EQ (heardBy (1), (std::vector<Code> { { 1, 92, 1, 127 } }));
}

TEST_F (ProgramGrid, PressesOutsideTheRowsOrInAnEmptyListSendNothing)
{
    press (grid, 0, 10);
    EXPECT_FALSE (grid.isListDrag());
    EXPECT_FALSE (grid.isThumbDrag());

    // The thumb drag needs an x beyond 350 - 32 = 318. The edge pixel itself starts none.
    press (grid, 318, 10);      // the scroll bar's left edge
    EXPECT_FALSE (grid.isThumbDrag());
    press (grid, 319, 10);
    EXPECT_TRUE (grid.isThumbDrag());
    EXPECT_EQ (grid.getSelectedRow(), -1);

    // The fixture cleared the user banks' categories, so category 9 matches nothing and the list
    // is empty. A press there still begins a list drag, but with no row to select even a right
    // click stays silent.
    grid.Populate (1, 9);
    press (grid, 100, 10, right);
    EXPECT_TRUE (grid.isListDrag());
    EXPECT_EQ (grid.getSelectedRow(), -1);
    EXPECT_TRUE (take().empty());
}

TEST_F (ProgramGrid, ADoubleClickWithNoRowSelectedSendsNothing)
{
    // A row chosen, then the list refilled: the last pair is not a row any more.
    press (grid, 100, 3 * rowHeight + 10);
    take();
    grid.Populate (0, 2);
    grid.mouseDoubleClick (at (grid, 100, 5));
    EXPECT_TRUE (take().empty());

    grid.Populate (1, 9);
    press (grid, 100, 10);
    grid.mouseDoubleClick (at (grid, 100, 10));
    EXPECT_TRUE (take().empty());

    grid.Populate (0, 2);
    // setIndex selects a row without touching the bank and program kept from the last press. The
    // double click therefore sends bank 0, program 3, the row pressed at the start, although bank
    // 2 is now listed.
    grid.setIndex (7);
    grid.mouseDoubleClick (at (grid, 100, 10));
    EXPECT_EQ (heardBy (1), (std::vector<Code> { { 1, 92, 0, 3 } }));
}

TEST_F (ProgramGrid, ScrollingStopsAtTheLastFullView)
{
    EXPECT_EQ (grid.maxTop(), 118);

    // 130 turns are more than the 118 steps available (128 rows less 10 visible), so the loop also
    // runs into the limit. Each turn moves one row.
    for (int i = 0; i < 130; ++i)
        wheel (grid, -1.0f);
    EXPECT_EQ (grid.getScrollPosition(), 118);
    EXPECT_EQ (grid.getTopRow(), 118);
    wheel (grid, 1.0f);
    EXPECT_EQ (grid.getTopRow(), 117);
    for (int i = 0; i < 130; ++i)
        wheel (grid, 1.0f);
    EXPECT_EQ (grid.getTopRow(), 0);

    // The thumb: 460 - 31 pixels of track cover 118 rows.
    press (grid, 330, 5);
    // The expected position is the pointer's y less the thumb height of 31, scaled from 429 pixels
    // to 118 rows: 214 * 118 / 429 = 58.9, cut to 58. Where the thumb was pressed does not enter
    // into it.
    drag (grid, 330, 31 + 214);
    EXPECT_EQ (grid.getScrollPosition(), (int) (214.0f * 118.0f / 429.0f));
    drag (grid, 330, 2000);
    EXPECT_EQ (grid.getScrollPosition(), 118);
    drag (grid, 330, -50);
    EXPECT_EQ (grid.getScrollPosition(), 0);

    grid.setIndex (127);
    EXPECT_EQ (grid.getSelectedRow(), 127);
    EXPECT_EQ (grid.getTopRow(), 118);
    EXPECT_EQ (grid.getScrollPosition(), 118);
    EXPECT_EQ (grid.getSelectedBank(), 0);
    EXPECT_EQ (grid.getSelectedProgram(), 0);
    // Turning the wheel, dragging the thumb and calling setIndex tell the listeners nothing.
    EXPECT_TRUE (take().empty());

    // Clearing the selection must not scroll, so the view stays at the end.
    grid.setIndex (-1);
    EXPECT_EQ (grid.getSelectedRow(), -1);
    EXPECT_EQ (grid.getTopRow(), 118);
}

TEST_F (ProgramGrid, DraggingPastAnEdgeMovesOneRowPerEvent)
{
    press (grid, 100, 10);
    // 470 and 500 both lie below the 460-pixel view. Each event moves one row however far out the
    // pointer is, so the top goes from 0 to 2.
    drag (grid, 100, 470);
    drag (grid, 100, 500);
    drag (grid, 100, 200);       // inside: nothing
    EXPECT_EQ (grid.getTopRow(), 2);
    EXPECT_EQ (grid.getScrollPosition(), 2);
    drag (grid, 100, -3);
    EXPECT_EQ (grid.getTopRow(), 1);

    grid.setIndex (127);
    // The list drag from the first press is still going, as nothing released it. At the last full
    // view it can move no further.
    drag (grid, 100, 470);
    EXPECT_EQ (grid.getTopRow(), 118);
}

TEST_F (ProgramGrid, AListShorterThanTheViewNeverScrollsAboveItsFirstRow)
{
    bank (1).SetCategory (5, 3);
    bank (1).SetCategory (6, 3);
    bank (3).SetCategory (7, 3);
    grid.Populate (1, 3);

    // Three rows in a ten-row view give 3 - 10 = -7 as the last top row, which has to be raised to
    // 0. Selecting, turning the wheel and dragging must all keep to that.
    grid.setIndex (2);
    EXPECT_EQ (grid.getSelectedRow(), 2);
    EXPECT_EQ (grid.getTopRow(), 0);
    EXPECT_EQ (grid.getScrollPosition(), 0);

    wheel (grid, -1.0f);
    press (grid, 100, 10);
    drag (grid, 100, 999);
    EXPECT_EQ (grid.getTopRow(), 0);
    EXPECT_EQ (take().front(), (Code { 2, 91, 1, 5 }));

    RecordingGraphics rec;
    rec.paint (grid);
    EXPECT_EQ (numberOf (rec, 0), "U2 P6");
    EXPECT_EQ (numberOf (rec, 2), "U4 P8");
    EXPECT_EQ (numberOf (rec, 3), "");
}

TEST_F (ProgramGrid, PaintsTheRowImageInEverySlotAndTheRowsTexts)
{
    bank (0).set_ProgramName (1, "Glass Pad");
    bank (0).SetCategory (1, 4);
    bank (0).set_ProgramName (2, "Arp Lead");
    // The switch is written for all ten shown programs, so that exactly rows 1 and 2 carry the
    // mark whatever the bank held before.
    for (int p = 0; p < 10; ++p)
        setArp (0, p, p == 1 || p == 2);
    grid.Populate (0, 0);
    press (grid, 100, rowHeight + 5);

    RecordingGraphics rec;
    rec.paint (grid);

    std::vector<juce::Rectangle<int>> slots;
    for (auto& image : rec.images)
        if (image.isFrom (grid.getRowImage()))
        {
            slots.push_back (image.destInt());
            // The alpha is stored in eight bits and cannot be exactly 0.25, hence the tolerance.
            EXPECT_NEAR (image.colour().getFloatAlpha(), 0.25f, 0.01f);
        }
    ASSERT_EQ (slots.size(), 10u);
    EXPECT_EQ (slots[3], Rect (0, 3 * rowHeight, 350 - 32 - 15, rowHeight));

    EXPECT_EQ (numberOf (rec, 1), "U1 P2");
    const auto number = std::find_if (rec.texts.begin(), rec.texts.end(), [] (auto& t) { return t.start == juce::Point<float> (7.0f, rowHeight + 18.0f); });
    ASSERT_NE (number, rec.texts.end());
    EXPECT_TRUE (number->font.isBold());
    EXPECT_EQ (number->colour(), juce::Colour (0xFFFFFFFF));

    auto* name = rec.findText ("Glass Pad");
    ASSERT_NE (name, nullptr);
    EXPECT_EQ (name->start, juce::Point<float> (7.0f, rowHeight + 36.0f));

    auto* category = rec.findText (ParDes::CategoryName (4));
    ASSERT_NE (category, nullptr);
    EXPECT_EQ (category->start, juce::Point<float> (170.0f, rowHeight + 36.0f));
    EXPECT_FLOAT_EQ (category->font.getHeight(), 12.0f);
    EXPECT_EQ (category->colour(), juce::Colour (0xFF76D8F8));

    // The arpeggiator mark of the selected row, then of an ordinary one.
    std::vector<float> marks;
    for (auto& t : rec.texts)
        if (t.text == "(A)")
        {
            marks.push_back (t.start.x);
            EXPECT_EQ (t.colour(), juce::Colour (0xFFFF5E5E));
        }
    // The mark sits further left on the selected row (216) than on an ordinary one (258), while
    // its colour is the same.
    EXPECT_EQ (marks, (std::vector<float> { 216.0f, 258.0f }));

    auto* plain = rec.findText ("Arp Lead");
    ASSERT_NE (plain, nullptr);
    EXPECT_FALSE (plain->font.isBold());
    EXPECT_EQ (plain->colour(), juce::Colour (0xFFD6D6D6));

    // The selected row's fill, then the scroll bar with its thumb at the top.
    bool selectedFill = false, track = false;
    for (auto& f : rec.fills)
    {
        // The fill is 303 pixels wide like the row image but 3 pixels taller than the row. The
        // flags collect over all fills, so their order is not checked.
        selectedFill |= f.bounds.toNearestInt() == Rect (0, rowHeight, 350 - 15 - 32, rowHeight + 3)
                        && f.colour() == juce::Colour (0x22038FBE);
        track |= f.bounds.toNearestInt() == Rect (318, 0, 30, 10 * rowHeight) && f.colour() == juce::Colour (0xFF1F2224);
    }
    EXPECT_TRUE (selectedFill);
    EXPECT_TRUE (track);

    const RecordingGraphics::ImageDraw* thumb = nullptr;
    for (auto& image : rec.images)
        if (image.isFrom (grid.getThumbImage()))
            thumb = &image;
    ASSERT_NE (thumb, nullptr);
    EXPECT_NEAR (thumb->colour().getFloatAlpha(), 0.8f, 0.01f);
    EXPECT_EQ (thumb->dest.getPosition().toInt(), juce::Point<int> (319, 0));
}

TEST_F (ProgramGrid, AnEmptyListShowsTheRowImagesOnly)
{
    // No user program has category 25, so there are no rows. The row image still fills the ten
    // slots, but neither thumb nor text is drawn.
    grid.Populate (1, 25);

    RecordingGraphics rec;
    rec.paint (grid);

    int slots = 0;
    for (auto& image : rec.images)
    {
        EXPECT_FALSE (image.isFrom (grid.getThumbImage()));
        slots += image.isFrom (grid.getRowImage()) ? 1 : 0;
    }
    EXPECT_EQ (slots, 10);
    EXPECT_TRUE (rec.texts.empty());
}

TEST_F (ProgramGrid, TheThumbFollowsTheScrollPosition)
{
    grid.moveScrollPosition (118);

    RecordingGraphics rec;
    rec.paint (grid);

    for (auto& image : rec.images)
        if (image.isFrom (grid.getThumbImage()))
        {
            // (rows - visible) / (height - thumb) rows to a pixel.
            const float ratio = 118.0f / (460.0f - 31.0f);
            // At the last position the thumb's top is at about 429, so its 31 pixels end at the
            // bottom of the 460-pixel view.
            EXPECT_EQ ((int) image.dest.getY(), (int) (118.0f / ratio));
        }
    EXPECT_EQ (numberOf (rec, 0), "U1 P119");
    EXPECT_EQ (numberOf (rec, 9), "U1 P128");
}

TEST_F (ProgramGrid, AViewShorterThanTheThumbHasNoTrackToDrag)
{
    // With a height of 30 the track would be 30 - 31 = -1 pixels long, so the drag has no usable
    // scale and must leave the position at 0. No whole 46-pixel row fits either, hence no text.
    grid.setBounds (0, 0, 350, 30);
    press (grid, 330, 5);
    ASSERT_TRUE (grid.isThumbDrag());
    drag (grid, 330, 100);
    EXPECT_EQ (grid.getScrollPosition(), 0);

    RecordingGraphics rec;
    rec.paint (grid);
    EXPECT_TRUE (rec.texts.empty());
}

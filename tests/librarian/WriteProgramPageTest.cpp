// The write page: what it shows on opening, its layout, choosing a bank and a
// slot, the rename box and the category menu, and writing the edit buffer
// into a slot of the bank store and the synthesizer.
#include "librarian/WriteSnd.h"
#include "controller/MidiCntrState.h"
#include "model/DSIProgBank.h"
#include "model/DSIProgram.h"
#include "widgets/ParDes.h"
#include "widgets/ValueBox.h"

#include "support/HostHarness.h"
#include "support/TempSettingsFolder.h"
#include "widgets/WidgetEvents.h"

#include "LibraryFixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace WidgetEvents;

namespace
{
    using Rect = juce::Rectangle<int>;

    // Press and release fall on the same point, near the top left corner. This delivers only the
    // mouse events; what the button posts in answer still has to be dispatched, which clickOn
    // does.
    void click (juce::Component& c)
    {
        press (c, 5, 5);
        release (c, 5, 5);
    }

    // Opened, as the owner opens it, while factory bank F2 program 11 is current.
    struct WritePage : ::testing::Test
    {
        // Members are built in this order and destroyed in reverse, so JUCE is up before the state
        // and the page exist and outlives them both.
        juce::ScopedJuceInitialiser_GUI juce;
        TempSettingsFolder folder;
        MidiCntrState state;
        // Bank and slot count from 0: bank 5 is F2, as 0 to 3 are the user banks, and slot 10 is
        // shown as P11.
        WriteSnd page { state, 5, 10, "Brass Lead", 7 };

        WritePage() { page.SetPosition (0, 28, 1000, 672); }

        void clickOn (KvBut& button)
        {
            click (button);
            // No message loop runs in a test, so the button's pending change message is delivered
            // here, before the expectations that follow the click.
            button.dispatchPendingMessages();
        }
    };
}

TEST_F (WritePage, OpensOnTheCurrentSlotOrForAFactoryBankOnTheSameSlotOfUserBankOne)
{
    EXPECT_EQ (page.grid.gridMode, 0);
    // The grid's value is the destination bank. Factory bank 5 has become 0, while slot 10 is
    // kept, as the display shows below.
    EXPECT_EQ (page.grid.gridValue, 0);
    EXPECT_EQ (page.grid.getRowCount(), 128);
    EXPECT_EQ (page.grid.rowBank (0), 0);

    EXPECT_TRUE (page.display.isLarge());
    EXPECT_EQ (page.display.getNumberText(), "U1   P11");
    EXPECT_EQ (page.display.getBank(), 0);
    EXPECT_EQ (page.display.getProgram(), 10);
    EXPECT_EQ (page.display.getCategory(), 7);
    EXPECT_EQ (page.display.getCategoryText(), ParDes::CategoryName (7).toUpperCase());
    // The name given on opening is shown in capitals. A later rename keeps the case as typed.
    EXPECT_EQ (page.display.getName(), "BRASS LEAD");

    ASSERT_EQ (page.bankButtons.size(), 4);
    for (int j = 0; j < 4; ++j)
    {
        EXPECT_EQ (page.bankButtons[j]->caption, "BANK U" + juce::String (j + 1));
        EXPECT_EQ (page.bankButtons[j]->buttonId, 0);
    }
    EXPECT_EQ (page.writeButton.buttonId, 999);
    EXPECT_EQ (page.cancelButton.buttonId, 999);
    EXPECT_NE (page.getCachedComponentImage(), nullptr);   // buffered to an image
    EXPECT_FALSE (page.notice.isVisible());

    // A user bank current stays the destination.
    WriteSnd user { state, 2, 127, "Pad", 3 };
    EXPECT_EQ (user.grid.gridValue, 2);
    EXPECT_EQ (user.display.getNumberText(), "U3   P128");
}

TEST_F (WritePage, LaysOutAGridOfWholeRowsWithCancelAndWriteAtItsFoot)
{
    // An editor 700 high under a 28-high top bar: twelve rows.
    EXPECT_EQ (page.getBounds(), Rect (0, 28, 1000, 672));
    // 552 is twelve rows of 46. Thirteen would reach from 74 exactly to the page's foot at 672, so
    // the layout keeps room under the grid.
    EXPECT_EQ (page.grid.getBounds(), Rect (202, 74, 350, 552));
    EXPECT_TRUE (page.grid.isVisible());
    EXPECT_EQ (page.display.getBounds(), Rect (202, 2, 240, 62));
    EXPECT_TRUE (page.display.isVisible());
    EXPECT_EQ (page.cancelButton.getBounds(), Rect (582, 572, 70, 18));
    // The write button ends level with the grid: 608 + 18 and 74 + 552 are both 626. Cancel stands
    // 36 higher.
    EXPECT_EQ (page.writeButton.getBounds(), Rect (582, 608, 70, 18));
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ (page.bankButtons[j]->getBounds(), Rect (72, 80 + 36 * j, 100, 18)) << j;

    // With 171 of height, 97 remain below the grid's top. Two rows would need 92 of them, but only
    // one is laid out because of the room kept at the foot. The write button follows the grid up,
    // 102 + 18 = 120, and the horizontal places do not change with the width.
    page.SetPosition (0, 28, 600, 171);
    EXPECT_EQ (page.grid.getBounds(), Rect (202, 74, 350, 46));
    EXPECT_EQ (page.writeButton.getBounds(), Rect (582, 102, 70, 18));
}

TEST_F (WritePage, ABankButtonMovesTheDestinationToThatBankAtTheSameSlot)
{
    page.grid.setIndex (10);
    // The grid must really be scrolled away from its first row, or the check for top row 0 after
    // the bank change would prove nothing.
    ASSERT_EQ (page.grid.getTopRow(), 10);
    clickOn (*page.bankButtons[2]);   // BANK U3

    EXPECT_EQ (page.grid.gridValue, 2);
    EXPECT_EQ (page.grid.rowBank (0), 2);
    EXPECT_EQ (page.grid.getSelectedRow(), 10);
    EXPECT_EQ (page.display.getBank(), 2);
    EXPECT_EQ (page.display.getProgram(), 10);
    EXPECT_EQ (page.display.getNumberText(), "U3   P11");

    // The new bank is shown from its first row, wherever the old one stood.
    EXPECT_EQ (page.grid.getTopRow(), 0);
    EXPECT_EQ (page.grid.getScrollPosition(), 0);

    // Any grid code names its row: a plain press and a popup click alike.
    press (page.grid, 20, 4 * 46 + 5);
    // The press was at y = 4 x 46 + 5 = 189, which lies in row 4 only because the grid stands at
    // its first row again.
    EXPECT_EQ (page.display.getBank(), 2);
    EXPECT_EQ (page.display.getProgram(), 4);
    EXPECT_EQ (page.display.getNumberText(), "U3   P5");

    press (page.grid, 20, 7 * 46 + 5, right);
    EXPECT_EQ (page.display.getProgram(), 7);

    // The handler is called directly here, with a bank other than the one the grid shows: the
    // display takes bank and slot from the call.
    page.Action_Grid (KroGrid::doubleClicked, 3, 127);
    EXPECT_EQ (page.display.getBank(), 3);
    EXPECT_EQ (page.display.getProgram(), 127);

    // The name and category stay.
    EXPECT_EQ (page.display.getName(), "BRASS LEAD");
    EXPECT_EQ (page.display.getCategory(), 7);
}

TEST_F (WritePage, EverySlotReadsAsTheGridAndTheFirstDisplayWriteIt)
{
    struct Case
    {
        int bank, program;
        const char* text;
    };
    const Case cases[] = {
        // clang-format off
        { 0, 127, "U1   P128" }, { 1, 27, "U2   P28" },   // once both "U 127"
        { 2, 13,  "U3   P14" },  { 1, 11, "U2   P12" },
        { 0, 0,   "U1   P1" },   { 3, 127, "U4   P128" },  { 3, 5, "U4   P6" },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        // A click on the row, as the grid reports it.
        page.Action_Grid (KroGrid::rowSelected, c.bank, c.program);
        EXPECT_EQ (page.display.getNumberText(), c.text) << c.bank << "/" << c.program;
        // The display and the grid's own formatting are compared directly, so that neither can
        // change its wording alone.
        EXPECT_EQ (page.display.getNumberText(), KroGrid::FormatBANK (c.bank, c.program));

        // The bank button keeps the slot and shows it the same way.
        clickOn (*page.bankButtons[c.bank]);
        EXPECT_EQ (page.display.getNumberText(), c.text) << c.bank << "/" << c.program;

        // The page opened on the slot shows it alike.
        WriteSnd opened { state, c.bank, c.program, "X", 0 };
        // The text is there from construction on, before any SetPosition. The cases hold user
        // banks only, so none is moved to U1.
        EXPECT_EQ (opened.display.getNumberText(), c.text);
    }
}

TEST_F (WritePage, TheRenameBoxOffersSixteenCharactersAndOnlyItsOkRenames)
{
    EXPECT_FALSE (page.isRenameOpen());

    // Twenty-two letters are asked for, and the box offers the first sixteen, A to P.
    page.ChangeName ("ABCDEFGHIJKLMNOPQRSTUV");
    ASSERT_TRUE (page.isRenameOpen());
    auto* box = page.getRenameBox();
    EXPECT_EQ (box->textField.getText(), "ABCDEFGHIJKLMNOP");
    // The box is placed from the display's top left corner at (202, 2), 72 to the right and 10
    // down.
    EXPECT_EQ (box->getPosition(), juce::Point<int> (202 + 72, 2 + 10));
    EXPECT_TRUE (box->isVisible());
    EXPECT_EQ (box->getParentComponent(), &page);

    // Cancel keeps the name.
    box->textField.setText ("IGNORED");
    clickOn (box->cancelButton);
    EXPECT_FALSE (page.isRenameOpen());
    EXPECT_EQ (page.display.getName(), "BRASS LEAD");

    // Blanks at the end of the sixteen are not offered.
    page.ChangeName ("PAD  WITH  ROOM     ");
    // The box is fetched anew after each request, as the earlier pointer belongs to the box
    // already closed. The name asked for has 20 characters; the cut to 16 leaves one blank at the
    // end, which goes too, while the double blanks inside stay.
    box = page.getRenameBox();
    EXPECT_EQ (box->textField.getText(), "PAD  WITH  ROOM");
    box->textField.setText ("Warm Pad");
    clickOn (box->okButton);
    EXPECT_FALSE (page.isRenameOpen());
    EXPECT_EQ (page.display.getName(), "Warm Pad");

    // A second request replaces an open box rather than stacking one.
    page.ChangeName ("ONE");
    page.ChangeName ("TWO");
    // The page's children are counted because getRenameBox returns a single box and could not show
    // an older one left behind.
    int boxes = 0;
    for (auto* child : page.getChildren())
        if (dynamic_cast<RenameCnt*> (child) != nullptr)
            ++boxes;
    EXPECT_EQ (boxes, 1);
    EXPECT_EQ (page.getRenameBox()->textField.getText(), "TWO");
}

TEST_F (WritePage, TheCategoryMenuShowsTheChoiceAndADismissalKeepsTheOld)
{
    struct Case
    {
        int answer, category;
    };
    // A menu answer is the category plus one, and 0 means dismissed. The cases build on each
    // other: 6 chooses category 5, and the dismissal after it must leave that 5 in place.
    const Case cases[] = { { 6, 5 }, { 0, 5 }, { 1, 0 }, { 26, 25 } };

    for (const auto& c : cases)
    {
        int menus = 0;
        size_t items = 0;
        // The chooser answers in place of a menu on the screen, for as long as it is in scope, and
        // counts the items of the menu it was handed.
        ValueBox::ScopedChooser chooser { [&] (const juce::PopupMenu& m) {
            ++menus;
            items = WidgetRecords::itemsOf (m).size();
            return c.answer;
        } };

        page.ChooseCategory();
        EXPECT_EQ (menus, 1);
        EXPECT_EQ (items, 26u);
        EXPECT_EQ (page.display.getCategory(), c.category) << c.answer;
        // In capitals, as the page's first display and the editor's show it.
        EXPECT_EQ (page.display.getCategoryText(), ParDes::CategoryName (c.category).toUpperCase()) << c.answer;
    }
}

namespace
{
    struct WritingAProgram : ::testing::Test
    {
        MidiCntrState& state() { return host.state(); }

        // Taking the sent messages also empties the record, so each call lists only the dumps, as
        // bank and slot, since the one before.
        std::vector<std::pair<int, int>> sentDumps() { return LibraryFixtures::programDumpsIn (host.takeSent()); }

        HostHarness host;
    };
}

TEST_F (WritingAProgram, StoresTheEditBufferUnderTheChosenNameAndCategoryAndSendsIt)
{
    auto& edit = state().workingBank;
    {
        const juce::ScopedLock sl (state().stateLock);
        auto image = edit.Patch_Get();
        // Byte 100 marks the edit buffer, so that its contents can be recognised in the slot
        // afterwards.
        image.set (100, 77);
        edit.Patch_Set (image);
    }
    const auto before = state().bankStore[2]->GetData (9);
    host.takeSent();

    EXPECT_TRUE (WriteSnd::StoreProgram (state(), "NEW NAME", 4, 2, 9));

    // The edit buffer itself is renamed, with the name padded by blanks to 16 characters. The bank
    // gives the same name back without the padding.
    EXPECT_EQ (edit.PatchGetName(), "NEW NAME        ");
    EXPECT_EQ (edit.PatchGetCat(), 4);

    auto& bank = *state().bankStore[2];
    EXPECT_EQ (bank.get_ProgramName (9), "NEW NAME");
    EXPECT_EQ (bank.CategoryNo (9), 4);
    EXPECT_EQ (bank.GetData (9), edit.Patch_Get());
    EXPECT_EQ (bank.GetData (9)[100], 77);
    EXPECT_NE (bank.GetData (9), before);

    EXPECT_EQ (sentDumps(), (std::vector<std::pair<int, int>> { { 2, 9 } }));
}

TEST_F (WritingAProgram, RefusesAFactoryBankOrASlotOutsideABank)
{
    struct Case
    {
        int bank, program;
    };
    // Banks 4, 5 and 7 are factory banks, -1 and 8 are no banks, and slots 128 and -1 lie just
    // outside a user bank. StoreProgram refuses a factory bank; only opening the page turns it
    // into U1.
    const Case cases[] = { { 5, 10 }, { 4, 0 }, { 7, 127 }, { -1, 0 }, { 0, 128 }, { 3, -1 }, { 8, 0 } };

    const auto editBefore = state().workingBank.Patch_Get();
    std::vector<juce::Array<juce::uint8>> storeBefore;
    for (int b = 0; b < 8; ++b)
        storeBefore.push_back (state().bankStore[b]->bankData);
    host.takeSent();

    for (const auto& c : cases)
        EXPECT_FALSE (WriteSnd::StoreProgram (state(), "NOPE", 3, c.bank, c.program)) << c.bank << "/" << c.program;

    // The edit buffer must not carry the refused name or category either, so the refusal has to
    // come before it is touched.
    EXPECT_EQ (state().workingBank.Patch_Get(), editBefore);
    for (int b = 0; b < 8; ++b)
        EXPECT_TRUE (state().bankStore[b]->bankData == storeBefore[(size_t) b]) << b;
    EXPECT_TRUE (sentDumps().empty());
}

TEST_F (WritingAProgram, ACategoryOutsideTheMenuKeepsTheEditBuffersOwn)
{
    {
        const juce::ScopedLock sl (state().stateLock);
        state().workingBank.PatchSetCat (12);
    }
    // Category 40 is beyond the menu's 0 to 25. The write still goes ahead, with the 12 set above.
    EXPECT_TRUE (WriteSnd::StoreProgram (state(), "KEEP", 40, 0, 0));
    EXPECT_EQ (state().workingBank.PatchGetCat(), 12);
    EXPECT_EQ (state().bankStore[0]->CategoryNo (0), 12);
}

TEST_F (WritingAProgram, WriteTakesWhatThePageShows)
{
    WriteSnd page { state(), 1, 5, "Old", 2 };
    page.SetPosition (0, 28, 1000, 672);
    // Bank, slot, name and category are all changed after opening, so a write that used the
    // constructor's values would fail below.
    page.Action_Grid (KroGrid::rowSelected, 3, 77);
    page.Rename ("Fresh Pad");
    page.display.Set_Cat (11, ParDes::CategoryName (11));
    host.takeSent();

    EXPECT_TRUE (page.WriteChosenProgram());
    EXPECT_EQ (state().bankStore[3]->get_ProgramName (77), "Fresh Pad");
    EXPECT_EQ (state().bankStore[3]->CategoryNo (77), 11);
    EXPECT_EQ (sentDumps(), (std::vector<std::pair<int, int>> { { 3, 77 } }));

    // Opened on a factory slot: written to the same slot of User Bank 1.
    WriteSnd factory { state(), 6, 3, "Factory", 1 };
    factory.SetPosition (0, 28, 1000, 672);
    EXPECT_TRUE (factory.WriteChosenProgram());
    EXPECT_EQ (sentDumps(), (std::vector<std::pair<int, int>> { { 0, 3 } }));
    EXPECT_EQ (state().bankStore[0]->get_ProgramName (3), "FACTORY");
    EXPECT_FALSE (factory.notice.isVisible());
}

TEST_F (WritingAProgram, ARefusedWriteSaysWhyAndChangesNeitherTheStoreNorThePage)
{
    WriteSnd page { state(), 1, 5, "Old", 2 };
    page.SetPosition (0, 28, 1000, 672);
    // Both are copies taken before the attempt, not references, so they can show a change.
    const auto storeBefore = state().bankStore[1]->bankData;
    const auto editBefore = state().workingBank.Patch_Get();

    state().midiOut->Deactivate_Port();
    host.takeSent();
    EXPECT_FALSE (page.WriteChosenProgram());
    EXPECT_TRUE (page.notice.isVisible());
    EXPECT_EQ (page.notice.getText(), "MIDI output port closed: nothing written");
    EXPECT_FALSE (WriteSnd::StoreProgram (state(), "Old", 2, 1, 5));

    EXPECT_TRUE (state().bankStore[1]->bankData == storeBefore);
    EXPECT_EQ (state().workingBank.Patch_Get(), editBefore);
    EXPECT_EQ (page.display.getNumberText(), "U2   P6");
    EXPECT_EQ (page.display.getName(), "OLD");

    // A slot outside the user banks, set from outside, is refused with its own reason.
    page.Action_Grid (KroGrid::rowSelected, 5, 0);
    // The output port is still closed here, yet the notice names the slot: the destination is
    // checked before the port.
    EXPECT_FALSE (page.WriteChosenProgram());
    EXPECT_EQ (page.notice.getText(), "Choose a slot of a user bank: nothing written");
    EXPECT_TRUE (sentDumps().empty());
}

TEST_F (WritingAProgram, ADeviceGoneUnderTheDumpIsReportedNotWritten)
{
    WriteSnd page { state(), 1, 5, "Old", 2 };
    page.SetPosition (0, 28, 1000, 672);
    host.takeSent();

    // The port still counts as open when the device vanishes, so this write gets past the check
    // for a closed port and fails in the sending, with a reason of its own.
    host.synthOut().vanish();
    EXPECT_FALSE (page.WriteChosenProgram());
    EXPECT_TRUE (page.notice.isVisible());
    EXPECT_EQ (page.notice.getText(), "MIDI output device gone: the synthesizer did not get it");

    // The port is closed with it, so the next write is refused before it starts.
    EXPECT_FALSE (state().isOutputOpen());
    EXPECT_FALSE (page.WriteChosenProgram());
    EXPECT_EQ (page.notice.getText(), "MIDI output port closed: nothing written");
}

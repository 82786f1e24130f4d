// The library page: its buttons and what they show, the load menu and its
// imports with their questions, clearing, applying, renaming, deleting,
// adding the current program, the category choice and the working library.
#include "librarian/LibClass.h"

#include "LibraryFixtures.h"
#include "support/HostHarness.h"
#include "support/RecordingGraphics.h"
#include "widgets/ValueBox.h"
#include "widgets/WidgetEvents.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace
{
    using namespace LibraryFixtures;
    using Rect = juce::Rectangle<int>;

    class LibraryPage : public ::testing::Test
    {
    protected:
        LibraryPage()
        {
            page.setSize (1000, 528);   // the window's page area at its usual size
        }

        MidiCntrState& state()   { return host.state(); }
        KroFile& list()          { return *page.list; }
        LibBut& button (int index)   { return *page.buttons[index]; }

        void click (int index)   { WidgetEvents::press (button (index), 10, 10); }

        // Chooses a load-menu entry (0 dismisses the menu).
        void load (int menuId)
        {
            ValueBox::ScopedChooser chooser { [&] (const juce::PopupMenu& m)
            {
                menus.push_back (WidgetRecords::itemsOf (m));
                return menuId;
            } };
            click (LibClass::loadButton);
        }

        bool prompting() const                   { return LibraryFixtures::prompting (page.textBox); }
        juce::String promptTitle()               { return LibraryFixtures::promptTitle (page.textBox); }
        void answer (int id)                     { LibraryFixtures::answer (page.textBox, id); }
        void typeAnswer (const juce::String& t)  { LibraryFixtures::typeAnswer (page.textBox, t); }

        std::vector<juce::String> names()
        {
            std::vector<juce::String> all;
            for (int i = 0; i < list().LIB.size(); ++i)
                all.push_back (list().LIB.NAME (i).trimEnd());
            return all;
        }

        // Which of SAVE, CLEAR ALL, APPLY, RENAME and DELETE show.
        std::vector<bool> listButtonsShown()
        {
            return { button (LibClass::saveButton).isVisible(), button (LibClass::clearAllButton).isVisible(),
                     button (LibClass::applyButton).isVisible(), button (LibClass::renameButton).isVisible(),
                     button (LibClass::deleteButton).isVisible() };
        }

        // Fills the library from a library file, as the user does with an empty library.
        void startWith (std::initializer_list<int> seeds)
        {
            const auto file = folder().getChildFile ("start.zez2_l");
            writeFile (file, libraryFile (seeds));
            dialogs.push_back (file);
            load (LibClass::fromLibraryFile);
        }

        void setEditBuffer (const Bytes& bytes)
        {
            const juce::ScopedLock sl (state().stateLock);
            state().workingBank.Patch_Set (bytes);
        }

        juce::File folder()        { return FileMan::DefaultObjectLib().getParentDirectory(); }
        juce::File workingFile()   { return FileMan::DefaultObjectLib(); }

        HostHarness host;

        // Dialog answers, taken in order; a cancel once they run out.
        QueuedDialogAnswers answers;
        std::deque<juce::File>& dialogs = answers.dialogs;
        std::vector<FileDialog::Request>& requests = answers.requests;
        std::vector<std::vector<WidgetRecords::MenuItem>> menus;

        LibClass page { &host.processor() };
    };
}

TEST_F (LibraryPage, LaysOutItsChildrenAndShowsOnlyTheButtonsThatApply)
{
    const char* captions[] = { "LOAD", "SAVE", "CLEAR ALL", "APPLY", "RENAME", "DELETE", "ADD CURRENT", "DONE" };
    const int ids[] = { 1319, 1209, 1205, 1206, 1203, 1204, 1207, 1201 };
    const Rect bounds[] = { { 880, 10, 100, 34 }, { 880, 50, 100, 34 }, { 880, 90, 100, 34 }, { 880, 438, 100, 34 },
                            { 880, 398, 100, 34 }, { 880, 358, 100, 34 }, { 880, 318, 100, 34 }, { 880, 488, 100, 34 } };
    for (int i = 0; i < LibClass::buttonCount; ++i)
    {
        EXPECT_EQ (button (i).caption, captions[i]) << i;
        EXPECT_EQ (button (i).id, ids[i]) << i;
        EXPECT_EQ (button (i).getBounds(), bounds[i]) << i;
    }

    EXPECT_EQ (list().getBounds(), Rect (20, 10, 334, 510));
    EXPECT_EQ (page.categoryLabel->getBounds(), Rect (400, 16, 200, 20));
    EXPECT_EQ (page.categoryGrid->getBounds(), Rect (400, 140, 440, 380));
    EXPECT_EQ (page.categoryGrid->buttons[27]->getBounds(), Rect (330, 276, 100, 18));   // row 6 at gap 10

    // An empty list: only LOAD, ADD CURRENT and DONE.
    EXPECT_TRUE (button (LibClass::loadButton).isVisible());
    EXPECT_TRUE (button (LibClass::addCurrentButton).isVisible());
    EXPECT_TRUE (button (LibClass::doneButton).isVisible());
    EXPECT_EQ (listButtonsShown(), (std::vector<bool> { false, false, false, false, false }));

    startWith ({ 1, 2 });
    EXPECT_EQ (listButtonsShown(), (std::vector<bool> { true, true, false, false, false }));
    list().setListIndex (1, true);
    EXPECT_EQ (listButtonsShown(), (std::vector<bool> { true, true, true, true, true }));
}

TEST_F (LibraryPage, PaintsItsBackgroundAndTheRuleAtTheTop)
{
    RecordingGraphics rec (page.getLocalBounds());
    rec.paint (page);

    ASSERT_EQ (rec.fills.size(), 2u);
    EXPECT_EQ (rec.fills[0].bounds, juce::Rectangle<float> (0, 0, 1000, 528));
    EXPECT_EQ (rec.fills[0].colour(), juce::Colour (0xFF373535));
    EXPECT_EQ (rec.fills[1].bounds, juce::Rectangle<float> (0, 4, 1000, 2));
    EXPECT_EQ (rec.fills[1].colour(), juce::Colour (0xFF0A0A0A));
}

TEST_F (LibraryPage, LoadMenuOffersFilesAndTheUserBanksAndADismissDoesNothing)
{
    load (0);
    ASSERT_EQ (menus.size(), 1u);
    std::vector<std::pair<int, juce::String>> items;
    for (const auto& item : menus[0])
        items.push_back ({ item.id, item.text });
    const std::vector<std::pair<int, juce::String>> expected {
        { 200, "From Library File" }, { 300, "From Program Bank File" }, { 0, "" },
        { 100, "Load From Bank 1" }, { 101, "Load From Bank 2" }, { 102, "Load From Bank 3" }, { 103, "Load From Bank 4" } };
    EXPECT_EQ (items, expected);
    EXPECT_TRUE (requests.empty());
    EXPECT_FALSE (prompting());
}

TEST_F (LibraryPage, ALibraryFileFillsAnEmptyLibraryWithoutAQuestion)
{
    startWith ({ 1, 2, 3, 4, 5 });

    ASSERT_EQ (requests.size(), 1u);
    EXPECT_FALSE (requests[0].save);
    EXPECT_EQ (requests[0].title, "Load ZEZ2 Program Library");
    EXPECT_FALSE (prompting());
    EXPECT_EQ (names(), (std::vector<juce::String> { "Seed 1", "Seed 2", "Seed 3", "Seed 4", "Seed 5" }));
    EXPECT_EQ (list().rowCount, 5);
    EXPECT_TRUE (list().modified);
    EXPECT_EQ (page.categoryGrid->counters[27]->text, "Size: 5");
}

TEST_F (LibraryPage, AskBeforeLoadingOnlyWhenTheListedLibraryHasChanged)
{
    writeFile (workingFile(), libraryFile ({ 1, 2 }));
    page.Load_Library_Default_File();
    ASSERT_EQ (list().LIB.size(), 2);
    EXPECT_FALSE (list().modified);

    // Just read: straight to the dialog (cancelled here).
    load (LibClass::fromLibraryFile);
    EXPECT_EQ (requests.size(), 1u);
    EXPECT_FALSE (prompting());

    // After ADD CURRENT the page asks first, for a library file and a bank file alike.
    click (LibClass::addCurrentButton);
    typeAnswer ("Mine");
    ASSERT_TRUE (list().modified);

    for (int menuId : { LibClass::fromLibraryFile, LibClass::fromBankFile })
    {
        requests.clear();
        load (menuId);
        EXPECT_EQ (promptTitle(), "Save changes?") << menuId;
        EXPECT_TRUE (requests.empty()) << menuId;
        answer (TextInputCont::cancelButtonId);
        EXPECT_FALSE (prompting());
        EXPECT_TRUE (requests.empty()) << menuId;
    }
}

TEST_F (LibraryPage, YesSavesAndThenLoadsEvenWhenTheSaveIsCancelled)
{
    startWith ({ 1 });
    const auto other = folder().getChildFile ("other.zez2_l");
    writeFile (other, libraryFile ({ 7 }));

    struct Case { int button; bool saveAnswered; int dialogsShown; };
    for (const Case c : { Case { TextInputCont::okButtonId, true, 2 }, Case { TextInputCont::okButtonId, false, 2 },
                          Case { TextInputCont::noButtonId, false, 1 } })
    {
        list().modified = true;
        requests.clear();
        const auto saved = folder().getChildFile ("saved.zez2_l");
        saved.deleteFile();
        if (c.button == TextInputCont::okButtonId)
            dialogs.push_back (c.saveAnswered ? saved : juce::File());
        dialogs.push_back (other);

        load (LibClass::fromLibraryFile);
        answer (c.button);

        ASSERT_EQ ((int) requests.size(), c.dialogsShown);
        if (c.dialogsShown == 2)
        {
            EXPECT_TRUE (requests[0].save);
            EXPECT_EQ (requests[0].initialFile.getFileName(), "Untitled");
        }
        EXPECT_EQ (saved.existsAsFile(), c.saveAnswered);
        EXPECT_EQ (promptTitle(), "Append Programs?");   // the import was read
        answer (TextInputCont::cancelButtonId);
    }
}

TEST_F (LibraryPage, AppendAnswersAppendOrReplaceAndCancelKeepsTheLibrary)
{
    struct Case { int button; std::vector<juce::String> names; bool modified; };
    const Case cases[] = {
        { TextInputCont::noButtonId, { "Seed 8", "Seed 9" }, false },
        { TextInputCont::okButtonId, { "Seed 1", "Seed 2", "Seed 8", "Seed 9" }, true },
        { TextInputCont::cancelButtonId, { "Seed 1", "Seed 2" }, false },
    };

    const auto import = folder().getChildFile ("import.zez2_l");
    writeFile (import, libraryFile ({ 8, 9, 8 }));

    for (const auto& c : cases)
    {
        writeFile (workingFile(), libraryFile ({ 1, 2 }));
        page.Load_Library_Default_File();
        dialogs.push_back (import);
        load (LibClass::fromLibraryFile);
        EXPECT_EQ (promptTitle(), "Append Programs?");
        answer (c.button);

        EXPECT_FALSE (prompting());
        EXPECT_EQ (names(), c.names) << c.button;
        EXPECT_EQ (list().modified, c.modified) << c.button;
        EXPECT_EQ (list().rowCount, (int) c.names.size());
    }
}

TEST_F (LibraryPage, AMissingFileOrAnEmptyBankImportAsksNothing)
{
    startWith ({ 1 });
    list().modified = false;
    const auto import = folder().getChildFile ("import.zez2_l");
    writeFile (import, libraryFile ({ 8 }));
    dialogs.push_back (import);
    load (LibClass::fromLibraryFile);
    EXPECT_EQ (promptTitle(), "Append Programs?");
    answer (TextInputCont::cancelButtonId);

    // The import of the cancelled question is not offered again.
    dialogs.push_back (folder().getChildFile ("missing.zez2_l"));
    load (LibClass::fromLibraryFile);
    EXPECT_FALSE (prompting());
    EXPECT_TRUE (dialogs.empty());

    // A bank file without program dumps.
    const auto noDumps = folder().getChildFile ("empty.syx");
    writeFile (noDumps, filled (3000, 0x20));
    dialogs.push_back (noDumps);
    load (LibClass::fromBankFile);
    EXPECT_FALSE (prompting());
    EXPECT_EQ (names(), (std::vector<juce::String> { "Seed 1" }));
}

TEST_F (LibraryPage, ImportsABankFileAndAUserBankOfTheStore)
{
    const auto bankFile = folder().getChildFile ("bank.syx");
    writeFile (bankFile, concat ({ dump (image (4), true, 0, 0), dump (image (5), true, 0, 1), dump (image (4), true, 0, 2) }));
    dialogs.push_back (bankFile);
    load (LibClass::fromBankFile);
    EXPECT_EQ (names(), (std::vector<juce::String> { "Seed 4", "Seed 5" }));

    {
        const juce::ScopedLock sl (state().stateLock);
        for (int p = 0; p < 128; ++p)
            state().bankStore[1]->SetData (p, image (p < 100 ? 100 + p : 100));   // 28 copies of one program
    }
    load (LibClass::fromStoreBank + 1);
    EXPECT_EQ (promptTitle(), "Append Programs?");
    EXPECT_EQ (list().m_Lib.size(), 100);
    answer (TextInputCont::okButtonId);
    EXPECT_EQ (list().LIB.size(), 102);
}

TEST_F (LibraryPage, ClearAllAsksOnANonEmptyLibraryAndNoEmptiesIt)
{
    writeFile (workingFile(), libraryFile ({ 1, 2 }));
    page.Load_Library_Default_File();

    click (LibClass::clearAllButton);
    EXPECT_EQ (promptTitle(), "Save changes?");
    const auto& box = *page.textBox;
    EXPECT_TRUE (box.okButton.isVisible() && box.noButton.isVisible() && box.cancelButton.isVisible());
    EXPECT_EQ (box.okButton.caption, "YES");
    EXPECT_FALSE (box.editor.isVisible());
    EXPECT_EQ (box.getBounds(), page.getLocalBounds());

    answer (TextInputCont::cancelButtonId);
    EXPECT_EQ (list().LIB.size(), 2);
    EXPECT_EQ (page.textBox->getBounds(), Rect (-100, -100, 50, 50));

    click (LibClass::clearAllButton);
    answer (TextInputCont::noButtonId);
    EXPECT_EQ (list().LIB.size(), 0);
    EXPECT_TRUE (list().modified);
    EXPECT_EQ (listButtonsShown(), (std::vector<bool> { false, false, false, false, false }));
    EXPECT_EQ (page.categoryGrid->counters[27]->text, "Size: 0");

    // The emptied library is not written: "Lib.dat" keeps its records.
    page.Save_Library_Default_File();
    EXPECT_EQ (readFile (workingFile()), libraryFile ({ 1, 2 }));
}

TEST_F (LibraryPage, ClearAllAsksEvenWhenTheFilterHidesEveryRecord)
{
    startWith ({ 1, 2 });
    page.Action_CatCon (9);
    ASSERT_EQ (list().rowCount, 0);

    LibBut& clear = button (LibClass::clearAllButton);
    page.LibBut_Clicked (&clear, clear.id);
    EXPECT_EQ (promptTitle(), "Save changes?");
    EXPECT_EQ (list().LIB.size(), 2);
}

TEST_F (LibraryPage, AddCurrentOffersTheProgramsNameAndCategoryAndAddsTheEditBufferOfTheAnswer)
{
    DSI_Program program;
    program.CopyFrom (image (3));
    program.Rename ("Warm Pad");
    program.SetCategory (4);
    setEditBuffer (program.programData);

    click (LibClass::addCurrentButton);
    EXPECT_EQ (promptTitle(), "Program name:");
    EXPECT_EQ (page.textBox->editor.getText(), "Warm Pad");
    EXPECT_TRUE (page.textBox->editor.isVisible());
    EXPECT_EQ (page.textBox->category, 4);
    EXPECT_FALSE (page.textBox->noButton.isVisible());

    // The buffer changes while the box is up; the box's category is changed too.
    auto later = program.programData;
    later.set (500, 77);
    setEditBuffer (later);
    page.textBox->category = 6;
    typeAnswer ("");

    ASSERT_EQ (list().LIB.size(), 1);
    EXPECT_EQ (list().LIB.NAME (0), "Untitled        ");
    EXPECT_EQ (list().LIB.CAT (0), 6);
    EXPECT_EQ (bytesOf (list().LIB.GET_MEM (0))[500], 77);
    EXPECT_EQ (list().selectedRecord, 0);
    EXPECT_TRUE (list().modified);

    // The current plug-in program took the edit buffer.
    EXPECT_EQ (state().workingBank.GetData (state().hostSlot.load())[500], 77);

    // Under a filter on another category the new record is not chosen.
    page.Action_CatCon (2);
    click (LibClass::addCurrentButton);
    typeAnswer ("Second");
    EXPECT_EQ (list().LIB.size(), 2);
    EXPECT_EQ (list().selectedRecord, -1);
}

TEST_F (LibraryPage, DoneReadsTheWorkingLibraryAgainWhenItHoldsRecords)
{
    for (bool fileThere : { false, true })
    {
        workingFile().deleteFile();
        list().LIB.clear();
        if (fileThere)
            writeFile (workingFile(), libraryFile ({ 1 }));
        page.Load_Library_Default_File();

        click (LibClass::addCurrentButton);
        typeAnswer ("Unsaved");
        click (LibClass::doneButton);

        EXPECT_EQ (names(), fileThere ? std::vector<juce::String> { "Seed 1" } : std::vector<juce::String> { "Unsaved" })
            << fileThere;
    }
}

TEST_F (LibraryPage, ACategoryChoiceFiltersTheListAndNamesTheCategory)
{
    startWith ({ 1, 2, 3 });
    list().LIB.SETCAT (0, 0);
    list().LIB.SETCAT (1, 3);
    list().LIB.SETCAT (2, 3);

    page.Action_CatCon (3);
    EXPECT_EQ (page.categoryLabel->text, ParDes::CategoryName (3));
    EXPECT_EQ (list().rows, (juce::Array<int> { 1, 2 }));

    // The grid's buttons lead here.
    auto& all = *page.categoryGrid->buttons[27];
    WidgetEvents::press (all, 5, 5);
    WidgetEvents::release (all, 5, 5);
    all.dispatchPendingMessages();
    EXPECT_EQ (page.categoryLabel->text, "");
    EXPECT_EQ (list().rows, (juce::Array<int> { 0, 1, 2 }));

    // Counters: categories with records, and the size under ALL.
    EXPECT_EQ (page.categoryGrid->counters[3]->text, "2");
    EXPECT_EQ (page.categoryGrid->counters[0]->text, "1");
    EXPECT_EQ (page.categoryGrid->counters[1]->text, "");
    EXPECT_EQ (page.categoryGrid->counters[27]->text, "Size: 3");
}

TEST_F (LibraryPage, RenameTakesTheTypedNameAndCategoryAndAnEmptyNameChangesNothing)
{
    startWith ({ 1, 2 });
    list().setListIndex (1, true);

    click (LibClass::renameButton);
    EXPECT_EQ (promptTitle(), "Rename Seed 2          :");
    EXPECT_EQ (page.textBox->editor.getText(), "Seed 2          ");
    EXPECT_EQ (page.textBox->category, list().LIB.CAT (1));
    page.textBox->category = 5;
    list().modified = false;
    typeAnswer ("Bright Lead");

    EXPECT_EQ (list().LIB.NAME (1), "Bright Lead     ");
    EXPECT_EQ (list().LIB.CAT (1), 5);
    EXPECT_TRUE (list().modified);
    EXPECT_EQ (list().selectedRecord, 1);

    list().modified = false;
    click (LibClass::renameButton);
    page.textBox->category = 9;
    typeAnswer ("");
    EXPECT_EQ (list().LIB.NAME (1), "Bright Lead     ");
    EXPECT_EQ (list().LIB.CAT (1), 5);
    EXPECT_FALSE (list().modified);
}

TEST_F (LibraryPage, DeleteAsksWithTheNameAndOkRemovesTheRecord)
{
    startWith ({ 1, 2, 3 });
    list().setListIndex (0, true);

    click (LibClass::deleteButton);
    EXPECT_EQ (promptTitle(), "Delete Seed 1           ?");
    answer (TextInputCont::cancelButtonId);
    EXPECT_EQ (list().LIB.size(), 3);

    click (LibClass::deleteButton);
    answer (TextInputCont::okButtonId);
    EXPECT_EQ (names(), (std::vector<juce::String> { "Seed 2", "Seed 3" }));
}

TEST_F (LibraryPage, ApplyMakesTheRecordTheCurrentPluginProgramAndTheEditBuffer)
{
    startWith ({ 1, 2 });
    host.processor().setCurrentProgram (5);
    list().setListIndex (1, true);

    click (LibClass::applyButton);
    EXPECT_EQ (state().workingBank.editBuffer, image (2));
    EXPECT_EQ (state().workingBank.GetData (5), image (2));
}

TEST_F (LibraryPage, TheWorkingLibraryIsWrittenWhenThePageGoes)
{
    auto scratch = std::make_unique<LibClass> (&host.processor());
    scratch->list->LIB.ADD_ARR (image (1));
    scratch->list->LIB.ADD_ARR (image (2));
    scratch.reset();
    EXPECT_EQ (readFile (workingFile()), libraryFile ({ 1, 2 }));

    // An empty page writes nothing over it.
    std::make_unique<LibClass> (&host.processor()).reset();
    EXPECT_EQ (readFile (workingFile()), libraryFile ({ 1, 2 }));
}

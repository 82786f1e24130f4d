// The library page: its buttons and what they show, the load menu and its
// imports with their questions, clearing, applying, renaming, deleting,
// adding the current program, the category choice and the working library.
#include "librarian/LibClass.h"

#include "LibraryFixtures.h"
#include "support/HostHarness.h"
#include "support/LockRecorder.h"
#include "support/ReadOnlyFolder.h"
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

    // Runs the page against a real processor from the harness, with menus and file dialogs
    // answered by the test. A test queues its dialog answers first, then clicks, then answers the
    // box the page has put up; the page's list and files show the result.
    class LibraryPage : public ::testing::Test
    {
    protected:
        LibraryPage()
        {
            page.setSize (1000, 528);   // the window's page area at its usual size
        }

        // clang-format off
        MidiCntrState& state()   { return host.state(); }
        KroFile& list()          { return *page.list; }
        LibBut& button (int index)   { return *page.buttons[index]; }
        // clang-format on

        void click (int index) { WidgetEvents::press (button (index), 10, 10); }

        // Chooses a load-menu entry (0 dismisses the menu).
        void load (int menuId)
        {
            // Stands in for showing the menu: it keeps the items offered and returns the chosen id
            // at once. It is in force until load() returns, so the click has to happen inside this
            // scope.
            ValueBox::ScopedChooser chooser { [&] (const juce::PopupMenu& m) {
                menus.push_back (WidgetRecords::itemsOf (m));
                return menuId;
            } };
            click (LibClass::loadButton);
        }

        // clang-format off
        bool prompting() const                   { return LibraryFixtures::prompting (page.textBox); }
        juce::String promptTitle()               { return LibraryFixtures::promptTitle (page.textBox); }
        void answer (int id)                     { LibraryFixtures::answer (page.textBox, id); }
        void typeAnswer (const juce::String& t)  { LibraryFixtures::typeAnswer (page.textBox, t); }
        // clang-format on

        std::vector<juce::String> names()
        {
            // The padding to 16 characters is trimmed, so that the expected lists can be written
            // with plain names.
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
            // Goes through the real import, which leaves the library marked as changed. A test
            // that needs it unchanged clears the flag afterwards or reads the working file
            // instead. On a library that already holds changes, this would stop at the save
            // question.
            const auto file = folder().getChildFile ("start.zez2_l");
            writeFile (file, libraryFile (seeds));
            dialogs.push_back (file);
            load (LibClass::fromLibraryFile);
        }

        // The bank is shared with the processor, so it is replaced under the state lock, as the
        // tests also do when they fill the bank store.
        void setEditBuffer (const Bytes& bytes)
        {
            const juce::ScopedLock sl (state().stateLock);
            state().workingBank.Patch_Set (bytes);
        }

        // Test files are put beside the working library, so both live in the folder the harness
        // run uses.
        juce::File folder() { return FileMan::DefaultObjectLib().getParentDirectory(); }
        juce::File workingFile() { return FileMan::DefaultObjectLib(); }

        HostHarness host;

        // Dialog answers, taken in order; a cancel once they run out.
        QueuedDialogAnswers answers;
        // These refer into answers, which must therefore be declared before them.
        std::deque<juce::File>& dialogs = answers.dialogs;
        std::vector<FileDialog::Request>& requests = answers.requests;
        std::vector<std::vector<WidgetRecords::MenuItem>> menus;

        // Declared last so that it goes first: the page may write its working library in its
        // destructor and needs the processor until then.
        LibClass page { &host.processor() };
    };
}

TEST_F (LibraryPage, LaysOutItsChildrenAndShowsOnlyTheButtonsThatApply)
{
    // The three arrays follow the button index, not the place on the page. From top to bottom the
    // lower group is ADD CURRENT at 318, DELETE, RENAME and APPLY at steps of 40, then DONE at
    // 488.
    const char* captions[] = { "LOAD", "SAVE", "CLEAR ALL", "APPLY", "RENAME", "DELETE", "ADD CURRENT", "DONE" };
    const int ids[] = { 1319, 1209, 1205, 1206, 1203, 1204, 1207, 1201 };
    const Rect bounds[] = { { 880, 10, 100, 34 }, { 880, 50, 100, 34 }, { 880, 90, 100, 34 }, { 880, 438, 100, 34 }, { 880, 398, 100, 34 }, { 880, 358, 100, 34 }, { 880, 318, 100, 34 }, { 880, 488, 100, 34 } };
    for (int i = 0; i < LibClass::buttonCount; ++i)
    {
        EXPECT_EQ (button (i).caption, captions[i]) << i;
        EXPECT_EQ (button (i).id, ids[i]) << i;
        EXPECT_EQ (button (i).getBounds(), bounds[i]) << i;
    }

    EXPECT_EQ (list().getBounds(), Rect (20, 10, 334, 510));
    EXPECT_EQ (page.categoryLabel->getBounds(), Rect (400, 16, 200, 20));
    EXPECT_EQ (page.categoryGrid->getBounds(), Rect (400, 140, 440, 380));
    // 27 is 6 * 4 + 3, so the button is in column 3 of row 6: 3 * 110 gives x = 330 and 6 * 46
    // gives y = 276.
    EXPECT_EQ (page.categoryGrid->buttons[27]->getBounds(), Rect (330, 276, 100, 18));   // row 6 at gap 10

    // An empty list: only LOAD, ADD CURRENT and DONE.
    EXPECT_TRUE (button (LibClass::loadButton).isVisible());
    EXPECT_TRUE (button (LibClass::addCurrentButton).isVisible());
    EXPECT_TRUE (button (LibClass::doneButton).isVisible());
    EXPECT_EQ (listButtonsShown(), (std::vector<bool> { false, false, false, false, false }));

    startWith ({ 1, 2 });
    EXPECT_EQ (listButtonsShown(), (std::vector<bool> { true, true, false, false, false }));
    // The selection is made with its report switched on, since the page learns from that event to
    // show APPLY, RENAME and DELETE.
    list().setListIndex (1, true);
    EXPECT_EQ (listButtonsShown(), (std::vector<bool> { true, true, true, true, true }));
}

TEST_F (LibraryPage, PaintsItsBackgroundAndTheRuleAtTheTop)
{
    RecordingGraphics rec (page.getLocalBounds());
    rec.paint (page);

    // The order counts: the background covers the whole page, so the rule has to be drawn after
    // it.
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
    // Id 0 with an empty text is the separator. The bank ids start at 100 for Bank 1, so the
    // number in the text is one more than the offset in the id.
    const std::vector<std::pair<int, juce::String>> expected {
        // clang-format off
        { 200, "From Library File" }, { 300, "From Program Bank File" }, { 0, "" },
        // clang-format on
        { 100, "Load From Bank 1" },
        { 101, "Load From Bank 2" },
        { 102, "Load From Bank 3" },
        { 103, "Load From Bank 4" }
    };
    EXPECT_EQ (items, expected);
    EXPECT_TRUE (requests.empty());
    EXPECT_FALSE (prompting());
}

TEST_F (LibraryPage, ALibraryFileFillsAnEmptyLibraryWithoutAQuestion)
{
    startWith ({ 1, 2, 3, 4, 5 });

    // The single request is for opening. With nothing in the library there is nothing to save or
    // to append to, so neither question comes up.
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
    // Reading the working library leaves the changed flag clear, unlike an import through the
    // menu. That is the state this test has to start from.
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

    // Cancelling leaves the library changed, so the second pass meets the same question as the
    // first.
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

TEST_F (LibraryPage, YesSavesFirstAndASaveThatIsCancelledOrFailsStopsWhatFollows)
{
    startWith ({ 1 });
    const auto other = folder().getChildFile ("other.zez2_l");
    writeFile (other, libraryFile ({ 7 }));
    const auto bank = folder().getChildFile ("bank.syx");
    writeFile (bank, dump (image (8)));
    // An ordinary file that the failing case uses as if it were a folder: nothing can be created
    // beneath it.
    const auto plain = folder().getChildFile ("plain");
    writeFile (plain, filled (3, 1));

    enum Save
    {
        saved,
        cancelled,
        failed,
        notAsked
    };
    // One run through the save question: what was clicked, the answer given, and how the save
    // dialog then ends. A menuId of 0 stands for CLEAR ALL.
    struct Case
    {
        int menuId;
        int button;
        Save save;
    };
    // The last case empties the library, so it must stay last. The cases before it leave the one
    // record in place, because their imports are cancelled at the append question.
    const Case cases[] = {
        { LibClass::fromLibraryFile, TextInputCont::okButtonId, saved },
        { LibClass::fromLibraryFile, TextInputCont::okButtonId, cancelled },
        { LibClass::fromLibraryFile, TextInputCont::okButtonId, failed },
        { LibClass::fromLibraryFile, TextInputCont::noButtonId, notAsked },
        { LibClass::fromBankFile, TextInputCont::okButtonId, cancelled },
        { LibClass::fromBankFile, TextInputCont::okButtonId, failed },
        { LibClass::fromBankFile, TextInputCont::okButtonId, saved },
        { 0, TextInputCont::okButtonId, cancelled },   // CLEAR ALL
        { 0, TextInputCont::okButtonId, failed },
        { 0, TextInputCont::okButtonId, saved },
    };

    for (const auto& c : cases)
    {
        const auto what = juce::String (c.menuId) + " " + juce::String ((int) c.save);
        // A save that goes through clears the changed flag, so it is set again for each case;
        // otherwise the question would not come up.
        list().markChanged();
        requests.clear();
        dialogs.clear();
        const auto target = folder().getChildFile ("saved.zez2_l");
        // Removes what an earlier case saved, so that finding the file below proves this case
        // wrote it.
        target.deleteFile();
        // The first answer is for the save dialog, where an empty File is a cancel.
        if (c.save != notAsked)
            dialogs.push_back (c.save == saved ? target : c.save == failed ? plain.getChildFile ("x.zez2_l")
                                                                           : juce::File());
        // Queued even where the import must not be reached: if the page went on wrongly, it would
        // find a readable file and the checks below would notice. What is left over is cleared at
        // the start of the next case.
        dialogs.push_back (c.menuId == LibClass::fromBankFile ? bank : other);

        if (c.menuId != 0)
            load (c.menuId);
        else
            click (LibClass::clearAllButton);
        ASSERT_EQ (promptTitle(), "Save changes?") << what;
        answer (c.button);

        // A save that failed says so, naming the file, and nothing claims it went through.
        if (c.save == failed)
        {
            EXPECT_EQ (promptTitle(), "The file could not be written: \"x.zez2_l\"") << what;
            // A message leaves nothing to decide, so it has no CANCEL.
            EXPECT_FALSE (page.textBox->cancelButton.isVisible()) << what;
            answer (TextInputCont::okButtonId);
        }

        const bool goesOn = c.save == saved || c.save == notAsked;
        EXPECT_EQ (target.existsAsFile(), c.save == saved) << what;
        // A saved import makes two requests, one to save and one to open. A cancelled or failed
        // save makes one, an import after NO one, and CLEAR ALL just the one for its save.
        EXPECT_EQ ((int) requests.size(), (c.save != notAsked ? 1 : 0) + (goesOn && c.menuId != 0 ? 1 : 0)) << what;
        if (c.save != notAsked)
        {
            // The save dialog has to come before the one that opens the import.
            EXPECT_TRUE (requests[0].save) << what;
        }

        if (c.menuId == 0)
        {
            EXPECT_EQ (list().LIB.size(), goesOn ? 0 : 1) << what;
            continue;
        }

        // The import was read only when the save went through, or none was asked for.
        EXPECT_EQ (promptTitle(), goesOn ? "Append Programs?" : "") << what;
        if (goesOn)
            answer (TextInputCont::cancelButtonId);
        // Holds for both ways out, the stopped import and the cancelled append, and gives the next
        // case its starting point.
        EXPECT_EQ (names(), (std::vector<juce::String> { "Seed 1" })) << what;
    }
}

TEST_F (LibraryPage, AFileThatIsNotALibraryIsRefusedWithAMessageAndChangesNothing)
{
    startWith ({ 1 });
    const auto foreign = folder().getChildFile ("foreign.zez2_l");
    // The name ends as a library's does and whole records follow the first 13 bytes, so the
    // refusal has to come from the contents.
    writeFile (foreign, concat ({ filled (13, 'x'), image (2), image (3) }));

    // Without this the save question would come before the dialog.
    list().modified = false;
    dialogs.push_back (foreign);
    load (LibClass::fromLibraryFile);
    EXPECT_EQ (promptTitle(), "Not a program library: \"foreign.zez2_l\"");
    EXPECT_FALSE (page.textBox->cancelButton.isVisible());
    EXPECT_FALSE (page.textBox->noButton.isVisible());
    answer (TextInputCont::okButtonId);
    EXPECT_FALSE (prompting());
    EXPECT_EQ (names(), (std::vector<juce::String> { "Seed 1" }));
    // m_Lib holds an import while its question is open; a refused file must leave nothing waiting
    // there.
    EXPECT_EQ (list().m_Lib.size(), 0);

    // A foreign working library is neither read nor written back.
    writeFile (workingFile(), concat ({ filled (13, 'x'), image (2) }));
    LibClass other { &host.processor() };
    other.setSize (1000, 528);
    other.Load_Library_Default_File();
    // Qualified because the fixture's own promptTitle() hides this one and asks about the
    // fixture's page, not this second one.
    EXPECT_EQ (LibraryFixtures::promptTitle (other.textBox), "Not a program library: \"Lib.dat\"");
    EXPECT_EQ (other.list->LIB.size(), 0);
    // The result is true although nothing is written: this page has no changes to save, and the
    // foreign file must keep its bytes.
    EXPECT_TRUE (other.Save_Library_Default_File());
    EXPECT_EQ (readFile (workingFile()), concat ({ filled (13, 'x'), image (2) }));
}

TEST_F (LibraryPage, AppendAnswersAppendOrReplaceAndCancelKeepsTheLibrary)
{
    struct Case
    {
        int button;
        std::vector<juce::String> names;
        bool modified;
    };
    const Case cases[] = {
        { TextInputCont::noButtonId, { "Seed 8", "Seed 9" }, false },
        { TextInputCont::okButtonId, { "Seed 1", "Seed 2", "Seed 8", "Seed 9" }, true },
        { TextInputCont::cancelButtonId, { "Seed 1", "Seed 2" }, false },
    };

    const auto import = folder().getChildFile ("import.zez2_l");
    // Seed 8 is in the file twice and is taken once, so three records add two names.
    writeFile (import, libraryFile ({ 8, 9, 8 }));

    for (const auto& c : cases)
    {
        // Puts the library back to two unchanged records for each case, so the append question
        // comes up without a save question before it.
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

TEST_F (LibraryPage, AMissingFileAsksNothingAndABankFileWithoutDumpsSaysSo)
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
    // Had the cancelled import still been held, the append question would have come up here.
    EXPECT_FALSE (prompting());
    // Shows that the dialog did open and take the missing file; otherwise the silence could mean
    // that nothing was tried.
    EXPECT_TRUE (dialogs.empty());

    // A bank file without program dumps is named in a message, and the
    // library stays as it was.
    const auto noDumps = folder().getChildFile ("empty.syx");
    writeFile (noDumps, filled (3000, 0x20));
    dialogs.push_back (noDumps);
    load (LibClass::fromBankFile);
    EXPECT_EQ (promptTitle(), "Not a program bank of this synthesizer: \"empty.syx\"");
    answer (TextInputCont::okButtonId);
    EXPECT_FALSE (prompting());
    EXPECT_EQ (names(), (std::vector<juce::String> { "Seed 1" }));
    EXPECT_EQ (list().m_Lib.size(), 0);
}

TEST_F (LibraryPage, SavingToAFileThatCannotBeWrittenSaysSoAndKeepsTheChanges)
{
    startWith ({ 1, 2 });
    ASSERT_TRUE (list().modified);
    // The name is already taken by a folder, so a save to it fails even though the folder around
    // it can be written.
    folder().getChildFile ("Mine.zez2_l").createDirectory();   // a folder where the file would go
    const ReadOnlyFolder readOnly { folder().getChildFile ("locked") };
    // Checked first because an account that is not bound by the permissions could write there, and
    // the failures expected below would not happen.
    ASSERT_TRUE (readOnly.holds());

    // The second answer has no extension, yet the message names "Mine.zez2_l": the extension is
    // added before the write is tried.
    for (const auto& answerWith : { readOnly.folder.getChildFile ("Mine.zez2_l"), readOnly.folder.getChildFile ("Mine"),
                                    folder().getChildFile ("Mine.zez2_l") })
    {
        dialogs.push_back (answerWith);
        click (LibClass::saveButton);
        EXPECT_EQ (promptTitle(), "The file could not be written: \"Mine.zez2_l\"") << answerWith.getFullPathName();
        answer (TextInputCont::okButtonId);
        EXPECT_FALSE (prompting());
        // A failed save must leave the flag set, or the next load would replace the library
        // without asking.
        EXPECT_TRUE (list().modified);
    }
    // Not even a partly written or temporary file may stay behind.
    EXPECT_EQ (readOnly.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_EQ (names(), (std::vector<juce::String> { "Seed 1", "Seed 2" }));

    // A cancel, and a save that goes through, say nothing.
    click (LibClass::saveButton);
    EXPECT_FALSE (prompting());
    dialogs.push_back (folder().getChildFile ("fine.zez2_l"));
    click (LibClass::saveButton);
    EXPECT_FALSE (prompting());
    // The save that went through is what clears the flag.
    EXPECT_FALSE (list().modified);
}

TEST_F (LibraryPage, ARefusedBankFileSaysWhyAndImportsNothing)
{
    startWith ({ 1 });
    list().modified = false;

    const auto whole = dump (image (4));
    auto otherDevice = whole;
    // One byte differs and the length stays whole, so this case cannot be refused as cut short.
    otherDevice.set (1, 0x42);
    struct Case
    {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    // An empty file counts as cut short rather than foreign. Edit-buffer dumps are whole and from
    // the right device, but they are not taken as programs of a bank.
    const Case cases[] = {
        { "cut short", Bytes (whole.begin(), 2000), "The file is cut short: \"bank.syx\"" },
        { "another device's dump", otherDevice, "Not a program bank of this synthesizer: \"bank.syx\"" },
        { "edit-buffer dumps only", dump (image (4), false), "Not a program bank of this synthesizer: \"bank.syx\"" },
        { "empty", {}, "The file is cut short: \"bank.syx\"" },
    };

    const auto file = folder().getChildFile ("bank.syx");
    for (const auto& c : cases)
    {
        // The same file is rewritten for each case, so the messages differ in their reason and not
        // in the name.
        writeFile (file, c.bytes);
        dialogs.push_back (file);
        load (LibClass::fromBankFile);
        EXPECT_EQ (promptTitle(), c.message) << c.what;
        answer (TextInputCont::okButtonId);
        EXPECT_FALSE (prompting()) << c.what;
        EXPECT_EQ (names(), (std::vector<juce::String> { "Seed 1" })) << c.what;
        EXPECT_EQ (list().m_Lib.size(), 0) << c.what;
        EXPECT_FALSE (list().modified) << c.what;
    }
}

TEST_F (LibraryPage, ImportsABankFileAndAUserBankOfTheStore)
{
    const auto bankFile = folder().getChildFile ("bank.syx");
    // The third dump repeats the program of the first, so three dumps give two records.
    writeFile (bankFile, concat ({ dump (image (4), true, 0, 0), dump (image (5), true, 0, 1), dump (image (4), true, 0, 2) }));
    dialogs.push_back (bankFile);
    load (LibClass::fromBankFile);
    EXPECT_EQ (names(), (std::vector<juce::String> { "Seed 4", "Seed 5" }));

    {
        const juce::ScopedLock sl (state().stateLock);
        // Programs 0 to 99 get seeds 100 to 199, and 100 to 127 get seed 100 again, which leaves
        // 100 different programs.
        for (int p = 0; p < 128; ++p)
            state().bankStore[1]->SetData (p, image (p < 100 ? 100 + p : 100));   // 28 copies of one program
    }
    // The first import has left the library changed, yet a bank of the store goes straight to the
    // append question. The save question belongs to the two file entries and CLEAR ALL.
    load (LibClass::fromStoreBank + 1);
    EXPECT_EQ (promptTitle(), "Append Programs?");
    // Duplicates are already gone while the question is open; the answer then adds 100 records to
    // the 2 present.
    EXPECT_EQ (list().m_Lib.size(), 100);
    answer (TextInputCont::okButtonId);
    EXPECT_EQ (list().LIB.size(), 102);
}

// The import of a bank of the store copies the bank out under the state
// lock and makes its records and duplicate checks with the lock free.
TEST_F (LibraryPage, ImportsAUserBankWithTheStateLockHeldOnlyToCopyIt)
{
    if (! LockHoldWatch::watchesLocks())
        GTEST_SKIP() << "the sanitizer builds watch no locks";

    {
        const juce::ScopedLock sl (state().stateLock);
        // Seeds 200 to 289 and then 200 again, so 90 of the 128 programs differ.
        for (int p = 0; p < 128; ++p)
            state().bankStore[2]->SetData (p, image (p < 90 ? 200 + p : 200));   // 38 copies of one program
    }

    // Made after the block above has released the lock, so that the test's own hold is not
    // counted.
    LockHoldWatch watch (LockRecordingScope::mutexOf (state().stateLock));
    load (LibClass::fromStoreBank + 2);
    // Without at least one hold seen, the zero allocations below would prove nothing.
    EXPECT_GE (watch.holds(), 1);
    EXPECT_EQ (watch.allocationsWhileHeld(), 0);
    EXPECT_EQ (list().LIB.size(), 90);
}

TEST_F (LibraryPage, ClearAllAsksOnANonEmptyLibraryAndNoEmptiesIt)
{
    // Read from the working file, the library is unchanged, and CLEAR ALL asks all the same; the
    // load menu would not.
    writeFile (workingFile(), libraryFile ({ 1, 2 }));
    page.Load_Library_Default_File();

    click (LibClass::clearAllButton);
    EXPECT_EQ (promptTitle(), "Save changes?");
    const auto& box = *page.textBox;
    EXPECT_TRUE (box.okButton.isVisible() && box.noButton.isVisible() && box.cancelButton.isVisible());
    EXPECT_EQ (box.okButton.caption, "YES");
    EXPECT_FALSE (box.editor.isVisible());
    // While it asks, the box covers the whole page; once answered, it is parked outside the page's
    // top left corner.
    EXPECT_EQ (box.getBounds(), page.getLocalBounds());

    answer (TextInputCont::cancelButtonId);
    EXPECT_EQ (list().LIB.size(), 2);
    EXPECT_EQ (page.textBox->getBounds(), Rect (-100, -100, 50, 50));

    click (LibClass::clearAllButton);
    answer (TextInputCont::noButtonId);
    EXPECT_EQ (list().LIB.size(), 0);
    // Emptying counts as a change. Without the flag the empty library would not be written, and
    // the old records would return at the next read.
    EXPECT_TRUE (list().modified);
    EXPECT_EQ (listButtonsShown(), (std::vector<bool> { false, false, false, false, false }));
    EXPECT_EQ (page.categoryGrid->counters[27]->text, "Size: 0");

    // The emptied library reaches "Lib.dat" as the empty file, so its records do not come back.
    EXPECT_TRUE (page.Save_Library_Default_File());
    // 26 bytes is a library file without records; each record adds 2048.
    EXPECT_EQ (readFile (workingFile()).size(), 26);
    page.Load_Library_Default_File();
    EXPECT_EQ (list().LIB.size(), 0);
}

TEST_F (LibraryPage, ClearAllAsksEvenWhenTheFilterHidesEveryRecord)
{
    startWith ({ 1, 2 });
    page.Action_CatCon (9);
    // Makes sure that neither record falls in category 9, since a visible row would defeat the
    // test.
    ASSERT_EQ (list().rowCount, 0);

    LibBut& clear = button (LibClass::clearAllButton);
    // The handler is called directly, so the result does not hang on whether the button shows
    // while no rows do.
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
    // The name is offered without its padding here, while the rename box shows all 16 characters.
    EXPECT_EQ (page.textBox->editor.getText(), "Warm Pad");
    EXPECT_TRUE (page.textBox->editor.isVisible());
    EXPECT_EQ (page.textBox->category, 4);
    EXPECT_FALSE (page.textBox->noButton.isVisible());

    // The buffer changes while the box is up; the box's category is changed too.
    auto later = program.programData;
    // Byte 500 marks the later buffer. Finding 77 in the new record shows that the buffer is read
    // when the box is answered, not when it opens.
    later.set (500, 77);
    setEditBuffer (later);
    page.textBox->category = 6;
    // An empty answer still adds the record, under the name "Untitled".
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
    // The new name makes this a different record, so it is added and not dropped as a duplicate.
    click (LibClass::addCurrentButton);
    typeAnswer ("Second");
    EXPECT_EQ (list().LIB.size(), 2);
    EXPECT_EQ (list().selectedRecord, -1);
}

TEST_F (LibraryPage, DoneWritesTheChangesBeforeReadingTheWorkingLibraryAgain)
{
    // Runs without a working file and then with one, since DONE has to create the file in the
    // first case and replace it in the second.
    for (bool fileThere : { false, true })
    {
        workingFile().deleteFile();
        // Cleared directly on the records, so that nothing of the first pass is left when no file
        // is there to read.
        list().LIB.clear();
        if (fileThere)
            writeFile (workingFile(), libraryFile ({ 1 }));
        page.Load_Library_Default_File();

        click (LibClass::addCurrentButton);
        typeAnswer ("Unsaved");
        click (LibClass::doneButton);

        // If DONE read the file before writing it, "Unsaved" would be missing here.
        const auto expected = fileThere ? std::vector<juce::String> { "Seed 1", "Unsaved" }
                                        : std::vector<juce::String> { "Unsaved" };
        EXPECT_EQ (names(), expected) << fileThere;
        // One record makes 26 + 2048 = 2074 bytes, two make 4122.
        EXPECT_EQ (readFile (workingFile()).size(), 26 + 2048 * (int) expected.size()) << fileThere;
        // workingChanged tells that the list is ahead of "Lib.dat"; a write that succeeds clears
        // it.
        EXPECT_FALSE (list().workingChanged);
        EXPECT_FALSE (prompting());
    }

    // When "Lib.dat" cannot be written the records stay, and the page says so.
    click (LibClass::addCurrentButton);
    typeAnswer ("Kept");
    workingFile().deleteFile();
    // A folder under the file's name makes the write fail.
    workingFile().createDirectory();
    click (LibClass::doneButton);
    // After a failed write the file must not be read again, as that would throw away the one copy
    // of "Kept".
    EXPECT_EQ (names(), (std::vector<juce::String> { "Seed 1", "Unsaved", "Kept" }));
    EXPECT_TRUE (list().workingChanged);
    EXPECT_EQ (promptTitle(), "The library could not be written to \"Lib.dat\"");
    // The page still has unwritten changes and will try to write them when it goes, so the folder
    // is taken away before that.
    workingFile().deleteRecursively();
}

TEST_F (LibraryPage, ACategoryChoiceFiltersTheListAndNamesTheCategory)
{
    startWith ({ 1, 2, 3 });
    // These calls go past the list, which takes in the new categories when the choice below fills
    // it again.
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
    // The button's change message is posted, not called directly, so it is delivered here without
    // waiting for a message loop.
    all.dispatchPendingMessages();
    EXPECT_EQ (page.categoryLabel->text, "");
    EXPECT_EQ (list().rows, (juce::Array<int> { 0, 1, 2 }));

    // Counters: categories with records, and the size under ALL.
    EXPECT_EQ (page.categoryGrid->counters[3]->text, "2");
    EXPECT_EQ (page.categoryGrid->counters[0]->text, "1");
    // A category without records shows an empty counter, not "0".
    EXPECT_EQ (page.categoryGrid->counters[1]->text, "");
    EXPECT_EQ (page.categoryGrid->counters[27]->text, "Size: 3");
}

TEST_F (LibraryPage, RenameTakesTheTypedNameAndCategoryAndAnEmptyNameChangesNothing)
{
    startWith ({ 1, 2 });
    list().setListIndex (1, true);

    click (LibClass::renameButton);
    // The title takes the name as stored, so its padding stands before the colon.
    EXPECT_EQ (promptTitle(), "Rename Seed 2          :");
    EXPECT_EQ (page.textBox->editor.getText(), "Seed 2          ");
    EXPECT_EQ (page.textBox->category, list().LIB.CAT (1));
    // Changed in the box as the user would; it reaches the record together with the name when the
    // box is answered.
    page.textBox->category = 5;
    list().modified = false;
    typeAnswer ("Bright Lead");

    EXPECT_EQ (list().LIB.NAME (1), "Bright Lead     ");
    EXPECT_EQ (list().LIB.CAT (1), 5);
    EXPECT_TRUE (list().modified);
    // Renaming keeps the selection, so a second rename works on the same record.
    EXPECT_EQ (list().selectedRecord, 1);

    list().modified = false;
    click (LibClass::renameButton);
    page.textBox->category = 9;
    // Unlike ADD CURRENT, an empty name cancels the rename: the category 9 chosen beside it is
    // dropped too.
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
    // The records behind the deleted one move up and keep their order.
    EXPECT_EQ (names(), (std::vector<juce::String> { "Seed 2", "Seed 3" }));
}

TEST_F (LibraryPage, ApplyMakesTheRecordTheCurrentPluginProgramAndTheEditBuffer)
{
    startWith ({ 1, 2 });
    // A slot other than the first, so that a record written to a fixed slot 0 would be noticed.
    host.processor().setCurrentProgram (5);
    list().setListIndex (1, true);
    // Empties what the setup may have sent, so that the check at the end sees what APPLY sends.
    host.takeSent();

    click (LibClass::applyButton);
    EXPECT_EQ (state().workingBank.editBuffer, image (2));
    EXPECT_EQ (state().workingBank.GetData (5), image (2));

    // The record goes to the plug-in only; the synthesizer is sent nothing.
    EXPECT_TRUE (host.takeSent().empty());
}

TEST_F (LibraryPage, ThePageWritesTheWorkingLibraryWhenItGoesOnlyWhenItChangedIt)
{
    // Held by pointer so that the test chooses the moment the page goes, which is when it writes.
    auto scratch = std::make_unique<LibClass> (&host.processor());
    scratch->list->addItem ("One", block (image (1)));
    scratch->list->addItem ("Two", block (image (2)));
    scratch.reset();
    // Two records after the 26 bytes: 4122 in all.
    ASSERT_EQ (readFile (workingFile()).size(), 26 + 2 * 2048);
    const auto two = readFile (workingFile());

    // An empty page writes nothing over it.
    std::make_unique<LibClass> (&host.processor()).reset();
    EXPECT_EQ (readFile (workingFile()), two);

    // Two pages read the same file; the one that changes nothing does not put
    // its older library over the other's newer one when it goes last.
    auto first = std::make_unique<LibClass> (&host.processor());
    auto second = std::make_unique<LibClass> (&host.processor());
    first->Load_Library_Default_File();
    second->Load_Library_Default_File();
    // Now second lists three records while first still lists the two it read.
    second->list->addItem ("Three", block (image (3)));
    second.reset();
    const auto three = readFile (workingFile());
    EXPECT_EQ (three.size(), 26 + 3 * 2048);
    first.reset();
    // first goes last with its two older records; the whole file is compared, so a rewrite of the
    // same length would show as well.
    EXPECT_EQ (readFile (workingFile()), three);
}

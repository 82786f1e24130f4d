#include "tests/editor/RootViewFixture.h"

#include "editor/AboutPanel.h"
#include "editor/AppBar.h"
#include "librarian/WriteSnd.h"
#include "editor/EditorPanel.h"
#include "editor/GroupClass.h"
#include "librarian/BankComp.h"
#include "librarian/Lib_Manager_Comp.h"
#include "model/DSIProgBank.h"
#include "model/DSIProgram.h"
#include "support/LockRecorder.h"
#include "widgets/LCD_Comp.h"

#include "support/ReadOnlyFolder.h"

namespace
{
    using Flow = RootViewFlow;

    // Reduces a recorded menu to rows that can be compared in one assertion. A separator becomes
    // -1 with an empty text whatever id it carries, so an expected list can write it as { -1, {}
    // }. Ticks and submenu titles are dropped.
    std::vector<std::pair<int, juce::String>> idsAndTexts (const Flow::Menu& menu)
    {
        std::vector<std::pair<int, juce::String>> rows;
        for (const auto& item : menu)
            rows.emplace_back (item.separator ? -1 : item.id, item.separator ? juce::String() : item.text);
        return rows;
    }

    // Imitates a mouse click on one zone of a display. The zone is stored first because the change
    // message itself carries no zone. The message is synchronous, so any menu it opens has been
    // shown and answered by the time this returns.
    void clickZone (LCD_Comp& display, int zone)
    {
        display.lastZone = zone;
        display.sendSynchronousChangeMessage();
    }

    // Compares the whole File menu, order and separators included, then follows two of its items
    // to the windows they open.
    TEST_F (RootViewFlow, FileMenuListsItsItemsAndOpensTheLibrarianAndTheAboutBox)
    {
        open();
        root().Show_Window (102, false, 0);   // the first editor's about box
        // The Save item carries the edit buffer's program name, so the name is read before the
        // menu is built and spliced into the expected rows.
        const auto name = state().workingBank.PatchGetName();

        answer ({ pick ("Preset Manager / Librarian") });
        root().Action_Button (AppBar::fileId);

        ASSERT_EQ (menusShown.size(), 1u);
        const std::vector<std::pair<int, juce::String>> expected {
            // clang-format off
            { 1, "Load Single Program" }, { 2, "Save " + name }, { -1, {} },
            { 9, "Preset Manager / Librarian" }, { -1, {} }, { 3, "About" },
            // clang-format on
        };
        EXPECT_EQ (idsAndTexts (menusShown[0]), expected);
        // A fatal check, since the next line dereferences the window.
        ASSERT_NE (root().librarianWindow, nullptr);
        EXPECT_TRUE (root().librarianWindow->isVisible());

        // The first answer was used up by the first menu, so the second opening needs one of its
        // own.
        answer ({ pick ("About") });
        root().Action_Button (AppBar::fileId);
        ASSERT_NE (root().aboutBox, nullptr);
        EXPECT_TRUE (root().aboutBoxShown);
        EXPECT_FALSE (root().aboutBox->isTimerRunning());   // from the menu: no timer
    }

    // A round trip through one file: save the edit buffer, overwrite it with another image, load
    // the file and expect the first contents again. Without the overwrite in between, a load that
    // did nothing would pass as well.
    TEST_F (RootViewFlow, FileMenuSavesTheEditBufferAsADumpThatLoadsBack)
    {
        open();
        // Yields a path that does not exist yet, so the bytes read back later can only come from
        // the save.
        const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("prog", ".zez2_p");
        FileDialog::ScopedChooser dialog ([file] (const FileDialog::Request&) { return file; });
        const auto before = editBuffer();

        answer ({ pick ("Save " + state().workingBank.PatchGetName()) });
        root().Action_Button (AppBar::fileId);

        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        // The size is checked fatally before the header is read through a raw pointer. A single
        // saved program takes 2344 bytes, while a program within a bank file takes 2346.
        ASSERT_EQ (bytes.getSize(), 2344u);
        const auto* b = static_cast<const juce::uint8*> (bytes.getData());
        EXPECT_EQ (std::vector<int> (b, b + 4), (std::vector<int> { 0xF0, 0x01, 0x2F, 0x03 }));

        // Loading it back through the same menu gives the same edit buffer.
        state().workingBank.Patch_Set (SimulatedSynth::patternImage (5));
        answer ({ pick ("Load Single Program") });
        root().Action_Button (AppBar::fileId);
        EXPECT_EQ (editBuffer(), before);
        file.deleteFile();
    }

    // Follows one program from the edit buffer to the clipboard, to the synthesizer's edit buffer
    // and finally into a bank row, with pattern image 11 as the marker at each stop.
    TEST_F (RootViewFlow, CopyThenPasteIntoABankRowStoresTheProgramThere)
    {
        open();
        state().workingBank.Patch_Set (SimulatedSynth::patternImage (11));
        heardSysex();

        // Before any copy "Paste " stands alone and does nothing.
        answer ({ pick ("Paste ") });
        root().Action_Button (AppBar::editId);
        // The text ends in a space with no name after it. pick() compares whole texts, so the
        // space matters here and in the answer above.
        EXPECT_EQ (menusShown.back()[1].text, "Paste ");
        EXPECT_FALSE (root().clipboardFull);

        answer ({ pick ("Copy Program: " + state().workingBank.PatchGetName()) });
        root().Action_Button (AppBar::editId);
        // Fatal, because the lines below read the clipboard's program.
        ASSERT_TRUE (root().clipboardFull);
        EXPECT_EQ (root().clipboard->programData, SimulatedSynth::patternImage (11));
        // Copying also sends the edit buffer to the synthesizer's.
        settle();
        EXPECT_EQ (synth.getEditBuffer(), SimulatedSynth::patternImage (11));

        // The row menu of (U2, P10): the row is selected first, then its menu.
        const auto copiedName = root().clipboard->GetName();
        answer ({ pick ("Paste " + copiedName) });
        // Bank and program are counted from zero: 1, 9 is the second user bank's tenth program.
        // Action 91 selects the row and action 90 opens its menu.
        root().Action_Grid (91, 1, 9);
        root().Action_Grid (90, 1, 9);
        settle();

        // The paste has to reach both copies, the plug-in's bank store and the synthesizer's own
        // memory, or the two would disagree about the slot.
        EXPECT_EQ (state().bankStore[1]->GetData (9), SimulatedSynth::patternImage (11));
        EXPECT_EQ (synth.getProgram (1, 9), SimulatedSynth::patternImage (11));
        EXPECT_EQ (root().bankView->grid.gridMode, 0);
    }

    // The number zone's menu lists four user banks, a separator and the 128 programs of the
    // current bank. Choosing a bank changes the bank and keeps the program number.
    TEST_F (RootViewFlow, ProgramSelectMenuTicksTheCurrentBankAndSelectsOnTheSynthesizer)
    {
        open();
        state().currentBank = 2;
        state().currentProgram = 7;

        answer ({ pick ("User Bank 1") });
        clickZone (*root().editorPanel->layerB[15]->programDisplay, LCD_Comp::numberZone);

        const auto& menu = menusShown.back();
        // 4 banks, 1 separator and 128 programs make 133 rows, so program p sits at index 5 + p.
        ASSERT_EQ (menu.size(), 4u + 1u + 128u);
        for (int j = 0; j < 4; ++j)
        {
            // Bank rows use ids from 100000 and program rows from 1000, so the two ranges cannot
            // meet: bank 3 is 100003 and program 127 is 1127.
            EXPECT_EQ (menu[(size_t) j].id, 100000 + j);
            EXPECT_EQ (menu[(size_t) j].ticked, j == 2);
        }
        EXPECT_TRUE (menu[4].separator);
        EXPECT_EQ (menu[5 + 3].id, 1003);
        // The names come from bank 2, which was current when the menu opened. The recording is
        // made before the answer is given, so the choice of bank 0 does not affect it.
        EXPECT_EQ (menu[5 + 3].text, state().bankStore[2]->get_ProgramName (3));

        settle();
        // From bank 2, program 7, the choice of "User Bank 1" leads to bank 0, still program 7.
        // The plug-in, the synthesizer and the edit buffer must agree on that slot.
        EXPECT_EQ (state().currentBank.load(), 0);
        EXPECT_EQ (state().currentProgram.load(), 7);
        EXPECT_EQ (synth.getCurrentBank(), 0);
        EXPECT_EQ (synth.getCurrentProgram(), 7);
        EXPECT_EQ (editBuffer(), state().bankStore[0]->GetData (7));

        // With a factory bank current no bank is ticked; a name click opens nothing.
        state().currentBank = 5;
        const auto shown = menusShown.size();
        clickZone (*root().editorPanel->layerB[15]->programDisplay, LCD_Comp::nameZone);
        EXPECT_EQ (menusShown.size(), shown);
        // No answer is queued, so the menu is recorded and dismissed, and bank 5 stays current for
        // the checks that follow.
        clickZone (*root().editorPanel->layerA[15]->programDisplay, LCD_Comp::numberZone);
        for (int j = 0; j < 4; ++j)
            EXPECT_FALSE (menusShown.back()[(size_t) j].ticked);
        EXPECT_EQ (menusShown.back()[5].text, state().bankStore[5]->get_ProgramName (0));
    }

    // The same category menu serves three targets, and the place it was opened from decides which
    // one changes: the edit buffer's byte 234, a stored program in a bank, or the write page's
    // display.
    TEST_F (RootViewFlow, CategoryMenusSetTheEditBufferTheBankSlotOrTheWritePage)
    {
        open();
        auto& display = *root().editorPanel->layerA[15]->programDisplay;

        answer ({ pick ("Keys") });
        clickZone (display, LCD_Comp::categoryZone);
        // 26 categories, numbered 0 to 25 in menu order. The number is what gets stored: "Keys" is
        // 1, "Bells" 18 and "Pads" 24.
        ASSERT_EQ (menusShown.back().size(), 26u);
        EXPECT_EQ (menusShown.back()[0].text, "- Not Assigned -");
        EXPECT_EQ (menusShown.back()[25].text, "Arpeggiator");
        EXPECT_EQ (editByte (234), 1);
        EXPECT_EQ (display.getCategory(), 1);

        // Dismissed: the category stays and the display shows it.
        answer ({ dismiss() });
        clickZone (display, LCD_Comp::categoryZone);
        // A dismissed menu returns 0, which must not be mistaken for category 0, "- Not Assigned
        // -". The earlier choice of 1 therefore has to survive.
        EXPECT_EQ (editByte (234), 1);
        EXPECT_EQ (display.getCategory(), 1);

        // From the bank grid's category column, for row (U2, P10).
        answer ({ pick ("Pads") });
        root().Action_Grid (91, 1, 9);
        // Action 88 is the click in the category column. As with the row menu, the row is selected
        // with 91 first.
        root().Action_Grid (88, 1, 9);
        EXPECT_EQ (state().bankStore[1]->CategoryNo (9), 24);

        // From the write page's display.
        root().Show_Window (102, false, 0);
        root().Action_Button (AppBar::writeId);
        ASSERT_NE (root().writePage, nullptr);
        answer ({ pick ("Bells") });
        clickZone (root().writePage->display, LCD_Comp::categoryZone);
        EXPECT_EQ (root().writePage->display.getCategory(), 18);
    }

    // Saves bank 3, loads the file into bank 4 and then offers a file with nothing in it. Menu
    // texts count banks from one and the bank store from zero, so these are bankStore[2] and
    // bankStore[3].
    TEST_F (RootViewFlow, BankFileMenuLoadsAndSavesAUserBank)
    {
        open();
        const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("bank", ".zez2_b");
        FileDialog::ScopedChooser dialog ([file] (const FileDialog::Request&) { return file; });
        root().Show_Window (102, false, 0);
        root().Action_Button (AppBar::banksId);

        // Each slot gets its own seed, 300 to 427, so a program loaded into the wrong slot shows
        // up as a mismatch.
        for (int p = 0; p < 128; ++p)
            state().bankStore[2]->SetData (p, SimulatedSynth::patternImage ((juce::uint32) (300 + p)));

        answer ({ pick ("Save Program Bank 3") });
        root().ComAction_BANK (BankComp::fileMenu);
        const auto& menu = menusShown.back();
        // Four load items start at id 100, a separator follows at index 4, and the save items
        // start at 200. Index 8 is thus the fourth save item, id 203.
        EXPECT_EQ (menu[0].id, 100);
        EXPECT_EQ (menu[0].text, "Load Program Bank To Bank 1");
        EXPECT_TRUE (menu[4].separator);
        EXPECT_EQ (menu[8].id, 203);
        // The file is 128 dumps of 2346 bytes each, 300288 bytes in all, with nothing before,
        // between or after them.
        EXPECT_EQ (file.getSize(), 128 * 2346);

        answer ({ pick ("Load Program Bank To Bank 4") });
        root().ComAction_BANK (BankComp::fileMenu);
        // The first, a middle and the last slot stand for the whole bank.
        for (int p : { 0, 64, 127 })
            EXPECT_EQ (state().bankStore[3]->GetData (p), SimulatedSynth::patternImage ((juce::uint32) (300 + p))) << p;

        // A file without any dump leaves the bank as it was.
        file.replaceWithText ("no dumps here at all");
        const auto bank3 = state().bankStore[3]->bankData;
        answer ({ pick ("Load Program Bank To Bank 4") });
        root().ComAction_BANK (BankComp::fileMenu);
        EXPECT_EQ (state().bankStore[3]->bankData, bank3);
        file.deleteFile();
    }

    // A bank file is packed and decoded with the state lock free: it is held
    // only to copy the bank out or the decoded programs in.
    TEST_F (RootViewFlow, BankFilesArePackedAndDecodedWithTheStateLockFree)
    {
        // GTEST_SKIP leaves the test at once, so the counts below are never judged in a build that
        // cannot observe the lock.
        if (! LockHoldWatch::watchesLocks())
            GTEST_SKIP() << "the sanitizer builds watch no locks";

        open();
        const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("bank", ".zez2_b");
        FileDialog::ScopedChooser dialog ([file] (const FileDialog::Request&) { return file; });
        for (int p = 0; p < 128; ++p)
            state().bankStore[2]->SetData (p, SimulatedSynth::patternImage ((juce::uint32) (500 + p)));

        {
            // The watch lives for one operation only. The enclosing block ends it before the load
            // gets a watch of its own, so the counts do not mix.
            LockHoldWatch watch (LockRecordingScope::mutexOf (state().stateLock));
            EXPECT_TRUE (root().saveBankFile (2));
            // Shows that the lock was taken at all. Without this, a save that skipped the lock
            // would pass the allocation check below.
            EXPECT_GE (watch.holds(), 1);
            // Allocation is the visible sign of work done under the lock. Copying the bank out
            // must therefore go into memory obtained before the lock is taken.
            EXPECT_EQ (watch.allocationsWhileHeld(), 0);
        }
        {
            LockHoldWatch watch (LockRecordingScope::mutexOf (state().stateLock));
            EXPECT_TRUE (root().Load_Program_Bank_As (3));
            EXPECT_GE (watch.holds(), 1);
            EXPECT_EQ (watch.allocationsWhileHeld(), 0);
        }

        EXPECT_EQ (state().bankStore[3]->bankData, state().bankStore[2]->bankData);
        file.deleteFile();
    }

    // The presets item copies a factory bank over the current user bank. The button answers only
    // while the grid shows a bank, since a category list is no single bank to fill.
    TEST_F (RootViewFlow, PresetsMenuFillsTheCurrentBankOnlyWhileTheGridListsABank)
    {
        open();
        root().Show_Window (102, false, 0);
        state().currentBank = 1;
        root().Action_Button (AppBar::banksId);

        // The submenu is named so that an item of the same text elsewhere in the menu cannot
        // match. Factory banks follow the four user banks, so "Factory Bank 2" is bankStore[5].
        answer ({ pick ("Factory Bank 2", "Load Factory Presets from") });
        root().ComAction_BANK (BankComp::presetsMenu);
        EXPECT_EQ (state().bankStore[1]->bankData, state().bankStore[5]->bankData);

        // While the grid lists a category the button does nothing.
        root().bankView->Action_CatCon (3);
        const auto shown = menusShown.size();
        root().ComAction_BANK (BankComp::presetsMenu);
        EXPECT_EQ (menusShown.size(), shown);
    }

    // A factory bank may be the source of presets but not the target. Choosing one as the target
    // must give one message, leave all eight banks alone and send nothing.
    TEST_F (RootViewFlow, PresetsMenuRefusesToFillAFactoryBankAndSaysWhy)
    {
        open();
        root().Show_Window (102, false, 0);
        // Index 6 is the third factory bank (6 - 4 + 1 = 3), the name the message has to give.
        state().currentBank = 6;
        root().Action_Button (AppBar::banksId);
        std::vector<juce::Array<juce::uint8>> before;
        for (int b = 0; b < 8; ++b)
            before.push_back (state().bankStore[b]->bankData);
        // Empties the synthesizer's log, so that any message found at the end was caused by the
        // refused fill.
        heardSysex();

        // The refusal is a message box, as every other refusal is.
        std::vector<juce::String> told;
        FileDialog::ScopedTeller teller ([&] (const juce::String& message) { told.push_back (message); });
        answer ({ pick ("Factory Bank 1", "Load Factory Presets from") });
        root().ComAction_BANK (BankComp::presetsMenu);

        // One menu means the refusal came without a confirmation menu.
        EXPECT_EQ (menusShown.size(), 1u);
        EXPECT_EQ (told, std::vector<juce::String> { "Factory Bank 3 mirrors the synthesizer's own programs: choose a user bank" });

        for (int b = 0; b < 8; ++b)
            EXPECT_EQ (state().bankStore[b]->bankData, before[(size_t) b]) << b;
        EXPECT_EQ (state().currentBank.load(), 6);
        settle();
        // settle() lets the synthesizer hear what was sent but does not clear its log, so a
        // message from the refused fill would still be found here.
        EXPECT_TRUE (heardSysex().empty());

        // Back on a user bank the same item fills it, with no question.
        state().currentBank = 2;
        // Marks one slot first, so that the comparison below does not pass merely because the bank
        // already held the factory programs.
        state().bankStore[2]->SetData (0, SimulatedSynth::patternImage (7));
        answer ({ pick ("Factory Bank 1", "Load Factory Presets from") });
        const auto menusBefore = menusShown.size();
        root().ComAction_BANK (BankComp::presetsMenu);
        EXPECT_EQ (menusShown.size(), menusBefore + 1);
        EXPECT_EQ (state().bankStore[2]->bankData, state().bankStore[4]->bankData);
    }
}

namespace
{
    // Every save that the root view and the bank view offer, into a folder
    // that cannot be written and over a folder of the file's name.
    TEST_F (RootViewFlow, ASaveThatCannotBeWrittenNamesTheFileAndReportsFailure)
    {
        open();
        root().Show_Window (102, false, 0);
        root().Action_Button (AppBar::banksId);
        root().Action_Grid (91, 1, 9);
        settle();

        // Two obstacles are set up here: directories that already occupy the names the saves want,
        // and a subfolder that refuses writing.
        const auto where = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("saves", "");
        where.getChildFile ("Mine.zez2_p").createDirectory();
        where.getChildFile ("Mine.zez2_b").createDirectory();
        const ReadOnlyFolder readOnly { where.getChildFile ("locked") };
        // The failures expected below rest on this folder refusing writes, so the test stops if it
        // does not.
        ASSERT_TRUE (readOnly.holds());

        juce::File chosen;
        // chosen is captured by reference, so each later assignment changes what the dialog
        // returns next.
        FileDialog::ScopedChooser dialog ([&] (const FileDialog::Request&) { return chosen; });
        std::vector<juce::String> told;
        FileDialog::ScopedTeller teller ([&] (const juce::String& message) { told.push_back (message); });

        const auto editName = state().workingBank.PatchGetName();
        const auto rowName = state().bankStore[1]->get_ProgramName (9);
        struct Route
        {
            const char* what;
            const char* file;
            std::function<void()> run;
        };
        // Each route queues its own answer and then opens its menu. The names were read beforehand
        // because the Save items contain them.
        const Route routes[] = {
            { "file menu", "Mine.zez2_p", [&] { answer ({ pick ("Save " + editName) }); root().Action_Button (AppBar::fileId); } },
            { "row menu", "Mine.zez2_p", [&] { answer ({ pick ("Save " + rowName) }); root().Action_Grid (90, 1, 9); } },
            { "bank file menu", "Mine.zez2_b", [&] { answer ({ pick ("Save Program Bank 2") }); root().ComAction_BANK (BankComp::fileMenu); } },
        };

        // Two folders and three routes give six failed saves, each with exactly one message. The
        // message quotes the file name without its path, so the expected text is the same in both
        // folders.
        for (const auto& folder : { readOnly.folder, where })
        {
            for (const auto& route : routes)
            {
                const auto what = juce::String (route.what) + " in " + folder.getFileName();
                told.clear();
                chosen = folder.getChildFile (route.file);
                route.run();
                EXPECT_EQ (told, std::vector<juce::String> { "The file could not be written: \"" + juce::String (route.file) + "\"" }) << what;
            }

            // The saves behind the menus say that nothing was written.
            chosen = folder.getChildFile ("Mine.zez2_p");
            // Called directly because a menu action hands no result back to the test, while the
            // save's false return must be checked too.
            EXPECT_FALSE (root().saveProgramFile (DSI_Program().Pack_Data (editBuffer(), false, 0, 0), "Mine"));
            chosen = folder.getChildFile ("Mine.zez2_b");
            EXPECT_FALSE (root().saveBankFile (0));
        }
        // A failed save must not leave a partial or temporary file behind either.
        EXPECT_EQ (readOnly.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

        // A cancelled dialog has nothing to say.
        told.clear();
        // An empty File stands for a cancelled dialog. It must be told apart from a failed write,
        // or cancelling would raise an error message.
        chosen = juce::File();
        answer ({ pick ("Save Program Bank 2") });
        root().ComAction_BANK (BankComp::fileMenu);
        EXPECT_TRUE (told.empty());
        where.deleteRecursively();
    }

    // Every load of a program or bank file that takes nothing: the message
    // says why, and the edit buffer, the banks and the plug-in programs stay.
    TEST_F (RootViewFlow, ARefusedProgramOrBankFileSaysWhyAndChangesNothing)
    {
        open();
        root().Show_Window (102, false, 0);
        root().Action_Button (AppBar::banksId);
        root().Action_Grid (91, 1, 9);
        settle();
        // Empties the log once before the loop. Inside it, the closing heardSysex() call of each
        // round does the same for the next.
        heardSysex();

        const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("load", ".syx");
        FileDialog::ScopedChooser dialog ([file] (const FileDialog::Request&) { return file; });
        std::vector<juce::String> told;
        FileDialog::ScopedTeller teller ([&] (const juce::String& message) { told.push_back (message); });

        const auto programDump = DSI_Program().Pack_Data (SimulatedSynth::patternImage (77), true, 0, 3);
        auto otherDevice = programDump;
        // Only the third byte is changed, so the dump keeps its length and its ending, and the
        // refusal has to come from the header.
        otherDevice.set (2, 0x30);
        struct Content
        {
            const char* what;
            juce::Array<juce::uint8> bytes;
            juce::String programMessage, bankMessage;
        };
        const juce::String name = "\"" + file.getFileName() + "\"";
        // The cut file keeps the first 1500 bytes, a good beginning without an end, and gives the
        // same message for programs and banks. The other two messages depend on what was being
        // loaded. The junk is 24 characters long, without the terminating zero.
        const Content contents[] = {
            { "cut short", juce::Array<juce::uint8> (programDump.begin(), 1500), "The file is cut short: " + name, "The file is cut short: " + name },
            { "another device's dump", otherDevice, "Not a program of this synthesizer: " + name, "Not a program bank of this synthesizer: " + name },
            { "junk", juce::Array<juce::uint8> ((const juce::uint8*) "just some words, no dump", 24), "Not a program of this synthesizer: " + name,
              "Not a program bank of this synthesizer: " + name },
        };

        struct Route
        {
            const char* what;
            bool bank;
            std::function<void()> run;
        };
        const Route routes[] = {
            { "file menu", false, [&] { answer ({ pick ("Load Single Program") }); root().Action_Button (AppBar::fileId); } },
            { "row menu", false, [&] { answer ({ pick ("Load Program ") }); root().Action_Grid (90, 1, 9); } },
            { "bank file menu", true, [&] { answer ({ pick ("Load Program Bank To Bank 2") }); root().ComAction_BANK (BankComp::fileMenu); } },
        };

        // One snapshot serves all nine combinations of three contents and three routes, because
        // none of them may change anything. A change left by one round would also show up in the
        // later ones.
        const auto programs = state().workingBank.bankData;
        std::vector<juce::Array<juce::uint8>> banks;
        for (int b = 0; b < 8; ++b)
            banks.push_back (state().bankStore[b]->bankData);

        for (const auto& content : contents)
        {
            file.replaceWithData (content.bytes.begin(), (size_t) content.bytes.size());
            for (const auto& route : routes)
            {
                const auto what = juce::String (route.what) + ", " + content.what;
                const auto before = editBuffer();
                told.clear();
                route.run();
                // Updates still under way are delivered before the checks, so a late change cannot
                // slip past them.
                settle();

                EXPECT_EQ (told, std::vector<juce::String> { route.bank ? content.bankMessage : content.programMessage }) << what;
                EXPECT_EQ (editBuffer(), before) << what;
                EXPECT_EQ (state().workingBank.bankData, programs) << what;
                for (int b = 0; b < 8; ++b)
                    EXPECT_EQ (state().bankStore[b]->bankData, banks[(size_t) b]) << what << " bank " << b;
                EXPECT_TRUE (heardSysex().empty()) << what;
            }
        }
        file.deleteFile();
    }
}

namespace
{
    // The row menu's Paste and "Load Program " on a factory row ask before
    // they overwrite the synthesizer's program; on a user row they do not.
    TEST_F (RootViewFlow, PasteAndLoadOnAFactoryRowAskBeforeTheyOverwriteTheSynthesizer)
    {
        open();
        root().Show_Window (102, false, 0);
        root().Action_Button (AppBar::banksId);

        // The clipboard holds one program, the file another.
        DSI_Program copied;
        // Each program gets a known name after its pattern is copied in, because the menu item and
        // the confirmation quote that name. The two differ in both name and contents, so storing
        // the wrong source would be noticed.
        copied.CopyFrom (SimulatedSynth::patternImage (11));
        copied.Rename ("ON THE CLIPBOARD");
        state().workingBank.Patch_Set (copied.programData);
        answer ({ pick ("Copy Program: " + state().workingBank.PatchGetName()) });
        root().Action_Button (AppBar::editId);
        // The expected image is taken from the clipboard itself, since that is what the paste
        // stores.
        const auto pasted = root().clipboard->programData;
        const auto pastedName = root().clipboard->GetName();

        DSI_Program fromFile;
        fromFile.CopyFrom (SimulatedSynth::patternImage (77));
        fromFile.Rename ("FROM A FILE");
        const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("row", ".syx");
        const auto dump = fromFile.Pack_Data (fromFile.programData, true, 0, 3);
        ASSERT_TRUE (file.replaceWithData (dump.begin(), (size_t) dump.size()));
        FileDialog::ScopedChooser dialog ([file] (const FileDialog::Request&) { return file; });

        struct Route
        {
            const char* item;
            const char* action;   // the confirmation's action, before " into <slot>"
            juce::Array<juce::uint8> image;
        };
        const Route routes[] = {
            { "Paste", "Paste ON THE CLIPBOARD", pasted },
            { "Load Program ", "Load FROM A FILE", fromFile.programData },
        };
        // Hides the fixture's Answer type inside this test. The fixture's answer() is unaffected
        // and still takes menu callbacks.
        enum class Answer
        {
            cancel,
            dismiss,
            confirm
        };

        for (const auto& route : routes)
        {
            // The Paste item contains the clipboard's name, whereas the load item is a fixed text
            // ending in a space. Wrapping route.item in a String makes the comparison one of text,
            // not of pointers.
            const juce::String rowItem = juce::String (route.item) == "Paste" ? "Paste " + pastedName : juce::String (route.item);

            for (const auto answerGiven : { Answer::cancel, Answer::dismiss, Answer::confirm })
            {
                const int bank = 4, program = 1;   // F1 P2
                const juce::String what = juce::String (route.item) + " answered " + juce::String ((int) answerGiven);
                const juce::String action = juce::String (route.action) + " into Factory Bank 1 P2";
                // Both copies of the slot are reset for every answer, so what an earlier
                // confirmation stored cannot pass for the result of this round.
                state().bankStore[bank]->SetData (program, SimulatedSynth::patternImage (3));
                synth.setProgram (bank, program, SimulatedSynth::patternImage (3));
                root().Action_Grid (91, bank, program);
                settle();
                // Drops the traffic caused by selecting the row, and the next line drops earlier
                // menus. The counts below then cover the row action alone.
                heardSysex();
                menusShown.clear();

                // Both answers are queued up front because the question opens while the row action
                // is still running. The first goes to the row menu, the second to the question.
                answer ({ pick (rowItem),
                          answerGiven == Answer::cancel ? pick ("Cancel") : answerGiven == Answer::dismiss ? dismiss()
                                                                                                           : pick (action) });
                root().Action_Grid (90, bank, program);
                settle();

                ASSERT_EQ (menusShown.size(), 2u) << what;
                const auto& question = menusShown[1];
                // The question is itself a menu of three rows: a heading, the action with its
                // destination, and Cancel. Index 4 reads as "Factory Bank 1" and program 1 as
                // "P2".
                ASSERT_EQ (question.size(), 3u) << what;
                EXPECT_EQ (question[0].text, "Overwrite Factory Bank 1 P2 on the synthesizer?") << what;
                EXPECT_EQ (question[1].text, action) << what;
                EXPECT_EQ (question[2].text, "Cancel") << what;

                const bool stored = answerGiven == Answer::confirm;
                const auto expected = stored ? route.image : SimulatedSynth::patternImage (3);
                EXPECT_EQ (state().bankStore[bank]->GetData (program), expected) << what;
                EXPECT_EQ (synth.getProgram (bank, program), expected) << what;
                // A confirmed overwrite sends exactly one message to the synthesizer. Cancelling
                // and dismissing both send none.
                EXPECT_EQ (heardSysex().size(), stored ? 1u : 0u) << what;
            }

            // A user row takes it without a question.
            state().bankStore[1]->SetData (9, SimulatedSynth::patternImage (3));
            root().Action_Grid (91, 1, 9);
            settle();
            menusShown.clear();
            answer ({ pick (rowItem) });
            root().Action_Grid (90, 1, 9);
            settle();
            // Only the row menu may appear. Had a question followed, the empty queue would have
            // dismissed it and the image checks below would fail too.
            EXPECT_EQ (menusShown.size(), 1u) << route.item;
            EXPECT_EQ (state().bankStore[1]->GetData (9), route.image) << route.item;
            EXPECT_EQ (synth.getProgram (1, 9), route.image) << route.item;
        }
        file.deleteFile();
    }
}

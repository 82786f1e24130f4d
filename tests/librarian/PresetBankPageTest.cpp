// The preset-bank page: its buttons and what they show, loading and saving
// preset and bank files through the menus and dialogs, making a slot current,
// renaming the current program and storing the edit buffer under a new name.
#include "librarian/Plugin_Bank.h"

#include "librarian/LibClass.h"

#include "LibraryFixtures.h"
#include "controller/PluginProcessor.h"
#include "support/HostHarness.h"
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

    // 2107 bytes in all. The image starts at byte 28, the offset the tests use to cut it out of a
    // file.
    constexpr int programChunkBytes = 28 + 2048 + 31;   // tags, image, switch block
    // 262168 bytes in all, with slot n starting at 24 + n * 2048.
    constexpr int bankChunkBytes = 24 + 128 * 2048;

    // Uses the processor's own wrapping, so the tags are not repeated here. The result ends with
    // the image and has no switch block; programFile() adds that.
    Bytes programChunk (const Bytes& programImage)
    {
        juce::MemoryBlock chunk;
        VelridAudioProcessor::wrapProgram (block (programImage), chunk);
        return bytesOf (chunk);
    }

    // A saved ".fxp" file: the program chunk, then the switch block with
    // "SEQ PLAY A", "SEQ PLAY B" and "EDIT LAYER B" off.
    Bytes programFile (const Bytes& programImage)
    {
        auto file = programChunk (programImage);
        // 28 letters and three zero bytes, one for each switch. The length has to be given, since
        // a zero byte would otherwise end the text.
        file.addArray ("ZEZ2VelridSwitchesVersion100\0\0\0", 31);
        return file;
    }

    class PresetBankPage : public ::testing::Test
    {
    protected:
        PresetBankPage()
        {
            page.setSize (1000, 528);   // the window's page area at its usual size
        }

        // clang-format off
        MidiCntrState& state()      { return host.state(); }
        // The bank holds the 128 slots and, apart from them, the edit buffer. Many tests here make
        // the two differ to see which one an action uses.
        Bank_Program& programs()    { return state().workingBank; }
        LibBut& button (int index)  { return *page.buttons[index]; }
        // clang-format on

        void click (int index) { WidgetEvents::press (button (index), 10, 10); }

        // Presses LOAD or SAVE and chooses a menu entry (0 dismisses the menu).
        void choose (int buttonIndex, int menuId)
        {
            // Replaces the popup menu until this function returns, so it must be in place before
            // the click. The entries are recorded before the choice is returned, which keeps them
            // even for a dismissed menu.
            ValueBox::ScopedChooser chooser { [&] (const juce::PopupMenu& m) {
                menus.push_back (WidgetRecords::itemsOf (m));
                return menuId;
            } };
            click (buttonIndex);
        }

        // clang-format off
        bool prompting() const                   { return LibraryFixtures::prompting (page.textBox); }
        juce::String promptTitle()               { return LibraryFixtures::promptTitle (page.textBox); }
        void answer (int id)                     { LibraryFixtures::answer (page.textBox, id); }
        void typeAnswer (const juce::String& t)  { LibraryFixtures::typeAnswer (page.textBox, t); }
        // clang-format on

        void setSlot (int slot, const Bytes& bytes)
        {
            // The slots belong to the state shared with the processor, so they are written under
            // its lock.
            const juce::ScopedLock sl (state().stateLock);
            programs().SetData (slot, bytes);
        }

        // Changes the edit buffer alone. The current slot keeps its old program until some action
        // copies the edit buffer into it.
        void setEditBuffer (const Bytes& bytes)
        {
            const juce::ScopedLock sl (state().stateLock);
            programs().Patch_Set (bytes);
        }

        // Returns a copy, so bytes taken before an action can be compared with those after it.
        Bytes slotBytes (int slot) { return programs().GetData (slot); }
        Bytes editBuffer() { return programs().Patch_Get(); }

        // All 16 characters of a slot's name, trailing blanks included.
        juce::String storedName (int slot)
        {
            // A temporary program does the decoding, so the name comes out the way the model reads
            // it.
            DSI_Program program;
            program.programData = slotBytes (slot);
            return program.GetName();
        }

        // Which of the six buttons show.
        std::vector<bool> shown()
        {
            // In the order of the page's button array: LOAD, SAVE, APPLY, RENAME, SET CURRENT,
            // DONE.
            std::vector<bool> s;
            for (int i = 0; i < Plugin_Bank::buttonCount; ++i)
                s.push_back (button (i).isVisible());
            return s;
        }

        // The folder of the processor's own preset bank file. The tests put their files beside it.
        juce::File folder() { return VelridAudioProcessor::presetBankFile().getParentDirectory(); }

        // Declared before the page, which is built on this processor and has to be destroyed
        // before it.
        HostHarness host;

        // Dialog answers, taken in order; a cancel once they run out.
        QueuedDialogAnswers answers;
        // Short names for the two lists inside answers, which must be declared above them to exist
        // when they are bound.
        std::deque<juce::File>& dialogs = answers.dialogs;
        std::vector<FileDialog::Request>& requests = answers.requests;
        // One entry for each menu opened, the latest at the back.
        std::vector<std::vector<WidgetRecords::MenuItem>> menus;

        Plugin_Bank page { &host.processor() };
    };

    using Entries = std::vector<std::pair<int, juce::String>>;

    // Reduces a menu to its ids and texts in the order shown, ready to compare with a literal
    // list.
    Entries entriesOf (const std::vector<WidgetRecords::MenuItem>& menu)
    {
        Entries e;
        for (const auto& item : menu)
            e.push_back ({ item.id, item.text });
        return e;
    }
}

TEST_F (PresetBankPage, LaysOutItsChildrenAndShowsOnlyTheButtonsThatApply)
{
    // The three arrays run in step, indexed like the page's buttons.
    const char* captions[] = { "LOAD", "SAVE", "APPLY", "RENAME", "SET CURRENT", "DONE" };
    const int ids[] = { 1211, 1209, 1206, 1203, 1316, 1201 };
    // The array order is not the order on screen: from y = 358 down come SET CURRENT, RENAME,
    // APPLY and, after a wider gap, DONE.
    const Rect bounds[] = { { 880, 10, 100, 34 }, { 880, 50, 100, 34 }, { 880, 438, 100, 34 }, { 880, 398, 100, 34 }, { 880, 358, 100, 34 }, { 880, 488, 100, 34 } };
    for (int i = 0; i < Plugin_Bank::buttonCount; ++i)
    {
        EXPECT_EQ (button (i).caption, captions[i]) << i;
        EXPECT_EQ (button (i).id, ids[i]) << i;
        EXPECT_EQ (button (i).fontHeight, 12.0f) << i;
        EXPECT_EQ (button (i).getBounds(), bounds[i]) << i;
    }

    auto& list = *page.list;
    EXPECT_EQ (list.getBounds(), Rect (20, 10, 334, 510));
    // 510 pixels of height at 34 a row make exactly 15 rows.
    EXPECT_EQ (list.visibleRows(), 15);
    EXPECT_EQ (list.getScrollBarEdge(), 302);
    EXPECT_EQ (list.backgroundColour, 0xFF373535u);
    EXPECT_EQ (list.getColours().name, 0xFFCCCCCCu);

    // No row selected: LOAD, SAVE and DONE.
    EXPECT_EQ (shown(), (std::vector<bool> { true, true, false, false, false, true }));

    // A press on a row selects it, and the list tells the page.
    WidgetEvents::press (list, 100, 5 * 34 + 10);
    // The press was at y = 5 * 34 + 10 = 180, inside row 5, which runs from 170 to 203.
    EXPECT_EQ (list.getSelectedSlot(), 5);
    EXPECT_EQ (shown(), (std::vector<bool> (6, true)));
}

TEST_F (PresetBankPage, PaintsItsBackgroundAndTheRuleAcrossTheTop)
{
    RecordingGraphics rec (page.getLocalBounds());
    rec.paint (page);

    // Fills are recorded in drawing order. The background has to come first, or it would cover the
    // rule.
    ASSERT_EQ (rec.fills.size(), 2u);
    EXPECT_EQ (rec.fills[0].bounds, juce::Rectangle<float> (0, 0, 1000, 528));
    EXPECT_EQ (rec.fills[0].colour(), juce::Colour (0xFF373535));
    EXPECT_EQ (rec.fills[1].bounds, juce::Rectangle<float> (0, 4, 1000, 2));
    EXPECT_EQ (rec.fills[1].colour(), juce::Colour (0xFF0A0A0A));
}

TEST_F (PresetBankPage, ButtonsOfOtherWidgetsAndADismissedMenuChangeNothing)
{
    // Has the page's LOAD id but is not one of its buttons. The page must go by the button itself,
    // not by the id.
    LibBut stranger ("LOAD", Plugin_Bank::loadId, 12.0f);
    {
        // Would choose an entry if a menu did open, so a wrong reaction shows up in the list of
        // menus.
        ValueBox::ScopedChooser chooser { [&] (const juce::PopupMenu& m) {
            menus.push_back (WidgetRecords::itemsOf (m));
            return Plugin_Bank::loadPresetItem;
        } };
        page.LibBut_Clicked (&stranger, Plugin_Bank::loadId);
    }
    EXPECT_TRUE (menus.empty());

    const auto before = slotBytes (0);
    choose (Plugin_Bank::loadButton, 0);
    choose (Plugin_Bank::saveButton, 0);
    // Both menus did open, so it was the dismissal that stopped the page before any file dialog.
    EXPECT_EQ (menus.size(), 2u);
    EXPECT_TRUE (requests.empty());
    EXPECT_EQ (slotBytes (0), before);
}

TEST_F (PresetBankPage, LoadsAPresetIntoTheCurrentProgramAndABankIntoAllProgramsOnly)
{
    {
        const juce::ScopedLock sl (state().stateLock);
        // A slot other than 0, so a load that always went to the first slot would be caught.
        state().hostSlot = 3;
    }
    const auto preset = folder().getChildFile ("one.fxp");
    const auto bank = folder().getChildFile ("all.fxb");
    // This file ends after the image. A preset without a switch block loads as well.
    writeFile (preset, programChunk (image (500)));
    // Slot n gets seed 1000 + n, which puts 1003 in the current slot 3 and 1127 in the last.
    writeFile (bank, bankChunk (1000));

    dialogs.push_back (preset);
    choose (Plugin_Bank::loadButton, Plugin_Bank::loadPresetItem);
    EXPECT_EQ (entriesOf (menus.back()), (Entries { { 11, "Load Single Preset" }, { 10, "Load Preset Bank" } }));
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_FALSE (requests[0].save);
    EXPECT_EQ (requests[0].title, "Load FX Preset");
    EXPECT_EQ (requests[0].filter, "*.fxp");
    // The preset goes to the current slot and the edit buffer alike. Were the edit buffer left
    // behind, the next copy of it into the slot would undo the load.
    EXPECT_EQ (slotBytes (3), image (500));
    EXPECT_EQ (editBuffer(), image (500));

    // A bank replaces the 128 programs, and the current one is chosen again:
    // the edit buffer takes the loaded program, and nothing is sent.
    host.takeSent();
    dialogs.push_back (bank);
    choose (Plugin_Bank::loadButton, Plugin_Bank::loadBankItem);
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[1].title, "Load FX Preset Bank");
    EXPECT_EQ (requests[1].filter, "*.fxb");
    EXPECT_EQ (slotBytes (0), image (1000));
    EXPECT_EQ (slotBytes (127), image (1127));
    EXPECT_EQ (state().hostSlot.load(), 3);
    EXPECT_EQ (editBuffer(), image (1003));
    EXPECT_TRUE (host.takeSent().empty());

    // A cancelled dialog, and a file that holds no chunk, change nothing.
    const auto foreign = folder().getChildFile ("other.fxp");
    writeFile (foreign, filled (2000, 0x41));
    // No answer is queued, so this dialog is cancelled. The foreign file follows with the next
    // one.
    choose (Plugin_Bank::loadButton, Plugin_Bank::loadPresetItem);
    dialogs.push_back (foreign);
    choose (Plugin_Bank::loadButton, Plugin_Bank::loadPresetItem);
    // The preset, the bank, the cancelled dialog and the foreign file.
    EXPECT_EQ (requests.size(), 4u);
    EXPECT_EQ (slotBytes (3), image (1003));
    EXPECT_EQ (editBuffer(), image (1003));
}

// After a bank is loaded, none of the four ways that fold the edit buffer
// into the current slot puts the sound from before the load over the loaded
// program, and a preset saved afterwards is named after it and holds it.
TEST_F (PresetBankPage, ABankLoadedIsKeptByEveryCopyOfTheEditBufferThatFollows)
{
    enum Copy
    {
        savePreset,
        setCurrent,
        addCurrent,
        hostChunk
    };
    const std::pair<Copy, const char*> copies[] = {
        { savePreset, "Save Preset as" },
        { setCurrent, "SET CURRENT" },
        { addCurrent, "ADD CURRENT" },
        { hostChunk, "the host's program chunk" },
    };

    const auto bank = folder().getChildFile ("all.fxb");
    writeFile (bank, bankChunk (1000));
    // The library page works on the same processor. Its ADD CURRENT is one of the four ways
    // tested.
    LibClass library { &host.processor() };

    for (const auto& [copy, what] : copies)
    {
        SCOPED_TRACE (what);
        // Byte 600 is not one that image() changes (its neighbours there are 591 and 688), so the
        // value 0x22 marks this edit and no seed's image.
        auto edited = image (500);   // the sound being edited before the load
        edited.set (600, 0x22);
        // The edit reaches the edit buffer only. It is still waiting to be copied into slot 3 when
        // the bank is loaded, which is the moment the test is about.
        setEditBuffer (edited);
        {
            const juce::ScopedLock sl (state().stateLock);
            state().hostSlot = 3;
        }

        dialogs.push_back (bank);
        // Loading the bank in each round also restores all the slots that the round before may
        // have changed.
        choose (Plugin_Bank::loadButton, Plugin_Bank::loadBankItem);
        ASSERT_EQ (slotBytes (3), image (1003));

        const auto file = folder().getChildFile ("copy.fxp");
        switch (copy)
        {
            case savePreset:
                dialogs.push_back (file);
                choose (Plugin_Bank::saveButton, Plugin_Bank::savePresetItem);
                // The name in the menu comes from the edit buffer, so this already tells whether
                // the load replaced it.
                EXPECT_EQ (menus.back().front().text, "Save Seed 1003 Preset as");
                EXPECT_EQ (requests.back().initialFile.getFileName(), "Seed 1003");
                break;
            case setCurrent:
                page.list->selectRow (9);
                click (Plugin_Bank::setCurrentButton);
                EXPECT_EQ (page.textBox->editor.getText().trimEnd(), "Seed 1003");
                typeAnswer ("Copied");
                // Compares bytes 300 to 1999. That leaves out the name at 235 to 250, which is now
                // "Copied", and takes in every byte that depends on the seed.
                EXPECT_EQ (Bytes (slotBytes (9).begin() + 300, 1700), Bytes (image (1003).begin() + 300, 1700));
                // SET CURRENT has made slot 9 current. Applying row 3 goes back to the loaded
                // program, which the checks after the switch expect.
                page.list->selectRow (3);
                click (Plugin_Bank::applyButton);
                break;
            case addCurrent:
                WidgetEvents::press (*library.buttons[LibClass::addCurrentButton], 10, 10);
                LibraryFixtures::typeAnswer (library.textBox, "Added");
                ASSERT_EQ (library.list->LIB.size(), 1);
                // The name differs by now, so one byte is compared: the one that would be 0x22 had
                // the old edit been added.
                EXPECT_EQ (bytesOf (library.list->LIB.GET_MEM (0))[600], image (1003)[600]);
                library.list->LIB.clear();
                break;
            case hostChunk:
            {
                juce::MemoryBlock chunk;
                host.processor().getCurrentProgramStateInformation (chunk);
                // Stops the test before the image is read from offset 28 of a chunk that is too
                // short.
                ASSERT_GE (chunk.getSize(), (size_t) 28 + 2048);
                EXPECT_EQ (Bytes (static_cast<const juce::uint8*> (chunk.getData()) + 28, 2048), image (1003));
                break;
            }
        }

        // Holds for all four ways: whatever was copied, slot 3 has the bank's program and not the
        // edit.
        EXPECT_EQ (slotBytes (3), image (1003));

        // A preset saved now is the loaded program, under its name.
        dialogs.push_back (file);
        choose (Plugin_Bank::saveButton, Plugin_Bank::savePresetItem);
        EXPECT_EQ (requests.back().initialFile.getFileName(), "Seed 1003");
        EXPECT_EQ (readFile (file), programFile (image (1003)));
    }
}

// The preset saved is the edit buffer, so the menu and the file name it
// proposes carry the edit buffer's name, not a stale one of the slot.
TEST_F (PresetBankPage, SavingThePresetNamesTheProgramItWrites)
{
    setSlot (0, image (1));
    setEditBuffer (image (8));   // chosen on the synthesizer since
    {
        const juce::ScopedLock sl (state().stateLock);
        state().hostSlot = 0;
    }

    const auto file = folder().getChildFile ("Seed 8.fxp");
    dialogs.push_back (file);
    choose (Plugin_Bank::saveButton, Plugin_Bank::savePresetItem);

    EXPECT_EQ (menus.back().front().text, "Save Seed 8 Preset as");
    EXPECT_EQ (requests.back().initialFile.getFileName(), "Seed 8");
    EXPECT_EQ (readFile (file), programFile (image (8)));
    // Saving also stores the edit buffer in the current slot, so slot 0 goes from seed 1 to seed
    // 8.
    EXPECT_EQ (slotBytes (0), image (8));
}

TEST_F (PresetBankPage, SavesTheCurrentProgramOrTheBankUnderTheProposedNames)
{
    setSlot (0, image (7));
    setEditBuffer (image (7));
    {
        const juce::ScopedLock sl (state().stateLock);
        // -1 stands for no current program.
        state().hostSlot = -1;
    }

    const auto presetFile = folder().getChildFile ("Seed 7.fxp");
    dialogs.push_back (presetFile);
    choose (Plugin_Bank::saveButton, Plugin_Bank::savePresetItem);

    // A save with no current program saves program 0.
    EXPECT_EQ (state().hostSlot.load(), 0);
    // Slot 0 and the edit buffer hold the same program here, so the name in the menu is the same
    // whichever is used.
    EXPECT_EQ (entriesOf (menus.back()), (Entries { { 21, "Save Seed 7 Preset as" }, { 20, "Save Preset Bank as" } }));
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_TRUE (requests[0].save);
    EXPECT_EQ (requests[0].title, "Save FX Preset");
    EXPECT_EQ (requests[0].filter, "*.fxp");
    EXPECT_EQ (requests[0].initialFile.getFileName(), "Seed 7");
    EXPECT_EQ (readFile (presetFile), programFile (image (7)));

    // A name typed without an extension gets ".fxb".
    dialogs.push_back (folder().getChildFile ("mine"));
    choose (Plugin_Bank::saveButton, Plugin_Bank::saveBankItem);
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[1].title, "Save FX Preset Bank");
    EXPECT_EQ (requests[1].filter, "*.fxb");
    EXPECT_EQ (requests[1].initialFile.getFileName(), "ZEZ2 Preset Bank");
    const auto bankBytes = readFile (folder().getChildFile ("mine.fxb"));
    // Checked before the slice below, which would otherwise read past the end of a short file.
    ASSERT_EQ (bankBytes.size(), bankChunkBytes);
    // The 24 tag bytes are followed directly by slot 0.
    EXPECT_EQ (Bytes (bankBytes.begin() + 24, 2048), image (7));
}

TEST_F (PresetBankPage, ASaveThatCannotBeWrittenNamesTheFileInAMessage)
{
    folder().getChildFile ("Mine.fxp").createDirectory();   // folders where the files would go
    folder().getChildFile ("Mine.fxb").createDirectory();
    const ReadOnlyFolder readOnly { folder().getChildFile ("locked") };
    ASSERT_TRUE (readOnly.holds());

    // Two reasons for failure, each with a preset and a bank: a folder that takes no new files,
    // and a folder of the same name where the file should go.
    for (const auto& where : { readOnly.folder, folder() })
    {
        for (const auto& [item, name] : { std::pair<int, const char*> { Plugin_Bank::savePresetItem, "Mine.fxp" },
                                          std::pair<int, const char*> { Plugin_Bank::saveBankItem, "Mine.fxb" } })
        {
            // Names the place and the file in a failure report, since the loops share the checks
            // below.
            const auto what = where.getFileName() + " " + name;
            dialogs.push_back (where.getChildFile (name));
            choose (Plugin_Bank::saveButton, item);
            EXPECT_EQ (promptTitle(), "The file could not be written: \"" + juce::String (name) + "\"") << what;
            // The message uses the page's text box with the text field and CANCEL hidden, which
            // leaves OK as the way out.
            EXPECT_FALSE (page.textBox->cancelButton.isVisible()) << what;
            EXPECT_FALSE (page.textBox->editor.isVisible()) << what;
            answer (TextInputCont::okButtonId);
            // The same box is used for each message. It must be closed here, or the next round
            // could read this round's text and pass.
            EXPECT_FALSE (prompting()) << what;
        }
    }
    // Counts hidden and temporary leftovers too, not just the file asked for.
    EXPECT_EQ (readOnly.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    // The processor's saves say so too; a save that goes through says nothing.
    EXPECT_FALSE (host.processor().save_ProgramStateInformation (readOnly.folder.getChildFile ("x.fxp")));
    // Called directly, the processor reports the failure through its return value.
    EXPECT_FALSE (host.processor().save_BankStateInformation (folder().getChildFile ("Mine.fxb")));
    dialogs.push_back (folder().getChildFile ("fine.fxb"));
    choose (Plugin_Bank::saveButton, Plugin_Bank::saveBankItem);
    EXPECT_FALSE (prompting());
    EXPECT_EQ (readFile (folder().getChildFile ("fine.fxb")).size(), bankChunkBytes);
}

TEST_F (PresetBankPage, ARefusedPresetOrBankFileSaysWhyAndChangesNothing)
{
    // Each slot gets a different program and the edit buffer one that is in no slot, so any byte
    // that a refused file brought in would show.
    for (int slot = 0; slot < 128; ++slot)
        setSlot (slot, image (slot));
    setEditBuffer (image (900));
    {
        const juce::ScopedLock sl (state().stateLock);
        state().hostSlot = 4;
    }

    const auto preset = programChunk (image (500));
    const auto bank = bankChunk (1000);
    const auto junk = filled (3000, 'j');
    struct Case
    {
        int item;
        const char* file;
        Bytes bytes;   // none: the file is not there
        const char* message;
    };
    // What the file starts with is judged before its length. The 3000 junk bytes are far too few
    // for a bank, yet the answer is "Not a preset bank". Ten bytes that agree with the tags as far
    // as they go, or no bytes at all, count as cut short.
    const Case cases[] = {
        // clang-format off
        { Plugin_Bank::loadPresetItem, "a.fxp", Bytes (preset.begin(), 1000),   "The file is cut short: \"a.fxp\"" },
        { Plugin_Bank::loadPresetItem, "a.fxp", Bytes (preset.begin(), 10),     "The file is cut short: \"a.fxp\"" },
        { Plugin_Bank::loadPresetItem, "a.fxp", {},                             "The file is cut short: \"a.fxp\"" },
        { Plugin_Bank::loadPresetItem, "b.fxb", bank,                           "Not a preset of this plug-in: \"b.fxb\"" },
        { Plugin_Bank::loadPresetItem, "j.fxp", junk,                           "Not a preset of this plug-in: \"j.fxp\"" },
        { Plugin_Bank::loadPresetItem, "gone.fxp", {},                          "The file could not be read: \"gone.fxp\"" },
        { Plugin_Bank::loadBankItem,   "b.fxb", Bytes (bank.begin(), 100000),   "The file is cut short: \"b.fxb\"" },
        { Plugin_Bank::loadBankItem,   "a.fxp", preset,                         "Not a preset bank of this plug-in: \"a.fxp\"" },
        { Plugin_Bank::loadBankItem,   "j.fxb", junk,                           "Not a preset bank of this plug-in: \"j.fxb\"" },
        // clang-format on
    };

    // A copy of the whole bank, compared after each refused file.
    const auto programsBefore = programs().bankData;
    for (const auto& c : cases)
    {
        const auto file = folder().getChildFile (c.file);
        // Names come back from case to case, so the file of the case before is removed first.
        file.deleteFile();
        // Empty bytes mean two things in the table: "a.fxp" is written as an empty file, while
        // "gone.fxp" is not written at all.
        if (juce::String (c.file) != "gone.fxp")
            writeFile (file, c.bytes);

        dialogs.push_back (file);
        choose (Plugin_Bank::loadButton, c.item);
        EXPECT_EQ (promptTitle(), c.message) << c.message;
        EXPECT_FALSE (page.textBox->cancelButton.isVisible()) << c.message;
        answer (TextInputCont::okButtonId);
        EXPECT_FALSE (prompting()) << c.message;

        EXPECT_EQ (programs().bankData, programsBefore) << c.message;
        EXPECT_EQ (editBuffer(), image (900)) << c.message;
        EXPECT_EQ (state().hostSlot.load(), 4) << c.message;
    }
}

TEST_F (PresetBankPage, ASavedPresetHoldsTheEditsAndProposesANameThatIsAFileName)
{
    auto edited = image (9);
    edited.set (400, 0x55);
    setSlot (2, image (9));
    // The slash is put into the slot's name and, below, the edit buffer's, so the proposal has to
    // deal with it whichever it is taken from.
    programs().set_ProgramName (2, "Lead/Bass");
    setEditBuffer (edited);
    programs().PatchSetName ("Lead/Bass");
    // Read back after the renaming, so the expected bytes have both the new name and the edit at
    // byte 400.
    edited = editBuffer();
    {
        const juce::ScopedLock sl (state().stateLock);
        state().hostSlot = 2;
    }

    const auto file = folder().getChildFile ("x.fxp");
    dialogs.push_back (file);
    choose (Plugin_Bank::saveButton, Plugin_Bank::savePresetItem);

    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].initialFile.getParentDirectory(),
               juce::File::getSpecialLocation (juce::File::userDocumentsDirectory));
    // Only the proposed file name loses the slash. The program inside the file keeps it, as the
    // comparison with the edited bytes shows.
    EXPECT_FALSE (requests[0].initialFile.getFileName().containsChar ('/'));

    const auto saved = readFile (file);
    ASSERT_EQ (saved.size(), programChunkBytes);
    EXPECT_EQ (Bytes (saved.begin() + 28, 2048), edited);
    // Slot 2 had the program without the edit at byte 400; the save has stored it there.
    EXPECT_EQ (slotBytes (2), edited);
}

TEST_F (PresetBankPage, ApplyMakesTheSelectedSlotCurrentAndSendsNothing)
{
    setSlot (5, image (55));
    // Drops whatever the set-up sent, so the last check is about APPLY alone.
    host.takeSent();

    page.list->selectRow (5);
    click (Plugin_Bank::applyButton);

    EXPECT_EQ (state().hostSlot.load(), 5);
    // Making a slot current also loads it into the edit buffer. With the slot number changed
    // alone, the next copy would put the old sound over seed 55.
    EXPECT_EQ (editBuffer(), image (55));
    EXPECT_EQ (host.processor().getCurrentProgram(), 5);
    EXPECT_TRUE (host.takeSent().empty());
}

TEST_F (PresetBankPage, RenameActsOnTheCurrentProgramNotTheSelectedRow)
{
    setSlot (0, image (1));
    setEditBuffer (image (1));
    setSlot (5, image (5));
    // Given to the slot but not to the edit buffer. The 4 found in the text box below therefore
    // comes from the slot.
    programs().SetCategory (0, 4);
    // Row 5 is selected to mislead: RENAME must still offer and change slot 0.
    page.list->selectRow (5);

    click (Plugin_Bank::renameButton);
    ASSERT_TRUE (prompting());
    EXPECT_EQ (page.textBox->getBounds(), page.getLocalBounds());
    EXPECT_EQ (promptTitle(), "Rename Seed 1:");
    // Proposed without the trailing blanks, unlike the name that SET CURRENT offers.
    EXPECT_EQ (page.textBox->editor.getText(), "Seed 1");
    EXPECT_TRUE (page.textBox->editor.isVisible());
    EXPECT_EQ (page.textBox->category, 4);
    EXPECT_EQ (page.textBox->okButton.caption, "OK");
    EXPECT_EQ (page.textBox->cancelButton.caption, "CANCEL");
    // The box remembers which button opened it, which tells the page what to do with the answer,
    // as RENAME and SET CURRENT share the box.
    EXPECT_EQ (page.textBox->action, Plugin_Bank::renameId);

    page.textBox->category = 9;
    typeAnswer ("Warm Pad");

    EXPECT_FALSE (prompting());
    // A closed box is parked outside the page's area as well as hidden.
    EXPECT_EQ (page.textBox->getBounds(), Rect (-100, -100, 50, 50));
    EXPECT_EQ (storedName (0), "Warm Pad        ");
    EXPECT_EQ (programs().CategoryNo (0), 9);
    EXPECT_EQ (storedName (5), "Seed 5          ");

    // The sound being edited carries the new name, so a later save of the
    // current program keeps it.
    EXPECT_EQ (programs().PatchGetName(), "Warm Pad        ");
    EXPECT_EQ (programs().PatchGetCat(), 9);
    // Saving copies the edit buffer over slot 0. Had RENAME changed the slot alone, "Seed 1" would
    // be back after this.
    host.processor().save_ProgramStateInformation (folder().getChildFile ("p.fxp"));
    EXPECT_EQ (storedName (0), "Warm Pad        ");
}

TEST_F (PresetBankPage, RenamingWithAnEmptyTextOrCancellingKeepsTheName)
{
    setSlot (0, image (1));
    programs().SetCategory (0, 4);
    // RENAME shows only while a row is selected.
    page.list->selectRow (0);

    click (Plugin_Bank::renameButton);
    page.textBox->category = 12;
    // The two answers are taken separately: an empty text leaves the name alone, but the category
    // 12 is still stored.
    typeAnswer ("");
    EXPECT_EQ (storedName (0), "Seed 1          ");
    EXPECT_EQ (programs().CategoryNo (0), 12);

    click (Plugin_Bank::renameButton);
    page.textBox->editor.setText ("Other", false);
    page.textBox->category = 2;
    // CANCEL drops both the text and the category, so the 12 from the first round stays.
    answer (TextInputCont::cancelButtonId);
    EXPECT_FALSE (prompting());
    EXPECT_EQ (page.textBox->getBounds(), Rect (-100, -100, 50, 50));
    EXPECT_EQ (storedName (0), "Seed 1          ");
    EXPECT_EQ (programs().CategoryNo (0), 12);
}

TEST_F (PresetBankPage, SetCurrentStoresTheEditBufferInTheSelectedSlotUnderTheConfirmedName)
{
    struct Case
    {
        const char* editName;
        const char* proposed;
    };
    // A program called "---Init---" or left blank is offered as "Untitled". Any other name is
    // offered in its full sixteen characters, blanks included.
    const Case cases[] = {
        { "---Init---", "Untitled" },
        { "", "Untitled" },
        { "Brass", "Brass           " },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.editName);
        DSI_Program edited;
        edited.programData = image (3);
        // Marks the edit with a byte that image() leaves alone, so it can be told from plain seed
        // 3.
        edited.programData.set (500, 0x33);
        edited.Rename (c.editName);
        // Slot 0 is current and differs from the edit buffer. It must end up with the edits under
        // their old name, so they have to be stored there before slot 7 becomes current.
        setSlot (0, image (1));
        setSlot (7, image (70));
        setEditBuffer (edited.programData);
        {
            const juce::ScopedLock sl (state().stateLock);
            state().hostSlot = 0;
        }
        page.list->selectRow (7);

        click (Plugin_Bank::setCurrentButton);
        ASSERT_TRUE (prompting());
        EXPECT_EQ (promptTitle(), "Preset name: ");
        EXPECT_EQ (page.textBox->editor.getText(), c.proposed);
        EXPECT_FALSE (page.textBox->categoryShown);
        EXPECT_EQ (page.textBox->action, Plugin_Bank::setCurrentId);

        typeAnswer ("Horns");
        EXPECT_FALSE (prompting());
        EXPECT_EQ (page.textBox->getBounds(), Rect (-100, -100, 50, 50));

        // The confirmed name is the one difference allowed between what was edited and what slot 7
        // receives.
        auto expected = edited;
        expected.Rename ("Horns");
        EXPECT_EQ (slotBytes (7), expected.programData);
        EXPECT_EQ (storedName (7), "Horns           ");
        EXPECT_EQ (state().hostSlot.load(), 7);
        // The edit buffer takes the new name too, or the next copy into slot 7 would bring the old
        // one back.
        EXPECT_EQ (editBuffer(), expected.programData);
        // The program that was current keeps the edits it had.
        EXPECT_EQ (slotBytes (0), edited.programData);
    }
}

TEST_F (PresetBankPage, SetCurrentCancelledStoresNothingInTheSelectedSlot)
{
    setSlot (7, image (70));
    // Differs from the selected slot, so a store made before the name was confirmed would show in
    // slot 7.
    setEditBuffer (image (3));
    page.list->selectRow (7);

    click (Plugin_Bank::setCurrentButton);
    answer (TextInputCont::cancelButtonId);

    EXPECT_FALSE (prompting());
    EXPECT_EQ (slotBytes (7), image (70));
    // The current program stays the first one, since a cancel must not move it to the selected row
    // either.
    EXPECT_EQ (state().hostSlot.load(), 0);
}

// What the host shows of the plug-in programs: every change of their names
// or of the current program reaches the host as one program change of its
// display, on the message thread, whichever thread made it; a copy that
// changes nothing the host shows tells it nothing.
#include "LibraryFixtures.h"
#include "controller/PluginProcessor.h"
#include "librarian/LibClass.h"
#include "librarian/Plugin_Bank.h"
#include "support/HostHarness.h"
#include "widgets/ValueBox.h"
#include "widgets/WidgetEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
    using namespace LibraryFixtures;

    // Gives the bytes of a program file as the processor itself wraps them, so a file written from
    // them has the form its own loader expects.
    Bytes programChunk (const Bytes& programImage)
    {
        juce::MemoryBlock chunk;
        VelridAudioProcessor::wrapProgram (block (programImage), chunk);
        return bytesOf (chunk);
    }

    // Runs work on a thread of its own, as a host's thread, the audio thread
    // or the MIDI input thread would.
    void onAnotherThread (const std::function<void()>& work)
    {
        // The join comes at once, so work has finished when this returns: the lambdas may capture
        // locals by reference, and a case tests which thread made the change, not a race.
        std::thread t (work);
        t.join();
    }

    class HostDisplay : public ::testing::Test
    {
    protected:
        HostDisplay()
        {
            page.setSize (1000, 528);
            library.setSize (1000, 528);
            // Each slot's name carries its number, as "Seed 5" for slot 5, so the name the host
            // reads back tells which image it came from.
            for (int slot = 0; slot < 128; ++slot)
                programs().SetData (slot, image (slot));
            // Slot 2 is the current program from which each test starts; settle() then drops what
            // this setup itself announced.
            host.processor().setCurrentProgram (2);
            settle();
        }

        // clang-format off
        MidiCntrState& state()      { return host.state(); }
        Bank_Program& programs()    { return state().workingBank; }
        juce::File folder()         { return VelridAudioProcessor::presetBankFile().getParentDirectory(); }
        void press (LibBut& b)      { WidgetEvents::press (b, 10, 10); }
        // clang-format on

        // The message thread's poll, as the timer runs it, and whatever the
        // host heard until then forgotten.
        void settle()
        {
            // The hop has to come first: it delivers what is still pending, and the take then
            // empties the record. The other way round, setup changes would be counted as the
            // test's own.
            host.dispatchHop();
            host.takeProgramChanges();
        }

        void choose (int buttonIndex, int menuId)
        {
            // Answers the popup menu in place of a user, and only within this scope, so the press
            // has to happen while the chooser lives.
            ValueBox::ScopedChooser chooser { [&] (const juce::PopupMenu&) { return menuId; } };
            press (*page.buttons[buttonIndex]);
        }

        // Declared before the pages, which hold a pointer to its processor: members are built in
        // this order and destroyed in reverse, so the processor outlives both.
        HostHarness host;
        QueuedDialogAnswers answers;
        Plugin_Bank page { &host.processor() };
        LibClass library { &host.processor() };
    };
}

TEST_F (HostDisplay, EveryChangeOfTheProgramsOrTheCurrentOneReachesTheHostOnceOnTheMessageThread)
{
    const auto preset = folder().getChildFile ("one.fxp");
    const auto bank = folder().getChildFile ("all.fxb");
    writeFile (preset, programChunk (image (500)));
    writeFile (bank, bankChunk (1000));

    struct Change
    {
        // Names the case in a failure's trace.
        const char* what;
        std::function<void()> make;
        const char* shownAfter;   // the current program's name the host reads back
    };

    const Change changes[] = {
        { "APPLY on the preset-bank page", [&] {
             page.list->selectRow (5);
             press (*page.buttons[Plugin_Bank::applyButton]);
         },
          "Seed 5" },
        { "SET CURRENT", [&] {
             page.list->selectRow (7);
             press (*page.buttons[Plugin_Bank::setCurrentButton]);
             typeAnswer (page.textBox, "Horns");
         },
          "Horns" },
        { "RENAME", [&] {
             press (*page.buttons[Plugin_Bank::renameButton]);
             typeAnswer (page.textBox, "Renamed");
         },
          "Renamed" },
        { "a preset bank loaded", [&] {
             // The file is queued before the press, since choosing the menu item asks for it. The
             // bank's images count from 1000, so current slot 2 becomes "Seed 1002".
             answers.dialogs.push_back (bank);
             choose (Plugin_Bank::loadButton, Plugin_Bank::loadBankItem);
         },
          "Seed 1002" },
        { "a preset loaded", [&] {
             answers.dialogs.push_back (preset);
             choose (Plugin_Bank::loadButton, Plugin_Bank::loadPresetItem);
         },
          "Seed 500" },
        { "the library's APPLY", [&] {
             library.list->LIB.ADD_MEM (block (image (40)));
             library.list->Populate_Lib (0);
             library.list->setListIndex (0, true);
             press (*library.buttons[LibClass::applyButton]);
         },
          "Seed 40" },
        { "ADD CURRENT of a renamed edit buffer", [&] {
             // The edit buffer's name differs from the one typed for the library entry, which
             // shows that the host gets the program's name and not the entry's.
             programs().PatchSetName ("Named Anew");
             press (*library.buttons[LibClass::addCurrentButton]);
             typeAnswer (library.textBox, "In The Library");
         },
          "Named Anew" },
        { "the host's program chunk of a renamed edit buffer", [&] {
             programs().PatchSetName ("Chunked");
             juce::MemoryBlock chunk;
             onAnotherThread ([&] { host.processor().getCurrentProgramStateInformation (chunk); });
         },
          "Chunked" },
        { "the host's program choice, on its own thread", [&] {
             onAnotherThread ([&] { host.processor().setCurrentProgram (9); });
         },
          "Seed 9" },
        { "the host's rename", [&] {
             // Index 2 is the current program, so the new name is also the one read back.
             host.processor().changeProgramName (2, "Host Named");
         },
          "Host Named" },
        { "the host's state", [&] {
             juce::MemoryBlock saved;
             host.processor().getStateInformation (saved);
             // Skips the 24 bytes ahead of the programs and two images of 2048 bytes, 4120 in all,
             // to reach slot 2; its first letter changes, so "Seed 2" becomes "Qeed 2".
             static_cast<juce::uint8*> (saved.getData())[24 + 2 * 2048 + ProgramImage::nameByte] = 'Q';
             host.processor().setStateInformation (saved.getData(), (int) saved.getSize());
         },
          "Qeed 2" },
        { "a program change in the host's MIDI, on the audio thread", [&] {
             // Here and in the two cases below the expected name is the one from before the
             // change, so the count and the thread carry the check.
             onAnotherThread ([&] { host.runBlock (midiOf ({ { juce::MidiMessage::programChange (1, 20), 0 } })); });
         },
          "Seed 2" },
        { "a program change from the synthesizer, on the MIDI input thread", [&] {
             onAnotherThread ([&] { host.synthIn().injectMessage (juce::MidiMessage::programChange (1, 30)); });
         },
          "Seed 2" },
        { "the editor's program choice", [&] {
             state().PROGRAM_MESSAGE (1 * 128 + 4, true, true, false);
         },
          "Seed 2" },
    };

    for (const auto& c : changes)
    {
        SCOPED_TRACE (c.what);
        // All cases share one fixture, so each goes back to slot 2 and has that step's own
        // announcement dropped before its change is made.
        host.processor().setCurrentProgram (2);
        settle();

        c.make();

        // Nothing reaches the host from within the change itself.
        EXPECT_EQ (host.takeProgramChanges().heard, 0);

        // The change is delivered only by this hop. Taking the record also empties it, so the
        // second hop below would reveal an announcement made twice.
        host.dispatchHop();
        const auto heard = host.takeProgramChanges();
        EXPECT_EQ (heard.heard, 1);
        EXPECT_EQ (heard.offMessageThread, 0);
        EXPECT_EQ (heard.currentName, c.shownAfter);

        host.dispatchHop();
        EXPECT_EQ (host.takeProgramChanges().heard, 0);

        // Undoes what the case wrote to the bank; whatever this announces is dropped by settle()
        // at the start of the next case.
        for (int slot = 0; slot < 128; ++slot)
            programs().SetData (slot, image (slot));
    }
}

TEST_F (HostDisplay, ACopyThatChangesNothingTheHostShowsTellsItNothing)
{
    const std::pair<const char*, std::function<void()>> copies[] = {
        { "the host's program chunk", [&] {
             juce::MemoryBlock chunk;
             host.processor().getCurrentProgramStateInformation (chunk);
         } },
        { "ADD CURRENT", [&] {
             // The same button announces a change in the test above, where the edit buffer had
             // been renamed first. Here its name is unchanged, and "Kept" names only the library
             // entry.
             press (*library.buttons[LibClass::addCurrentButton]);
             typeAnswer (library.textBox, "Kept");
         } },
        { "an edit", [&] { host.processor().setParameter (10, 0.25f); } },
    };

    for (const auto& [what, copy] : copies)
    {
        SCOPED_TRACE (what);
        copy();
        host.dispatchHop();
        EXPECT_EQ (host.takeProgramChanges().heard, 0);
    }
}

// Does without the fixture, whose constructor fills the bank and settles: that would hide an
// announcement made at the start.
TEST (HostDisplayAtStart, ANewInstanceTellsTheHostNothingOfTheProgramsItStartedWith)
{
    // The instance that goes leaves its programs in the automatic preset
    // bank, which the next one reads at its start.
    HostHarness host;
    host.processor().changeProgramName (0, "Left Behind");
    host.recreate();
    // Proves that the new instance did read the saved bank; otherwise the zero below would say
    // nothing about loaded programs.
    ASSERT_EQ (host.processor().getProgramName (0), "Left Behind");

    host.dispatchHop();
    EXPECT_EQ (host.takeProgramChanges().heard, 0);
}

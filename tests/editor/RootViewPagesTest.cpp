/*
 * Checks how the root view opens, stacks, lays out and closes its pages and windows, and how the
 * bank view follows the current program. The tests press buttons by calling the action handlers or
 * sending change messages synchronously, then look at the root view's pointers and flags,
 * component bounds, the bank store and the simulated synthesizer. The current bank and program
 * live in a state that outlasts the editor, so some tests set them before a page opens. The
 * numeric codes passed to the Action methods are the ones the real controls send. What goes over
 * MIDI must be settled before it is compared.
 */
#include "tests/editor/RootViewFixture.h"

#include "editor/AboutPanel.h"
#include "editor/AppBar.h"
#include "editor/EditorPanel.h"
#include "editor/GroupClass.h"
#include "editor/KeyBrd.h"
#include "librarian/BankComp.h"
#include "librarian/Lib_Manager_Comp.h"
#include "librarian/WriteSnd.h"
#include "librarian/xMitter.h"
#include "model/DSIProgram.h"
#include "controller/MIDI_OUT_Control.h"
#include "model/DSIProgBank.h"
#include "sequencer/SEQ_win.h"
#include "sequencer/SeqPanel.h"
#include "widgets/KroLabel.h"
#include "widgets/KroSwitch.h"
#include "widgets/LCD_Comp.h"

namespace
{
    // Counts direct children only and doesn't search deeper. The cast also matches classes derived
    // from T. A count of the tree finds a page left behind after the root view's own pointer to it
    // was cleared or replaced.
    template <typename T>
    int childrenOfType (const juce::Component& parent)
    {
        int n = 0;
        for (auto* c : parent.getChildren())
            n += dynamic_cast<T*> (c) != nullptr ? 1 : 0;
        return n;
    }

    TEST_F (RootViewFlow, FirstEditorShowsTheAboutBoxForTwoSecondsAndLaterOnesDoNot)
    {
        open();
        ASSERT_NE (root().aboutBox, nullptr);
        // The interval is in milliseconds, so 2000 is the two seconds of the test's name.
        EXPECT_TRUE (root().aboutBox->isTimerRunning());
        EXPECT_EQ (root().aboutBox->getTimerInterval(), 2000);

        // Its timer closes it through its change message.
        root().aboutBox->timerCallback();
        // Sent synchronously, the message reaches the root view now instead of on a later turn of
        // the message loop.
        root().aboutBox->sendSynchronousChangeMessage();
        EXPECT_EQ (root().aboutBox, nullptr);
        EXPECT_FALSE (root().aboutBoxShown);

        // That the box was shown must be remembered outside the editor, as the second one is a new
        // object and still has to skip it.
        close();
        open();
        EXPECT_EQ (root().aboutBox, nullptr);
    }

    TEST_F (RootViewFlow, BanksTogglesTheBankViewAndWriteOpensOverIt)
    {
        open();
        root().Show_Window (102, false, 0);
        // Set before the view opens, because opening is when it takes its bank and selected row
        // from the state.
        state().currentBank = 2;
        state().currentProgram = 40;

        root().Action_Button (AppBar::banksId);
        EXPECT_TRUE (root().bankViewShown);
        EXPECT_TRUE (root().bankView->isVisible());
        EXPECT_FALSE (root().editorPanel->isVisible());
        EXPECT_EQ (root().bankView->grid.gridValue, 2);
        EXPECT_EQ (root().bankView->grid.getSelectedRow(), 40);

        root().Action_Button (AppBar::writeId);
        ASSERT_NE (root().writePage, nullptr);
        EXPECT_TRUE (root().writePage->isVisible());
        EXPECT_TRUE (root().bankViewShown);

        // While the write page is open the pages under it keep their state.
        root().Show_Window (103, false, 0);
        // At other times these codes would put the bank view away and bring up the about box; both
        // have to be ignored here.
        root().Show_Window (102, true, 0);
        EXPECT_TRUE (root().bankViewShown);
        EXPECT_EQ (root().aboutBox, nullptr);

        root().writePage->cancelButton.sendSynchronousChangeMessage();
        EXPECT_EQ (root().writePage, nullptr);
        // A null pointer alone would not show that the page has also left the component tree.
        EXPECT_EQ (childrenOfType<WriteSnd> (root()), 0);

        root().Action_Button (AppBar::banksId);
        EXPECT_FALSE (root().bankViewShown);
        EXPECT_TRUE (root().editorPanel->isVisible());
        EXPECT_EQ (root().editorPanel->getBounds(), juce::Rectangle<int> (0, 28, 1000, 668));
        // The closed bank view is not merely hidden but parked outside the root view's area.
        EXPECT_FALSE (root().getLocalBounds().intersects (root().bankView->getBounds()));
    }

    // Every layout brings the bank view and the keyboard to the front; the
    // write page laid over them stays over them, and with it the only
    // buttons that close it.
    TEST_F (RootViewFlow, TheWritePageStaysInFrontThroughEveryLayout)
    {
        open();
        root().Show_Window (102, false, 0);
        root().Action_Button (AppBar::banksId);
        root().Action_Button (AppBar::writeId);
        auto* page = root().writePage;
        ASSERT_NE (page, nullptr);

        // Captures by reference, so it follows the page variable when that is pointed at a second
        // write page further down.
        const auto onTop = [&] (const char* what) {
            const auto order = [&] (juce::Component* c) { return root().getIndexOfChildComponent (c); };
            // JUCE orders children from back to front, so a higher index is nearer the user.
            EXPECT_GT (order (page), order (root().bankView)) << what;
            EXPECT_GT (order (page), order (root().keyboard)) << what;
            // What a click in the page's left margin, on its CANCEL and on its WRITE reaches.
            for (auto at : { juce::Point<int> (20, 400), page->cancelButton.getBounds().getCentre() + page->getPosition(),
                             page->writeButton.getBounds().getCentre() + page->getPosition() })
            {
                // The hit test returns the deepest component under the point, often a child of the
                // page, so both the page and its descendants count. Button bounds are relative to
                // the page, which is why its position was added to reach root coordinates. A point
                // that hits nothing gives null and fails.
                auto* hit = root().getComponentAt (at);
                EXPECT_TRUE (hit == page || page->isParentOf (hit)) << what << " at " << at.toString();
            }
        };

        onTop ("opened");
        editor->setSize (990, 860);   // a drag of the resize corner
        onTop ("resized");
        editor->setSize (1200, 700);   // another monitor's size
        onTop ("resized again");
        // Runs the layout with no change of size, so the order must hold for a direct call as
        // well.
        root().ResizePanels();
        onTop ("laid out");

        page->cancelButton.sendSynchronousChangeMessage();
        EXPECT_EQ (root().writePage, nullptr);
        root().Action_Button (AppBar::banksId);
        EXPECT_FALSE (root().bankViewShown);
        EXPECT_TRUE (root().editorPanel->isVisible());

        // Over the editing panel the keyboard is what the layout brings up.
        root().Action_Button (AppBar::writeId);
        // The old pointer died with the cancelled page and has to be fetched again before onTop
        // uses it.
        page = root().writePage;
        ASSERT_NE (page, nullptr);
        editor->setSize (1000, 870);
        onTop ("resized over the editing panel");
    }

    // After each act on a slot or a bank the bank view lists what was acted
    // on, with the current program's row selected and in view, and a list
    // the user scrolled stays where it was while that row is in view. A
    // write shows its slot as the page closes, before any code comes.
    TEST_F (RootViewFlow, TheBankViewFollowsTheSlotActedOn)
    {
        open();
        root().Show_Window (102, false, 0);

        // Fills the clipboard for the Paste case below, whose menu text includes the clipboard
        // program's name.
        state().workingBank.Patch_Set (SimulatedSynth::patternImage (11));
        root().CopyProgram (false, 0, 0);
        ASSERT_TRUE (root().clipboardFull);

        const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("follow", ".syx");
        const auto dump = DSI_Program().Pack_Data (SimulatedSynth::patternImage (77), true, 0, 3);
        ASSERT_TRUE (file.replaceWithData (dump.begin(), (size_t) dump.size()));
        // Stands in for the file chooser while it is in scope, so "Load Program" gets the
        // temporary file without opening a dialog.
        FileDialog::ScopedChooser dialog ([file] (const FileDialog::Request&) { return file; });

        auto& grid = root().bankView->grid;
        // The bank view opened with that program current and the list scrolled.
        const auto banksAt = [&] (int bank, int program, int top) {
            // Messages left over from the case before must be dealt with first, or they could move
            // the list later. The Banks button toggles, so a view that is showing is closed before
            // the state is set and then opened afresh from it. Scrolling comes last because
            // opening positions the list itself.
            settle();
            if (root().bankViewShown)
                root().Action_Button (AppBar::banksId);
            state().currentBank = bank;
            state().currentProgram = program;
            root().Action_Button (AppBar::banksId);
            grid.moveScrollPosition (top);
        };
        // A click on a row as the grid reports it: selected, then its codes.
        const auto clickRow = [&] (int bank, int program, bool popup) {
            // The selection is made first because the handler would find it already changed after
            // a real click. Code 90 opens the slot's menu, so its answer has to be queued before
            // this is called.
            grid.selectRow (grid.rowOf (bank, program));
            root().Action_Grid (91, bank, program);
            if (popup)
                root().Action_Grid (90, bank, program);
            settle();
        };
        // Runs a receive to its end, or leaves it unanswered and cancels it.
        const auto receive = [&] (const char* item, bool toEnd) {
            synth.setAnswerMode (toEnd ? SimulatedSynth::AnswerMode::atOnce : SimulatedSynth::AnswerMode::silent);
            // As a juce::String it is compared by its text; two plain char pointers would be
            // compared by address. "Receive All User Banks" doesn't stand under the bank heading,
            // so it is looked up without one.
            const juce::String all = "Receive All User Banks";
            answer ({ pick (item, all == item ? juce::String() : "Receive Program Bank ") });
            root().ComAction_BANK (BankComp::midiMenu);
            EXPECT_NE (root().transferOverlay, nullptr) << item;
            // Bounded, so a receive that stalls is reported below instead of hanging the run. The
            // cancelled kind skips the loop.
            for (int i = 0; i < 1000 && root().transferOverlay != nullptr && toEnd; ++i)
                settle();
            if (toEnd)
                EXPECT_EQ (root().transferOverlay, nullptr) << item << " did not end";
            else if (root().transferOverlay != nullptr)
                root().transferOverlay->cancelButton.sendSynchronousChangeMessage();
            settle();
            // The cases that follow rely on a synthesizer that answers.
            synth.setAnswerMode (SimulatedSynth::AnswerMode::atOnce);
        };

        struct Case
        {
            const char* what;
            std::function<void()> act;
            // What the grid must show afterwards, all counted from 0: U2 P28 is bank 1, row 27. A
            // selected value of -1 means that no row is selected.
            int bank, selected, top;
        };
        // The expected top rows follow one rule. With 16 rows in view, a list at 30 shows rows 30
        // to 45, so acting on row 39 leaves it at 30. A write to row 27 with the list at 0 is out
        // of view, and row 27 becomes the top. Going back to row 2 from a list at 50 likewise
        // makes 2 the top. The received factory bank selects nothing, because the current program
        // is in another bank.
        const Case cases[] = {
            { "WRITE to U2 P28 from U4",
              [&] {
                  banksAt (3, 2, 0);
                  root().Action_Button (AppBar::writeId);
                  // The target is chosen in the write page's own grid, while the bank view beneath
                  // still shows the bank it was opened on.
                  root().writePage->Action_Grid (91, 1, 27);
                  root().writePage->writeButton.sendSynchronousChangeMessage();
              },
              1, 27, 27 },
            { "WRITE to U1 P3 from a list scrolled past it",
              [&] {
                  banksAt (0, 60, 50);
                  root().Action_Button (AppBar::writeId);
                  root().writePage->Action_Grid (91, 0, 2);
                  root().writePage->writeButton.sendSynchronousChangeMessage();
              },
              0, 2, 2 },
            { "Load Program on U3 P40",
              [&] {
                  banksAt (2, 0, 30);
                  answer ({ pick ("Load Program ") });
                  clickRow (2, 39, true);
              },
              2, 39, 30 },
            { "Paste on U3 P40",
              [&] {
                  banksAt (2, 0, 30);
                  // The name is read when the case runs, by which time the copy at the top has
                  // filled the clipboard.
                  answer ({ pick ("Paste " + root().clipboard->GetName()) });
                  clickRow (2, 39, true);
              },
              2, 39, 30 },
            { "a receive of the current bank ends", [&] { banksAt (1, 99, 90); receive ("User Bank 2", true); }, 1, 99, 90 },
            { "a receive of the current bank is cancelled", [&] { banksAt (1, 99, 90); receive ("User Bank 2", false); }, 1, 99, 90 },
            { "a receive of another bank ends", [&] { banksAt (0, 4, 0); receive ("Factory Bank 2", true); }, 5, -1, 0 },
            { "all user banks received", [&] { banksAt (2, 70, 64); receive ("Receive All User Banks", true); }, 2, 70, 64 },
            { "a program chosen on the synthesizer",
              [&] {
                  banksAt (0, 0, 0);
                  // The change starts at the synthesizer here, and settling brings it into the
                  // state and the view.
                  synth.selectProgram (3, 63);
                  settle();
              },
              3, 63, 63 },
        };

        // The cases share one editor and run in order. Since banksAt sets the bank, program and
        // scroll position, none depends on where the last one stopped.
        for (const auto& c : cases)
        {
            c.act();
            // The expected top rows hold only for 16 visible rows, so another height stops the
            // test here.
            ASSERT_EQ (grid.visibleRows(), 16) << c.what;
            EXPECT_TRUE (root().bankViewShown) << c.what;
            EXPECT_EQ (grid.gridMode, 0) << c.what;
            EXPECT_EQ (grid.gridValue, c.bank) << c.what;
            EXPECT_EQ (grid.getSelectedRow(), c.selected) << c.what;
            EXPECT_EQ (grid.getTopRow(), c.top) << c.what;
        }
        file.deleteFile();
    }

    TEST_F (RootViewFlow, GridRowsSelectProgramsAndADoubleClickClosesTheBankView)
    {
        open();
        root().Show_Window (102, false, 0);
        root().Action_Button (AppBar::banksId);

        // Selecting a row sends the change to the synthesizer, and the edit buffer must end up
        // with the program stored in that slot.
        root().Action_Grid (91, 3, 17);
        settle();
        EXPECT_EQ (synth.getCurrentBank(), 3);
        EXPECT_EQ (synth.getCurrentProgram(), 17);
        EXPECT_EQ (editBuffer(), state().bankStore[3]->GetData (17));

        // With "Use Loaded Data" on the stored program becomes the edit
        // buffer without a program change.
        root().ComAction_BANK (BankComp::useLoadedToggled);
        ASSERT_TRUE (state().useLoadedData);
        // Gives the slot contents of its own, so the edit buffer can match only if it was loaded
        // from the store.
        state().bankStore[1]->SetData (4, SimulatedSynth::patternImage (4));
        root().Action_Grid (91, 1, 4);
        settle();
        EXPECT_EQ (editBuffer(), SimulatedSynth::patternImage (4));
        // Still bank 3 from the first selection: the synthesizer was not told of the move to bank
        // 1.
        EXPECT_EQ (synth.getCurrentBank(), 3);

        root().Action_Grid (92, 1, 4);
        EXPECT_FALSE (root().bankViewShown);

        // A row outside the banks selects nothing.
        root().Action_Grid (91, 12, 4);
        // There is no bank 12 and no program 400. Both calls must return without touching the
        // state, which still holds bank 1, program 4.
        root().Action_Grid (91, 1, 400);
        EXPECT_EQ (state().currentBank.load(), 1);
        EXPECT_EQ (state().currentProgram.load(), 4);
    }

    TEST_F (RootViewFlow, WriteStoresTheNamedProgramInTheChosenSlotAndOnTheSynthesizer)
    {
        open();
        root().Show_Window (102, false, 0);
        // The write page takes its program from the working bank, so this is the sound that gets
        // stored.
        state().workingBank.Patch_Set (SimulatedSynth::patternImage (21));
        root().Action_Button (AppBar::writeId);
        auto* page = root().writePage;
        ASSERT_NE (page, nullptr);

        page->Action_Grid (91, 2, 33);
        page->Rename ("NEW SOUND");
        page->writeButton.sendSynchronousChangeMessage();
        // The page closes straight away, but the synthesizer's copy arrives over MIDI and needs
        // the messages to run.
        settle();

        EXPECT_EQ (root().writePage, nullptr);
        EXPECT_EQ (state().currentBank.load(), 2);
        EXPECT_EQ (state().currentProgram.load(), 33);
        EXPECT_EQ (state().bankStore[2]->get_ProgramName (33).trimEnd(), "NEW SOUND");
        // Compares the whole program, so the new name must have reached the synthesizer along with
        // the sound.
        EXPECT_EQ (synth.getProgram (2, 33), state().bankStore[2]->GetData (33));
    }

    TEST_F (RootViewFlow, ARefusedWriteKeepsThePageOpenAndTheStoreAsItWas)
    {
        open();
        root().Show_Window (102, false, 0);
        // Port 0 is none, which leaves the write with no way to reach the synthesizer.
        host.state().midiOut->Activate_Port (0);
        // Taken before the attempt, to compare with afterwards.
        const auto slot = state().bankStore[2]->GetData (33);

        root().Action_Button (AppBar::writeId);
        auto* page = root().writePage;
        ASSERT_NE (page, nullptr);
        page->Action_Grid (91, 2, 33);
        page->writeButton.sendSynchronousChangeMessage();

        // The same page must remain, with its notice showing, so that the user can try again or
        // cancel. Neither the slot nor the current program may move, or the store would differ
        // from the synthesizer.
        EXPECT_EQ (root().writePage, page);
        EXPECT_TRUE (page->notice.isVisible());
        EXPECT_EQ (state().bankStore[2]->GetData (33), slot);
        EXPECT_NE (state().currentProgram.load(), 33);
    }

    TEST_F (RootViewFlow, PagesOpenedTwiceLeaveOneChild)
    {
        open();
        root().Show_Window (102, false, 0);

        // The second round asks for pages that are already open. Adding a new one without removing
        // the first would leave two children.
        for (int i = 0; i < 2; ++i)
        {
            root().show_About (true, 0);
            root().show_MIDI (true);
        }
        EXPECT_EQ (childrenOfType<AboutPanel> (root()), 1);
        EXPECT_EQ (childrenOfType<MIDI_Setup> (root()), 1);

        root().show_About (false, 0);
        root().show_MIDI (false);
        root().show_Write (true);
        root().show_Write (true);
        EXPECT_EQ (childrenOfType<WriteSnd> (root()), 1);
    }

    TEST_F (RootViewFlow, EditLabelsOpenTheSequencerWindowForTheirLayer)
    {
        open();
        // Both layers have the same label at the same index; which of the two was clicked decides
        // the layer the window edits.
        auto& labelA = *root().editorPanel->layerA[12]->seqEditLabel;
        auto& labelB = *root().editorPanel->layerB[12]->seqEditLabel;

        root().Action_kroLabel (&labelA);
        ASSERT_NE (root().sequencerWindow, nullptr);
        EXPECT_TRUE (root().sequencerShown);
        EXPECT_EQ (root().sequencerWindow->panel->layerOffset, 0);
        EXPECT_EQ (root().sequencerWindow->getWidth(), 1024);
        EXPECT_EQ (root().sequencerWindow->getHeight(), 716);

        // A SafePointer turns null when its component is deleted. That shows the first window was
        // destroyed, which comparing plain addresses could not, as the new window might be placed
        // at the old address.
        juce::Component::SafePointer<SEQ_win> first (root().sequencerWindow);
        root().Action_kroLabel (&labelB);
        EXPECT_EQ (first.getComponent(), nullptr);
        ASSERT_NE (root().sequencerWindow, nullptr);
        EXPECT_GT (root().sequencerWindow->panel->layerOffset, 0);

        // The title drag moves it; the tool strip's close removes it.
        auto& panel = *root().sequencerWindow->panel;
        // Noted before the drag, since the drag is measured as an offset from it.
        const auto at = root().sequencerWindow->getPosition();
        panel.dragStartX = 10;
        panel.dragStartY = 10;
        panel.dragX = 40;
        panel.dragY = 30;
        // The window moves by the distance from the start of the drag to its present point: 40 -
        // 10 is 30 across and 30 - 10 is 20 down.
        panel.toolStrip->sendAction (123);
        EXPECT_EQ (root().sequencerWindow->getPosition(), at + juce::Point<int> (30, 20));

        // This removes the window and its panel, so the panel reference must not be used after it.
        panel.toolStrip->sendAction (122);
        EXPECT_EQ (root().sequencerWindow, nullptr);
        EXPECT_FALSE (root().sequencerShown);
    }

    TEST_F (RootViewFlow, LibrarianWindowIsBuiltOnceAndHiddenByItsToolStrip)
    {
        open();
        root().topBar->menuButton->sendSynchronousChangeMessage();
        // Kept to show later that reopening brings back this very window.
        auto* window = root().librarianWindow;
        ASSERT_NE (window, nullptr);
        EXPECT_TRUE (window->isVisible());
        EXPECT_EQ (window->getWidth(), 1000);
        EXPECT_EQ (window->getHeight(), 620);

        window->content->toolStrip->sendAction (122);
        EXPECT_FALSE (window->isVisible());
        // Closing parks the window small and off the screen instead of deleting it. Reopening
        // therefore has to restore the size as well as the visibility.
        EXPECT_EQ (window->getBounds(), juce::Rectangle<int> (-500, -500, 20, 20));

        root().show_Lib (true);
        EXPECT_EQ (root().librarianWindow, window);
        EXPECT_TRUE (window->isVisible());
        EXPECT_EQ (window->getWidth(), 1000);
    }

    TEST_F (RootViewFlow, DroppedKeyboardSnapsBackUnderTheBankViewOnlyWhenClose)
    {
        open();
        root().Show_Window (102, false, 0);
        root().Action_Button (AppBar::banksId);
        auto& keys = *root().keyboard;
        // Read once, as the line both drop distances are measured from.
        const int bottom = root().bankView->getBottom();

        struct Case
        {
            int above;
            int expectedY;
        };
        // A drop 100 pixels above the bank view's bottom edge is pulled down to that edge, while
        // one 150 above stays put, so the snapping limit lies between the two.
        for (const auto& c : { Case { 100, bottom }, Case { 150, bottom - 150 } })
        {
            keys.setTopLeftPosition (keys.getX(), bottom - c.above);
            root().KeyBrd_mouseUp();
            EXPECT_EQ (keys.getY(), c.expectedY) << c.above << " above";
            // Holds in both cases, since a keyboard left where it was dropped overlaps the bank
            // view and must stay in front of it.
            EXPECT_TRUE (keys.isAlwaysOnTop());
        }
    }

    TEST_F (RootViewFlow, SwitchesShowTheControllersValuesWhenTheEditorOpens)
    {
        // Set while there is no editor, so the switches can only get these values from the state
        // as the editor is built, not from a later change notice.
        state().seqPlayA = 1;
        state().seqPlayB = 1;
        state().editLayerB = 1;
        open();

        EXPECT_EQ (root().editorPanel->layerA[12]->specialSwitch->state, 1);
        EXPECT_EQ (root().editorPanel->layerB[12]->specialSwitch->state, 1);
        EXPECT_EQ (root().editorPanel->layerB[15]->specialSwitch->state, 1);
    }

    TEST_F (RootViewFlow, TopBarSendsReceivesAndTurnsPages)
    {
        open();
        // The working bank gets an image the simulator was not given, so a match after sending
        // proves that the transfer took place.
        state().workingBank.Patch_Set (SimulatedSynth::patternImage (8));
        heardSysex();

        root().Action_Button (AppBar::sendId);
        settle();
        EXPECT_EQ (synth.getEditBuffer(), SimulatedSynth::patternImage (8));

        heardSysex();
        // A different image from the one just sent, so the edit buffer can match only if the
        // receive replaced it.
        synth.setEditBuffer (SimulatedSynth::patternImage (9));
        root().Action_Button (AppBar::recvId);
        const auto heard = synth.getReceived();
        settle();
        EXPECT_EQ (editBuffer(), SimulatedSynth::patternImage (9));

        // "CONTROLS" shifts the strip as page 14 does, "CLOCK / OSC" back to page 1.
        auto& firstMoving = *root().editorPanel->layerA[1];
        // One control is enough to measure by, as long as it belongs to the part that moves with
        // the page.
        root().Action_Button (2014);
        const int shifted = firstMoving.getX();
        root().Action_Button (2001);
        EXPECT_NE (firstMoving.getX(), shifted);
        // A control's x is its fixed place less the page's shift. The fixed place cancels out
        // between the two readings, so the drop in x from page 1 to page 14 must equal the growth
        // in shift.
        EXPECT_EQ (EditorPanel::pageShift (state(), 14) - EditorPanel::pageShift (state(), 1),
                   firstMoving.getX() - shifted);
    }
}

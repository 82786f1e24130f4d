/*
 * Opens, closes and places the editor's pages and windows, and turns the clicks that come back
 * from them into actions. Show_Window routes a code to the pages inside this view, while the
 * librarian and the sequencer are windows of their own, centred on the monitor. The pages and tool
 * strips register this object as listener when they are built, and changeListenerCallback and
 * WIN_Action find out who called by comparing addresses. The shown flags and the current bank and
 * program in cntrState tie these paths together.
 */
#include "editor/MainComp.h"

#include "controller/PluginProcessor.h"
#include "editor/AboutPanel.h"
#include "editor/AppBar.h"
#include "editor/EditorLayout.h"
#include "editor/EditorPanel.h"
#include "librarian/BankComp.h"
#include "librarian/Lib_Manager_Comp.h"
#include "librarian/WriteSnd.h"
#include "librarian/xMitter.h"
#include "model/DSIProgBank.h"
#include "sequencer/SEQ_win.h"
#include "sequencer/SeqPanel.h"
#include "widgets/LCD_Comp.h"

namespace
{
    constexpr int writePageCategory = 89;
    constexpr int programsPerBank = 128;

    const char* const version = "1.2.2";

    // Ends at x = -10 (-20 plus a width of 10), so nothing of the view lies inside the parent
    // although it stays a visible child.
    const juce::Rectangle<int> parkedBankView { -20, 28, 10, 10 };
    const juce::Rectangle<int> parkedLibrarian { -500, -500, 20, 20 };
    constexpr int librarianWidth = 1000, librarianHeight = 620;
    constexpr int sequencerWidth = 1024, sequencerHeight = 716;

    // A keyboard dropped closer than this (times its scale) below the panel
    // above it snaps back under that panel.
    constexpr float keyboardSnapDistance = 140.0f;

    void bringToFront (juce::Component& c)
    {
        // Setting a flag that is already set changes nothing, so it is cleared first; the second
        // call then raises the component even if it was on top before.
        c.setAlwaysOnTop (false);
        c.setAlwaysOnTop (true);
    }

}

bool& MainComp::windowsOnDesktop()
{
    // One value for the whole process, shared by all editor instances and writable through the
    // returned reference. It is read when a librarian or sequencer window is built, so a change
    // does not rebuild a librarian that already exists.
    static bool onDesktop = true;
    return onDesktop;
}

void MainComp::centreOnMonitor (juce::Component& window, int width, int height) const
{
    // Without a display there is no monitor to centre on (the framework's own
    // centring assumes one).
    const auto area = monitorAreaOf (*this);
    // In an area of 1920 x 1080 at the origin, a 1024 x 716 window lands at x = 448, y = 182. With
    // an empty area the window still gets its size, at position 0, 0.
    window.setBounds (area.isEmpty() ? juce::Rectangle<int> (width, height) : area.withSizeKeepingCentre (width, height));
}

//==============================================================================
void MainComp::Show_Window (int code, bool show, int parameter)
{
    // Must come before the check below: closing the write page is what clears writePageShown, so
    // behind that check the page could never be closed. Requests for other pages made meanwhile
    // are dropped, not queued.
    if (code == writePageId)
        show_Write (show);

    // While the write page is open the pages under it keep their state.
    if (writePageShown)
        return;

    switch (code)
    {
        // clang-format off
        case aboutBoxId:  show_About (show, parameter); break;
        case bankViewId:  show_Banks (show); break;
        case midiSetupId: show_MIDI (show); break;
        default:          break;
        // clang-format on
    }
}

void MainComp::show_Banks (bool open)
{
    bankViewShown = open;

    if (open)
    {
        // Filled from the state before it is made visible, so the view does not appear with old
        // contents.
        bankView->ShowFromState();
        editorPanel->setBounds (EditorLayout::parkedEditPanel());
        editorPanel->setVisible (false);
        bankView->setVisible (true);
    }
    else
    {
        // Parked outside the view rather than hidden, as a shown child.
        bankView->setBounds (parkedBankView);
        EditPanelLoc (0, EditorLayout::topBarHeight, getWidth(), cntrState.edit_Height());
    }

    ResizePanels();
}

void MainComp::show_Write (bool open)
{
    // One page at most: a second opening replaces the first.
    if (writePage != nullptr)
    {
        writePage->setVisible (false);
        deleteAndClear (writePage);
    }

    // Set on closing too, which lets Show_Window serve the other pages again.
    writePageShown = open;

    if (! open)
        return;

    // Name and category are copied under one lock so that both belong to the same program; the
    // lock is released again before the page is built.
    juce::String name;
    int category = 0;
    {
        const juce::ScopedLock sl (cntrState.stateLock);
        name = cntrState.workingBank.PatchGetName();
        category = cntrState.workingBank.PatchGetCat();
    }

    const int w = getWidth(), h = getHeight();
    writePage = new WriteSnd (cntrState, cntrState.currentBank.load(), cntrState.currentProgram.load(), name, category);
    writePage->setBounds (0, EditorLayout::topBarHeight, w, h);
    addChildComponent (writePage);

    // The page fills its own grid with the bank it writes to, which is never
    // a factory bank.
    writePage->setAlwaysOnTop (true);
    writePage->writeButton.addChangeListener (this);
    writePage->cancelButton.addChangeListener (this);
    writePage->display.addChangeListener (this);
    writePage->grid.setIndex (cntrState.currentProgram.load());
    writePage->SetPosition (0, EditorLayout::topBarHeight, w, h - EditorLayout::topBarHeight);
    writePage->setVisible (true);
}

// With the page open, the page itself does the storing, and the bank and program passed in only
// decide which slot becomes current. Without a page, the arguments are what is stored. The last
// two flags are ignored.
bool MainComp::WriteProgram (juce::String name, int category, int bank, int program, bool, bool)
{
    // A write the page refuses leaves everything as it was; the page says why.
    if (writePage != nullptr ? ! writePage->WriteChosenProgram()
                             : ! WriteSnd::StoreProgram (cntrState, name, category, bank, program))
        return false;

    // Reached only after a successful write, so the selection moves to the slot just written and a
    // refused write keeps the old one.
    cntrState.currentBank = bank;
    cntrState.currentProgram = program;

    showSlotInBankView (bank, program);
    return true;
}

void MainComp::show_About (bool open, int timerMs)
{
    // One box at most: a second opening replaces the first.
    if (aboutBox != nullptr)
    {
        aboutBox->CloseMe();
        deleteAndClear (aboutBox);
    }

    aboutBoxShown = open;

    if (! open)
        return;

    aboutBox = new AboutPanel (version, timerMs);
    addChildComponent (aboutBox);
    aboutBox->setMidPos (getWidth(), getHeight());
    aboutBox->addChangeListener (this);
    aboutBox->setVisible (true);
    aboutBox->enterModalState (true);
}

// The librarian is built on first opening and then kept: closing only parks and hides it. That is
// why its tool strip gets this listener at creation only; size and position are set again on each
// opening.
void MainComp::show_Lib (bool open)
{
    if (! open)
    {
        if (librarianWindow != nullptr)
        {
            librarianWindow->setBounds (parkedLibrarian);
            librarianWindow->setVisible (false);
        }
        return;
    }

    if (librarianWindow != nullptr)
    {
        librarianWindow->setVisible (false);
    }
    else
    {
        librarianWindow = new Lib_Manager_Win (processor, windowsOnDesktop());
        librarianWindow->content->toolStrip->addListener (this);
    }

    librarianWindow->content->setSize (librarianWidth, librarianHeight);
    centreOnMonitor (*librarianWindow, librarianWidth, librarianHeight);
    bringToFront (*librarianWindow);
    librarianWindow->setVisible (true);
}

// Unlike the librarian, the sequencer window is deleted on every call, open or close, and built
// anew from the state for the given layer. The new tool strip therefore needs its listener added
// each time.
void MainComp::show_Sequencer (bool open, int layer)
{
    if (sequencerWindow != nullptr)
        deleteAndClear (sequencerWindow);

    sequencerShown = false;

    if (! open)
        return;

    sequencerWindow = new SEQ_win (cntrState, windowsOnDesktop());
    sequencerWindow->Seq_Edit_Type (0, layer);
    sequencerShown = true;

    auto& panel = *sequencerWindow->panel;
    panel.toolStrip->addListener (this);
    panel.setSize (sequencerWidth, sequencerHeight);
    panel.GATE_EDIT();

    centreOnMonitor (*sequencerWindow, sequencerWidth, sequencerHeight);
    bringToFront (*sequencerWindow);
    sequencerWindow->setVisible (true);
}

//==============================================================================
void MainComp::ComAction_BANK (int code)
{
    switch (code)
    {
        case BankComp::bankChosen:
            if (bankView->grid.gridMode == 0)
            {
                cntrState.currentBank = bankView->grid.gridValue;
                // The program number within the bank is kept while the bank changes: bank 2 with
                // program 5 sends 2 * 128 + 5 = 261. The three flags are the gui, toSynth and
                // toHost of Action_Grid.
                cntrState.PROGRAM_MESSAGE (cntrState.currentBank * programsPerBank + cntrState.currentProgram,
                                           true, true, true);
                refillBankGrid();
            }
            break;

        // clang-format off
        case BankComp::presetsMenu:      BankPopupPRESETS(); break;
        // Decides what picking a row does in Action_Grid: send the stored program data, or send a
        // program change message.
        case BankComp::useLoadedToggled: cntrState.useLoadedData = ! cntrState.useLoadedData; break;
        case BankComp::fileMenu:         BankPopupFILE(); break;
        case BankComp::midiMenu:         BankPopupMIDI(); break;
        default:                         break;
        // clang-format on
    }
}

void MainComp::Action_Grid (int code, int bank, int program)
{
    // Grid rows name one of the synthesizer's banks; anything else is not a
    // program to select.
    if (! MidiCntrState::isBankNumber (bank) || program < 0 || program >= programsPerBank)
        return;

    // Done before the code is looked at, so opening a popup on a row or double-clicking it makes
    // that row current as well.
    cntrState.currentBank = bank;
    cntrState.currentProgram = program;

    switch (code)
    {
        case KroGrid::rowSelected:
            if (cntrState.useLoadedData)
            {
                juce::Array<juce::uint8> image;
                {
                    // Held only while the image is copied out of the bank store; sending works on
                    // the copy, outside the lock.
                    const juce::ScopedLock sl (cntrState.stateLock);
                    image = cntrState.bankStore[bank]->GetData (program);
                }
                constexpr bool store = true, toBank = false, updateGui = true;
                cntrState.SEND_PROGRAM (store, toBank, 0, 0, image, cntrState.unreadFlag, cntrState.unreadFlag, updateGui);
            }
            else
            {
                constexpr bool gui = true, toSynth = true, toHost = true;
                cntrState.PROGRAM_MESSAGE (bank * programsPerBank + program, gui, toSynth, toHost);
            }
            break;

        case KroGrid::popupCategory:
            CategoryPopup (KroGrid::popupCategory, bank, program);
            break;
        // clang-format off
        case KroGrid::popupRow:      BankRowPopup (bank, program); break;
        // A double click takes the same path as the bank view's OK button.
        case KroGrid::doubleClicked: Action_Button (AppBar::banksId); break;
        default:                     break;
        // clang-format on
    }
}

void MainComp::WIN_Action (WinMovCan* strip, int code)
{
    if (strip == nullptr)
        return;

    // The strip's address tells which window it belongs to, and a window that does not exist is
    // skipped before its strip is read. The librarian acts on the close code alone; the sequencer
    // also follows title drags.
    if (librarianWindow != nullptr && strip == librarianWindow->content->toolStrip.get())
    {
        if (code == WinMovCan::closeCode)
            show_Lib (false);
        return;
    }

    if (sequencerWindow != nullptr && sequencerWindow->panel != nullptr
        && strip == sequencerWindow->panel->toolStrip.get())
    {
        if (code == WinMovCan::closeCode)
            show_Sequencer (false, 0);
        else if (code == WinMovCan::moveCode)
            sequencerWindow->FollowTitleDrag();
    }
}

void MainComp::KeyBrd_mouseUp()
{
    const int b = bankViewShown ? bankView->getBottom() : editorPanel->getBottom();

    // With the panel's bottom at 600 and scale 1, a top edge below 460 snaps to 600; at scale 1.5
    // the limit is 390. There is no lower limit, so a keyboard dropped beneath 600 is pulled up to
    // it too. Higher up it stays where it was dropped.
    if ((float) keyboard->getY() > (float) b - keyboardSnapDistance * keyboard->getScale())
        keyboard->setTopLeftPosition (keyboard->getX(), b);

    bringToFront (*keyboard);
}

// Nothing to do while dragging, as snapping waits for the mouse to be released.
void MainComp::KeyBrd_mouseDrag (int, int) {}

//==============================================================================
void MainComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Also protects the comparisons below: a null source would match a program display that is
    // null and then be dereferenced.
    if (source == nullptr)
        return;

    auto* displayA = programDisplayOf (0);
    auto* displayB = programDisplayOf (1);

    if (source == topBar->menuButton.get())
    {
        show_Lib (true);
    }
    else if (source == displayA || source == displayB)
    {
        programDisplayClicked (static_cast<LCD_Comp*> (source)->lastZone);
    }
    else if (aboutBox != nullptr && source == aboutBox)
    {
        // A change message can arrive later than it was sent, so the page must still count as
        // shown before it is closed.
        if (aboutBoxShown)
            Show_Window (aboutBoxId, false, 0);
    }
    else if (midiSetupPage != nullptr && source == midiSetupPage->syncPanel.get())
    {
        if (midiSetupShown)
            applyLatencyPanel();
    }
    else if (transferOverlay != nullptr && source == &transferOverlay->cancelButton)
    {
        // showProgressBar sets transferActive before it tests the output port, so CANCEL also
        // closes an overlay that refused to start.
        if (cntrState.transferActive)
            hideProgressBar();
    }
    else if (writePage != nullptr && source == &writePage->writeButton)
    {
        if (writePageShown)
        {
            auto& shown = writePage->display;
            // What the page's display shows is what gets written. The page closes only on success;
            // after a refusal it stays open with its message.
            if (WriteProgram (shown.getName(), shown.getCategory(), shown.getBank(), shown.getProgram(), true, false))
                Show_Window (writePageId, false, 0);
        }
    }
    else if (writePage != nullptr && source == &writePage->cancelButton)
    {
        if (writePageShown)
            Show_Window (writePageId, false, 0);
    }
    else if (writePage != nullptr && source == &writePage->display)
    {
        if (writePageShown)
        {
            // Clicks on other zones of the display are ignored here. The category popup gets the
            // write page's own code, with bank and program passed as 0.
            if (writePage->display.lastZone == LCD_Comp::categoryZone)
                CategoryPopup (writePageCategory, 0, 0);
            else if (writePage->display.lastZone == LCD_Comp::nameZone)
                writePage->ChangeName (writePage->display.getName());
        }
    }
    else if (source == &bankView->okButton)
    {
        if (bankViewShown)
            Action_Button (AppBar::banksId);
    }
    else if (source == bankView)
    {
        // A change message carries no data, so the view leaves what was clicked in actionCode for
        // this call to read.
        if (bankViewShown)
            ComAction_BANK (bankView->actionCode);
    }
}

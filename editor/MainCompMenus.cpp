/*
 * Shows the editor's pop-up menus and carries out the item picked: loading, saving, copying and
 * pasting programs, picking a category, and moving whole banks to or from files and the
 * synthesizer. The menu methods build a juce::PopupMenu, wait for an id from showMenu and, where
 * items stand for banks, programs or categories, subtract a base id to get the number back. They
 * share the controller state, the clipboard and fileAccess, whose results from a load (program,
 * bytes, refusal, file) are read straight after that load. The state lock is taken in short scopes
 * around program data and is released before a menu, message or file dialog opens. Loading,
 * pasting or transmitting into a factory bank goes through confirmFactoryOverwrite first.
 */
#include "editor/MainComp.h"

#include "controller/PluginProcessor.h"
#include "editor/AppBar.h"
#include "librarian/BankComp.h"
#include "librarian/WriteSnd.h"
#include "model/DSIProgBank.h"
#include "model/DSIProgram.h"
#include "widgets/LCD_Comp.h"
#include "widgets/ValueBox.h"

namespace
{
    // Also serves as the number of the first factory bank, since banks 0 to 3 are the user banks
    // and 4 to 7 the factory ones, and as the count of factory preset sets offered for loading.
    constexpr int userBanks = 4;
    constexpr int programsPerBank = 128;
    constexpr int categoryCount = 26;
    // The index under which the category is sent through PARAMETER_CHANGE.
    constexpr int categoryByte = 234;

    constexpr int programFileType = 101;
    constexpr int bankFileType = 103;

    enum CategoryCode
    {
        editBufferCategory = 87,
        bankSlotCategory = 88,
        writePageCategory = 89
    };

    // Menu ids.
    enum FileMenuId
    {
        loadProgramItem = 1,
        saveProgramItem = 2,
        aboutItem = 3,
        librarianItem = 9
    };
    enum EditMenuId
    {
        copyItem = 1,
        pasteItem = 2
    };
    enum RowMenuId
    {
        rowCopyItem = 1,
        rowPasteItem = 2,
        rowSaveItem = 3,
        rowLoadItem = 4
    };
    // The chosen id is all a menu gives back, so the id ranges within one menu must not overlap.
    // Here programs take 1000 to 1127 and banks 100000 to 100003. Separate menus may reuse the
    // same numbers.
    constexpr int bankItemBase = 100000, programItemBase = 1000;
    constexpr int loadBankItemBase = 100, saveBankItemBase = 200;
    // With eight banks, receive items take 1 to 8 and transmit items 101 to 108, clear of the two
    // "all" items at 200 and 300. Ids start at 1 because 0 means dismissed.
    constexpr int receiveItemBase = 1, transmitItemBase = 101;
    constexpr int receiveAllItem = 200, transmitAllItem = 300;
    constexpr int factoryPresetItemBase = 100;
    constexpr int confirmItem = 1;

    // The banks a transfer can take: the four user banks, then the four factory banks.
    constexpr int transferBanks = MidiCntrState::synthBanks;

    // With nothing copied yet the text is a bare "Paste ". The item stays selectable, and
    // PasteProgram then returns without doing anything.
    juce::String pasteText (DSI_Program* clipboard, bool full)
    {
        return full && clipboard != nullptr ? "Paste " + clipboard->GetName()
                                            : juce::String ("Paste ");
    }

    void addSeparator (juce::PopupMenu& menu)
    {
        // Kept where it stands: the framework's own would drop a leading one.
        juce::PopupMenu::Item separator;
        separator.isSeparator = true;
        menu.addItem (std::move (separator));
    }
}

// ValueBox answers one less than the item id, and -1 for a dismissed menu. Adding 1 restores the
// ids the callers compare with: item 9 arrives as 8 and leaves as 9, a dismissal becomes 0. No
// menu item may therefore use id 0.
int MainComp::showMenu (juce::PopupMenu& menu, juce::Component* anchor)
{
    auto* look = cntrState.popupBuilder.setLAF();
    return (anchor != nullptr ? ValueBox::choose (menu, *anchor, look)
                              : ValueBox::chooseAtMouse (menu, look))
           + 1;
}

//==============================================================================
void MainComp::showFileMenu()
{
    juce::String name;
    {
        // The name is copied inside its own scope so that the lock is free again while the menu
        // waits for the user.
        const juce::ScopedLock sl (cntrState.stateLock);
        name = cntrState.workingBank.PatchGetName();
    }

    juce::PopupMenu menu;
    menu.addItem (loadProgramItem, "Load Single Program");
    menu.addItem (saveProgramItem, "Save " + name);
    addSeparator (menu);
    menu.addItem (librarianItem, "Preset Manager / Librarian");
    addSeparator (menu);
    menu.addItem (aboutItem, "About");

    switch (showMenu (menu, topBar->fileButton()))
    {
        case loadProgramItem:
            // loadedProgram is read only after a successful load. On failure nothing is sent, and
            // tellWhyNotLoaded decides whether there is anything to say.
            if (fileAccess.Load_Program_Single())
            {
                constexpr bool store = true, toBank = false, updateGui = true;
                cntrState.SEND_PROGRAM (store, toBank, 0, 0, fileAccess.loadedProgram->programData,
                                        cntrState.unreadFlag, cntrState.unreadFlag, updateGui);
            }
            else
            {
                tellWhyNotLoaded (FileMan::FileKind::programFile);
            }
            break;

        case saveProgramItem:
        {
            // The image is copied under the lock, while packing and the file dialog work on the
            // copy with the lock released.
            juce::Array<juce::uint8> image;
            {
                const juce::ScopedLock sl (cntrState.stateLock);
                image = cntrState.workingBank.Patch_Get();
            }
            DSI_Program codec;
            saveProgramFile (codec.Pack_Data (image, false, 0, 0), name);
            break;
        }

        case librarianItem:
            show_Lib (true);
            break;

        case aboutItem:
            // A toggle: picking the item while the box is shown closes it.
            Show_Window (aboutBoxId, ! aboutBoxShown, 0);
            break;

        default:
            break;
    }
}

void MainComp::showEditMenu()
{
    juce::String name;
    {
        const juce::ScopedLock sl (cntrState.stateLock);
        name = cntrState.workingBank.PatchGetName();
    }

    juce::PopupMenu menu;
    menu.addItem (copyItem, "Copy Program: " + name);
    menu.addItem (pasteItem, pasteText (clipboard, clipboardFull));

    switch (showMenu (menu, topBar->editButton()))
    {
        // clang-format off
        case copyItem:  CopyProgram (false, 0, 0); break;
        case pasteItem: PasteProgram (false, 0, 0); break;
        default:        break;
        // clang-format on
    }
}

// Picking a bank keeps the program number, and picking a program keeps the bank. Only user banks
// are offered, so with a factory bank current no bank is ticked, but the program list still shows
// that bank's names.
void MainComp::PopupProgramSelect()
{
    const int bank = cntrState.currentBank.load();
    auto* shownBank = cntrState.bankStore[bank];

    juce::PopupMenu menu;
    for (int j = 0; j < userBanks; ++j)
        menu.addItem (bankItemBase + j, bankName (j), true, j == bank);

    addSeparator (menu);

    for (int k = 0; k < programsPerBank; ++k)
        menu.addItem (programItemBase + k, shownBank != nullptr ? shownBank->get_ProgramName (k) : juce::String());

    const int chosen = showMenu (menu, nullptr);

    if (chosen >= bankItemBase && chosen < bankItemBase + userBanks)
        cntrState.currentBank = chosen - bankItemBase;
    else if (chosen >= programItemBase && chosen < programItemBase + programsPerBank)
        cntrState.currentProgram = chosen - programItemBase;
    else
        return;

    constexpr bool gui = true, toSynth = true, toHost = true;
    // Banks and programs are folded into one number, 128 to a bank: bank 2 with program 8 gives 2
    // * 128 + 8 = 264. The values are read back from the state because only one of the two was
    // just set.
    cntrState.PROGRAM_MESSAGE (cntrState.currentBank * programsPerBank + cntrState.currentProgram, gui, toSynth, toHost);
}

void MainComp::CategoryPopup (int code, int bank, int program)
{
    juce::PopupMenu menu;
    // Ids are the category plus 1, to keep 0 for a dismissed menu. Taking 1 off the answer gives 0
    // to 25 for a pick and -1 for a dismissal, which the range test below rejects.
    for (int c = 0; c < categoryCount; ++c)
        menu.addItem (c + 1, cntrState.programModel.Category (c));

    const int cat = showMenu (menu, nullptr) - 1;
    if (cat < 0 || cat >= categoryCount)
        return;

    switch (code)
    {
        case editBufferCategory:
            cntrState.cableList.callListeners ([cat] (CableListener& l) {
                // The processor stores the category and refreshes the views.
                constexpr bool toSynth = true, toHost = false, notifyHost = false, updateGui = true;
                l.PARAMETER_CHANGE (categoryByte, cat, toSynth, toHost, notifyHost, updateGui);
            });
            break;

        case bankSlotCategory:
            // The slot is checked here because bank and program come from the caller: a number
            // outside the store, or a program outside 0 to 127, changes nothing.
            if (auto* target = bankAt (bank); target != nullptr && program >= 0 && program < programsPerBank)
            {
                {
                    const juce::ScopedLock sl (cntrState.stateLock);
                    target->SetCategory (program, cat);
                }
                // The category went straight into the store, with no listener call to update the
                // views, so the grid has to be repainted here.
                if (bankViewShown)
                    bankView->grid.repaint();
            }
            break;

        case writePageCategory:
            // Only the write page's display takes the category here; neither the edit buffer nor
            // the bank store changes.
            if (writePage != nullptr)
                writePage->display.Set_Cat (cat, cntrState.programModel.Category (cat));
            break;

        default:
            break;
    }
}

// The range test comes before the index, so a number such as -1 gives null instead of reading
// outside the store. Callers must still test the result.
Bank_Program* MainComp::bankAt (int bank) const
{
    return MidiCntrState::isBankNumber (bank) ? cntrState.bankStore[bank] : nullptr;
}

juce::String MainComp::bankName (int bank) const
{
    auto* b = bankAt (bank);
    return b != nullptr ? b->bankName : juce::String();
}

//==============================================================================
void MainComp::BankRowPopup (int bank, int program)
{
    auto* target = bankAt (bank);
    if (target == nullptr || program < 0 || program >= programsPerBank)
        return;

    const auto rowName = target->get_ProgramName (program);

    juce::PopupMenu menu;
    menu.addItem (rowCopyItem, "Copy Program: " + rowName);
    menu.addItem (rowPasteItem, pasteText (clipboard, clipboardFull));
    addSeparator (menu);
    menu.addItem (rowSaveItem, "Save " + rowName);
    menu.addItem (rowLoadItem, "Load Program ");

    switch (showMenu (menu, nullptr))
    {
        case rowCopyItem:
            CopyProgram (true, bank, program);
            break;

        case rowPasteItem:
            PasteProgram (true, bank, program);
            break;

        case rowSaveItem:
        {
            juce::Array<juce::uint8> dump;
            {
                const juce::ScopedLock sl (cntrState.stateLock);
                dump = target->Pack_Data (false, bank, program);
            }
            saveProgramFile (dump, rowName);
            break;
        }

        case rowLoadItem:
            // The file is chosen first because the question names the program it holds. A user
            // bank skips the question, since the left side of the || is already true; for a
            // factory bank, declining leaves both the store and the synthesizer untouched.
            if (! fileAccess.Load_Program_Single())
            {
                tellWhyNotLoaded (FileMan::FileKind::programFile);
            }
            else if (! isFactoryBank (bank)
                     || confirmFactoryOverwrite (slotName (bank, program),
                                                 "Load " + fileAccess.loadedProgram->GetName().trimEnd() + " into " + slotName (bank, program),
                                                 nullptr))
            {
                juce::Array<juce::uint8> image;
                {
                    const juce::ScopedLock sl (cntrState.stateLock);
                    target->SetData (program, fileAccess.loadedProgram->programData);
                    // Read back from the slot under the same lock as the write, so what is sent is
                    // what the bank now holds there.
                    image = target->GetData (program);
                }
                refillBankGrid();
                constexpr bool store = true, toBank = true, updateGui = true;
                cntrState.SEND_PROGRAM (store, toBank, bank, program, image, cntrState.unreadFlag, cntrState.unreadFlag, updateGui);
            }
            break;

        default:
            break;
    }
}

// The labels count banks from 1 and the ids from 0: "Save Program Bank 3" has id 202, which gives
// bank 2. The menu hangs from the bank view's button, so the view must exist.
void MainComp::BankPopupFILE()
{
    juce::PopupMenu menu;
    for (int b = 0; b < userBanks; ++b)
        menu.addItem (loadBankItemBase + b, "Load Program Bank To Bank " + juce::String (b + 1));
    addSeparator (menu);
    for (int b = 0; b < userBanks; ++b)
        menu.addItem (saveBankItemBase + b, "Save Program Bank " + juce::String (b + 1));

    const int chosen = showMenu (menu, &bankView->fileButton);

    if (chosen >= loadBankItemBase && chosen < loadBankItemBase + userBanks)
    {
        // A failed or cancelled load leaves the grid as it was. The refill is needed only while
        // the view is shown.
        if (! Load_Program_Bank_As (chosen - loadBankItemBase))
            tellWhyNotLoaded (FileMan::FileKind::bankFile);
        else if (bankViewShown)
            refillBankGrid();
    }
    else if (chosen >= saveBankItemBase && chosen < saveBankItemBase + userBanks)
    {
        saveBankFile (chosen - saveBankItemBase);
    }
}

void MainComp::BankPopupMIDI()
{
    const int current = cntrState.currentBank.load();

    juce::PopupMenu receive, transmit;
    for (int n = 0; n < transferBanks; ++n)
    {
        receive.addItem (receiveItemBase + n, bankName (n));
        transmit.addItem (transmitItemBase + n, bankName (n));
    }

    const juce::String currentName = bankName (current);

    juce::PopupMenu menu;
    menu.addSubMenu ("Receive Program Bank ", receive);
    menu.addItem (receiveAllItem, "Receive All User Banks");
    addSeparator (menu);
    menu.addSubMenu ("Transmit " + currentName + " to:", transmit);
    menu.addItem (transmitAllItem, "Transmit All User Banks");

    const int chosen = showMenu (menu, &bankView->midiButton);

    if (chosen >= receiveItemBase && chosen < receiveItemBase + transferBanks)
    {
        // A receive names the same bank as source and target, whereas the transmit below sends the
        // current bank to a target that may differ.
        showProgressBar (receiveOneBank, chosen - receiveItemBase, chosen - receiveItemBase, 0);
    }
    else if (chosen >= transmitItemBase && chosen < transmitItemBase + transferBanks)
    {
        const int target = chosen - transmitItemBase;

        // Targets 0 to 3 are user banks and start at once. Target 4, the first factory bank, asks
        // first, and a refusal returns before any transfer begins.
        if (target >= userBanks
            && ! confirmFactoryOverwrite (bankName (target), "Transmit " + currentName + " to " + bankName (target),
                                          &bankView->midiButton))
            return;

        showProgressBar (transmitOneBank, current, target, 0);
    }
    else if (chosen == receiveAllItem)
    {
        showProgressBar (receiveUserBanks, 0, 0, 0);
    }
    else if (chosen == transmitAllItem)
    {
        showProgressBar (transmitUserBanks, 0, 0, 0);
    }
}

void MainComp::BankPopupPRESETS()
{
    // The presets menu is offered only while the grid is in mode 0.
    if (bankView->grid.gridMode != 0)
        return;

    juce::PopupMenu factory;
    // Item f is labelled with bank 4 + f but stands for preset set f: the third item has id 102,
    // shows the name of bank 6 and loads set 2 into the current bank.
    for (int f = 0; f < userBanks; ++f)
        factory.addItem (factoryPresetItemBase + f, bankName (userBanks + f));

    juce::PopupMenu menu;
    menu.addSubMenu ("Load Factory Presets from", factory);

    const int chosen = showMenu (menu, &bankView->presetsButton);
    if (chosen < factoryPresetItemBase || chosen >= factoryPresetItemBase + userBanks)
        return;

    const int current = cntrState.currentBank.load();

    // A factory bank of the store stands for the synthesizer's own programs:
    // filled from another factory bank it would list programs the synthesizer
    // does not hold, and a click would load one it does not play.
    if (current >= userBanks)
    {
        FileDialog::tell (bankName (current) + " mirrors the synthesizer's own programs: choose a user bank");
        return;
    }

    if (auto* target = bankAt (current))
    {
        const juce::ScopedLock sl (cntrState.stateLock);
        target->PreloadFactoryData (chosen - factoryPresetItemBase);
    }

    refillBankGrid();
}

//==============================================================================
void MainComp::CopyProgram (bool, int, int)
{
    // Made on the first copy and reused by later ones, which overwrite its contents.
    if (clipboard == nullptr)
        clipboard = new DSI_Program();

    {
        const juce::ScopedLock sl (cntrState.stateLock);
        clipboard->CopyFrom (cntrState.workingBank.Patch_Get());
    }

    clipboardFull = true;
    cntrState.TransmitBuffer();
}

void MainComp::PasteProgram (bool toBank, int bank, int program)
{
    if (! clipboardFull || clipboard == nullptr)
        return;

    // A paste into the edit buffer or a user bank goes ahead without a question. Trailing blanks
    // are trimmed from the name so that the menu text has no gap before "into".
    if (toBank && isFactoryBank (bank)
        && ! confirmFactoryOverwrite (slotName (bank, program),
                                      "Paste " + clipboard->GetName().trimEnd() + " into " + slotName (bank, program), nullptr))
        return;

    constexpr bool store = true, updateGui = true;
    cntrState.SEND_PROGRAM (store, toBank, bank, program, clipboard->programData,
                            cntrState.unreadFlag, cntrState.unreadFlag, updateGui);
}

bool MainComp::isFactoryBank (int bank)
{
    // The lower bound alone would also accept numbers past the last bank, so the bank number is
    // tested as well: 3 is false, 4 is true, and a number outside the store is false.
    return bank >= userBanks && MidiCntrState::isBankNumber (bank);
}

juce::String MainComp::slotName (int bank, int program) const
{
    // Programs count from 0 in the code and from 1 on screen, so program 127 reads "P128".
    return bankName (bank) + " P" + juce::String (program + 1);
}

bool MainComp::confirmFactoryOverwrite (const juce::String& what, const juce::String& action, juce::Component* anchor)
{
    // A factory bank on the synthesizer holds programs the user may have
    // nowhere else: overwriting any of it needs a second yes.
    juce::PopupMenu confirm;
    confirm.addSectionHeader ("Overwrite " + what + " on the synthesizer?");
    confirm.addItem (confirmItem, action);
    confirm.addItem (confirmItem + 1, "Cancel");

    // Only the action's own id counts as a yes. Cancel gives 2 and a dismissed menu 0, so clicking
    // away overwrites nothing.
    return showMenu (confirm, anchor) == confirmItem;
}

bool MainComp::Load_Program_Bank_As (int bank)
{
    auto* target = bankAt (bank);

    // The order matters: a bad bank number fails before a file is asked for, and loadedProgram is
    // looked at only once the load has succeeded. A file with no program messages counts as a
    // failure and leaves the bank unchanged.
    if (target == nullptr || ! fileAccess.Load_Program_Bank() || fileAccess.loadedProgram->messageCount == 0)
        return false;

    cntrState.loadPackedBank (*target, fileAccess.fileBytes);
    return true;
}

bool MainComp::saveProgramFile (const juce::Array<juce::uint8>& dump, const juce::String& name)
{
    return tellIfUnwritten (fileAccess.Save_File_Data_As (dump, programFileType, name));
}

bool MainComp::saveBankFile (int bank)
{
    auto* source = bankAt (bank);
    if (source == nullptr)
        return false;

    // The whole bank is packed before the file is asked for, so the file holds the programs as
    // they stood when saving was chosen.
    const auto dumps = cntrState.packBank (*source, bank);

    return tellIfUnwritten (fileAccess.Save_File_Data_As (dumps, bankFileType, source->bankName));
}

bool MainComp::tellIfUnwritten (bool written)
{
    // A save can also come back unwritten without a write failure, and then no message appears.
    // The result is passed through unchanged, so callers can return it directly.
    if (! written && fileAccess.writeFailed)
        FileDialog::tell (FileMan::unwrittenMessage (fileAccess.chosenFile));
    return written;
}

void MainComp::tellWhyNotLoaded (FileMan::FileKind kind)
{
    // A cancelled dialog has nothing to say.
    if (fileAccess.refusal != LoadRefusal::none)
        FileDialog::tell (FileMan::refusalMessage (fileAccess.refusal, kind, fileAccess.chosenFile));
}

void MainComp::refillBankGrid()
{
    // Callers need not check for the bank view: without one there is no grid to refill.
    if (bankView != nullptr)
        bankView->Refill();
}

void MainComp::showSlotInBankView (int bank, int program)
{
    // A hidden bank view is left alone, so its selection does not move while it is out of sight.
    if (bankViewShown && bankView != nullptr)
        bankView->ShowSlot (bank, program);
}

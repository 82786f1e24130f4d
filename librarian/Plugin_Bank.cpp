/*
 * Runs the preset-bank page: it turns button clicks into loads, saves, renames and stores on the
 * processor's bank. A click either acts at once or opens the text box, whose answer comes back
 * later through Msg_Action. The bank and its edit buffer live in the processor's midiCntrState,
 * and the page's direct reads and writes of them hold stateLock. Button clicks, list events and
 * answers all end in Keep_Status, which shows the buttons that fit the list's rows and selection.
 */
#include "Plugin_Bank.h"

#include "controller/PluginProcessor.h"
#include "librarian/FileMan.h"

namespace
{
    constexpr int rowHeight = 34, rowsShown = 15;

    // Keep_Status lists its visibility flags in this same order, so a row added or moved here
    // needs its flag added or moved there.
    constexpr LibButColumn::Row buttonRows[Plugin_Bank::buttonCount] = {
        { "LOAD", Plugin_Bank::loadId },
        { "SAVE", Plugin_Bank::saveId },
        { "APPLY", Plugin_Bank::applyId },
        { "RENAME", Plugin_Bank::renameId },
        { "SET CURRENT", Plugin_Bank::setCurrentId },
        { "DONE", Plugin_Bank::doneId },
    };

    // Each place names its button by index, so this order is free to differ from that of the rows
    // above.
    constexpr LibButColumn::Place buttonPlaces[] = {
        { Plugin_Bank::loadButton, 10, false },
        { Plugin_Bank::saveButton, 50, false },
        { Plugin_Bank::setCurrentButton, 170, true },
        { Plugin_Bank::renameButton, 130, true },
        { Plugin_Bank::applyButton, 90, true },
        { Plugin_Bank::doneButton, 40, true },
    };

    // Where the text box is parked while it is hidden.
    const juce::Rectangle<int> hiddenPromptBounds { -100, -100, 50, 50 };
}

Plugin_Bank::Plugin_Bank (VelridAudioProcessor* owner)
    : processor (owner)
{
    list = std::make_unique<Plugin_File> (processor);
    list->addListener (this);
    list->Initialize ({ 50, 180, 0, 0 });
    list->InitializeProp (0, rowHeight, 2);
    list->LoadColorSet (0);
    list->backgroundColour = backgroundColour;
    addAndMakeVisible (*list);

    LibButColumn::make (buttons, buttonRows, (int) std::size (buttonRows), *this, this);

    // Setting the size runs resized, which uses the list and the buttons without a null test, so
    // both are built before it.
    setSize (500, 600);
    Keep_Status();
}

Plugin_Bank::~Plugin_Bank()
{
    textBox.reset();
    buttons.clear();
    list.reset();
}

//==============================================================================
void Plugin_Bank::resized()
{
    const int w = getWidth(), h = getHeight();

    // The list's height does not follow the page: it is 15 whole rows of 34, or 510 pixels.
    list->setPosition (20, 10, 334, rowsShown * rowHeight);

    LibButColumn::place (buttons, buttonPlaces, (int) std::size (buttonPlaces), w, h);

    // While it shows, the box covers the whole page and has to follow its size; a hidden one stays
    // parked.
    if (textBox != nullptr)
        textBox->setBounds (textBox->isVisible() ? getLocalBounds() : hiddenPromptBounds);

    Keep_Status();
}

void Plugin_Bank::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
    g.setColour (juce::Colour (ruleColour));
    g.fillRect (0, 4, getWidth(), 2);
}

//==============================================================================
bool Plugin_Bank::listHasRows() const noexcept
{
    return list->getRowCount() > 0;
}

bool Plugin_Bank::hasSelection() const noexcept
{
    // Slot 0 counts as a selection, while a negative slot or one past the last does not.
    return listHasRows() && juce::isPositiveAndBelow (list->getSelectedSlot(), Plugin_File::slots);
}

int Plugin_Bank::currentSlot() const noexcept
{
    // A negative result means no current slot. hostSlot can itself be negative, so callers test
    // the range even when there is a processor.
    return processor != nullptr ? (int) processor->midiCntrState.hostSlot.load() : -1;
}

juce::String Plugin_Bank::slotName (int slot) const
{
    if (processor == nullptr || ! juce::isPositiveAndBelow (slot, Plugin_File::slots))
        return {};

    auto& state = processor->midiCntrState;
    const juce::ScopedLock sl (state.stateLock);
    return state.workingBank.get_ProgramName (slot).trimEnd();
}

juce::String Plugin_Bank::savedPresetName() const
{
    if (processor == nullptr)
        return {};

    auto& state = processor->midiCntrState;
    const juce::ScopedLock sl (state.stateLock);
    // This is the edit buffer's name, which can differ from the name stored in the current slot.
    return state.workingBank.PatchGetName().trimEnd();
}

void Plugin_Bank::Keep_Status()
{
    const bool rows = listHasRows();
    const bool selection = hasSelection();

    // Loading and DONE are offered at all times, saving needs rows in the list, and the other
    // three need a selected slot.
    const bool shown[buttonCount] = { true, rows, selection, selection, selection, true };
    for (int i = 0; i < buttonCount; ++i)
        if (buttons[i]->isVisible() != shown[i])
            buttons[i]->setVisible (shown[i]);
}

void Plugin_Bank::Action_PlugFile (int, int)
{
    Keep_Status();
}

//==============================================================================
void Plugin_Bank::LibBut_Clicked (LibBut* button, int id)
{
    // The id alone is not trusted: a click from a button this page does not own is ignored.
    if (! buttons.contains (button))
        return;

    switch (id)
    {
        // clang-format off
        case loadId:        load(); break;
        case saveId:        save(); break;
        case applyId:       applySelected(); break;
        case renameId:      askForNewName(); break;
        case setCurrentId:  askForPresetName(); break;
        // clang-format on
        // DONE closes the window, which listens to the button itself.
        default: break;
    }

    Keep_Status();
}

void Plugin_Bank::Msg_Action (int action, int button)
{
    // Hiding comes first, yet the answer is not lost: the box keeps its text and category, and the
    // methods called below read them from it.
    hidePrompt();

    // An answer other than OK changes nothing. A notice carries an action that matches neither
    // branch, so its OK only closes the box.
    if (button == TextInputCont::okButtonId)
    {
        if (action == renameId)
            applyRename();
        else if (action == setCurrentId)
            storeEditBufferInSelectedSlot();
    }

    Keep_Status();
}

//==============================================================================
void Plugin_Bank::showPrompt (juce::String title, juce::String text, int category, int action)
{
    showBox (true, title, text, "CANCEL", category, action);
}

void Plugin_Bank::showNotice (const juce::String& message)
{
    // The message takes the title's place, and the text editor is hidden, so there is nothing to
    // fill in.
    showBox (false, message, {}, {}, -1, notice);
}

void Plugin_Bank::showBox (bool asksForText, const juce::String& title, const juce::String& text,
                           const juce::String& cancelCaption, int category, int action)
{
    // One box serves prompts and notices alike. It is made at the first use and added without
    // being shown, since it has no content yet.
    if (textBox == nullptr)
    {
        textBox = std::make_unique<TextInputCont>();
        addChildComponent (*textBox);
        textBox->addListener (this);
    }

    // Set on each use, because the previous use may have been of the other kind.
    textBox->editor.setVisible (asksForText);
    textBox->setBounds (getLocalBounds());
    textBox->showTextInp (title, text, cancelCaption, "OK", {}, category, action);
    textBox->setVisible (true);
    // Brings the box above the list and the buttons without asking for the keyboard focus.
    textBox->toFront (false);
}

void Plugin_Bank::hidePrompt()
{
    if (textBox == nullptr)
        return;

    textBox->setVisible (false);
    textBox->setBounds (hiddenPromptBounds);
}

int Plugin_Bank::showMenu (const juce::Array<ParDes::MenuItem>& items, juce::Component* at)
{
    // The builder is a member used by both menus, so it is reset before entries are appended.
    // Texts and ids are parallel lists: an entry's text and id must be added together to keep the
    // same position.
    menuBuilder.menu_Reset();
    for (const auto& item : items)
    {
        menuBuilder.texts.add (item.text);
        menuBuilder.ids.add (item.id);
    }
    return menuBuilder.SimplePopupMenu (at);
}

//==============================================================================
juce::Array<ParDes::MenuItem> Plugin_Bank::loadMenuItems() const
{
    juce::Array<ParDes::MenuItem> items;
    items.add ({ loadPresetItem, "Load Single Preset" });
    items.add ({ loadBankItem, "Load Preset Bank" });
    return items;
}

juce::Array<ParDes::MenuItem> Plugin_Bank::saveMenuItems() const
{
    juce::Array<ParDes::MenuItem> items;
    items.add ({ savePresetItem, "Save " + savedPresetName() + " Preset as" });
    items.add ({ saveBankItem, "Save Preset Bank as" });
    return items;
}

void Plugin_Bank::load()
{
    if (processor == nullptr)
        return;

    const int choice = showMenu (loadMenuItems(), buttons[loadButton]);
    // A result that is neither item, such as that of a dismissed menu, ends the load with nothing
    // changed.
    if (choice != loadPresetItem && choice != loadBankItem)
        return;

    const bool preset = choice == loadPresetItem;
    FileMan files;
    if (! files.ShowMeOpen (FileMan::openMode, preset ? presetOpenType : bankOpenType, {}))
        return;

    // The loader that runs reports its reason here; it is used only when the file was not taken.
    auto why = LoadRefusal::none;
    const bool taken = preset ? processor->load_ProgramStateInformation (files.chosenFile, &why)
                              : processor->load_BankStateInformation (files.chosenFile, &why);
    if (! taken)
        showNotice (FileMan::refusalMessage (why, preset ? FileMan::FileKind::preset : FileMan::FileKind::presetBank,
                                             files.chosenFile));

    list->repaint();
}

void Plugin_Bank::save()
{
    if (processor == nullptr)
        return;

    {
        // Saving a preset writes the edit buffer into the current slot, so there has to be one: a
        // negative slot becomes 0. This happens before the menu opens and stays so even if the
        // user then cancels.
        auto& state = processor->midiCntrState;
        const juce::ScopedLock sl (state.stateLock);
        if (state.hostSlot.load() < 0)
            state.hostSlot = 0;
    }

    const int choice = showMenu (saveMenuItems(), buttons[saveButton]);

    FileMan files;
    // Starts as true so that a dismissed menu or file dialog brings no message; only an attempted
    // write can turn it false.
    bool written = true;
    if (choice == savePresetItem)
    {
        if (files.ShowMeOpen (FileMan::saveMode, presetSaveType, savedPresetName()))
            written = processor->save_ProgramStateInformation (files.chosenFile);
    }
    else if (choice == saveBankItem)
    {
        if (files.ShowMeOpen (FileMan::saveMode, bankSaveType, bankFileName))
            written = processor->save_BankStateInformation (files.chosenFile);
    }

    if (! written)
        showNotice (FileMan::unwrittenMessage (files.chosenFile));

    // Saving a preset folds the edit buffer into the current slot.
    list->repaint();
}

void Plugin_Bank::applySelected()
{
    if (processor == nullptr || ! hasSelection())
        return;

    processor->setCurrentProgram (list->getSelectedSlot());
    list->repaint();
}

//==============================================================================
void Plugin_Bank::askForNewName()
{
    // The rename goes to the host's current program, not to the row selected in the list, although
    // the button shows only while a row is selected.
    const int slot = currentSlot();
    if (processor == nullptr || ! juce::isPositiveAndBelow (slot, Plugin_File::slots))
        return;

    int category = 0;
    {
        // The lock covers just this read and is released before the prompt is built; slotName
        // takes it again for itself.
        auto& state = processor->midiCntrState;
        const juce::ScopedLock sl (state.stateLock);
        category = state.workingBank.CategoryNo (slot);
    }

    // The answer renames the slot the title names, even if the host has
    // chosen another program while the box was up.
    renamedSlot = slot;
    const auto name = slotName (slot);
    showPrompt ("Rename " + name + ":", name, category, renameId);
}

void Plugin_Bank::applyRename()
{
    // Uses the slot noted when the box opened. If that was 5 and the host has since moved to 7,
    // slot 5 is renamed and the edit buffer is left alone.
    const int slot = renamedSlot;
    if (processor == nullptr || textBox == nullptr || ! juce::isPositiveAndBelow (slot, Plugin_File::slots))
        return;

    const auto text = textBox->editor.getText();
    const int category = textBox->category;
    auto& state = processor->midiCntrState;
    bool isCurrent = false;

    {
        const juce::ScopedLock sl (state.stateLock);
        auto& bank = state.workingBank;
        // An empty answer keeps the old name, but the category is still written.
        if (text.isNotEmpty())
            bank.set_ProgramName (slot, text);
        bank.SetCategory (slot, category);

        // The current program's edit buffer takes the name and category too:
        // saving a preset or the host's program chunk folds the edit buffer
        // back into the slot, which would undo the rename otherwise.
        isCurrent = state.hostSlot.load() == slot;
        // Decided under the same lock as the slot's change, so both see one state; the flag
        // carries the result out of the block.
        if (isCurrent)
        {
            if (text.isNotEmpty())
                bank.PatchSetName (text);
            bank.PatchSetCat (category);
        }
    }

    // The interface and the host are told after the lock is released, so what they do in response
    // does not run while this method holds it.
    if (isCurrent)
        state.Update_GUI (GuiCode::make (GuiCode::newProgram));

    // Sent for a slot that is not current as well, because its name in the bank may have changed
    // too.
    state.announceProgramChange();
    list->repaint();
}

juce::MemoryBlock Plugin_Bank::takeEditBuffer()
{
    // Both callers have already tested the processor; the empty block covers a call without one.
    if (processor == nullptr)
        return {};

    return processor->midiCntrState.foldEditBuffer();
}

void Plugin_Bank::askForPresetName()
{
    if (processor == nullptr || ! hasSelection())
        return;

    // This copy only supplies a name to suggest and is then dropped; the program to store is taken
    // again when the answer comes.
    DSI_Program program;
    program.CopyFromM (takeEditBuffer());
    auto name = program.GetName();
    // A name that starts with three dashes or is blank is not worth offering, so the box starts
    // with a plain default instead.
    if (name.startsWith ("---") || name.trim().isEmpty())
        name = "Untitled";

    showPrompt ("Preset name: ", name, -1, setCurrentId);
}

void Plugin_Bank::storeEditBufferInSelectedSlot()
{
    if (processor == nullptr || textBox == nullptr || ! hasSelection())
        return;

    // Unlike the rename, the target is read when OK arrives, so the selection at that moment
    // decides which slot is overwritten.
    const int slot = list->getSelectedSlot();

    DSI_Program program;
    // Taken at the answer, so the stored program is the edit buffer as it stands now, not as it
    // was when the box opened.
    program.CopyFromM (takeEditBuffer());
    // The new name goes into this local copy, before the copy is written to the bank.
    program.Rename (textBox->editor.getText());

    {
        auto& state = processor->midiCntrState;
        const juce::ScopedLock sl (state.stateLock);
        state.workingBank.SetDataM (slot, juce::MemoryBlock (program.programData.begin(),
                                                             (size_t) program.programData.size()));
    }

    // Follows the write, so the program chosen is the one just stored, and is called with the lock
    // released.
    processor->setCurrentProgram (slot);
    list->repaint();
}

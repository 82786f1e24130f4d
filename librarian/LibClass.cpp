/*
 * Runs the librarian page around a KroFile list that holds the program library. Button presses,
 * prompt answers and category choices arrive as listener calls, change the list and end in
 * Keep_Status, which shows the buttons that fit the new state. A question to the user is
 * asynchronous: showPrompt stores an action number with the box, and Msg_Action carries on from
 * that number. Loads gather programs in the list's m_Lib first, and endImport decides how they
 * enter LIB. The working library is written on DONE and on destruction; if the last write fails,
 * the records are left with the processor for the next page to take up.
 */
#include "LibClass.h"

#include "controller/PluginProcessor.h"
#include "librarian/FileMan.h"

namespace
{
    constexpr int libraryOpenType = 4;

    // The order here fixes each button's index. It must match the index constants used by
    // buttonPlaces and the order of the shown array in Keep_Status.
    constexpr LibButColumn::Row buttonRows[LibClass::buttonCount] = {
        { "LOAD", LibClass::loadId },
        { "SAVE", LibClass::saveId },
        { "CLEAR ALL", LibClass::clearAllId },
        { "APPLY", LibClass::applyId },
        { "RENAME", LibClass::renameId },
        { "DELETE", LibClass::deleteId },
        { "ADD CURRENT", LibClass::addCurrentId },
        { "DONE", LibClass::doneId },
    };

    // Each entry names its button by index, so the order of this table is free. The entries marked
    // true are measured from the bottom and stay with the lower edge when the page height changes.
    constexpr LibButColumn::Place buttonPlaces[] = {
        { LibClass::loadButton, 10, false },
        { LibClass::saveButton, 50, false },
        { LibClass::clearAllButton, 90, false },
        { LibClass::addCurrentButton, 210, true },
        { LibClass::deleteButton, 170, true },
        { LibClass::renameButton, 130, true },
        { LibClass::applyButton, 90, true },
        { LibClass::doneButton, 40, true },
    };

    // A hidden prompt is parked here, wholly outside the page.
    const juce::Rectangle<int> hiddenPromptBounds { -100, -100, 50, 50 };
}

LibClass::LibClass (VelridAudioProcessor* owner)
    : processor (owner)
{
    list = std::make_unique<KroFile>();
    list->addListener (this);
    list->Initialize ({ 50, 180, 0, 0 });
    list->InitializeProp (0, 34, 2);
    list->LoadColorSet (0);
    list->backgroundColour = juce::Colour (backgroundColour);
    addAndMakeVisible (*list);

    categoryLabel = std::make_unique<SimpleLabel> (16.0f, backgroundColour, 0xFFAAAAAA, juce::Font::bold,
                                                   juce::Justification::centredLeft);
    addAndMakeVisible (*categoryLabel);

    // The buttons must exist before setSize below, because the resized call it causes places them
    // and then runs Keep_Status over all of them.
    LibButColumn::make (buttons, buttonRows, (int) std::size (buttonRows), *this, this);

    // This calls resized at once, while categoryGrid is still null, which is why resized tests for
    // it. The call at the end of the constructor then gives the grid its bounds.
    setSize (500, 600);
    Keep_Status();

    categoryGrid = std::make_unique<CatContainer> (backgroundColour);
    addAndMakeVisible (*categoryGrid);
    categoryGrid->addListener (this);
    resized();
}

LibClass::~LibClass()
{
    // The save has to come before the children go: both it and keepUnwritten read the records out
    // of the list.
    if (! Save_Library_Default_File())
        keepUnwritten();

    textBox.reset();
    categoryGrid.reset();
    buttons.clear();
    categoryLabel.reset();
    list.reset();
}

//==============================================================================
void LibClass::resized()
{
    const int w = getWidth(), h = getHeight();

    // The height is fifteen rows of the 34 pixels given to InitializeProp, 510 in all, so the list
    // ends on a whole row.
    list->setPosition (20, 10, 334, 15 * 34);
    categoryLabel->setBounds (400, 16, 200, 20);

    if (categoryGrid != nullptr)
    {
        categoryGrid->SetPosition (0, 10);
        categoryGrid->setBounds (400, 140, 440, 380);
    }

    LibButColumn::place (buttons, buttonPlaces, (int) std::size (buttonPlaces), w, h);

    // A visible prompt follows the page's size, while a hidden one stays parked.
    if (textBox != nullptr)
        textBox->setBounds (textBox->isVisible() ? getLocalBounds() : hiddenPromptBounds);

    Keep_Status();
}

void LibClass::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
    g.setColour (juce::Colour (ruleColour));
    g.fillRect (0, 4, getWidth(), 2);
}

void LibClass::mouseDown (const juce::MouseEvent&)
{
    // A press beside the children shows the list afresh under the choice in force.
    Action_CatCon (categoryChoice);
}

//==============================================================================
bool LibClass::listHasRows() const noexcept
{
    // Counts the rows shown, not the records held. Under a filter that matches nothing this is
    // false although LIB has records, so clearAll looks at LIB.size() as well.
    return list->rowCount > 0;
}

bool LibClass::hasValidSelection() const noexcept
{
    // selectedRecord is an index into LIB, not a row number, and has to be checked against LIB
    // before use.
    return listHasRows() && list->LIB.isValid (list->selectedRecord);
}

void LibClass::Keep_Status()
{
    const bool rows = listHasRows();
    const bool selection = hasValidSelection();

    // In the order of buttonRows: LOAD, ADD CURRENT and DONE are shown throughout, SAVE and CLEAR
    // ALL need a row, and APPLY, RENAME and DELETE need a valid selection.
    const bool shown[buttonCount] = { true, rows, rows, selection, selection, selection, true, true };
    for (int i = 0; i < buttonCount; ++i)
        if (buttons[i]->isVisible() != shown[i])
            buttons[i]->setVisible (shown[i]);
}

//==============================================================================
void LibClass::LibBut_Clicked (LibBut* button, int id)
{
    // Ids are not unique across the window, so a press counts only when the button itself belongs
    // to this page.
    if (! buttons.contains (button))
        return;

    switch (id)
    {
        // clang-format off
        case loadId:        showLoadMenu(); break;
        case saveId:        saveAsLibraryFile(); break;
        case clearAllId:    clearAll(); break;
        case applyId:       applySelected(); break;
        case renameId:      renameSelected(); break;
        case deleteId:      deleteSelected(); break;
        case addCurrentId:  askForCurrentProgram(); break;
        case doneId:        done(); break;
        // clang-format on
        default: break;
    }

    Keep_Status();
}

// Continues what showPrompt began. The box is only hidden, not destroyed, so applyRename and
// addCurrentProgram can still read its text and category.
void LibClass::Msg_Action (int action, int button)
{
    // Hiding comes first because the actions below may open the box again, for a failed save or
    // for the append question; hiding it afterwards would close that new prompt.
    hidePrompt();

    // Any other button, such as CANCEL, leaves both flags false, and then none of the cases does
    // anything.
    const bool yes = button == TextInputCont::okButtonId;
    const bool no = button == TextInputCont::noButtonId;

    switch (action)
    {
        // clang-format off
        case renameId:      if (yes) applyRename(); break;
        case deleteId:      if (yes) list->removeItem(); break;
        case addCurrentId:  if (yes) addCurrentProgram(); break;
        // clang-format on

        // YES saves first; a save that was cancelled or failed stops the
        // clearing or the load, which would lose the records it was to keep.
        case clearAllId:
            if (no || (yes && saveAsLibraryFile()))
                clearLibrary();
            break;

        case saveBeforeLibraryFile:
            if (no || (yes && saveAsLibraryFile()))
                loadLibraryFile();
            break;

        case saveBeforeBankFile:
            if (no || (yes && saveAsLibraryFile()))
                loadBankFile();
            break;

        case appendImport:
            // Both answers bring the import in and differ only in the append flag; CANCEL leaves
            // LIB as it was.
            if (yes || no)
                moveImportIn (yes);
            break;

        default: break;
    }

    Keep_Status();
}

void LibClass::Action_KroFile (int event, int value)
{
    // The list is created before the category grid, so an event may come while there are no
    // counters to update.
    if (event == KroFile::countsChanged && value == 100 && categoryGrid != nullptr)
    {
        for (int c = 0; c <= 25; ++c)
            categoryGrid->counters[c]->set_CaptionCN (list->categoryCounts[c]);

        auto* size = categoryGrid->counters[CatContainer::allButton];
        // The size is that of the whole library, whatever filter the list is showing.
        size->setText ("Size: " + juce::String (list->LIB.size()));
        size->repaint();
    }

    Keep_Status();
}

void LibClass::Action_CatCon (int category)
{
    // Remembered so that mouseDown and applyRename can repeat the same fill later.
    categoryChoice = category;

    if (category == CatContainer::allButton)
    {
        categoryLabel->setText ({});
        list->Populate_Lib (0);
    }
    else
    {
        categoryLabel->setText (ParDes::CategoryName (category));
        // The category is set before the refill, so that Populate_Lib (1) runs with the new filter
        // in place.
        list->filterCategory = category;
        list->Populate_Lib (1);
    }

    Keep_Status();
}

//==============================================================================
void LibClass::Load_Library_Default_File()
{
    // Records that an earlier page could not write come before the file; reading the file here
    // instead would leave them out of the list.
    if (takeUnwritten())
    {
        Keep_Status();
        return;
    }

    const auto file = FileMan::DefaultObjectLib();
    const auto read = list->readWorkingLibrary (file);
    // A result that is neither read nor refused passes without a notice and leaves the label as it
    // is.
    if (read == KroFile::Read::read)
        showingEveryRecord();
    else if (read == KroFile::Read::refused)
        showNotice (notLibraryMessage (file));

    Keep_Status();
}

// A false result means the records exist only in memory, and both callers act on it: done stays on
// the page, and the destructor hands them to the processor.
bool LibClass::Save_Library_Default_File()
{
    return list->writeWorkingLibrary (FileMan::DefaultObjectLib());
}

void LibClass::done()
{
    // Changes not yet in "Lib.dat" go there before it is read again; when
    // they cannot, the page keeps them and says so rather than drop them.
    if (! Save_Library_Default_File())
    {
        showNotice (unwrittenMessage());
        return;
    }

    Load_Library_Default_File();

    // When DONE was pressed, LibBut_Clicked still calls Keep_Status after this returns, so the
    // handler must leave the page alive.
    if (onDone)
        onDone();
}

bool LibClass::takeUnwritten()
{
    if (processor == nullptr || processor->unwrittenLibrary == nullptr)
        return false;

    // Moving the pointer out empties the processor's slot, so the kept records are taken up once
    // only.
    const auto kept = std::move (processor->unwrittenLibrary);
    list->LIB.setRecords (kept->records.getData(), kept->records.getSize());
    // The baseline travels with the records because a later write of the working library needs
    // both, as the write function set in keepUnwritten shows.
    list->workingBaseline.setRecords (kept->baseline.getData(), kept->baseline.getSize());
    list->markChanged();
    // Assigned after markChanged, so the flag ends with its kept value whatever that call does to
    // it.
    list->modified = kept->modified;
    list->Populate_Lib (0);
    showingEveryRecord();
    return true;
}

void LibClass::keepUnwritten()
{
    if (processor == nullptr)
        return;

    auto kept = std::make_unique<UnwrittenLibrary>();
    // replaceAll rather than a copy: JUCE's copy of an empty block hands a
    // null pointer to memcpy.
    const auto& records = list->LIB.getBlock();
    const auto& baseline = list->workingBaseline.getBlock();
    kept->records.replaceAll (records.getData(), records.getSize());
    kept->baseline.replaceAll (baseline.getData(), baseline.getSize());
    kept->modified = list->modified;
    // The file and the timeout are captured by value and the records come in through the argument,
    // so this function can run after the page and its list are gone.
    kept->write = [file = FileMan::DefaultObjectLib(), timeoutMs = list->workingLockTimeoutMs] (const UnwrittenLibrary& u) {
        Lib_Prog_Obj baseline, library;
        baseline.setRecords (u.baseline.getData(), u.baseline.getSize());
        library.setRecords (u.records.getData(), u.records.getSize());
        juce::MemoryBlock merged;
        return KroFile::writeWorkingChanges (file, timeoutMs, baseline, library, merged);
    };
    processor->unwrittenLibrary = std::move (kept);
}

juce::String LibClass::notLibraryMessage (const juce::File& file)
{
    return "Not a program library: \"" + file.getFileName() + "\"";
}

juce::String LibClass::unwrittenMessage()
{
    return "The library could not be written to \"" + FileMan::DefaultObjectLib().getFileName() + "\"";
}

void LibClass::showingEveryRecord()
{
    // The list was filled with every record: the label names no filter then.
    categoryChoice = CatContainer::allButton;
    categoryLabel->setText ({});
}

//==============================================================================
void LibClass::showPrompt (bool asksForText, juce::String title, juce::String text, int category,
                           juce::String cancelCaption, juce::String okCaption, juce::String noCaption, int action)
{
    // The box is built at the first prompt and reused. addChildComponent leaves it invisible, so
    // it appears only once its texts and bounds are set.
    if (textBox == nullptr)
    {
        textBox = std::make_unique<TextInputCont>();
        addChildComponent (*textBox);
        textBox->addListener (this);
    }

    textBox->editor.setVisible (asksForText);
    textBox->setBounds (getLocalBounds());
    // The action number is what Msg_Action later switches on. A prompt without a text field passes
    // -1 as its category, whatever the caller gave.
    textBox->showTextInp (title, text, cancelCaption, okCaption, noCaption, asksForText ? category : -1, action);
    textBox->setVisible (true);
    textBox->toFront (false);
}

void LibClass::showNotice (const juce::String& message)
{
    // The message goes in as the title. Msg_Action has no case for this action, so OK merely
    // closes the box.
    showPrompt (false, message, {}, -1, {}, "OK", {}, notice);
}

void LibClass::hidePrompt()
{
    if (textBox == nullptr)
        return;

    textBox->setVisible (false);
    textBox->setBounds (hiddenPromptBounds);
}

//==============================================================================
juce::Array<ParDes::MenuItem> LibClass::loadMenuItems() const
{
    juce::Array<ParDes::MenuItem> items;
    items.add ({ fromLibraryFile, "From Library File" });
    items.add ({ fromBankFile, "From Program Bank File" });
    items.add ({ 0, {} });
    // The id carries the bank counted from 0 and the text counts from 1: "Load From Bank 3" has
    // the id fromStoreBank + 2, from which showLoadMenu recovers bank 2.
    for (int b = 0; b < storeBanksOffered; ++b)
        items.add ({ fromStoreBank + b, "Load From Bank " + juce::String (b + 1) });
    return items;
}

void LibClass::showLoadMenu()
{
    // The same builder serves every opening of the menu, so the entries of the last one are
    // cleared first.
    menuBuilder.menu_Reset();
    for (const auto& item : loadMenuItems())
    {
        menuBuilder.texts.add (item.text);
        menuBuilder.ids.add (item.id);
    }

    const int choice = menuBuilder.SimplePopupMenu (buttons[loadButton]);

    if (choice == fromLibraryFile)
        askBeforeLoading (saveBeforeLibraryFile, &LibClass::loadLibraryFile);
    else if (choice == fromBankFile)
        askBeforeLoading (saveBeforeBankFile, &LibClass::loadBankFile);
    else if (choice >= fromStoreBank && choice < fromStoreBank + storeBanksOffered)
        loadStoreBank (choice - fromStoreBank);
}

// The load is named twice: as a function to run at once, and as an action for Msg_Action to run
// after the answer. Both must stand for the same load.
void LibClass::askBeforeLoading (int action, void (LibClass::*load)())
{
    if (listHasRows() && list->modified)
        showPrompt (false, "Save changes?", {}, -1, "CANCEL", "YES", "NO", action);
    else
        (this->*load)();
}

void LibClass::loadLibraryFile()
{
    FileMan files;
    if (! files.ShowMeOpen (FileMan::openMode, libraryOpenType, {}))
        return;

    if (list->Load_Library_File (files.chosenFile) == KroFile::Read::refused)
    {
        showNotice (notLibraryMessage (files.chosenFile));
        return;
    }

    endImport();
}

void LibClass::loadBankFile()
{
    // The text doubles as the refusal signal: when it stays empty, endImport decides from the size
    // of m_Lib whether there is anything to bring in.
    juce::String refusal;
    list->Load_As_ProgramBank (&refusal);
    if (refusal.isNotEmpty())
    {
        showNotice (refusal);
        return;
    }

    endImport();
}

bool LibClass::saveAsLibraryFile()
{
    juce::String failure;
    // The result, not the text, tells callers whether the file exists: a cancelled save gives
    // false without any notice.
    const bool written = list->Save_As_Library_File (&failure);
    if (failure.isNotEmpty())
        showNotice (failure);
    return written;
}

void LibClass::loadStoreBank (int bank)
{
    // The number indexes bankStore below, so it is checked first.
    if (processor == nullptr || ! MidiCntrState::isBankNumber (bank))
        return;

    // The bank's bytes are copied under the lock; the import's copies and
    // duplicate checks run on the copy, with the lock free.
    auto& state = processor->midiCntrState;
    auto* source = state.bankStore[bank];
    Bank_Program copy ({});
    if (source != nullptr)
        state.copyBank (*source, copy);

    list->Add_From_Bank (source != nullptr ? &copy : nullptr, 128);
    endImport();
}

void LibClass::endImport()
{
    if (list->m_Lib.size() == 0)
        return;

    // An empty library has nothing to lose, so the import goes in without a question. Otherwise it
    // waits in m_Lib until Msg_Action receives the answer.
    if (list->LIB.size() == 0)
        moveImportIn (true);
    else
        showPrompt (false, "Append Programs?", {}, -1, "CANCEL", "YES", "NO", appendImport);
}

void LibClass::moveImportIn (bool append)
{
    list->from_m_Lib_to_LIB (append);
    showingEveryRecord();
}

//==============================================================================
void LibClass::clearAll()
{
    // Records the filter hides are the user's all the same: a library that
    // holds any is only emptied after the question.
    if (! listHasRows() && list->LIB.size() == 0)
        clearLibrary();
    else
        showPrompt (false, "Save changes?", {}, -1, "CANCEL", "YES", "NO", clearAllId);
}

void LibClass::clearLibrary()
{
    list->markChanged();
    list->LIB.clear();
    // Filled again after the clearing, so that no row still refers to a removed record.
    list->Populate_Lib (0);
    showingEveryRecord();
}

void LibClass::applySelected()
{
    if (processor == nullptr || ! hasValidSelection())
        return;

    juce::MemoryBlock chunk;
    // The record is wrapped as a program state chunk and then enters through the same processor
    // call a host uses to restore a program.
    VelridAudioProcessor::wrapProgram (list->LIB.GET_MEM (list->selectedRecord), chunk);
    processor->setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());
}

void LibClass::renameSelected()
{
    if (! hasValidSelection())
        return;

    // The box opens with the record's present name and category, so OK without an edit writes the
    // same values back.
    const int record = list->selectedRecord;
    const auto name = list->LIB.NAME (record);
    showPrompt (true, "Rename " + name + ":", name, list->LIB.CAT (record), "CANCEL", "OK", {}, renameId);
}

void LibClass::applyRename()
{
    const auto text = textBox->editor.getText();
    // The selection is read and checked again, since the answer comes in a later call than the
    // question. An empty name drops the whole edit, the category included.
    const int record = list->selectedRecord;
    if (text.isEmpty() || ! list->LIB.isValid (record))
        return;

    list->LIB.RENAME (record, text);
    list->LIB.SETCAT (record, textBox->category);
    list->markChanged();

    // Shown afresh under the filter in force, with the record still chosen
    // when the filter shows it.
    Action_CatCon (categoryChoice);
    // Records have to be translated into rows: if the filter shows records 3, 8 and 12, record 8
    // is row 1. A record whose new category takes it out of the filter gives -1, and no row is
    // chosen.
    if (const int row = list->rows.indexOf (record); row >= 0)
        list->setListIndex (row, true);
    list->repaint();
}

void LibClass::deleteSelected()
{
    if (! hasValidSelection())
        return;

    showPrompt (false, "Delete " + list->LIB.NAME (list->selectedRecord) + " ?", {}, -1, "CANCEL", "OK", {}, deleteId);
}

juce::MemoryBlock LibClass::takeCurrentProgram()
{
    // Without a processor the block is empty, which fails the size check in both callers and so
    // ends the request quietly.
    if (processor == nullptr)
        return {};

    return processor->midiCntrState.foldEditBuffer();
}

void LibClass::askForCurrentProgram()
{
    const auto image = takeCurrentProgram();
    if (image.getSize() != (size_t) Lib_Prog_Obj::recordBytes)
        return;

    // This image serves only to fill in the prompt and is then dropped; trailing blanks are cut so
    // that the editor holds just the name.
    DSI_Program program;
    program.CopyFromM (image);
    showPrompt (true, "Program name:", program.GetName().trimEnd(), program.CategoryNo(), "CANCEL", "OK", {}, addCurrentId);
}

void LibClass::addCurrentProgram()
{
    // The edit buffer as it is now, which may have changed while the box was up.
    auto image = takeCurrentProgram();
    if (image.getSize() != (size_t) Lib_Prog_Obj::recordBytes)
        return;

    // The category chosen in the box replaces the one in the image. The size check above has to
    // come first, because this writes straight into the block.
    static_cast<juce::uint8*> (image.getData())[ProgramImage::categoryByte] = (juce::uint8) (textBox->category & 0xFF);

    const auto text = textBox->editor.getText();
    // An empty name does not cancel here as it does in applyRename; the program is added as
    // "Untitled".
    list->addItem (text.isEmpty() ? juce::String ("Untitled") : text, image);
}

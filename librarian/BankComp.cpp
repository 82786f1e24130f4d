/*
 * Wires the bank browser's buttons, switch and two grids together, lays them out, and keeps the
 * program grid in step with the controller state's current bank and program. A click on a bank,
 * menu or switch control becomes an action code and a change message for the owner, while a
 * category button refills the grid directly. The followed pair remembers which current program was
 * last shown, so that polling moves the list only after a real change.
 */
#include "BankComp.h"

#include "controller/MidiCntrState.h"
#include "widgets/KroResor.h"

namespace
{
    // Banks 0 to 3 are captioned U1 to U4 and banks 4 to 7 F1 to F4: bank 5 gives "BANK F2".
    juce::String bankCaption (int bank)
    {
        return bank < 4 ? "BANK U" + juce::String (bank + 1) : "BANK F" + juce::String (bank - 3);
    }

    constexpr int bankButtonWidth = 110, smallButtonWidth = 70, buttonHeight = 18;
    constexpr int programsInBank = 128;

    constexpr int gridX = 202, gridY = 50, gridWidth = 350;
    // The category grid's place, and the leftmost it may stand: clear of the
    // program grid and its scroll bar.
    const juce::Rectangle<int> categoryPlace { 582, 150, 440, 280 };
    constexpr int categoryLeftmost = gridX + gridWidth + 8;
}

BankComp::BankComp (MidiCntrState& s)
    : grid (s), state (s)
{
    // A button's index in the array is its bank number; changeListenerCallback relies on that
    // order.
    for (int b = 0; b < bankButtonCount; ++b)
    {
        auto* button = bankButtons.add (new KvBut (bankCaption (b), 0, 0));
        button->InitializeMe (0, 0, bankButtonWidth, buttonHeight, true);
        addAndMakeVisible (button);
        button->addChangeListener (this);
    }

    for (auto* button : { &fileButton, &midiButton, &presetsButton, &okButton })
    {
        button->InitializeMe (0, 0, smallButtonWidth, buttonHeight, true);
        addAndMakeVisible (button);
        button->addChangeListener (this);
    }

    addAndMakeVisible (useLoadedSwitch);
    useLoadedSwitch.addChangeListener (this);

    grid.Initialize ({ 50, 140, 100, 0 });
    grid.InitializeProp (128, rowHeight, 14, 2);
    grid.LoadColorSet (0);
    grid.scrollBarWidth = 32;
    addAndMakeVisible (grid);

    categoryGrid.setBounds (categoryPlace);
    categoryGrid.SetPosition (0, 0);
    categoryGrid.addListener (this);
    addAndMakeVisible (categoryGrid);

    setBufferedToImage (true);
}

BankComp::~BankComp()
{
    // The category grid needs no such step: it has no removal, and as a member it goes away
    // together with this listener.
    for (auto* button : bankButtons)
        button->removeChangeListener (this);
    for (auto* button : { &fileButton, &midiButton, &presetsButton, &okButton })
        button->removeChangeListener (this);
    useLoadedSwitch.removeChangeListener (this);
}

void BankComp::SetBankPosition (int x, int y, int w, int h)
{
    // Integer division drops the part row: h = 600 leaves 540, which holds 11 rows of 46, so the
    // grid is 506 high and OK stands at y = 544.
    const int rowsHeight = ((h - 60) / rowHeight) * rowHeight;

    for (int b = 0; b < bankButtons.size(); ++b)
        bankButtons[b]->MoveMe (62, 50 + 36 * b);

    fileButton.MoveMe (202, 20);
    midiButton.MoveMe (280, 20);
    presetsButton.MoveMe (358, 20);
    useLoadedSwitch.setTopLeftPosition (446, 26);
    okButton.MoveMe (w - 100, rowsHeight + 38);
    grid.setBounds (gridX, gridY, gridWidth, rowsHeight);

    // Its fourth column would stand past the right edge of a browser 1000
    // wide: the grid moves left just as far as it must to stand whole.
    categoryGrid.setTopLeftPosition (juce::jlimit (categoryLeftmost, categoryPlace.getX(), w - categoryPlace.getWidth()),
                                     categoryPlace.getY());

    setBounds (x, y, w, h);
    repaint();
}

void BankComp::ShowFromState()
{
    useLoadedSwitch.state = state.useLoadedData;
    useLoadedSwitch.repaint();
    // Recording the pair here keeps the next FollowCurrent from moving the list until the current
    // program changes.
    followedBank = state.currentBank.load();
    followedProgram = state.currentProgram.load();
    // Mode 0 lists one bank, mode 1 one category.
    grid.Populate (0, followedBank);
    grid.setIndex (followedProgram);
}

void BankComp::Refill()
{
    // Selection and scroll position are read before Populate replaces the rows. The program is
    // remembered by bank and number, since its row may differ in the new list.
    const int row = grid.getSelectedRow();
    const bool selected = row >= 0 && row < grid.getRowCount();
    const int bank = grid.rowBank (row), program = grid.rowProgram (row);
    const int top = grid.getScrollPosition();

    grid.Populate (grid.gridMode, grid.gridValue);
    grid.moveScrollPosition (top);

    if (selected)
        grid.selectRow (grid.rowOf (bank, program));
}

void BankComp::ShowSlot (int bank, int program)
{
    if (! MidiCntrState::isBankNumber (bank) || program < 0 || program >= programsInBank)
        return;

    // Only showing the current program updates the followed pair; showing another slot leaves it
    // alone, so FollowCurrent still reacts to the next change.
    if (bank == state.currentBank.load() && program == state.currentProgram.load())
    {
        followedBank = bank;
        followedProgram = program;
    }

    if (grid.rowOf (bank, program) < 0)
        grid.Populate (0, bank);

    grid.showRow (grid.rowOf (bank, program));
}

void BankComp::ShowBank (int bank)
{
    if (! MidiCntrState::isBankNumber (bank))
        return;

    if (bank == state.currentBank.load())
        ShowSlot (bank, state.currentProgram.load());
    else if (grid.gridMode != 0 || grid.gridValue != bank)
        grid.Populate (0, bank);
}

void BankComp::FollowCurrent()
{
    const int bank = state.currentBank.load(), program = state.currentProgram.load();

    // Either half differing is enough: the same program number in another bank is another program.
    if (bank != followedBank || program != followedProgram)
        ShowSlot (bank, program);
}

void BankComp::Action_CatCon (int category)
{
    // No program carries the category "ALL", and the grid has no fill for
    // every user program: ALL lifts the filter and shows the current bank
    // whole, as a bank button would.
    if (category == CatContainer::allButton)
        grid.Populate (0, state.currentBank.load());
    else
        grid.Populate (1, category);
}

void BankComp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
    g.setColour (juce::Colours::black);
    AppLogos::draw_R2_Logo (g, 580, 60, 1.0f);
    AppLogos::draw_DSI_Logo (g, 650, 450, 1.0f);
}

void BankComp::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Double clicks that began on a child component do not count as OK.
    if (e.eventComponent == this)
        okButton.sendChangeMessage();
}

void BankComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (int b = 0; b < bankButtons.size(); ++b)
    {
        if (source == bankButtons[b])
        {
            // Only the request is stored here, ahead of the message, because the owner reads both
            // fields when it acts on bankChosen.
            grid.gridMode = 0;
            grid.gridValue = b;
            send (bankChosen);
            return;
        }
    }

    // OK has no branch, so its clicks send no code from here.
    if (source == &fileButton)
        send (fileMenu);
    else if (source == &midiButton)
        send (midiMenu);
    else if (source == &presetsButton)
        send (presetsMenu);
    else if (source == &useLoadedSwitch)
        send (useLoadedToggled);
}

void BankComp::send (int code)
{
    // The code must be stored first. Change messages arrive asynchronously and pending ones merge,
    // so a listener sees the code stored last.
    actionCode = code;
    sendChangeMessage();
}

#include "WriteSnd.h"

#include "controller/MidiCntrState.h"
#include "widgets/ParDes.h"

namespace
{
    constexpr int userBanks = 4;
    constexpr int programsPerBank = 128;
    constexpr int categoryCount = 26;
    constexpr int bankButtonWidth = 100, smallButtonWidth = 70, buttonHeight = 18;
    constexpr juce::uint32 noticeColour = 0xFFFF6A5E;

    bool isUserBank (int bank) noexcept { return bank >= 0 && bank < userBanks; }
}

WriteSnd::WriteSnd (MidiCntrState& s, int bank, int program, juce::String name, int category)
    : grid (s), state (s), popups (s.popupBuilder)
{
    // The page writes only into the user banks: with a factory bank (or no
    // bank) current, the same slot of User Bank 1 is offered, never a slot
    // WRITE would refuse.
    if (! isUserBank (bank))
        bank = 0;

    for (int b = 0; b < bankButtonCount; ++b)
    {
        auto* button = bankButtons.add (new KvBut ("BANK U" + juce::String (b + 1), 0, 0));
        button->InitializeMe (0, 0, bankButtonWidth, buttonHeight, true);
        addAndMakeVisible (button);
        button->addChangeListener (this);
    }

    for (auto* button : { &writeButton, &cancelButton })
    {
        button->InitializeMe (0, 0, smallButtonWidth, buttonHeight, true);
        addAndMakeVisible (button);
    }

    grid.addListener (this);
    grid.Initialize ({ 50, 140, 100, 0 });
    grid.InitializeProp (128, rowHeight, 14, 2);
    grid.LoadColorSet (0);
    grid.scrollBarWidth = 32;
    grid.Populate (0, bank);
    addChildComponent (grid);

    display.Set_LCD (bank, program, category, name, ParDes::CategoryName (category));
    addChildComponent (display);

    notice.setFont (juce::Font ("Arial", 14.0f, juce::Font::bold));
    notice.setJustificationType (juce::Justification::centredLeft);
    notice.setColour (juce::Label::textColourId, juce::Colour (noticeColour));
    addChildComponent (notice);

    setBufferedToImage (true);
}

WriteSnd::~WriteSnd()
{
    closeRenameBox();
    for (auto* button : bankButtons)
        button->removeChangeListener (this);
}

void WriteSnd::SetPosition (int x, int y, int w, int h)
{
    const int rowsHeight = ((h - 80) / rowHeight) * rowHeight;

    for (int b = 0; b < bankButtons.size(); ++b)
        bankButtons[b]->MoveMe (72, 80 + 36 * b);

    display.ScaleMe (202, 2, 1.0f);
    display.setVisible (true);
    grid.setBounds (202, 74, 350, rowsHeight);
    grid.setVisible (true);
    cancelButton.MoveMe (582, 74 + rowsHeight - 54);
    writeButton.MoveMe (582, 74 + rowsHeight - 18);
    notice.setBounds (662, 74 + rowsHeight - 22, juce::jmax (0, w - 672), 26);

    setBounds (x, y, w, h);
}

void WriteSnd::Action_Grid (int, int bank, int program)
{
    display.Set_Num (bank, program);
}

void WriteSnd::ChangeName (juce::String name)
{
    // One box at a time: a second request offers the name again in a new one.
    closeRenameBox();

    renameBox = std::make_unique<RenameCnt> (display.getX() + 72, display.getY() + 10,
                                             name.substring (0, RenameCnt::maxLength).trimEnd());
    renameBox->okButton.addChangeListener (this);
    renameBox->cancelButton.addChangeListener (this);
    addAndMakeVisible (*renameBox);
    renameBox->toFront (true);
}

void WriteSnd::Rename (juce::String text)
{
    display.Set_Name (text);
}

void WriteSnd::ChooseCategory()
{
    const int chosen = popups.ShowCategoryMenu (&display) - 1;
    if (chosen >= 0 && chosen < categoryCount)
        display.Set_Cat (chosen, ParDes::CategoryName (chosen));
}

void WriteSnd::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
}

void WriteSnd::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (int b = 0; b < bankButtons.size(); ++b)
    {
        if (source == bankButtons[b])
        {
            // The destination follows the bank shown, at the same slot, so
            // WRITE never goes to a bank the grid no longer shows. The new
            // bank is shown from its first program, as a bank is browsed.
            const int slot = display.getProgram();
            grid.Populate (0, b);
            grid.selectRow (slot);
            display.Set_Num (b, slot);
            return;
        }
    }

    if (renameBox == nullptr)
        return;

    if (source == &renameBox->okButton)
    {
        Rename (renameBox->textField.getText());
        closeRenameBox();
    }
    else if (source == &renameBox->cancelButton)
    {
        closeRenameBox();
    }
}

void WriteSnd::closeRenameBox()
{
    if (renameBox == nullptr)
        return;

    // The box's own button is still handing out its change message when this
    // runs, so the box is hidden and detached now and deleted once that
    // message is done.
    renameBox->okButton.removeChangeListener (this);
    renameBox->cancelButton.removeChangeListener (this);
    renameBox->setVisible (false);
    removeChildComponent (renameBox.get());
    closedBox = std::move (renameBox);

    juce::Component::SafePointer<WriteSnd> page (this);
    juce::MessageManager::callAsync ([page] {
        if (page != nullptr)
            page->closedBox.reset();
    });
}

bool WriteSnd::WriteChosenProgram()
{
    auto refusal = refusalFor (state, display.getBank(), display.getProgram());

    if (refusal == Refusal::none
        && ! StoreProgram (state, display.getName(), display.getCategory(), display.getBank(), display.getProgram()))
        refusal = Refusal::outputGone;

    notice.setText (refusalText (refusal), juce::dontSendNotification);
    notice.setVisible (refusal != Refusal::none);
    return refusal == Refusal::none;
}

WriteSnd::Refusal WriteSnd::refusalFor (const MidiCntrState& state, int bank, int program)
{
    // A factory bank is not a place to write, since the built-in programs
    // would be overwritten in the bank store and its file. A closed port
    // would leave the store holding a program the synthesizer never got.
    if (! isUserBank (bank) || program < 0 || program >= programsPerBank)
        return Refusal::notUserSlot;

    return state.isOutputOpen() ? Refusal::none : Refusal::outputClosed;
}

juce::String WriteSnd::refusalText (Refusal refusal)
{
    switch (refusal)
    {
        case Refusal::outputClosed: return "MIDI output port closed: nothing written";
        case Refusal::notUserSlot: return "Choose a slot of a user bank: nothing written";
        case Refusal::outputGone: return "MIDI output device gone: the synthesizer did not get it";
        case Refusal::none: break;
    }
    return {};
}

bool WriteSnd::StoreProgram (MidiCntrState& state, juce::String name, int category, int bank, int program)
{
    if (refusalFor (state, bank, program) != Refusal::none)
        return false;

    juce::Array<juce::uint8> image;
    {
        const juce::ScopedLock sl (state.stateLock);
        state.workingBank.PatchSetName (name);
        if (category >= 0 && category < categoryCount)
            state.workingBank.PatchSetCat (category);
        image = state.workingBank.Patch_Get();
    }

    constexpr bool store = true, toBank = true, updateGui = true;
    return state.SEND_PROGRAM (store, toBank, bank, program, image, state.unreadFlag, state.unreadFlag, updateGui);
}

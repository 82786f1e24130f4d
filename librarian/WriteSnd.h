#pragma once

#include "librarian/KroGrid.h"
#include "widgets/KvBut.h"
#include "widgets/LCD_Comp.h"
#include "widgets/ParDes.h"
#include "widgets/RenameCnt.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MidiCntrState;

// The write page: where the edit buffer is to be written. Four user-bank
// buttons choose the bank the slot grid shows, a click on a slot makes it the
// destination, and the large program display shows the destination's number,
// the name and the category. The page only collects the choice: its owner
// listens to WRITE, CANCEL and the display, reads the destination from the
// display and hands it to StoreProgram. Message thread only.
class WriteSnd : public juce::Component,
                 public GridListener,
                 private juce::ChangeListener
{
public:
    static constexpr int bankButtonCount = 4;
    static constexpr int rowHeight = 46;
    static constexpr juce::uint32 backgroundColour = 0xFF141414;

    WriteSnd (MidiCntrState& state, int bank, int program, juce::String name, int category);
    ~WriteSnd() override;

    // The owner's layout; the grid gets a whole number of rows.
    void SetPosition (int x, int y, int w, int h);

    // Any grid code makes its row the destination shown.
    void Action_Grid (int code, int bank, int program) override;

    // Offers the name, cut to 16 characters and without trailing blanks, in
    // the rename box; its OK renames, its Cancel keeps the name. The owner
    // calls it for a click on the display's name.
    void ChangeName (juce::String name);
    void Rename (juce::String text);

    // The display's category zone: offers the category menu through the
    // popup builder and shows the category chosen; a dismissed menu changes
    // nothing.
    void ChooseCategory();

    bool isRenameOpen() const noexcept   { return renameBox != nullptr; }
    RenameCnt* getRenameBox() const noexcept { return renameBox.get(); }

    void paint (juce::Graphics& g) override;

    // StoreProgram with what the display shows: the destination, the name and
    // the category. The owner's WRITE.
    bool WriteChosenProgram();

    // Writes the edit buffer, under the name and category given, into the
    // user bank's slot of the bank store and sends it to the synthesizer as
    // a program dump. The built-in factory banks and slots outside a bank
    // are refused: nothing is changed or sent, and the result is false.
    static bool StoreProgram (MidiCntrState& state, juce::String name, int category, int bank, int program);

    // The children, told apart by pointer (WRITE and CANCEL share id 999).
    juce::OwnedArray<KvBut> bankButtons;
    KvBut writeButton { "WRITE", 999, 0 };
    KvBut cancelButton { "CANCEL", 999, 0 };
    KroGrid grid;
    LCD_Comp display { true };

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void closeRenameBox();

    MidiCntrState& state;
    ParDes& popups;
    std::unique_ptr<RenameCnt> renameBox;
    std::unique_ptr<RenameCnt> closedBox;   // closed, deleted after its button's message

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WriteSnd)
};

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
// buttons choose the bank the slot grid shows and move the destination to
// that bank at the same slot, a click on a slot makes it the destination, and
// the large program display shows the destination's number, the name and the
// category. The destination is always a user bank's slot: opened while a
// factory bank is current, the page offers the same slot of User Bank 1. Its
// owner listens to WRITE, CANCEL and the display and writes what the page
// shows with WriteChosenProgram, which says on the page why a write was
// refused. Message thread only.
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

    bool isRenameOpen() const noexcept { return renameBox != nullptr; }
    RenameCnt* getRenameBox() const noexcept { return renameBox.get(); }

    void paint (juce::Graphics& g) override;

    // StoreProgram with what the display shows: the destination, the name and
    // the category. The owner's WRITE: on false the page stays as it was, with
    // the reason shown under WRITE, and the owner keeps it open.
    bool WriteChosenProgram();

    // Why a write to (bank, program) cannot happen: the program would never
    // reach the synthesizer, or the slot is not one of a user bank.
    enum class Refusal
    {
        none,
        outputClosed,
        notUserSlot,
        outputGone   // the port's device went away while the dump left
    };
    static Refusal refusalFor (const MidiCntrState& state, int bank, int program);
    static juce::String refusalText (Refusal refusal);

    // Writes the edit buffer, under the name and category given, into the
    // user bank's slot of the bank store and sends it to the synthesizer as
    // a program dump. A refused write (the output port closed, a factory
    // bank or a slot outside a bank) changes and sends nothing, and the
    // result is false; so is a dump whose output device went away as it
    // left, which the synthesizer never got.
    static bool StoreProgram (MidiCntrState& state, juce::String name, int category, int bank, int program);

    // The reason of the last refused WRITE; hidden until there is one.
    juce::Label notice;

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

#pragma once

#include "librarian/CatContainer.h"
#include "librarian/KroGrid.h"
#include "widgets/KvBut.h"
#include "widgets/SwitchLED.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The bank browser: the eight banks of the local bank store as buttons, the
// programs of one bank (or of one category across the user banks) in a
// program grid, the category grid that filters it, the FILE, MIDI and PRESETS
// buttons, the "Use Loaded Data" switch and OK. It changes no program itself:
// each button leaves its code in `actionCode` and sends a change message, and
// the owner acts on it; the owner listens to the grid and to OK directly.
// Message thread only.
class BankComp : public juce::Component,
                 public juce::ChangeBroadcaster,
                 public CatListener,
                 private juce::ChangeListener
{
public:
    // Values of actionCode.
    static constexpr int bankChosen = 200;        // gridMode 0 and gridValue the bank were set first
    static constexpr int presetsMenu = 201;
    static constexpr int useLoadedToggled = 206;
    static constexpr int fileMenu = 890;
    static constexpr int midiMenu = 891;

    static constexpr int bankButtonCount = 8;
    static constexpr int rowHeight = 46;
    static constexpr juce::uint32 backgroundColour = 0xFF141414;

    explicit BankComp (MidiCntrState& state);
    ~BankComp() override;

    // The owner's layout; the grid gets a whole number of rows.
    void SetBankPosition (int x, int y, int w, int h);

    // What the owner does each time it shows the browser: the switch from
    // the controller state's flag, the grid filled with the current bank and
    // the current program selected.
    void ShowFromState();
    // Fills the grid again as it was last filled, after the bank store
    // changed: the list stays scrolled where it was and the program that
    // was selected stays selected.
    void Refill();
    // Lists the program with its row selected and in view: in the list as
    // it stands when that holds it, otherwise in the list of its bank.
    void ShowSlot (int bank, int program);
    // Shows the current program when it is another than the one the browser
    // last showed as current, so a program chosen elsewhere (on the
    // synthesizer, by the host) is followed and a list the user chose to look
    // at stays until then.
    void FollowCurrent();
    // A bank that was received: listed, with the current program selected
    // and in view when it lies in that bank.
    void ShowBank (int bank);

    // A category button: the programs of the user banks with that category.
    void Action_CatCon (int category) override;

    void paint (juce::Graphics& g) override;
    // A double click on the browser's own background stands for OK.
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }

    // The children, which the owner tells apart by pointer (the bank buttons
    // and OK share id 0, FILE, MIDI and PRESETS id 6).
    juce::OwnedArray<KvBut> bankButtons;
    KvBut fileButton { "FILE", 6, 0 };
    KvBut midiButton { "MIDI", 6, 0 };
    KvBut presetsButton { "PRESETS", 6, 0 };
    KvBut okButton { "OK", 0, 0 };
    SwitchLED useLoadedSwitch { "Use Loaded Data", 0xFFFEFEFE, 10.0f, 0, 0, 100, 15 };
    KroGrid grid;
    CatContainer categoryGrid { backgroundColour };

    // Set just before each change message; the owner reads it.
    int actionCode = 0;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void send (int code);

    MidiCntrState& state;
    // The current program the browser showed last.
    int followedBank = -1, followedProgram = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankComp)
};

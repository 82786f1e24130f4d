#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MidiCntrState;
class KroBut;
class KroLabel;
class krobutListener;
class kroLabelListener;

// The three-bar button at the top bar's left: a release anywhere after a
// press on it asks the owner, by change message, to open the librarian window.
class AppSetBarBut : public juce::Component,
                     public juce::ChangeBroadcaster
{
public:
    explicit AppSetBarBut (MidiCntrState& state);
    ~AppSetBarBut() override;

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& e) override;

    MidiCntrState& cntrState;

    static constexpr int size = 36;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppSetBarBut)
};

// The strip across the top of the editor: the menu button, seven action
// buttons (banks, file menu, edit menu, MIDI set-up, send, receive, write),
// the channel label and six page buttons that scroll the editing panel. It
// draws nothing itself and acts on nothing: its owner listens to every
// button and to the label, and tells the buttons apart by id. Message thread
// only.
class AppBar : public juce::Component
{
public:
    AppBar (int barHeight, MidiCntrState& state);
    ~AppBar() override;

    // Lays out the action buttons from x0 and stores where they end.
    void setAppBar (int x0);
    // Lays out the page buttons from x0.
    void setToolBar (int x0);

    void paint (juce::Graphics&) override {}
    void resized() override {}

    // Registers the owner on the channel label, every page button, every
    // action button and the menu button, in that order.
    void addListeners (krobutListener* buttons, kroLabelListener* labels, juce::ChangeListener* menu);

    // The channel label := "Channel: " and the synthesizer's channel; at the
    // owner's start and whenever the channel changes.
    void showChannel();

    // What a button id asks the owner to do.
    enum class Action
    {
        none,
        toggleBankView,     // "BANKS" (the bank view's OK and a grid double click send it too)
        fileMenu,           // "FILE", opened at fileButton()
        editMenu,           // "EDIT", opened at editButton()
        toggleMidiSetup,    // "MIDI"
        sendEditBuffer,     // "SEND": the edit buffer to the synthesizer's
        receiveEditBuffer,  // "RECV": asks the synthesizer for its edit buffer
        toggleWritePage,    // "WRITE"
        page                // a page button: the page code is pageCodeOf (id)
    };
    static Action actionOf (int buttonId) noexcept;
    // The editing panel's page code of a page button's id (the id minus
    // 2000); -1 for an id that is no page button's.
    static int pageCodeOf (int buttonId) noexcept;

    KroBut* fileButton() const;
    KroBut* editButton() const;

    MidiCntrState& cntrState;
    std::unique_ptr<AppSetBarBut> menuButton;
    const int barHeight;
    int actionEnd = 0;
    int fileButtonIndex = 0, editButtonIndex = 0;
    juce::OwnedArray<KroBut> actionButtons;
    juce::OwnedArray<KroBut> pageButtons;
    std::unique_ptr<KroLabel> channelLabel;

    enum ButtonId
    {
        // clang-format off
        banksId = 99, fileId = 75, editId = 73, midiId = 77, sendId = 701, recvId = 71, writeId = 969,
        pageBase = 2000
        // clang-format on
    };

    static constexpr int firstActionX = 40;
    static constexpr int defaultWidth = 1024;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppBar)
};

#pragma once

#include "controller/CableClass.h"
#include "editor/KeyBrd.h"
#include "editor/MIDI_SETUP.h"
#include "librarian/FileMan.h"
#include "librarian/KroGrid.h"
#include "platform/XEventPump.h"
#include "widgets/KroBut.h"
#include "widgets/KroLabel.h"
#include "widgets/WinMovCan.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

class VelridAudioProcessor;
class DSI_Program;
class EditorPanel;
class Lib_Manager_Win;
class AppBar;
class BankComp;
class WriteSnd;
class AboutPanel;
class SEQ_win;
class xMitter;
class KroSwitch;
class LCD_Comp;
class Bank_Program;

// The editor's root view: it builds and owns every view of the editor, keeps
// them laid out for the window's size, and is the controller state's one
// view, turning its GUI codes into view updates. It serves only as a
// component; the window shell around it is the processor's editor.
class MainComp : public juce::AudioProcessorEditor,
                 public juce::ChangeListener,
                 public krobutListener,
                 public GridListener,
                 public kroLabelListener,
                 public winToolListener,
                 public KeyBrdListener,
                 public stateListener,
                 public MIDI_SetupListener,
                 private juce::AsyncUpdater
{
public:
    explicit MainComp (VelridAudioProcessor* processor);
    ~MainComp() override;

    void Constuct();
    void Clean_Up (bool now);

    //==============================================================================
    // GUI codes of the controller state.
    void handleAsyncUpdate() override;
    void update_GUI_asyn() override;
    void update_GUI_norm (unsigned int code) override;
    void refreshAll() override;   // MainCompRefresh.cpp
    void Update_Par_Controls (int index, int value);
    void Display_Program();
    // For the owner's tests: runs a pending update at once.
    using juce::AsyncUpdater::handleUpdateNowIfNeeded;
    using juce::AsyncUpdater::isUpdatePending;

    //==============================================================================
    // The children's buttons, menus, grids and codes: their actions are made by
    // the top bar's, the pages' and the set-up handling's own code.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void Action_Button (int buttonId) override;
    void KeyBrd_mouseUp() override;
    void KeyBrd_mouseDrag (int x, int top) override;
    void Action_kroLabel (KroLabel* label) override;
    void Action_Grid (int code, int bank, int program) override;
    void WIN_Action (WinMovCan* strip, int code) override;
    void Config_MIDI (int code, int value) override;

    //==============================================================================
    // Top bar and program displays (MainCompActions.cpp).
    // A click in a zone of one of the editing panel's program displays.
    void programDisplayClicked (int zone);
    void PopupSEND();

    //==============================================================================
    // Pop-up menus and the clipboard (MainCompMenus.cpp).
    void showFileMenu();
    void showEditMenu();
    void PopupProgramSelect();
    // code 87 the edit buffer, 88 a bank-store slot, 89 the write page's display.
    void CategoryPopup (int code, int bank, int program);
    void BankRowPopup (int bank, int program);
    void BankPopupFILE();
    void BankPopupMIDI();
    void BankPopupPRESETS();
    void CopyProgram (bool fromBank, int bank, int program);
    void PasteProgram (bool toBank, int bank, int program);
    bool Load_Program_Bank_As (int bank);
    // Storing over the synthesizer's factory programs asks first: the menu
    // says "Overwrite <what> on the synthesizer?" and offers the action and
    // Cancel. True for the action.
    bool confirmFactoryOverwrite (const juce::String& what, const juce::String& action, juce::Component* anchor);
    static bool isFactoryBank (int bank);
    // "Factory Bank 1 P2".
    juce::String slotName (int bank, int program) const;
    // Saving asks for the file and writes what the loaders read back: one
    // edit-buffer dump, or a user bank's 128 program dumps. True when the
    // file was written; one that could not be is named in a message.
    bool saveProgramFile (const juce::Array<juce::uint8>& dump, const juce::String& name);
    bool saveBankFile (int bank);

    // Every menu of the root view is shown through this, at the anchor or,
    // without one, at the mouse; the answer is the chosen id, 0 when dismissed.
    int showMenu (juce::PopupMenu& menu, juce::Component* anchor);

    //==============================================================================
    // Pages and windows (MainCompPages.cpp), by the ids Show_Window takes.
    enum PageId
    {
        writePageId = 100,
        aboutBoxId = 102,
        bankViewId = 103,
        midiSetupId = 104
    };
    void Show_Window (int code, bool show, int parameter);
    void show_Banks (bool open);
    void show_Write (bool open);
    void show_About (bool open, int timerMs);
    void show_Lib (bool open);
    void show_Sequencer (bool open, int layer);
    // False when the slot is not one to write (the page then stays open).
    bool WriteProgram (juce::String name, int category, int bank, int program, bool, bool);
    void ComAction_BANK (int code);

    //==============================================================================
    // MIDI set-up and bank transfers (MainCompMidi.cpp), by the transfer
    // modes showProgressBar takes.
    enum TransferMode
    {
        receiveOneBank = 0,
        receiveUserBanks = 7,
        transmitOneBank = 100,
        transmitUserBanks = 107
    };
    void show_MIDI (bool open);
    void showProgressBar (int mode, int bank, int target, int program);
    // The bank transfer has ended: the transfer overlay goes.
    void hideProgressBar();

    //==============================================================================
    // Layout.
    void EditPanelLoc (int x, int y, int width, int height);
    void setPos_EDIT();
    void setPos_PIANO();
    void setPos_MAIN();
    void ResizePanels();
    // The pages laid over the editor put back in front of the bank view and
    // the keyboard, which each layout brings to the front.
    void keepPagesInFront();

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Where the monitor that holds a component lies. Tests replace it, since
    // a headless run has no monitor.
    using MonitorSource = std::function<juce::Rectangle<int> (const juce::Component&)>;
    static MonitorSource& monitorSource();
    static juce::Rectangle<int> monitorAreaOf (const juce::Component& c);
    // Whether the librarian and sequencer windows go on the desktop. Tests
    // turn it off, since a headless run has no desktop.
    static bool& windowsOnDesktop();

    //==============================================================================
    VelridAudioProcessor* processor = nullptr;
    FileMan fileAccess;
    DSI_Program* clipboard = nullptr;
    bool clipboardFull = false;
    EditorPanel* editorPanel = nullptr;
    KeyBrd* keyboard = nullptr;
    Lib_Manager_Win* librarianWindow = nullptr;
    AppBar* topBar = nullptr;
    BankComp* bankView = nullptr;
    bool bankViewShown = false;
    WriteSnd* writePage = nullptr;
    bool writePageShown = false;
    MIDI_Setup* midiSetupPage = nullptr;
    bool midiSetupShown = false;
    bool aboutBoxShown = false;
    AboutPanel* aboutBox = nullptr;
    SEQ_win* sequencerWindow = nullptr;
    bool sequencerShown = false;
    xMitter* transferOverlay = nullptr;
    // The bank a running receive fills, -1 while none does.
    int receivedBank = -1;

private:
    // Deletes an owned page or window and forgets it.
    template <typename T>
    static void deleteAndClear (T*& p)
    {
        delete p;
        p = nullptr;
    }

    // The special switch of a layer's group panel, or null.
    KroSwitch* switchOf (int layer, int group) const;
    // The keyboard's caption and the set-up page show the on-line state.
    void showOnLine (bool onLine);
    // The sequencer-play and edit-layer switches show the controller's values.
    void showSwitchesFromState();
    // The program display of a layer's program-display group, or null.
    LCD_Comp* programDisplayOf (int layer) const;
    // Bank n of the bank store when n names one of the synthesizer's banks.
    Bank_Program* bankAt (int bank) const;
    // Its name in the bank store ("User Bank 1" ... "Factory Bank 4"), empty for none.
    juce::String bankName (int bank) const;
    // A desktop window of the editor centred on the editor's monitor.
    void centreOnMonitor (juce::Component& window, int width, int height) const;
    // The bank view's grid refilled as it was last filled.
    void refillBankGrid();
    // A slot that was just written: while the bank view is shown its grid
    // lists it with its row selected and in view.
    void showSlotInBankView (int bank, int program);
    // What became of a file the user chose, told when it was not what they
    // asked for: a save that could not be written, a load that took nothing.
    bool tellIfUnwritten (bool written);
    void tellWhyNotLoaded (FileMan::FileKind kind);
    // Applies a switch of the set-up page and its settings byte.
    void setSwitch (std::atomic<bool>& flag, int settingsByte, int value);
    // Every applied set-up change: a global request, then the settings file.
    void pollAndSave();
    // After a port pick: the page (or, without one, the stored choices) shows
    // where each chosen device stands now.
    void showPortsAfterPick (MIDI_Setup* page);
    // The latency panel's mode and values reach the output port.
    void applyLatencyPanel();

    MidiCntrState& cntrState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};

//==============================================================================
// The window the host shows: the root view filling it, a resize corner and
// the tooltips.
class VelridAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit VelridAudioProcessorEditor (VelridAudioProcessor* processor);
    ~VelridAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The start size when the stored one is smaller than this.
    static constexpr int smallestStoredSize = 100;
    static constexpr int cornerSize = 16;
    static constexpr int tooltipDelayMs = 700;

    juce::ComponentBoundsConstrainer constrainer;
    juce::TooltipWindow tooltips { nullptr, tooltipDelayMs };
    // While the editor is open, clicks and exposures that a round trip left
    // in the X queue reach their windows without waiting for more input.
    XEventPump xEvents;
    std::unique_ptr<MainComp> rootView;
    std::unique_ptr<juce::ResizableCornerComponent> resizeCorner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelridAudioProcessorEditor)
};

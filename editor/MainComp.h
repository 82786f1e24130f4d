#pragma once

#include "controller/CableClass.h"
#include "editor/KeyBrd.h"
#include "editor/MIDI_SETUP.h"
#include "librarian/FileMan.h"
#include "librarian/KroGrid.h"
#include "widgets/KroBut.h"
#include "widgets/KroLabel.h"
#include "widgets/WinMovCan.h"

#include <juce_audio_processors/juce_audio_processors.h>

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
    // Opens or closes a page or window (the about box is 102).
    void Show_Window (int code, bool show, int timerMs);
    // The bank transfer has ended: the transfer overlay goes.
    void hideProgressBar();

    //==============================================================================
    // Layout.
    void EditPanelLoc (int x, int y, int width, int height);
    void setPos_EDIT();
    void setPos_PIANO();
    void setPos_MAIN();
    void ResizePanels();

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Where the monitor that holds a component lies. Tests replace it, since
    // a headless run has no monitor.
    using MonitorSource = std::function<juce::Rectangle<int> (const juce::Component&)>;
    static MonitorSource& monitorSource();
    static juce::Rectangle<int> monitorAreaOf (const juce::Component& c);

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

private:
    // The special switch of a layer's group panel, or null.
    KroSwitch* switchOf (int layer, int group) const;
    // The keyboard's caption and the set-up page show the on-line state.
    void showOnLine (bool onLine);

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
    std::unique_ptr<MainComp> rootView;
    std::unique_ptr<juce::ResizableCornerComponent> resizeCorner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelridAudioProcessorEditor)
};

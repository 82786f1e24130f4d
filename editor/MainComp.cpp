/*
 * Holds the editor's main view, which creates the panels, lays them out and shows what the
 * controller state reports, and the outer editor window around it. Notices from the state only
 * trigger an asynchronous update; handleAsyncUpdate then hands the view to the state's queue, and
 * update_GUI_norm unpacks a code and passes it to the panel concerned. A new window size goes from
 * the outer editor to MainComp::resized, which runs ResizePanels and then stores the resulting
 * geometry in the settings block. Constuct and Clean_Up depend on their order, because the layout
 * uses the top bar, panels and keyboard without testing for them.
 */
#include "editor/MainComp.h"

#include "controller/GuiCodes.h"
#include "controller/PluginProcessor.h"
#include "editor/AboutPanel.h"
#include "editor/AppBar.h"
#include "editor/EditorLayout.h"
#include "editor/EditorPanel.h"
#include "editor/GroupClass.h"
#include "editor/WheelCnt.h"
#include "editor/PianoPad.h"
#include "librarian/BankComp.h"
#include "librarian/Lib_Manager_Comp.h"
#include "librarian/WriteSnd.h"
#include "librarian/xMitter.h"
#include "model/DSIProgram.h"
#include "sequencer/SEQ_win.h"
#include "sequencer/SeqPanel.h"
#include "widgets/KroSwitch.h"
#include "widgets/LCD_Comp.h"

namespace
{
    // Settings-block slots of the stored geometry.
    constexpr int rootXSlot = 12, rootYSlot = 14;
    constexpr int editorWidthSlot = 20, editorHeightSlot = 24;
    constexpr int editPanelHeightSlot = 40;
    constexpr int keyboardXSlot = 44, keyboardYSlot = 48, keyboardWidthSlot = 52, keyboardHeightSlot = 56;
    // Held in thousandths: a scale of 0.75 is stored as 750, and setPos_PIANO divides by 1000
    // again.
    constexpr int keyboardScaleSlot = 60;

    constexpr int aboutBoxTimerMs = 2000;

    constexpr int sequencerGroup = 12;
    constexpr int clockGroup = 11;
    constexpr int programDisplayGroup = 15;
    constexpr int sequencerStepGroup = 60;
    constexpr int clockSelectorPosition = 3;

    // The keyboard's caption strip, repainted when the on-line state changes.
    const juce::Rectangle<int> captionArea { 20, 0, 200, 20 };

    const char* const onLineText = "DSI: PROPHET ZEZ2 ON-LINE";
    const char* const offLineText = "OFF-LINE";

}

//==============================================================================
MainComp::MonitorSource& MainComp::monitorSource()
{
    // One source shared by all views and returned by reference, so a caller can set it. While it
    // is empty, monitorAreaOf asks the desktop instead.
    static MonitorSource source;
    return source;
}

juce::Rectangle<int> MainComp::monitorAreaOf (const juce::Component& c)
{
    if (auto& source = monitorSource())
        return source (c);

    // Without a display there is no monitor; the size policy then falls back
    // to its default sizes.
    const auto& displays = juce::Desktop::getInstance().getDisplays();

    // A view that is not yet on screen has no useful screen bounds, so it gets the primary
    // display; that is the case when Constuct asks.
    if (auto* d = c.isShowing() ? displays.getDisplayForRect (c.getScreenBounds()) : displays.getPrimaryDisplay())
        return d->userArea;

    return {};
}

//==============================================================================
MainComp::MainComp (VelridAudioProcessor* p)
    : juce::AudioProcessorEditor (*p),
      processor (p),
      cntrState (p->midiCntrState)
{
    Constuct();
    // Set after Constuct because resized returns at once while this is false: the first build then
    // stores no half-made geometry. When it is already true, resized runs from within Constuct.
    cntrState.firstEditorBuilt = true;
}

MainComp::~MainComp()
{
    Clean_Up (true);
    // Comes after Clean_Up has taken the view off the state's listeners, so that no new update
    // follows the cancelled one. A late handleAsyncUpdate would use deleted panels.
    cancelPendingUpdate();
}

void MainComp::Constuct()
{
    cntrState.resources.MakeKnob();
    cntrState.resources.MakeEnvelope();

    // The panels do not exist yet, but update_GUI_asyn merely posts an update, which the message
    // loop handles after the build.
    cntrState.addListener (this);

    // Must be set before the first size is asked for below, as the size policy works from the
    // monitor's area.
    cntrState.monitorArea = monitorAreaOf (*this);

    bankView = new BankComp (cntrState);
    addChildComponent (bankView);
    bankView->grid.addListener (this);
    bankView->okButton.addChangeListener (this);
    bankView->addChangeListener (this);

    editorPanel = new EditorPanel (cntrState);
    addChildComponent (editorPanel);

    for (auto* layer : { &editorPanel->layerA, &editorPanel->layerB })
    {
        if (auto* seq = (*layer)[sequencerGroup]; seq != nullptr && seq->seqEditLabel != nullptr)
            seq->seqEditLabel->addListener (this);
    }

    for (auto* layer : { &editorPanel->layerA, &editorPanel->layerB })
    {
        if (auto* lcd = (*layer)[programDisplayGroup]; lcd != nullptr && lcd->programDisplay != nullptr)
            lcd->programDisplay->addChangeListener (this);
    }

    topBar = new AppBar (cntrState.TBar_Height(), cntrState);
    addAndMakeVisible (topBar);
    topBar->setBounds (0, 0, cntrState.def_Width(), cntrState.TBar_Height());
    topBar->addListeners (this, this, this);
    topBar->showChannel();

    // The view has no width yet, so these bounds are provisional; ResizePanels sets the final ones
    // at the end of the build.
    setPos_EDIT();
    editorPanel->setVisible (true);

    keyboard = new KeyBrd (cntrState);
    addChildComponent (keyboard);
    keyboard->addListener (this);
    keyboard->setAlwaysOnTop (true);
    keyboard->setVisible (true);

    setPos_PIANO();
    Display_Program();
    showSwitchesFromState();
    // Setting the size can run resized, and with it ResizePanels, so the top bar, bank view, edit
    // panel and keyboard must all exist by now.
    setPos_MAIN();

    // The flag is kept in the controller state, not in the view, so a new view on the same state
    // does not show the box again.
    if (! cntrState.aboutShown)
        Show_Window (aboutBoxId, true, aboutBoxTimerMs);

    cntrState.aboutShown = true;

    // Called directly because in the first build the resized caused by setPos_MAIN does no layout.
    ResizePanels();

    cntrState.getPOLL();

    // Still false during the first build, since the constructor sets it after this method. Later
    // views leave the switch as the user has it.
    if (! cntrState.firstEditorBuilt)
        cntrState.pcAutomation = true;
}

void MainComp::Clean_Up (bool now)
{
    if (! now)
        return;

    deleteAndClear (topBar);
    deleteAndClear (librarianWindow);
    deleteAndClear (sequencerWindow);
    // Each shown flag is cleared along with its window or page, so that flag and pointer agree for
    // code that tests either, as ResizePanels does with the write page.
    sequencerShown = false;

    // From here on no code reaches this view.
    cntrState.removeListener (this);

    deleteAndClear (bankView);
    deleteAndClear (editorPanel);
    deleteAndClear (midiSetupPage);
    midiSetupShown = false;
    deleteAndClear (aboutBox);
    aboutBoxShown = false;
    deleteAndClear (writePage);
    writePageShown = false;

    // A transfer goes with its overlay: a receive chain left running would
    // have no CANCEL, and would keep taking the synthesizer's program dumps
    // away from the edit buffer.
    if (transferOverlay != nullptr || cntrState.transferActive)
        cntrState.endTransfer();
    deleteAndClear (transferOverlay);
    deleteAndClear (keyboard);
    deleteAndClear (clipboard);
    clipboardFull = false;
}

//==============================================================================

//==============================================================================
void MainComp::update_GUI_asyn()
{
    // Several triggers before the message loop runs are merged into one callback, which is why the
    // handler works on a queue and not on a single code.
    triggerAsyncUpdate();
}

void MainComp::handleAsyncUpdate()
{
    cntrState.drainGuiQueue (*this);
}

// Layer 0 is A and any other number is B. The result is null where the group or its switch does
// not exist, so callers test it; the group keeps ownership.
KroSwitch* MainComp::switchOf (int layer, int group) const
{
    auto& groups = layer == 0 ? editorPanel->layerA : editorPanel->layerB;
    auto* panel = groups[group];
    return panel != nullptr ? panel->specialSwitch.get() : nullptr;
}

void MainComp::showSwitchesFromState()
{
    // The same three switches that the codes seqPlayA, seqPlayB and editLayerB set one at a time.
    // Here each is read from the state by its own parameter number.
    const std::pair<int, int> switches[] = { { 0, sequencerGroup }, { 1, sequencerGroup }, { 1, programDisplayGroup } };

    for (const auto& [layer, group] : switches)
        if (auto* s = switchOf (layer, group))
            s->setValue (cntrState.Program_Param_Get (s->specialParameter()));
}

void MainComp::showOnLine (bool onLine)
{
    const juce::String text (onLine ? onLineText : offLineText);

    keyboard->caption = text;
    keyboard->repaint (captionArea);

    if (midiSetupPage != nullptr)
    {
        midiSetupPage->onLineLabel->setText (text);

        // The clock mode is taken over only when the synthesizer is on-line; going off-line leaves
        // the last one shown.
        if (onLine)
            midiSetupPage->SetCLKsel (cntrState.GetValue_Main (clockSelectorPosition));
    }
}

void MainComp::update_GUI_norm (unsigned int code)
{
    // Takes seven bits starting at shift. Controller 1 with value 64 is packed as 1 x 128 + 64 =
    // 192, from which seven (7) gives 1 and seven (0) gives 64.
    const auto seven = [code] (int shift) { return (int) ((code >> shift) & 0x7F); };

    switch (GuiCode::typeOf (code))
    {
        case GuiCode::noteOff:
            keyboard->pianoPad().NoteOFF_Rec (seven (0));
            break;

        case GuiCode::noteOn:
            // A note-on has its note in bits 7 to 13, whereas the note-off above has it in the
            // lowest seven.
            keyboard->pianoPad().NoteON_Rec (seven (7));
            break;

        case GuiCode::controller:
            // Only the modulation wheel has a display of its own.
            if (seven (7) == 1)
                keyboard->modulationWheel().SetValue (seven (0), false);
            break;

        // The centre of the bend, 8192, gives 8192 / 128 = 64 on the wheel.
        case GuiCode::pitchBend:
            // The wheel shows the upper seven bits of the 14-bit bend.
            keyboard->pitchWheel().SetValue (seven (7), false);
            break;

        case GuiCode::parameter:
            // The index has 11 bits above an 8-bit value: 76805 is 300 x 256 + 5, so index 300 and
            // value 5.
            Update_Par_Controls ((int) ((code >> 8) & 0x7FF), (int) (code & 0xFF));
            break;

        case GuiCode::newProgram:
            Display_Program();
            if (bankViewShown)
                bankView->FollowCurrent();
            break;

        case GuiCode::onLine:
            showOnLine (true);
            break;

        case GuiCode::offLine:
            showOnLine (false);
            break;

        case GuiCode::transferEnd:
            hideProgressBar();
            break;

        case GuiCode::transferProgress:
            if (transferOverlay != nullptr)
                transferOverlay->ProgressChanged ((int) ((code >> 8) & 0xFF), (int) (code & 0xFF));
            break;

        case GuiCode::bankStoreChanged:
            // Needs no test, as the bank view exists from Constuct to Clean_Up even while it is
            // hidden.
            bankView->Refill();
            break;

        case GuiCode::channelChanged:
            topBar->showChannel();
            break;

        case GuiCode::seqPlayA:
            if (auto* s = switchOf (0, sequencerGroup))
                s->setValue (seven (0));
            break;

        case GuiCode::seqPlayB:
            if (auto* s = switchOf (1, sequencerGroup))
                s->setValue (seven (0));
            break;

        case GuiCode::editLayerB:
            if (auto* s = switchOf (1, programDisplayGroup))
                s->setValue (seven (0));
            break;

        case GuiCode::globalSetting:
            if (midiSetupPage != nullptr)
                midiSetupPage->SetCLKsel (cntrState.GetValue_Main (clockSelectorPosition));
            break;

        default:
            break;
    }
}

// The parameter's group decides who shows it. Group 60 goes to the sequencer window alone, groups
// 1 to 15 go to the edit panel, and of these 11 and 12 go to the sequencer window as well; other
// groups are ignored. The index is checked first, because a code can carry up to 2047, whatever
// the table's length.
void MainComp::Update_Par_Controls (int index, int value)
{
    const auto& groups = cntrState.programModel.paramGroup;

    if (index < 0 || index >= groups.size())
        return;

    const int g = (int) groups[index];
    // The sequencer window and the set-up page exist only while they are open.
    auto* seqPanel = sequencerWindow != nullptr ? sequencerWindow->panel : nullptr;

    if (g == sequencerStepGroup)
    {
        if (seqPanel != nullptr)
            seqPanel->Update_SeqG (index, value);
    }
    else if (g >= 1 && g <= programDisplayGroup)
    {
        editorPanel->Update_Groups (g, index, value);

        if (seqPanel != nullptr && (g == clockGroup || g == sequencerGroup))
            seqPanel->Update_Controls (index, value);
    }
}

void MainComp::Display_Program()
{
    editorPanel->PROGRAM_EDIT();

    if (sequencerWindow != nullptr && sequencerWindow->panel != nullptr)
        sequencerWindow->panel->GATE_EDIT();
}

//==============================================================================
void MainComp::EditPanelLoc (int x, int y, int width, int height)
{
    // While the bank view is shown the given bounds are not used: the edit panel is parked and
    // hidden until a layout without the bank view brings it back.
    if (bankViewShown)
    {
        editorPanel->setBounds (EditorLayout::parkedEditPanel());
        editorPanel->setVisible (false);
    }
    else
    {
        editorPanel->setBounds (x, y, width, height);
        editorPanel->setVisible (true);
    }
}

void MainComp::setPos_EDIT()
{
    int h = cntrState.getINI_int32Val (editPanelHeightSlot);

    // A height smaller than the top bar, such as 0, counts as not stored, and the size policy's
    // height is used.
    if (h < EditorLayout::topBarHeight)
        h = cntrState.edit_Height();

    EditPanelLoc (0, EditorLayout::topBarHeight, getWidth(), h);
}

void MainComp::setPos_PIANO()
{
    const int y = cntrState.getINI_int32Val (keyboardYSlot);
    const int kh = cntrState.getINI_int32Val (keyboardHeightSlot);
    cntrState.keyboardScale = (float) cntrState.getINI_int32Val (keyboardScaleSlot) / 1000.0f;

    // The stored top only decides which width and height are used; in both cases the keyboard is
    // placed at Piano_Top.
    if (y > EditorLayout::topBarHeight)
        keyboard->ScaleMe (cntrState.keyboardScale, 0, cntrState.Piano_Top(), getWidth(), kh);
    else
        keyboard->ScaleMe (cntrState.keyboardScale, 0, cntrState.Piano_Top(), cntrState.def_Width(),
                           EditorLayout::keyboardHeight);
}

void MainComp::setPos_MAIN()
{
    setSize (cntrState.def_Width(), cntrState.def_Height());
}

void MainComp::ResizePanels()
{
    const int w = getWidth(), h = getHeight();
    const auto layout = EditorLayout::forSize (w, h, cntrState.def_Width(), bankViewShown);

    cntrState.keyboardScale = layout.scale;
    topBar->setSize (layout.topBar.getWidth(), layout.topBar.getHeight());

    if (writePageShown && writePage != nullptr)
        writePage->SetPosition (0, EditorLayout::topBarHeight, w, h - EditorLayout::topBarHeight);

    if (bankViewShown)
    {
        EditPanelLoc (layout.editPanel.getX(), layout.editPanel.getY(),
                      layout.editPanel.getWidth(), layout.editPanel.getHeight());
        // Setting the flag to the value it already has does nothing, so it is cleared first;
        // setting it again then brings the bank view to the front.
        bankView->setAlwaysOnTop (false);
        bankView->setAlwaysOnTop (true);
        bankView->SetBankPosition (layout.bankView.getX(), layout.bankView.getY(),
                                   layout.bankView.getWidth(), layout.bankView.getHeight());
        // The keyboard hangs on the bank view's lower edge, so SetBankPosition has to come first.
        // In the other branch it follows the edit panel in the same way, after ScaleEditor.
        keyboard->ScaleMe (layout.keyboard.scale, layout.keyboard.x, bankView->getBottom(),
                           layout.keyboard.width, layout.keyboard.height);
    }
    else
    {
        EditPanelLoc (layout.editPanel.getX(), layout.editPanel.getY(),
                      layout.editPanel.getWidth(), layout.editPanel.getHeight());
        editorPanel->ScaleEditor (1.0f);
        keyboard->ScaleMe (layout.keyboard.scale, layout.keyboard.x, editorPanel->getBottom(),
                           layout.keyboard.width, layout.keyboard.height);
    }

    if (aboutBox != nullptr && aboutBox->isVisible())
        aboutBox->setMidPos (w, h);

    if (midiSetupPage != nullptr)
        midiSetupPage->setMidPos (w, h);

    keepPagesInFront();
}

void MainComp::keepPagesInFront()
{
    // The layout brings the bank view and the keyboard to the front; the
    // pages laid over everything (the write page above all, whose buttons
    // are the only way out while it is open) go back over them, in the
    // order they stood.
    juce::Array<juce::Component*> pages;
    // The pages are collected before any is moved, because toFront reorders the very list being
    // walked.
    for (auto* c : getChildren())
        if (c != nullptr && (c == writePage || c == midiSetupPage || c == transferOverlay))
            pages.add (c);

    // Children are listed from back to front, so raising them in that order keeps it: of A below
    // B, A is raised first and B then lands above it.
    for (auto* c : pages)
        c->toFront (false);
}

void MainComp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void MainComp::resized()
{
    if (! cntrState.firstEditorBuilt)
        return;

    // The layout comes before the saving, since the keyboard's bounds and scale stored below are
    // its results.
    ResizePanels();

    cntrState.setINI_int32Val (rootXSlot, getX());
    cntrState.setINI_int32Val (rootYSlot, getY());
    // The view fills the outer editor, so this is also the window's size;
    // VelridAudioProcessorEditor's constructor reads both slots.
    cntrState.setINI_int32Val (editorWidthSlot, getWidth());
    cntrState.setINI_int32Val (editorHeightSlot, getHeight());
    cntrState.setINI_int32Val (keyboardXSlot, keyboard->getX());
    cntrState.setINI_int32Val (keyboardYSlot, keyboard->getY());
    cntrState.setINI_int32Val (keyboardWidthSlot, keyboard->getWidth());
    cntrState.setINI_int32Val (keyboardHeightSlot, keyboard->getHeight());
    cntrState.setINI_int32Val (keyboardScaleSlot, (int) (cntrState.keyboardScale * 1000.0f));
}

//==============================================================================
VelridAudioProcessorEditor::VelridAudioProcessorEditor (VelridAudioProcessor* p)
    : juce::AudioProcessorEditor (*p)
{
    rootView = std::make_unique<MainComp> (p);
    addAndMakeVisible (*rootView);

    // Added after the root view so that it lies above it and receives the mouse in the corner.
    resizeCorner = std::make_unique<juce::ResizableCornerComponent> (this, &constrainer);
    addAndMakeVisible (*resizeCorner);

    auto& state = p->midiCntrState;
    // These limits govern drags of the corner. setSize does not go through the constrainer, which
    // is why the stored size is limited separately below.
    constrainer.setSizeLimits (state.min_Width(), state.min_Height(), state.max_Width(), state.max_Height());

    const int w = state.getINI_int32Val (editorWidthSlot);
    const int h = state.getINI_int32Val (editorHeightSlot);

    // The stored size comes from a file: it is held within the limits, so a
    // damaged settings file can never ask for a huge window and background.
    if (w >= smallestStoredSize && h >= smallestStoredSize)
        setSize (juce::jlimit (state.min_Width(), state.max_Width(), w),
                 juce::jlimit (state.min_Height(), state.max_Height(), h));
    else
        setSize (state.def_Width(), state.def_Height());
}

VelridAudioProcessorEditor::~VelridAudioProcessorEditor()
{
    resizeCorner.reset();
    // Runs MainComp's destructor, and so Clean_Up, while this editor is still a complete
    // component.
    rootView.reset();
}

void VelridAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

// Giving the root view a new size is what runs MainComp::resized, and so the layout and the saving
// of the geometry. The corner is placed from the right and bottom edges, so it follows them.
void VelridAudioProcessorEditor::resized()
{
    if (rootView != nullptr)
        rootView->setBounds (0, 0, getWidth(), getHeight());

    if (resizeCorner != nullptr)
        resizeCorner->setBounds (getWidth() - cornerSize, getHeight() - cornerSize, cornerSize, cornerSize);
}

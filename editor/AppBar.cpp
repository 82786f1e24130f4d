/*
 * Builds the editor's top strip from two tables of buttons and translates button ids back into
 * actions. The constructor creates the buttons hidden, and the two layout methods place and show
 * them from left to right: action buttons, channel label, page buttons. Each later part is placed
 * from actionEnd, so setAppBar has to run first. At run time the bar only forwards: listeners get
 * the clicks, then actionOf and pageCodeOf decode the id without touching any bar state.
 */
#include "editor/AppBar.h"

#include "controller/MidiCntrState.h"
#include "widgets/KroBut.h"
#include "widgets/KroLabel.h"

namespace
{
    struct ButtonRow
    {
        const char* caption;
        int id;
        // The page rows share one action, so what tells them apart is the id, which carries the
        // page code.
        AppBar::Action action;
    };

    // In the order they stand on the bar.
    const ButtonRow actionRows[] = {
        { "BANKS", AppBar::banksId, AppBar::Action::toggleBankView },
        { "FILE", AppBar::fileId, AppBar::Action::fileMenu },
        { "EDIT", AppBar::editId, AppBar::Action::editMenu },
        { "MIDI", AppBar::midiId, AppBar::Action::toggleMidiSetup },
        { "SEND", AppBar::sendId, AppBar::Action::sendEditBuffer },
        { "RECV", AppBar::recvId, AppBar::Action::receiveEditBuffer },
        { "WRITE", AppBar::writeId, AppBar::Action::toggleWritePage },
    };

    // Each page button's id is 2000 plus the editing panel's page code.
    const ButtonRow pageRows[] = {
        { "CLOCK / OSC", AppBar::pageBase + 1, AppBar::Action::page },
        { "AMP / LPF", AppBar::pageBase + 2, AppBar::Action::page },
        { "EFFECT / AUX", AppBar::pageBase + 5, AppBar::Action::page },
        { "LFO", AppBar::pageBase + 6, AppBar::Action::page },
        { "MODULATION", AppBar::pageBase + 7, AppBar::Action::page },
        { "CONTROLS", AppBar::pageBase + 14, AppBar::Action::page },
    };

    constexpr int actionY = 7, actionWidth = 48, buttonHeight = 16;
    constexpr int pageWidth = 79;
    constexpr int pageFromBottom = 22;   // page buttons stand this far above the bar's bottom
    constexpr float captionHeight = 11.0f;

    // The channel label sits just right of the action buttons, and the page
    // buttons further on.
    constexpr int labelGap = 12, labelWidth = 70;
    constexpr int pageGap = 92;

    constexpr juce::uint32 barColour = 0xFF999999;
    const juce::Rectangle<int> bars[] = { { 8, 8, 20, 3 }, { 8, 14, 20, 3 }, { 8, 20, 20, 3 } };
}

//==============================================================================
AppSetBarBut::AppSetBarBut (MidiCntrState& state)
    : cntrState (state)
{
}

AppSetBarBut::~AppSetBarBut() = default;

void AppSetBarBut::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (barColour));
    for (const auto& r : bars)
        g.fillRect (r);
}

void AppSetBarBut::mouseUp (const juce::MouseEvent&)
{
    // Wherever the pointer is let go: the button is small and sits in the corner.
    sendChangeMessage();
}

//==============================================================================
AppBar::AppBar (int height, MidiCntrState& state)
    : cntrState (state), barHeight (height)
{
    menuButton = std::make_unique<AppSetBarBut> (cntrState);
    addAndMakeVisible (*menuButton);
    menuButton->setBounds (0, 0, AppSetBarBut::size, AppSetBarBut::size);

    // The array owns the buttons and add() hands the pointer back. They stay hidden until
    // setToolBar gives them bounds, which needs the end of the action buttons.
    for (const auto& row : pageRows)
        addChildComponent (pageButtons.add (new KroBut (row.caption, row.id, 0)));

    for (const auto& row : actionRows)
    {
        addChildComponent (actionButtons.add (new KroBut (row.caption, row.id, 0)));

        // The EDIT index is derived from the FILE index, so EDIT must directly follow FILE in
        // actionRows. With the present table they are 1 and 2.
        if (row.id == fileId)
            fileButtonIndex = actionButtons.size() - 1;
        else if (row.id == editId)
            editButtonIndex = fileButtonIndex + 1;
    }

    // Sets actionEnd, which the label and the page buttons below depend on. Seven buttons of 48
    // from x 40 end at 376, so the label starts at 388 and the page buttons at 468; six of 79 then
    // end at 942, inside the default width of 1024.
    setAppBar (firstActionX);

    channelLabel = std::make_unique<KroLabel>();
    channelLabel->InitializeMe ({}, "Arial", 12.0f, 0xFFFFFFFF, juce::Font::plain, juce::Justification::centred);
    channelLabel->SetStyle (2, 0xFF000000, 0xFF9F9F9F);
    channelLabel->setBounds (actionEnd + labelGap, actionY, labelWidth, buttonHeight);
    addAndMakeVisible (*channelLabel);

    setToolBar (actionEnd + pageGap);
    setSize (defaultWidth, barHeight);
}

// Defined here because the header only forward-declares KroBut and KroLabel, and deleting them
// needs the complete types.
AppBar::~AppBar() = default;

void AppBar::setAppBar (int x0)
{
    for (int i = 0; i < actionButtons.size(); ++i)
    {
        auto* b = actionButtons[i];
        b->InitializeMe (x0 + actionWidth * i, actionY, actionWidth, buttonHeight, true);
        b->fontHeight = captionHeight;
        b->setVisible (true);
    }

    // Recomputed on each call, but the label and the page buttons do not move with it; a caller
    // that changes x0 has to place those again.
    actionEnd = x0 + actionWidth * actionButtons.size();
}

void AppBar::setToolBar (int x0)
{
    for (int i = 0; i < pageButtons.size(); ++i)
    {
        auto* b = pageButtons[i];
        // Measured from the bottom edge: a bar 28 high puts the buttons at y 6.
        b->InitializeMe (x0 + pageWidth * i, barHeight - pageFromBottom, pageWidth, buttonHeight, true);
        b->fontHeight = captionHeight;
        b->setVisible (true);
    }
}

void AppBar::addListeners (krobutListener* buttons, kroLabelListener* labels, juce::ChangeListener* menu)
{
    // Each listener may be null, and its registration is then skipped.
    if (labels != nullptr)
        channelLabel->addListener (labels);

    if (buttons != nullptr)
    {
        for (auto* b : pageButtons)
            b->addListener (buttons);
        for (auto* b : actionButtons)
            b->addListener (buttons);
    }

    if (menu != nullptr)
        menuButton->addChangeListener (menu);
}

void AppBar::showChannel()
{
    channelLabel->setText ("Channel: " + juce::String ((int) cntrState.synthChannel));
}

AppBar::Action AppBar::actionOf (int buttonId) noexcept
{
    // Tested before the table because page ids are not in actionRows. The test is strict: 2000
    // itself falls through to none, while a higher id counts as a page even if no button has it.
    if (buttonId > pageBase)
        return Action::page;

    for (const auto& row : actionRows)
        if (row.id == buttonId)
            return row.action;

    return Action::none;
}

int AppBar::pageCodeOf (int buttonId) noexcept
{
    // Id 2014 gives page code 14, and the FILE button's 75 gives -1.
    return buttonId > pageBase ? buttonId - pageBase : -1;
}

// Both indices are set once in the constructor, so they stay right only while actionButtons keeps
// its order.
KroBut* AppBar::fileButton() const { return actionButtons[fileButtonIndex]; }
KroBut* AppBar::editButton() const { return actionButtons[editButtonIndex]; }

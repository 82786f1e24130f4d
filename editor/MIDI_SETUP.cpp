/*
 * Builds, places and draws the MIDI set-up page, and turns what the user does on it into a code
 * and a value for the listeners. A press in a port box runs from mouseDown through PopPorts, and
 * clicks on buttons and switches arrive as change messages; both paths end in notify. In the other
 * direction refreshPorts and FillFromState copy the controller state into the page's fields and
 * widgets, which paint then shows. The table checkBoxRows describes the switches and portBox the
 * ports. A listener may close the page, so notify is the last step of each path.
 */
#include "editor/MIDI_SETUP.h"

#include "controller/MidiCntrState.h"
#include "controller/SettingsFiles.h"
#include "widgets/ParDes.h"

namespace
{
    // The five switches: their code, caption, place and caption height, in
    // the order their captions are drawn.
    struct CheckBoxRow
    {
        int code;
        const char* caption;
        juce::Rectangle<int> area;
        float fontHeight;
        // A pointer to member, because the table is built before there is a page. Each loop
        // resolves it with this->*row.box, which gives the page's own unique_ptr by reference.
        std::unique_ptr<Check_But> MIDI_Setup::* box;
    };

    // Creation, layout, drawing, the lookup of a code and the removal of the listener all walk
    // these rows. FillFromState sets the switches by name, so a new row needs a line there too.
    const CheckBoxRow checkBoxRows[] = {
        // clang-format off
        { MIDI_Setup::clockOutCode,      "Clock ON/OFF",                           { 40, 220, 300, 18 },  14.0f, &MIDI_Setup::clockBox },
        { MIDI_Setup::thruInToHostCode,  "THRU: MIDI In Port -> Host",             { 374, 72, 300, 18 },  13.0f, &MIDI_Setup::thruInToHostBox },
        { MIDI_Setup::thruHostToOutCode, "THRU: Host -> MIDI Out Port",            { 374, 92, 300, 18 },  13.0f, &MIDI_Setup::thruHostToOutBox },
        { MIDI_Setup::monitorCode,       "THRU: Host -> Host Velrid Monitoring",   { 374, 112, 300, 18 }, 13.0f, &MIDI_Setup::monitorBox },
        { MIDI_Setup::pcAutomationCode,  "Control Program Change with Automation", { 374, 52, 300, 18 },  13.0f, &MIDI_Setup::pcAutomationBox },
        // clang-format on
    };

    const char* const clockCaption = "MIDI Clock Select";
    const juce::Rectangle<int> clockSelectorArea { 170, 218, 150, 20 };
    const juce::Rectangle<int> onLineLabelArea { 20, 36, 400, 14 };
    const juce::Rectangle<int> scanButtonArea { 666, 210, 60, 18 };
    const juce::Rectangle<int> okButtonArea { 666, 240, 60, 18 };
    const juce::Rectangle<int> instructionArea { 20, 270, 360, 160 };
    const juce::Rectangle<int> syncPanelArea { 340, 180, 310, 80 };

    // Indexed by the synthesizer's clock mode.
    constexpr const char* clockModeNames[] = { "OFF", "OUT MASTER", "SLAVE", "SLAVE THRU", "SLAVE No S/S" };

    constexpr const char* instructionLines[] = {
        "ZEZ2 Global Settings should be set manually as follows:",
        "",
        "MIDI Channel = ALL",
        "Param Xmit = NRPN",
        "Param Rcv = NRPN",
        "MIDI Control = ON",
        "MIDI SysEx = USB or MIDI depending on connection",
        "MIDI Out = USB or MIDI depending on connection",
    };

    constexpr juce::uint32 white = 0xFFFFFFFF;
    // The alpha 0xAA is 170 of 255, so the editor behind the page stays visible at about a third
    // of its brightness.
    constexpr juce::uint32 shadeColour = 0xAA000000;
    constexpr juce::uint32 boxFill = 0xDD15222A, boxOutline = 0xDD457089;
    constexpr juce::uint32 headingColour = 0xFFF3F3F3;
    constexpr juce::uint32 portFill = 0xFF282626, portOutline = 0xFFFBFFFF;
    constexpr juce::uint32 ledLit = 0xFFFF0000, ledDark = 0xFF432D24, ledDarkOutline = 0xFF000000;

    juce::Font arial (float height) { return juce::Font ("Arial", height, juce::Font::plain); }
}

// Construct must come after the children are created, since it places them through their pointers;
// the latency panel is the one child it creates itself.
MIDI_Setup::MIDI_Setup (MidiCntrState& state)
    : cntrState (state)
{
    instructionLabel = std::make_unique<juce::Label> ("glbLabel", instructionText());
    instructionLabel->setFont (arial (14.0f));
    instructionLabel->setColour (juce::Label::textColourId, juce::Colour (white));
    instructionLabel->setJustificationType (juce::Justification::centredLeft);
    instructionLabel->setEditable (false);
    addAndMakeVisible (*instructionLabel);

    okButton = std::make_unique<KvBut> ("OK", okButtonId, 0);
    scanButton = std::make_unique<KvBut> ("Scan", scanButtonId, 0);
    for (auto* button : { okButton.get(), scanButton.get() })
    {
        addAndMakeVisible (*button);
        button->addChangeListener (this);
    }

    onLineLabel = std::make_unique<KroLabel>();
    onLineLabel->InitializeMe ("------", "Arial", 13.0f, white, juce::Font::plain, juce::Justification::centred);
    addAndMakeVisible (*onLineLabel);

    for (const auto& row : checkBoxRows)
    {
        auto& box = this->*row.box;
        box = std::make_unique<Check_But>();
        box->InitializeMe (row.caption, row.area.getX(), row.area.getY(), row.area.getWidth(), row.area.getHeight(),
                           row.fontHeight, white, false);
        addAndMakeVisible (*box);
        box->addChangeListener (this);
    }

    clockSelector = std::make_unique<GlbCont> (cntrState);
    clockSelector->InitializeMe (clockGlobalIndex);
    clockSelector->caption = clockCaption;
    addAndMakeVisible (*clockSelector);

    // The anchor is left lying over the box that was pressed last. If it took clicks, the next
    // press there would not reach the page's mouseDown.
    menuAnchor.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (menuAnchor);

    Construct();
    // A first size only. The box starts at (20, 30) and the instructions lie below it, so the page
    // shows whole only after setMidPos has given it the editor's size.
    setSize (boxArea.getWidth(), boxArea.getHeight());
    startTimer (devicePollMs);
}

MIDI_Setup::~MIDI_Setup()
{
    stopTimer();

    for (auto* button : { okButton.get(), scanButton.get() })
        button->removeChangeListener (this);

    for (const auto& row : checkBoxRows)
        (this->*row.box)->removeChangeListener (this);
}

void MIDI_Setup::Construct()
{
    onLineLabel->setBounds (onLineLabelArea);

    for (const auto& row : checkBoxRows)
        (this->*row.box)->setBounds (row.area);

    clockSelector->ResetPosition (clockSelectorArea.getX(), clockSelectorArea.getY(),
                                  clockSelectorArea.getWidth(), clockSelectorArea.getHeight());

    scanButton->InitializeMe (scanButtonArea.getX(), scanButtonArea.getY(), scanButtonArea.getWidth(), scanButtonArea.getHeight(), true);
    okButton->InitializeMe (okButtonArea.getX(), okButtonArea.getY(), okButtonArea.getWidth(), okButtonArea.getHeight(), true);
    instructionLabel->setBounds (instructionArea);

    syncPanel = std::make_unique<MIDI_Sync>();
    addAndMakeVisible (*syncPanel);
    syncPanel->ShowMe (syncPanelArea.getX(), syncPanelArea.getY(), syncPanelArea.getWidth(), syncPanelArea.getHeight());
}

juce::String MIDI_Setup::instructionText()
{
    juce::StringArray lines;
    for (const char* line : instructionLines)
        lines.add (line);
    return lines.joinIntoString ("\n");
}

// Modes 0 to 4 have names, so 2 reads "SLAVE"; a mode outside the table is shown as its number, 5
// as "5".
juce::String MIDI_Setup::ClockSet (int mode)
{
    if (juce::isPositiveAndBelow (mode, (int) std::size (clockModeNames)))
        return clockModeNames[mode];

    return juce::String (mode);
}

void MIDI_Setup::addListener (MIDI_SetupListener* listener)
{
    listeners.add (listener);
}

// The arguments must be bare device lists. They are taken by value, so the insert changes only the
// page's copies, and it moves device 0 to position 1.
void MIDI_Setup::SetPortNames (juce::StringArray inputs, juce::StringArray outputs)
{
    inputs.insert (0, "NONE");
    outputs.insert (0, "NONE");
    inputNames = std::move (inputs);
    outputNames = std::move (outputs);
    repaint();
}

void MIDI_Setup::ShowMe (int w, int h)
{
    setMidPos (w, h);
    setVisible (true);
}

// The false keeps the keyboard focus where it is while the page comes to the front.
void MIDI_Setup::setMidPos (int w, int h)
{
    setBounds (0, 0, w, h);
    toFront (false);
}

void MIDI_Setup::SetCLKsel (int mode)
{
    clockSelector->ValueSet (mode, ClockSet (mode));
}

void MIDI_Setup::refreshPorts()
{
    // Without a device layer both lists stay empty: each box then has "NONE" alone, and PopPorts
    // opens no menu.
    juce::StringArray inputs, outputs;
    if (auto devices = MidiDevices::current())
    {
        inputs = devices->getInputNames();
        outputs = devices->getOutputNames();
    }

    // The stored positions follow their devices first, so the settings
    // written next hold where each chosen device stands now.
    cntrState.followPortChoices (inputs, outputs);

    // A stored position is a byte read as signed: the defaults' 0xFF is -1,
    // which names no device, and so is a device that is gone.
    using namespace SettingsFiles;
    // These three read the bare lists, so they must stand before SetPortNames, which moves the
    // lists away and puts "NONE" in front.
    synthInput = cntrState.portChoiceOnList (synthInputByte, inputs);
    controllerInput = cntrState.portChoiceOnList (controllerInputByte, inputs);
    output = cntrState.portChoiceOnList (outputByte, outputs);

    SetPortNames (std::move (inputs), std::move (outputs));

    // A port whose device has left the list hears and reaches nothing any
    // more, whatever its object says: its LED goes dark with its name.
    const auto namesDevice = [] (const juce::StringArray& names, int position) { return position > 0 && position < names.size(); };
    // Checked against the members that SetPortNames has just filled. With "NONE" and two devices
    // the size is 3, so positions 1 and 2 can light the LED, while 0 and -1 cannot.
    synthInputOpen = cntrState.synthInputOpen.load() && namesDevice (inputNames, synthInput);
    controllerInputOpen = cntrState.controllerInputOpen.load() && namesDevice (inputNames, controllerInput);
    outputOpen = cntrState.midiOut != nullptr && cntrState.midiOut->portOpen.load() && namesDevice (outputNames, output);
    repaint();
}

void MIDI_Setup::timerCallback()
{
    auto devices = MidiDevices::current();
    if (devices == nullptr)
        return;

    const auto shown = [] (juce::StringArray names) {
        // Undoes the insert of SetPortNames on a copy. With "NONE" left in, the lists would differ
        // at every tick and the page would refresh each second.
        names.remove (0);   // "NONE"
        return names;
    };

    // Names and order are compared, not just the number of devices, so one device replaced by
    // another is noticed as well.
    if (devices->getInputNames() != shown (inputNames) || devices->getOutputNames() != shown (outputNames))
        refreshPorts();
}

void MIDI_Setup::FillFromState()
{
    refreshPorts();

    clockBox->SetValue (cntrState.clockOut.load());
    thruHostToOutBox->SetValue (cntrState.thruHostToOut.load());
    monitorBox->SetValue (cntrState.thruHostToHost.load());
    pcAutomationBox->SetValue (cntrState.pcAutomation.load());
    thruInToHostBox->SetValue (cntrState.thruInToHost.load());

    syncPanel->SetMe (cntrState);
    repaint();
}

// The pointers lead to the page's own fields: a write through position changes synthInput,
// controllerInput or output itself. The two input boxes share one name list but keep separate
// positions and flags. Each heading's baseline is 6 pixels above its box, as 64 is to 70.
MIDI_Setup::PortBox MIDI_Setup::portBox (int code)
{
    switch (code)
    {
        case outputCode:
            return { outputCode, "MIDI Out Port", { 40, 114 }, { 40, 120, 290, 24 }, &outputNames, &output, &outputOpen };
        case controllerInputCode:
            return { controllerInputCode, "MIDI In Controller Port (Optional)", { 40, 164 }, { 40, 170, 290, 24 }, &inputNames, &controllerInput, &controllerInputOpen };
        default:
            return { synthInputCode, "MIDI In Port", { 40, 64 }, { 40, 70, 290, 24 }, &inputNames, &synthInput, &synthInputOpen };
    }
}

juce::String MIDI_Setup::nameAt (const juce::StringArray& names, int position)
{
    // StringArray reads an empty string outside the list.
    return names[position];
}

void MIDI_Setup::notify (int code, int value)
{
    // The owner may close the page on a code (OK does): the walk then stops,
    // and nothing of the page is touched afterwards.
    listeners.callLastFirst (*this, [code, value] (MIDI_SetupListener& l) { l.Config_MIDI (code, value); });
}

void MIDI_Setup::PopPorts (int code)
{
    // portBox answers an unknown code with the synthesizer input's box, so such a code has to be
    // stopped before it is asked.
    if (code != synthInputCode && code != controllerInputCode && code != outputCode)
        return;

    const auto box = portBox (code);
    const auto& names = *box.names;

    // A list of "NONE" alone offers nothing to choose.
    if (names.size() <= 1)
        return;

    // The ids start at 1 because a popup menu answers 0 when it is dismissed. In a list of "NONE",
    // A and B the ids are 1, 2 and 3; picking B gives 3, which becomes position 2.
    ParDes builder;
    for (int k = 0; k < names.size(); ++k)
    {
        builder.texts.add (names[k]);
        builder.ids.add (k + 1);
    }

    menuAnchor.setBounds (box.area);
    // The answer comes back from the call itself. As names refers to the page's live list, the
    // test below uses its length after the menu has closed.
    const int chosen = builder.SimplePopupMenu (&menuAnchor);

    // Dismissed, or an answer that names no entry of the list: nothing happens.
    if (chosen < 1 || chosen > names.size())
        return;

    *box.position = chosen - 1;
    // Everything the page does for itself comes before notify, after which the page may be gone.
    repaint();
    notify (code, chosen - 1);
}

void MIDI_Setup::mouseDown (const juce::MouseEvent& e)
{
    for (int code : portCodes)
    {
        // For the box at (40, 70) of 290 x 24 a press counts from x 41 to 329 and from y 71 to 93.
        const auto area = portBox (code).area;

        // Inside the box, its edges excluded.
        if (e.x > area.getX() && e.x < area.getRight() && e.y > area.getY() && e.y < area.getBottom())
        {
            PopPorts (code);
            // Leaving at once also matters because PopPorts ends in notify: another turn of the
            // loop would use a page that a listener may have closed.
            return;
        }
    }
}

void MIDI_Setup::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (shadeColour));

    const auto box = boxArea.toFloat();
    g.setColour (juce::Colour (boxFill));
    g.fillRoundedRectangle (box, 10.0f);
    g.setColour (juce::Colour (boxOutline));
    g.drawRoundedRectangle (box, 10.0f, 3.0f);

    g.setFont (arial (14.0f));
    g.setColour (juce::Colour (headingColour));
    for (int code : portCodes)
    {
        const auto port = portBox (code);
        g.drawSingleLineText (port.heading, port.headingBaseline.x, port.headingBaseline.y);
    }

    for (const auto& row : checkBoxRows)
    {
        auto& checkBox = *(this->*row.box);
        // The captions are drawn by the page, not within the boxes' own painting, so a hidden box
        // has to be skipped here or its caption would remain.
        if (checkBox.isVisible())
            checkBox.PrintOver (g);
    }

    for (int code : portCodes)
    {
        const auto port = portBox (code);
        const auto area = port.area;

        g.setColour (juce::Colour (portFill));
        g.fillRect (area);
        g.setColour (juce::Colour (portOutline));
        g.drawRect (area, 1);

        g.setFont (arial (14.0f));
        g.setColour (juce::Colour (white));
        g.drawSingleLineText (nameAt (*port.names, *port.position), area.getX() + 4, area.getY() + 16);

        // For the box at (40, 70) the LED covers x 310 to 320 and y 78 to 86, near the right end.
        const juce::Rectangle<float> led ((float) area.getX() + 270.0f, (float) area.getY() + 8.0f, 10.0f, 8.0f);
        g.setColour (juce::Colour (*port.open ? ledLit : ledDark));
        g.fillRect (led);
        g.setColour (juce::Colour (*port.open ? ledDark : ledDarkOutline));
        g.drawRoundedRectangle (led, 2.0f, 1.0f);
    }

    const auto selector = clockSelector->getBounds();
    g.setFont (juce::Font ("Calibri", 12.0f, juce::Font::plain));
    g.setColour (juce::Colour (white));
    // The caption gets 50 pixels more than the selector on each side: a selector at (170, 218) of
    // 150 x 20 has its caption centred in (120, 198) of 250 x 20.
    g.drawText (clockSelector->caption, selector.getX() - 50, selector.getY() - 20, selector.getWidth() + 100, 20,
                juce::Justification::centred, true);
}

// The children keep the fixed places given by Construct; a new size changes only how much of the
// editor the shade covers.
void MIDI_Setup::resized()
{
}

// A change message carries nothing but its source, so the sender is found by comparing pointers.
// Each match returns straight after notify, since the members compared next may no longer exist.
void MIDI_Setup::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == okButton.get())
    {
        notify (okCode, 0);
        return;
    }

    if (source == scanButton.get())
    {
        notify (scanCode, 0);
        return;
    }

    for (const auto& row : checkBoxRows)
    {
        auto* checkBox = (this->*row.box).get();
        if (source == checkBox)
        {
            // The value is the box's state when the message is handled, not one sent along with
            // it.
            notify (row.code, checkBox->ticked ? 1 : 0);
            return;
        }
    }
}

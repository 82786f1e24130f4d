#pragma once

#include "editor/MIDI_Sync.h"
#include "widgets/Check_But.h"
#include "widgets/GlbCont.h"
#include "widgets/KroLabel.h"
#include "widgets/KroListenerList.h"
#include "widgets/KvBut.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MidiCntrState;

// Told of every choice on the MIDI set-up page, as a code and a value; the
// owner applies it to the controller state and saves the settings.
class MIDI_SetupListener
{
public:
    virtual ~MIDI_SetupListener() = default;
    virtual void Config_MIDI (int code, int value) = 0;
};

// The MIDI set-up page: the three port boxes, the thru, clock and automation
// switches, the synthesizer's clock mode, its on-line state, how its global
// settings must be set by hand, and the latency panel. It acts on nothing
// itself: each choice goes to its listeners, and the owner writes the ports'
// positions, open flags and switches back into it. Message thread only.
class MIDI_Setup : public juce::Component,
                   public juce::ChangeListener,
                   private juce::Timer
{
public:
    // The codes the page hands to Config_MIDI.
    enum Code
    {
        thruHostToOutCode = 202,
        okCode = 203,
        clockOutCode = 206,
        monitorCode = 207,
        thruInToHostCode = 210,
        scanCode = 211,
        pcAutomationCode = 212,
        synthInputCode = 300,
        controllerInputCode = 301,
        outputCode = 302,
    };

    static constexpr int okButtonId = 1111;
    // How often the open page looks whether the system's devices changed.
    static constexpr int devicePollMs = 1000;
    static constexpr int scanButtonId = 999;
    static constexpr int clockGlobalIndex = 3;

    explicit MIDI_Setup (MidiCntrState& state);
    ~MIDI_Setup() override;

    // Adds a listener once; there is no removal (the owner outlives the page).
    void addListener (MIDI_SetupListener* listener);

    // Each list becomes "NONE" followed by the devices in the given order.
    void SetPortNames (juce::StringArray inputs, juce::StringArray outputs);

    void ShowMe (int w, int h);
    // Covers the whole editor and lies in front of its other children.
    void setMidPos (int w, int h);

    // Shows the synthesizer's clock mode in the selector; sends nothing.
    void SetCLKsel (int mode);
    static juce::String ClockSet (int mode);

    // What the owner writes when the page opens, taken in one go from the
    // controller state: the ports (refreshPorts), the five switches and the
    // latency settings. Sends nothing.
    void FillFromState();

    // Reads the device lists of the MIDI device layer again and shows every
    // port as it stands now: the stored choice (settings bytes 0, 2 and 1)
    // at the place its device has in the new lists, an empty name where that
    // device is gone, and the ports' open flags. Runs when the page opens,
    // on Scan and after a pick (by the owner), and when the system's lists
    // change (timerCallback). Sends nothing.
    void refreshPorts();

    // Every devicePollMs while the page exists: refreshPorts when the
    // system's device lists differ from those shown.
    void timerCallback() override;

    // The port list of a box's code, opened by a press in that box.
    void PopPorts (int code);

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    MidiCntrState& cntrState;

    std::unique_ptr<KroLabel> onLineLabel;
    std::unique_ptr<MIDI_Sync> syncPanel;

    // Written by the owner; shown as the boxes' LEDs.
    bool synthInputOpen = false, controllerInputOpen = false, outputOpen = false;

    // Position 0 is "NONE", then the devices in the system's order.
    juce::StringArray inputNames { "NONE" }, outputNames { "NONE" };

    // The chosen list position of each port (0 none, k device k - 1); written
    // by the owner, and by the page when the user picks a port.
    int synthInput = 0, controllerInput = 0, output = 0;

    std::unique_ptr<Check_But> clockBox, pcAutomationBox, thruHostToOutBox, monitorBox, thruInToHostBox;

    const juce::Rectangle<int> boxArea { 20, 30, 740, 240 };
    std::unique_ptr<GlbCont> clockSelector;
    std::unique_ptr<KvBut> okButton, scanButton;
    std::unique_ptr<juce::Label> instructionLabel;

    // One port box: where it is, its heading, and which list, position and
    // open flag it shows.
    struct PortBox
    {
        int code;
        const char* heading;
        juce::Point<int> headingBaseline;
        juce::Rectangle<int> area;
        const juce::StringArray* names;
        int* position;
        const bool* open;
    };
    // The box of code 300 (synthesizer input), 301 (controller input) or 302
    // (output); any other code gives the synthesizer input's.
    PortBox portBox (int code);
    static constexpr int portCodes[] = { synthInputCode, outputCode, controllerInputCode };   // top to bottom

    // The name shown at a list position; empty outside the list.
    static juce::String nameAt (const juce::StringArray& names, int position);

    static juce::String instructionText();

private:
    void Construct();
    void notify (int code, int value);

    KroListenerList<MIDI_SetupListener> listeners;
    // Where a port list opens: moved onto the box that was pressed. It draws
    // nothing and takes no clicks.
    juce::Component menuAnchor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_Setup)
};

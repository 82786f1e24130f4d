#include "MidiCntrState.h"

// The two MIDI inputs: the synthesizer's port and the optional controller
// keyboard, both delivering to this one object.

void MidiCntrState::ActivatePorts()
{
    using namespace SettingsFiles;

    midiOut = std::make_unique<MIDI_OUT_Control>();

    // Port choices are the device index + 1 as a signed byte; 0 or below is none.
    const auto choice = [this] (int position) { return (int) (juce::int8) getSettingsByte (position); };

    const int synthIn = choice (synthInputByte);
    Activate_MIDI_IN (synthIn);

    // The controller keyboard never shares the synthesizer's input.
    const int keyboardIn = choice (controllerInputByte);
    if (keyboardIn > 0 && keyboardIn == synthIn)
        setSettingsByte (controllerInputByte, 0);
    else
        Activate_MIDI_KBD (keyboardIn);

    midiOut->Activate_Port (choice (outputByte));

    clockOut = getSettingsByte (clockOutByte) == 1;
    thruInToHost = getSettingsByte (thruInToHostByte) == 1;
    pcAutomation = getSettingsByte (pcAutomationByte) == 1;
    thruHostToHost = false;
    thruHostToOut = true;

    GetSyncModes();
}

void MidiCntrState::Activate_MIDI_IN (int n)       { openInput (synthInput, synthInputOpen, n); }
void MidiCntrState::Activate_MIDI_KBD (int n)      { openInput (controllerInput, controllerInputOpen, n); }
void MidiCntrState::Deactivate_MIDI_IN()           { closeInput (synthInput, synthInputOpen); }
void MidiCntrState::Deactivate_MIDI_KBD()          { closeInput (controllerInput, controllerInputOpen); }

void MidiCntrState::openInput (std::unique_ptr<MidiInputPort>& port, std::atomic<bool>& isOpen, int n)
{
    closeInput (port, isOpen);

    if (n < 1)
        return;

    if (auto devices = MidiDevices::current())
    {
        port = devices->openInput (n - 1, *this);
        if (port != nullptr)
        {
            port->start();
            isOpen = true;
        }
    }
}

void MidiCntrState::closeInput (std::unique_ptr<MidiInputPort>& port, std::atomic<bool>& isOpen)
{
    // stop() returns once no callback of the port runs any more.
    if (port != nullptr)
        port->stop();

    port.reset();
    isOpen = false;
}

//==============================================================================
// The messages themselves are dispatched by the MIDI link (thru, NRPN, program
// selection, System Exclusive); until it is attached, input is taken and let go.
void MidiCntrState::handleIncomingMidiMessage (MidiInputPort* source, const juce::MidiMessage& message)
{
    juce::ignoreUnused (source, message);
}

void MidiCntrState::handlePartialSysexMessage (MidiInputPort* source, const juce::uint8* data,
                                               int numBytesSoFar, double timestamp)
{
    juce::ignoreUnused (source, data, numBytesSoFar, timestamp);
}

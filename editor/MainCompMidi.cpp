#include "editor/MainComp.h"

#include "controller/MIDI_OUT_Control.h"
#include "controller/PluginProcessor.h"
#include "controller/SettingsFiles.h"
#include "librarian/BankComp.h"
#include "librarian/xMitter.h"

namespace
{
    constexpr int programsPerBank = 128;
    constexpr int userBanks = 4;
    constexpr int writeSettingsFile = 1;

    // The device a pick names: the one the page showed at that position, so
    // a device that came or went since the page read its list changes
    // nothing; without a page, the list as it is now.
    juce::String pickedName (const MIDI_Setup* page, bool input, int position)
    {
        if (position < 1)
            return {};

        if (page != nullptr)
            return (input ? page->inputNames : page->outputNames)[position];

        const auto devices = MidiDevices::current();
        if (devices == nullptr)
            return {};

        return (input ? devices->getInputNames() : devices->getOutputNames())[position - 1];
    }
}

void MainComp::showPortsAfterPick (MIDI_Setup* page)
{
    if (page != nullptr)
    {
        page->refreshPorts();
        return;
    }

    if (const auto devices = MidiDevices::current())
        cntrState.followPortChoices (devices->getInputNames(), devices->getOutputNames());
}

//==============================================================================
void MainComp::show_MIDI (bool open)
{
    // One page at most: a second opening rebuilds it from the state.
    if (midiSetupPage != nullptr)
    {
        midiSetupPage->setVisible (false);
        deleteAndClear (midiSetupPage);
    }

    midiSetupShown = open;

    if (! open)
        return;

    midiSetupPage = new MIDI_Setup (cntrState);
    addChildComponent (midiSetupPage);
    midiSetupPage->addListener (this);

    // Ports, open flags, switches and the latency panel, as the state has them.
    midiSetupPage->FillFromState();

    midiSetupPage->setAlwaysOnTop (false);
    midiSetupPage->setAlwaysOnTop (true);
    midiSetupPage->ShowMe (getWidth(), getHeight());
    midiSetupPage->syncPanel->addChangeListener (this);

    cntrState.getPOLL();
}

// Needs an existing page, as the pointer is not tested here; changeListenerCallback checks it
// before calling.
void MainComp::applyLatencyPanel()
{
    auto& panel = *midiSetupPage->syncPanel;
    cntrState.SetSyncModes (panel.mode, panel.values);
}

void MainComp::pollAndSave()
{
    cntrState.getPOLL();
    cntrState.ReadWriteIni (writeSettingsFile);
}

// Keeps the live flag and its settings byte in step. Only 1 means on: a value of 2 gives false and
// 0, as 0 itself does.
void MainComp::setSwitch (std::atomic<bool>& flag, int settingsByte, int value)
{
    flag = value == 1;
    cntrState.setSettingsByte (settingsByte, value == 1 ? 1 : 0);
    pollAndSave();
}

void MainComp::Config_MIDI (int code, int value)
{
    using namespace SettingsFiles;
    auto* page = midiSetupPage;

    switch (code)
    {
        case MIDI_Setup::thruHostToOutCode:
            setSwitch (cntrState.thruHostToOut, thruHostToOutByte, value);
            break;
        // clang-format off
        case MIDI_Setup::clockOutCode:      setSwitch (cntrState.clockOut, clockOutByte, value); break;
        case MIDI_Setup::monitorCode:       setSwitch (cntrState.thruHostToHost, monitorByte, value); break;
        case MIDI_Setup::thruInToHostCode:  setSwitch (cntrState.thruInToHost, thruInToHostByte, value); break;
        case MIDI_Setup::pcAutomationCode:  setSwitch (cntrState.pcAutomation, pcAutomationByte, value); break;
        // clang-format on

        case MIDI_Setup::okCode:
            midiSetupShown = false;
            pollAndSave();
            // The page stops telling its listeners once it is deleted.
            Show_Window (midiSetupId, false, 0);
            break;

        case MIDI_Setup::scanCode:
            if (page != nullptr)
                page->refreshPorts();
            break;

        case MIDI_Setup::synthInputCode:
        {
            const auto name = pickedName (page, true, value);

            // The controller input never shares the synthesizer's port.
            if (value > 0 && cntrState.portChoiceIs (controllerInputByte, value, name))
            {
                cntrState.Activate_MIDI_KBD (0);
                cntrState.storePortChoice (controllerInputByte, 0, {});
            }

            cntrState.Activate_MIDI_IN (value, name);
            cntrState.storePortChoice (synthInputByte, value, name);
            showPortsAfterPick (page);
            pollAndSave();
            break;
        }

        case MIDI_Setup::controllerInputCode:
        {
            const auto name = pickedName (page, true, value);
            if (value > 0 && cntrState.portChoiceIs (synthInputByte, value, name))
                value = 0;

            cntrState.Activate_MIDI_KBD (value, name);
            cntrState.storePortChoice (controllerInputByte, value, name);
            showPortsAfterPick (page);
            pollAndSave();
            break;
        }

        case MIDI_Setup::outputCode:
        {
            const auto name = pickedName (page, false, value);
            cntrState.storePortChoice (outputByte, value, name);
            if (cntrState.midiOut != nullptr)
                cntrState.midiOut->Activate_Port (value, name);
            showPortsAfterPick (page);
            pollAndSave();
            break;
        }

        default:
            break;
    }
}

//==============================================================================
void MainComp::showProgressBar (int mode, int bank, int target, int program)
{
    // One transfer at a time: an overlay still up belongs to a transfer that
    // is given up for this one.
    if (transferOverlay != nullptr)
    {
        transferOverlay->CloseMe();
        deleteAndClear (transferOverlay);
    }

    // A receive's bank is the one the bank view lists when it ends: all
    // user banks show the current one, or U1 when a factory bank is current.
    const int current = cntrState.currentBank.load();
    receivedBank = mode == receiveOneBank     ? bank
                   : mode == receiveUserBanks ? (current < userBanks ? current : 0)
                                              : -1;

    transferOverlay = new xMitter (cntrState, 0, programsPerBank, 0, getWidth(), getHeight());
    addChildComponent (transferOverlay);

    {
        const juce::ScopedLock sl (cntrState.stateLock);
        cntrState.transferActive = true;
        cntrState.transferMode = mode;
    }

    transferOverlay->setAlwaysOnTop (true);
    transferOverlay->cancelButton.addChangeListener (this);
    transferOverlay->onTransmitEnd = [this] { hideProgressBar(); };
    transferOverlay->setVisible (true);
    transferOverlay->enterModalState (true);

    switch (mode)
    {
        case receiveOneBank:
            // With the output port closed no request can go: the overlay
            // says so and waits for CANCEL instead of counting to 128.
            if (! transferOverlay->RefuseWhenPortClosed())
                cntrState.startBankReceive (receiveOneBank, bank, program);
            break;

        case receiveUserBanks:
            if (! transferOverlay->RefuseWhenPortClosed())
                cntrState.startBankReceive (receiveUserBanks, 0, program);
            break;

        // clang-format off
        case transmitOneBank:   transferOverlay->Transmit_Bank_PRG (bank, target); break;
        case transmitUserBanks: transferOverlay->Transmit_Bank_PRG (0, target); break;
        default:                break;
        // clang-format on
    }
}

void MainComp::hideProgressBar()
{
    cntrState.endTransfer();

    if (transferOverlay != nullptr)
    {
        transferOverlay->CloseMe();
        deleteAndClear (transferOverlay);
    }

    // Ended or cancelled, the receive leaves its bank listed.
    if (bankViewShown && receivedBank >= 0)
        bankView->ShowBank (receivedBank);
    receivedBank = -1;
}

/*
 * Drives the root view's MIDI side against a simulated synthesizer and devices held in memory: the
 * setup page, the bank transfers and the channel label. The tests call the root view's action
 * handlers directly and then compare the shared state, the settings file on disk, the visible page
 * and the sysex the simulator heard. Menu choices are queued with answer() before the call that
 * opens the menu. Heard traffic is taken away as it is read, so a bare heardSysex() starts the
 * next count from zero. Messages and async updates run when a test pumps them with settle(),
 * synth.process() or handleUpdateNowIfNeeded().
 */
#include "tests/editor/RootViewFixture.h"

#include "controller/MIDI_OUT_Control.h"
#include "controller/SettingsFiles.h"
#include "editor/AppBar.h"
#include "editor/KeyBrd.h"
#include "librarian/BankComp.h"
#include "librarian/xMitter.h"
#include "model/DSIProgBank.h"
#include "model/DSIProgram.h"
#include "widgets/Check_But.h"
#include "widgets/KroLabel.h"

namespace
{
    // Fixture whose tests begin with the setup page open, so they may dereference midiSetupPage
    // without a check of their own.
    class RootViewMidi : public RootViewFlow
    {
    protected:
        void SetUp() override
        {
            // The order matters: the editor must exist before its root view can take an action,
            // and the traffic from opening it is thrown away last, so that the first request a
            // test counts is one it caused.
            open();
            root().Show_Window (102, false, 0);
            root().Action_Button (AppBar::midiId);
            ASSERT_NE (root().midiSetupPage, nullptr);
            heardSysex();
        }

        // Loads the settings file anew at each call, so it sees what was really saved and not the
        // copy in memory. The result is -1 when the file can't be loaded or ends before the
        // position; a stored byte lies in 0 to 255 and can't be mistaken for that.
        int settingsByteOnDisk (int position)
        {
            juce::MemoryBlock bytes;
            // The load has to come first, because the size is that of the block it fills. The cast
            // turns a negative position into a huge one, which then fails the same bounds check.
            if (! SettingsFiles::settingsFile().loadFileAsData (bytes) || (size_t) position >= bytes.getSize())
                return -1;
            return static_cast<const juce::uint8*> (bytes.getData())[position];
        }

        // Starts a bank receive through the menu. The heading is given along with the bank name
        // because the same names also appear under the transmit heading; its trailing space is
        // part of the menu's text. The simulator has taken in the request on return, but the
        // transfer is still under way.
        void receiveBank (const juce::String& bankName)
        {
            answer ({ pick (bankName, "Receive Program Bank ") });
            root().ComAction_BANK (BankComp::midiMenu);
            synth.process();   // hears the request
        }
    };

    // One code must change three places together, the live flag, the settings byte in memory and
    // the byte on disk, and cause exactly one global request.
    TEST_F (RootViewMidi, EverySwitchCodeSetsItsByteSavesAndPollsOnce)
    {
        struct Case
        {
            int code;
            int byte;
            // Points at the live flag, so the loop reads what Config_MIDI stored and not a value
            // copied when the table was built.
            std::atomic<bool>* flag;
        };
        const Case cases[] = {
            // clang-format off
            { 202, SettingsFiles::thruHostToOutByte, &state().thruHostToOut },
            { 206, SettingsFiles::clockOutByte,      &state().clockOut },
            { 207, SettingsFiles::monitorByte,       &state().thruHostToHost },
            { 210, SettingsFiles::thruInToHostByte,  &state().thruInToHost },
            { 212, SettingsFiles::pcAutomationByte,  &state().pcAutomation },
            // clang-format on
        };

        for (const auto& c : cases)
        {
            // Whatever the flag held before, the second pass has to turn over what the first one
            // set, so a code that ignores its value fails in one of them.
            for (int value : { 1, 0 })
            {
                root().Config_MIDI (c.code, value);
                EXPECT_EQ (c.flag->load(), value == 1) << c.code;
                EXPECT_EQ (state().getSettingsByte (c.byte), value) << c.code;
                EXPECT_EQ (settingsByteOnDisk (c.byte), value) << c.code;
                // Runs the pending update at once without settling. The caption is then seen while
                // the poll is still unanswered.
                root().handleUpdateNowIfNeeded();
                EXPECT_EQ (root().keyboard->caption, "OFF-LINE");
                EXPECT_EQ (globalRequestsHeard(), 1) << c.code << " = " << value;
            }
        }

        // 211 and unknown codes do nothing at all.
        root().Config_MIDI (211, 1);
        root().Config_MIDI (999, 1);
        EXPECT_EQ (globalRequestsHeard(), 0);

        // The answer brings the caption back on line.
        root().Config_MIDI (206, 1);
        // Settling lets the synthesizer's answer come in, which the loop above held off.
        settle();
        EXPECT_EQ (root().keyboard->caption, "DSI: PROPHET ZEZ2 ON-LINE");
    }

    // Ports are chosen by their place in the page's lists: 0 is none and 1 is the first device.
    // Code 300 sets the synthesizer's input, 301 the controller's input and 302 the output. The
    // two inputs may not share a port, and the synthesizer's choice wins in both directions.
    TEST_F (RootViewMidi, PortCodesOpenThePortsAndTheControllerNeverTakesTheSynthesizersPort)
    {
        using namespace SettingsFiles;
        // The harness chose "ZEZ2 Out" (1) for the synthesizer and no controller.
        ASSERT_EQ (state().getSettingsByte (synthInputByte), 1);

        // The synthesizer's own port as controller port selects none.
        root().Config_MIDI (301, 1);
        EXPECT_EQ (state().getSettingsByte (controllerInputByte), 0);
        EXPECT_EQ (root().midiSetupPage->controllerInput, 0);
        // The refused choice still counts as a change of settings and polls the synthesizer once.
        EXPECT_EQ (globalRequestsHeard(), 1);

        // Port 2 is free, as the synthesizer holds 1, so this choice is taken as given.
        root().Config_MIDI (301, 2);
        EXPECT_EQ (state().getSettingsByte (controllerInputByte), 2);
        EXPECT_TRUE (state().controllerInputOpen.load());
        EXPECT_EQ (settingsByteOnDisk (controllerInputByte), 2);
        EXPECT_EQ (globalRequestsHeard(), 1);

        // Taking the controller's port for the synthesizer closes the controller input first.
        root().Config_MIDI (300, 2);
        // The controller's byte goes from 2 to 0 and the synthesizer's from 1 to 2, so at no point
        // do both settings name the same port.
        EXPECT_EQ (state().getSettingsByte (controllerInputByte), 0);
        EXPECT_FALSE (state().controllerInputOpen.load());
        EXPECT_EQ (state().getSettingsByte (synthInputByte), 2);
        EXPECT_TRUE (state().synthInputOpen.load());
        EXPECT_EQ (root().midiSetupPage->synthInput, 2);
        EXPECT_EQ (globalRequestsHeard(), 1);

        // Puts the synthesizer back on its first port and throws away the poll this causes;
        // otherwise the count of 0 after the output closes would find it.
        root().Config_MIDI (300, 1);
        heardSysex();

        // The output: 0 closes it, 1 reopens "ZEZ2 In".
        root().Config_MIDI (302, 0);
        EXPECT_FALSE (state().midiOut->portOpen.load());
        EXPECT_FALSE (root().midiSetupPage->outputOpen);
        EXPECT_EQ (settingsByteOnDisk (outputByte), 0);
        EXPECT_EQ (globalRequestsHeard(), 0);   // nothing leaves a closed port

        root().Config_MIDI (302, 1);
        EXPECT_TRUE (state().midiOut->portOpen.load());
        EXPECT_TRUE (root().midiSetupPage->outputOpen);
        EXPECT_EQ (globalRequestsHeard(), 1);
    }

    // Two choices away from the defaults are made first, so the reopened page can match them only
    // if it reads the stored settings.
    TEST_F (RootViewMidi, OkClosesAndSavesAndReopeningShowsTheStoredChoices)
    {
        root().Config_MIDI (206, 1);
        root().Config_MIDI (301, 2);
        heardSysex();

        // The synchronous message runs the root view's handler before returning. The page is
        // already gone on the next line, and nothing may be read from the old one.
        root().midiSetupPage->okButton->sendSynchronousChangeMessage();
        EXPECT_EQ (root().midiSetupPage, nullptr);
        EXPECT_FALSE (root().midiSetupShown);
        EXPECT_EQ (globalRequestsHeard(), 1);

        // This builds a new page. The synthesizer input was not touched and has to come back as 1
        // beside the two changed choices.
        root().Action_Button (AppBar::midiId);
        ASSERT_NE (root().midiSetupPage, nullptr);
        EXPECT_EQ (root().midiSetupPage->controllerInput, 2);
        EXPECT_EQ (root().midiSetupPage->synthInput, 1);
        EXPECT_TRUE (root().midiSetupPage->clockBox->ticked);
    }

    // A pick goes by the device name the page displayed, not by its number, because numbers shift
    // when devices come and go while the page is open.
    TEST_F (RootViewMidi, APickOpensTheDeviceThePageShowedWhateverCameOrWentSince)
    {
        using namespace SettingsFiles;
        auto& devices = host.midiDevices();
        auto& page = *root().midiSetupPage;
        ASSERT_EQ (page.inputNames, juce::StringArray ({ "NONE", "ZEZ2 In", "Keys" }));
        ASSERT_EQ (page.outputNames, juce::StringArray ({ "NONE", "ZEZ2 Out" }));
        // The system's list has no "NONE" entry, so index 1 here is position 2 on the page. The
        // pointer is kept because that index changes once another device is put in front.
        auto* keys = devices.getInput (1);

        // Devices plugged in while the page is open come before the others.
        auto& usbKeyboard = devices.addInput ("USB Keyboard", 0);
        // Both devices go in at the front while the page still shows its old lists. "Keys" is 2 on
        // the page but 3 in the system, where 2 is now "ZEZ2 In"; opening by the old number would
        // take the synthesizer's own port.
        auto& usbOut = devices.addOutput ("USB Out", 0);

        // The musician picks "Keys" from the list the page shows.
        answer ({ pick ("Keys") });
        page.PopPorts (MIDI_Setup::controllerInputCode);
        EXPECT_EQ (keys->getOpenCount(), 1);
        EXPECT_EQ (usbKeyboard.getOpenCount(), 0);
        EXPECT_TRUE (state().controllerInputOpen.load());

        // The page now shows the lists as they are, every choice in its place.
        EXPECT_EQ (page.inputNames, juce::StringArray ({ "NONE", "USB Keyboard", "ZEZ2 In", "Keys" }));
        EXPECT_EQ (MIDI_Setup::nameAt (page.inputNames, page.controllerInput), "Keys");
        EXPECT_EQ (MIDI_Setup::nameAt (page.inputNames, page.synthInput), "ZEZ2 In");
        EXPECT_EQ (MIDI_Setup::nameAt (page.outputNames, page.output), "ZEZ2 Out");
        // All three bytes are rewritten although one box was used. The new devices pushed the
        // synthesizer's input and the output from 1 to 2, and the old numbers would name the wrong
        // devices at the next start.
        EXPECT_EQ (settingsByteOnDisk (controllerInputByte), 3);
        EXPECT_EQ (settingsByteOnDisk (synthInputByte), 2);
        EXPECT_EQ (settingsByteOnDisk (outputByte), 2);

        // A device unplugged before the pick: the one the musician saw is
        // gone, and nothing else opens in its place.
        ASSERT_TRUE (devices.removeInput ("USB Keyboard"));
        answer ({ pick ("USB Keyboard") });
        page.PopPorts (MIDI_Setup::controllerInputCode);
        // The earlier choice is not kept as a fallback: "Keys" is closed too, and the controller
        // is left with no input.
        EXPECT_FALSE (state().controllerInputOpen.load());
        EXPECT_EQ (keys->getOpenCount(), 0);
        EXPECT_EQ (page.inputNames, juce::StringArray ({ "NONE", "ZEZ2 In", "Keys" }));
        EXPECT_EQ (MIDI_Setup::nameAt (page.inputNames, page.controllerInput), "");

        // The output the page showed first is opened, not the one now there.
        answer ({ pick ("ZEZ2 Out") });
        page.PopPorts (MIDI_Setup::outputCode);
        EXPECT_TRUE (state().midiOut->portOpen.load());
        EXPECT_EQ (usbOut.getOpenCount(), 0);
        EXPECT_EQ (MIDI_Setup::nameAt (page.outputNames, page.output), "ZEZ2 Out");
    }

    // A change in the system's lists reaches the page through the Scan button or the page's timer.
    // Either way the choices are matched by name again, so a selected device keeps its box when
    // its position moves.
    TEST_F (RootViewMidi, ScanAndADeviceChangeShowTheListsAsTheyAreNow)
    {
        auto& devices = host.midiDevices();
        auto& page = *root().midiSetupPage;

        devices.addInput ("USB Keyboard", 0);
        // Plugging in a device does nothing to the page by itself.
        EXPECT_EQ (page.inputNames, juce::StringArray ({ "NONE", "ZEZ2 In", "Keys" }));

        page.scanButton->sendSynchronousChangeMessage();
        EXPECT_EQ (page.inputNames, juce::StringArray ({ "NONE", "USB Keyboard", "ZEZ2 In", "Keys" }));
        EXPECT_EQ (MIDI_Setup::nameAt (page.inputNames, page.synthInput), "ZEZ2 In");
        EXPECT_TRUE (page.synthInputOpen);
        // Scanning renews what is displayed but changes no setting, so the synthesizer is not
        // polled.
        EXPECT_EQ (globalRequestsHeard(), 0);

        // The page's own look at the system's lists, once a second.
        devices.addOutput ("USB Out");
        ASSERT_TRUE (devices.removeInput ("Keys"));
        // Called directly so that the test need not wait for the timer.
        page.timerCallback();
        EXPECT_EQ (page.inputNames, juce::StringArray ({ "NONE", "USB Keyboard", "ZEZ2 In" }));
        EXPECT_EQ (page.outputNames, juce::StringArray ({ "NONE", "ZEZ2 Out", "USB Out" }));

        // The synthesizer's port unplugged: its box names no other device.
        ASSERT_TRUE (devices.removeInput ("ZEZ2 In"));
        page.timerCallback();
        EXPECT_EQ (page.inputNames, juce::StringArray ({ "NONE", "USB Keyboard" }));
        EXPECT_EQ (MIDI_Setup::nameAt (page.inputNames, page.synthInput), "");
        // The open flag has to drop along with the name, or the page would show an open port with
        // no device.
        EXPECT_FALSE (page.synthInputOpen);
    }

    TEST_F (RootViewMidi, LatencyPanelChangesReachTheOutputPort)
    {
        // The values are put straight into the panel and its change message is sent, which carries
        // them through the root view into the shared state.
        auto& panel = *root().midiSetupPage->syncPanel;
        panel.mode = 400;
        panel.values.set (6, 120);
        panel.sendSynchronousChangeMessage();
        EXPECT_EQ (state().latencyMode.load(), 400);
        EXPECT_EQ (state().latencyValues[6], 120);
    }

    // Follows one receive from the menu to the last program, letting the simulator's answers go
    // one by one.
    TEST_F (RootViewMidi, BankReceiveRequestsTheBankAndCountsThrough128ThenCloses)
    {
        synth.fillWithPattern (7);
        // The renamed program is placed in the simulator alone. Finding its name in the bank store
        // at the end shows that it came over MIDI.
        DSI_Program named;
        named.CopyFrom (synth.getProgram (1, 5));
        named.Rename ("RECEIVED FIVE");
        synth.setProgram (1, 5, named.programData);
        // Index 1 is "User Bank 2", the bank received below, so the grid already shows the bank
        // whose contents are about to change.
        state().currentBank = 1;
        root().Show_Window (104, false, 0);
        root().Action_Button (AppBar::banksId);
        heardSysex();
        // Each answer waits until it is let go, so the first request can be seen.
        synth.setAnswerMode (SimulatedSynth::AnswerMode::held);

        answer ({ pick ("User Bank 2", "Receive Program Bank ") });
        root().ComAction_BANK (BankComp::midiMenu);
        synth.process();

        const auto& menu = menusShown.back();
        // This must stop the test, since the lines below index into the menu and a short one would
        // be read past its end.
        ASSERT_GE (menu.size(), 13u);
        EXPECT_EQ (menu[0].text, "Receive Program Bank ");
        EXPECT_EQ (menu[1].id, 1);
        EXPECT_EQ (menu[8].text, "Factory Bank 4");
        EXPECT_EQ (menu[9].id, 200);

        ASSERT_NE (root().transferOverlay, nullptr);
        EXPECT_TRUE (state().transferActive.load());
        EXPECT_TRUE (state().bankReceive.load());
        // The request is compared as raw bytes with its framing, from the F0 that starts a sysex
        // message to the F7 that ends it.
        const auto first = synth.getReceived();
        ASSERT_FALSE (first.empty());
        EXPECT_EQ (std::vector<int> (first[0].getRawData(), first[0].getRawData() + first[0].getRawDataSize()),
                   (std::vector<int> { 0xF0, 0x01, 0x2F, 0x05, 0x01, 0x00, 0xF7 }));

        // One answer at a time: the overlay moves on with each program.
        std::vector<int> shown;
        // Each answer makes the receive ask for the next program, which leaves a new answer
        // pending. The cap of 200 is above the 128 answers needed and ends the loop if the
        // transfer never finishes.
        for (int i = 0; i < 200 && synth.getPendingAnswerCount() > 0; ++i)
        {
            synth.deliverAnswers();
            root().handleUpdateNowIfNeeded();
            if (root().transferOverlay != nullptr)
                shown.push_back (root().transferOverlay->progress);
        }
        // Program 0 shows progress 0 and program 126 shows 126. Program 127 closes the overlay
        // before it can be read, which leaves 127 entries for 128 programs. The size is asserted
        // because the loop below indexes by it.
        ASSERT_EQ (shown.size(), 127u);   // the last answer closes it
        for (int p = 0; p < 127; ++p)
            EXPECT_EQ (shown[(size_t) p], p);

        EXPECT_EQ (root().transferOverlay, nullptr);
        EXPECT_FALSE (state().transferActive.load());
        EXPECT_FALSE (state().bankReceive.load());
        EXPECT_EQ (state().transferMode.load(), -1);
        // Samples the first, second and last slots, where a shift by one would show.
        for (int p : { 0, 1, 127 })
            EXPECT_EQ (state().bankStore[1]->GetData (p), synth.getProgram (1, p)) << p;
        // The grid lists the bank it was showing, now with the received programs.
        EXPECT_EQ (root().bankView->grid.rowBank (0), 1);
        // The stored name is padded at its end, hence the trim.
        EXPECT_EQ (state().bankStore[1]->get_ProgramName (5).trimEnd(), "RECEIVED FIVE");
    }

    // A receive that is cut short must put all of its state back, with transferMode at -1 for no
    // transfer. A leftover flag would keep later program dumps from being handled as usual.
    TEST_F (RootViewMidi, CancelAndAClosedEditorBothEndTheReceive)
    {
        // With no answers coming, the receive stays open until the test ends it.
        synth.setAnswerMode (SimulatedSynth::AnswerMode::silent);
        root().Show_Window (104, false, 0);
        root().Action_Button (AppBar::banksId);

        receiveBank ("User Bank 3");
        ASSERT_NE (root().transferOverlay, nullptr);
        root().transferOverlay->cancelButton.sendSynchronousChangeMessage();
        EXPECT_EQ (root().transferOverlay, nullptr);
        EXPECT_FALSE (state().transferActive.load());
        EXPECT_FALSE (state().bankReceive.load());
        EXPECT_EQ (state().transferMode.load(), -1);

        receiveBank ("User Bank 3");
        ASSERT_TRUE (state().bankReceive.load());
        // The transfer flags outlive the editor, so closing it has to reset them; no overlay is
        // left whose button could do it.
        close();
        EXPECT_FALSE (state().transferActive.load());
        EXPECT_FALSE (state().bankReceive.load());
        EXPECT_EQ (state().transferMode.load(), -1);

        // The synthesizer's program dumps reach the edit buffer again.
        synth.setAnswerMode (SimulatedSynth::AnswerMode::atOnce);
        // A single dump must now do three things: fill slot 5 of bank 0, make it the current
        // program and reach the edit buffer.
        synth.setProgram (0, 5, SimulatedSynth::patternImage (61));
        synth.sendProgramDump (0, 5);
        synth.process();
        EXPECT_EQ (state().bankStore[0]->GetData (5), SimulatedSynth::patternImage (61));
        EXPECT_EQ (state().currentProgram.load(), 5);
        EXPECT_EQ (editBuffer(), SimulatedSynth::patternImage (61));
    }

    TEST_F (RootViewMidi, TransmitToAFactoryBankAsksFirst)
    {
        root().Show_Window (104, false, 0);
        // The current bank is the source of a transmit. Index 2 gives the "User Bank 3" in the
        // menu's heading.
        state().currentBank = 2;
        root().Action_Button (AppBar::banksId);
        heardSysex();

        // The answers are used in order: the first picks the target, the second dismisses the
        // question that follows.
        answer ({ pick ("Factory Bank 2", "Transmit User Bank 3 to:"), dismiss() });
        root().ComAction_BANK (BankComp::midiMenu);
        // The question was shown last, so the target menu is the one before it. The size is
        // checked first because subtracting 2 from a smaller unsigned size would wrap to a huge
        // index.
        EXPECT_EQ (menusShown.size() >= 2 ? menusShown[menusShown.size() - 2][11].text : juce::String(),
                   "Transmit User Bank 3 to:");
        EXPECT_EQ (root().transferOverlay, nullptr);
        EXPECT_FALSE (state().transferActive.load());
        // Gives anything wrongly queued the chance to go out before the silence is checked.
        settle();
        EXPECT_TRUE (heardSysex().empty());

        answer ({ pick ("Factory Bank 2", "Transmit User Bank 3 to:"), pick ("Transmit User Bank 3 to Factory Bank 2") });
        root().ComAction_BANK (BankComp::midiMenu);
        ASSERT_NE (root().transferOverlay, nullptr);
        EXPECT_TRUE (root().transferOverlay->isTransmitting());
        EXPECT_EQ (state().transferMode.load(), 100);

        // A user bank is a target without a question.
        root().hideProgressBar();
        // The count before and after tells whether a question appeared: one new menu is the target
        // menu alone.
        const auto shown = menusShown.size();
        answer ({ pick ("User Bank 4", "Transmit User Bank 3 to:") });
        root().ComAction_BANK (BankComp::midiMenu);
        EXPECT_EQ (menusShown.size(), shown + 1);
        EXPECT_NE (root().transferOverlay, nullptr);
    }

    // The label's text follows the shared channel through an async update, so that update is run
    // before the text is read.
    TEST_F (RootViewMidi, ChannelLabelChoosesTheSynthesizersChannel)
    {
        auto* label = root().topBar->channelLabel.get();
        EXPECT_EQ (label->text, "Channel: 1");
        answer ({ pick ("Channel 5") });
        root().Action_kroLabel (label);
        root().handleUpdateNowIfNeeded();
        EXPECT_EQ (state().synthChannel.load(), 5);
        EXPECT_EQ (label->text, "Channel: 5");
    }

    TEST_F (RootViewMidi, AReceiveWithTheOutputPortClosedSaysSoAndSendsNothing)
    {
        root().Config_MIDI (302, 0);
        root().Show_Window (104, false, 0);
        root().Action_Button (AppBar::banksId);
        heardSysex();

        receiveBank ("User Bank 2");
        // The overlay still opens, as the place for the notice, but no receive is started behind
        // it.
        ASSERT_NE (root().transferOverlay, nullptr);
        EXPECT_TRUE (root().transferOverlay->notice.isVisible());
        EXPECT_FALSE (state().bankReceive.load());

        // Opened again, the synthesizer hears no request at all.
        root().Config_MIDI (302, 1);
        heardSysex();
        EXPECT_TRUE (heardSysex().empty());

        // The overlay stays up until it is dismissed, and its button must work even though there
        // is no transfer to end.
        root().transferOverlay->cancelButton.sendSynchronousChangeMessage();
        EXPECT_EQ (root().transferOverlay, nullptr);
        EXPECT_FALSE (state().transferActive.load());
    }
}

// What comes in on the two MIDI inputs: the synthesizer's program changes and
// bank selects, the controller keyboard's thru, the thru to the host, and the
// assembly of System Exclusive messages, flooded or not.
#include "support/SynthLinkFixture.h"

#include <gtest/gtest.h>

namespace
{
    using Pairs = std::vector<RecordingCable::Pair>;
    using Codes = std::vector<juce::uint32>;

    juce::Array<juce::uint8> storedImage (MidiCntrState& state, int bank, int program)
    {
        return state.bankStore[bank]->GetData (program);
    }

    juce::MidiMessage raw (std::initializer_list<int> bytes)
    {
        juce::Array<juce::uint8> b;
        for (int x : bytes)
            b.add ((juce::uint8) x);
        return juce::MidiMessage (b.begin(), b.size());
    }

    // A global dump of the synthesizer, its channel setting in byte 2.
    juce::Array<juce::uint8> globalDump (int channelSetting)
    {
        juce::Array<juce::uint8> b { 0xF0, 0x01, 0x2F, 0x0F };
        for (int i = 0; i < 100; ++i)
            b.add ((juce::uint8) (i == 2 ? channelSetting : 0));
        b.add (0xF7);
        return b;
    }
}

TEST (MidiLinkInput, ProgramChangesOfTheSynthesizerLoadTheLocalProgramAndSendNothingBack)
{
    SynthLink link;
    link.state->pcAutomation = true;

    // Bank select 2, then program change 5: U3, program 6 (n = 261).
    ASSERT_TRUE (link.synth.selectProgram (2, 5));

    EXPECT_EQ (link.state->currentBank.load(), 2);
    EXPECT_EQ (link.state->currentProgram.load(), 5);
    EXPECT_EQ (link.state->workingBank.Patch_Get(), storedImage (*link.state, 2, 5));
    EXPECT_EQ (link.codes(), (Codes { LinkCodes::newProgram, LinkCodes::newProgram, 0x0C000000u + 5 }));
    // The bank select's own pair (U3, program 1) was overtaken by the
    // program change before the hop ran: only the program it ends on is
    // reported, never one it passed through.
    EXPECT_EQ (link.hop(), (Pairs { { 3000, 2 }, { 3001, 5 } }));
    EXPECT_TRUE (link.sentBytes().empty());

    // Without program-change automation the host hears nothing.
    link.state->pcAutomation = false;
    link.synth.selectProgram (0, 1);
    EXPECT_TRUE (link.hop().empty());
    EXPECT_EQ (link.state->currentProgram.load(), 1);
}

TEST (MidiLinkInput, BankNumbersOutsideTheEightBanksAreIgnored)
{
    SynthLink link;
    link.synth.selectProgram (1, 3);
    link.codes();
    const auto before = link.state->workingBank.Patch_Get();

    for (int bank : { 8, 9, 10, 127 })
        link.synth.sendController (32, bank);

    EXPECT_EQ (link.state->currentBank.load(), 1);
    EXPECT_TRUE (link.codes().empty());

    // The next program change stays in the bank that was current.
    link.synthOut.injectMessage (juce::MidiMessage::programChange (1, 7));
    EXPECT_EQ (link.state->currentBank.load(), 1);
    EXPECT_EQ (link.state->workingBank.Patch_Get(), storedImage (*link.state, 1, 7));
    EXPECT_NE (link.state->workingBank.Patch_Get(), before);

    // Program selection from anywhere takes banks 0 to 7 only.
    constexpr bool gui = true, toSynth = true, toHost = true;
    for (int n : { -1, 8 * 128, 9 * 128 + 5, 100000 })
        link.state->PROGRAM_MESSAGE (n, gui, toSynth, toHost);
    EXPECT_EQ (link.state->currentBank.load(), 1);
    EXPECT_EQ (link.state->currentProgram.load(), 7);
}

TEST (MidiLinkInput, ProgramChosenInTheEditorSelectsItOnTheSynthesizer)
{
    SynthLink link;
    link.state->pcAutomation = true;

    constexpr bool gui = true, toSynth = true, toHost = true;
    link.state->PROGRAM_MESSAGE (7 * 128 + 127, gui, toSynth, toHost);
    EXPECT_EQ (link.sentBytes(), (std::vector<std::vector<int>> { { 0xB0, 32, 7 }, { 0xC0, 127 } }));
    EXPECT_EQ (link.hop(), (Pairs { { 3000, 7 }, { 3001, 127 } }));
    link.hear();
    EXPECT_EQ (link.synth.getCurrentBank(), 7);
    EXPECT_EQ (link.synth.getCurrentProgram(), 127);

    // Without the synthesizer flag only the edit buffer and the views change.
    link.state->PROGRAM_MESSAGE (3, gui, ! toSynth, ! toHost);
    EXPECT_TRUE (link.sentBytes().empty());
    EXPECT_EQ (link.state->workingBank.Patch_Get(), storedImage (*link.state, 0, 3));
}

TEST (MidiLinkInput, PluginProgramsAndTheChannelMenu)
{
    SynthLink link;

    link.state->workingBank.SetData (9, SimulatedSynth::patternImage (99));
    link.state->hostSlot = 9;
    link.state->SEND_HOST_DISPLAY();
    EXPECT_EQ (link.state->workingBank.Patch_Get(), SimulatedSynth::patternImage (99));
    EXPECT_EQ (link.codes(), (Codes { LinkCodes::newProgram }));

    link.state->hostSlot = 128;
    link.state->SEND_HOST_DISPLAY();
    EXPECT_TRUE (link.codes().empty());

    EXPECT_TRUE (link.state->chooseChannel (16));
    EXPECT_EQ (link.state->synthChannel.load(), 16);
    EXPECT_EQ (link.state->getSettingsByte (SettingsFiles::channelByte), 16);
    EXPECT_EQ (link.codes(), (Codes { LinkCodes::channel }));

    for (int channel : { 16, 0, 17 })
        EXPECT_FALSE (link.state->chooseChannel (channel));
    EXPECT_TRUE (link.codes().empty());

    // NRPN leaves on the chosen channel.
    link.state->SEND_NRPN (22, 1, true, false);
    EXPECT_EQ (link.sentBytes().front(), (std::vector<int> { 0xBF, 99, 0 }));
}

TEST (MidiLinkInput, TheControllerKeyboardPassesControllersAndPitchBendOnly)
{
    SynthLink link;

    struct Case
    {
        juce::MidiMessage message;
        bool passes;
    };
    const Case cases[] = {
        { juce::MidiMessage::controllerEvent (1, 1, 64), true },
        { juce::MidiMessage::controllerEvent (1, 7, 100), true },
        { juce::MidiMessage::controllerEvent (1, 101, 0), true },
        { juce::MidiMessage::pitchWheel (1, 8192), true },
        { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), false },
        { juce::MidiMessage::programChange (1, 4), false },
    };

    for (const auto& c : cases)
    {
        link.keyboard.injectMessage (c.message);
        const auto sent = link.sentBytes();
        EXPECT_EQ (sent.size(), c.passes ? 1u : 0u) << c.message.getDescription();
    }

    for (int cc : { 0, 6, 32, 38, 98, 99 })
    {
        link.keyboard.injectMessage (juce::MidiMessage::controllerEvent (1, cc, 3));
        EXPECT_TRUE (link.sentBytes().empty()) << "controller " << cc;
    }

    // The keyboard's messages are the keyboard's: they select nothing here.
    EXPECT_EQ (link.state->currentBank.load(), 0);
    EXPECT_TRUE (link.codes().empty());
}

TEST (MidiLinkInput, ThruToTheHostTakesPerformanceMessagesButNotTheLink)
{
    SynthLink link;
    link.state->thruInToHost = true;
    const auto before = link.state->workingBank.Patch_Get();

    link.synth.selectProgram (3, 3);
    link.synthOut.injectMessage (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90));
    EXPECT_EQ (link.state->workingBank.Patch_Get(), before);
    EXPECT_EQ (link.state->currentBank.load(), 0);
    {
        const juce::ScopedLock sl (link.state->stateLock);
        EXPECT_EQ (link.state->hostQueue.size(), 3);
    }

    // NRPN and System Exclusive are still the link's.
    link.synth.turnKnob (22, 55);
    link.hop();
    EXPECT_EQ (link.state->Program_Param_Get (22), 55);
    link.synth.sendGlobalDump();
    EXPECT_TRUE (link.state->onLine.load());
    {
        const juce::ScopedLock sl (link.state->stateLock);
        EXPECT_EQ (link.state->hostQueue.size(), 3);
    }
}

TEST (MidiLinkInput, PerformanceMessagesOfTheSynthesizerReachTheViews)
{
    SynthLink link;
    link.synthOut.injectMessage (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    link.synthOut.injectMessage (juce::MidiMessage::noteOff (1, 60));
    link.synthOut.injectMessage (juce::MidiMessage::pitchWheel (1, 8192));
    link.synthOut.injectMessage (juce::MidiMessage::controllerEvent (1, 1, 33));
    link.synthOut.injectMessage (juce::MidiMessage::controllerEvent (1, 7, 33));   // not shown

    EXPECT_EQ (link.codes(), (Codes { (0x90u << 20) + (60u << 7) + 100u, (0x80u << 20) + 60u,
                                      (0xE0u << 20) + 8192u, (0xB0u << 20) + (1u << 7) + 33u }));
}

TEST (MidiLinkInput, SystemExclusiveIsAssembledFromPiecesOnceAndOnlyFromDataBytes)
{
    SynthLink link;
    const auto dump = globalDump (5);

    // In pieces through the driver: one dispatch when the F7 arrives.
    link.synth.setPieceSize (16);
    link.synth.setGlobalByte (2, 5);
    link.synth.sendGlobalDump();
    EXPECT_EQ (link.state->synthChannel.load(), 5);
    EXPECT_EQ (link.codes(), (Codes { LinkCodes::channel, LinkCodes::onLine }));

    // Continuations delivered as messages of their own: real-time bytes pass
    // by, the data bytes and the F7 complete the message.
    link.synthOut.injectMessage (juce::MidiMessage (dump.begin(), 50));
    link.synthOut.injectMessage (juce::MidiMessage (0xF8, 0.0));
    juce::Array<juce::uint8> rest (dump.begin() + 50, dump.size() - 50);
    rest.insert (10, 0xFE);
    link.synthOut.injectMessage (juce::MidiMessage (rest.begin(), rest.size()));
    EXPECT_EQ (link.codes(), (Codes { LinkCodes::onLine }));

    // Another status byte ends an unfinished message unheard.
    link.synthOut.injectMessage (juce::MidiMessage (dump.begin(), 50));
    link.synthOut.injectMessage (raw ({ 0x12, 0xA0, 0x10, 0x20 }));
    link.synthOut.injectMessage (juce::MidiMessage (dump.begin() + 50, dump.size() - 50));
    EXPECT_TRUE (link.codes().empty());

    // An unfinished message still waiting is handed on when the next begins.
    link.state->onLine = false;
    link.synthOut.injectMessage (juce::MidiMessage (dump.begin(), 20));
    link.state->handlePartialSysexMessage (nullptr, dump.begin(), 4, 0.0);
    EXPECT_TRUE (link.state->onLine.load());
}

TEST (MidiLinkInput, OnlyTheSynthesizersOwnSystemExclusiveIsActedOn)
{
    SynthLink link;

    struct Case
    {
        const char* what;
        int manufacturer;
        int device;
    };
    const Case cases[] = {
        { "another maker", 0x02, 0x2F },
        { "a universal message", 0x7E, 0x2F },
        { "another device", 0x01, 0x2E },
    };

    for (const auto& c : cases)
    {
        auto dump = globalDump (7);
        dump.set (1, (juce::uint8) c.manufacturer);
        dump.set (2, (juce::uint8) c.device);
        link.synth.sendBytes (dump);
        EXPECT_FALSE (link.state->onLine.load()) << c.what;
        EXPECT_EQ (link.state->synthChannel.load(), 1) << c.what;
    }

    // A message longer than any of the synthesizer's is not taken in.
    juce::Array<juce::uint8> huge { 0xF0, 0x01, 0x2F, 0x0F };
    huge.insertMultiple (4, 0x05, MidiCntrState::maxSysexBytes);
    huge.add (0xF7);
    link.synthOut.injectMessage (juce::MidiMessage (huge.begin(), huge.size()));
    EXPECT_FALSE (link.state->onLine.load());
}

TEST (MidiLinkInput, AFloodOfInputLeavesMemoryBoundedAndTheStateSane)
{
    SynthLink link;
    const int bound = MidiCntrState::maxSysexBytes;

    // A dump that never ends: its continuations stop growing the buffer.
    juce::Array<juce::uint8> start { 0xF0, 0x01, 0x2F, 0x03 };
    start.insertMultiple (4, 0x11, 1000);
    link.synthOut.injectMessage (juce::MidiMessage (start.begin(), start.size()));

    juce::Array<juce::uint8> more;
    more.insertMultiple (0, 0x22, 500);
    for (int i = 0; i < 100; ++i)
    {
        link.synthOut.injectMessage (juce::MidiMessage (more.begin(), more.size()));
        EXPECT_LE (link.state->sysexBuffer.size(), bound);
    }

    // Then an unterminated message through the driver and thousands of
    // notes, with the view draining now and then.
    link.synth.sendBytes ({ 0xF0, 0x01, 0x2F, 0x03, 0x10, 0x10 });
    for (int chunk = 0; chunk < 10; ++chunk)
    {
        juce::Array<juce::uint8> notes;
        for (int i = 0; i < 500; ++i)
            notes.addArray ({ (juce::uint8) 0x90, (juce::uint8) (i % 128), (juce::uint8) 1 });
        link.synth.sendBytes (notes);
        EXPECT_EQ (link.codes().size(), 500u);
    }

    EXPECT_LE (link.state->sysexBuffer.size(), bound);
    EXPECT_FALSE (link.state->guiQueue.mayHoldItems());

    // The link still works.
    link.state->getPOLL();
    link.hear();
    EXPECT_TRUE (link.state->onLine.load());
    link.synth.turnKnob (22, 66);
    link.hop();
    EXPECT_EQ (link.state->Program_Param_Get (22), 66);
}

// NRPN between the plug-in and the simulated synthesizer: the bytes each edit
// sends, the repeat suppression and the cases in which it must send the
// number again, and the synthesizer's own knob moves coming back.
#include "support/SynthLinkFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    using Bytes = std::vector<int>;
    using Messages = std::vector<Bytes>;

    constexpr int cutoff = 22;          // NRPN 15
    constexpr int osc2Freq = 1;         // NRPN 5
    constexpr int cutoffB = cutoff + 1024;
    constexpr int category = 234;       // no NRPN

    Bytes cc (int controller, int value) { return { 0xB0, controller, value }; }

    Messages nrpn (int number, int value)
    {
        return { cc (99, number >> 7), cc (98, number & 127), cc (6, value >> 7), cc (38, value & 127) };
    }

    class NrpnLink : public ::testing::Test
    {
    protected:
        // Host automation leaves 15 ms late at 48 kHz.
        void useLatency15()
        {
            link.state->SetSyncModes (0, { 0, 15, 0, 0, 0, 0, 0 });
            link.state->sampleRateIndex = 1;
            link.state->sampleRate = 48000.0;
        }

        // Lets the synthesizer hear everything, the late blocks included.
        void hearAll()
        {
            link.clock->advance (50.0);
            link.hear();
        }

        SynthLink link;
    };
}

TEST_F (NrpnLink, EachEditSendsOnlyWhatTheSynthesizerLacks)
{
    enum Kind
    {
        param,
        global
    };
    struct Case
    {
        const char* what;
        Kind kind;
        int id;
        int value;
        Messages expected;
    };

    const Case cases[] = {
        // clang-format off
        { "first send",               param,  cutoff,   200, nrpn (15, 200) },
        { "repeat",                   param,  cutoff,   200, {} },
        { "low part changed",         param,  cutoff,   201, { cc (38, 73) } },
        { "high part changed",        param,  cutoff,   100, { cc (6, 0), cc (38, 100) } },
        { "layer B",                  param,  cutoffB,  5,   nrpn (15 + 2048, 5) },
        { "parameter 0",              param,  0,        3,   nrpn (0, 3) },
        { "its layer-B twin",         param,  1024,     4,   nrpn (2048, 4) },
        { "sequencer play A",         param,  3002,     1,   nrpn (164, 1) },
        { "sequencer play B",         param,  3003,     1,   nrpn (2212, 1) },
        { "edit layer B",             param,  3004,     1,   nrpn (4190, 1) },
        { "no number",                param,  category, 5,   {} },
        { "no number, layer B",       param,  category + 1024, 5, {} },
        { "bank number",              param,  3000,     2,   {} },
        { "outside every table",      param,  2048,     2,   {} },
        { "before the global",        param,  cutoff,   100, nrpn (15, 100) },
        { "a global setting",         global, 4099,     2,   nrpn (4099, 2) },
        { "after the global",         param,  cutoff,   100, nrpn (15, 100) },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        if (c.kind == param)
            link.state->SEND_NRPN (c.id, c.value, true, false);
        else
            link.state->SEND_NRPN_MAIN (c.id, c.value);

        EXPECT_EQ (link.sentBytes(), c.expected) << c.what;
    }

    // Without toSynth the view's path sends nothing.
    link.state->SEND_NRPN (osc2Freq, 9, false, true);
    EXPECT_TRUE (link.sentBytes().empty());

    link.hear();
    EXPECT_EQ (link.synth.getEditByte (cutoff), 100);
    EXPECT_EQ (link.synth.getEditByte (cutoffB), 5);
    EXPECT_EQ (link.synth.getSwitch (4190), 1);
    EXPECT_EQ (link.synth.getGlobalByte (3), 2);
}

TEST_F (NrpnLink, HostAutomationLeavesAfterTheLatency)
{
    useLatency15();
    link.state->HOST_SEND_PARAM (cutoff, 40);

    const auto sent = link.synthIn.sent();
    ASSERT_EQ (sent.size(), 4u);
    for (const auto& r : sent)
        EXPECT_DOUBLE_EQ (r.dueMs, 1015.0);

    link.hear();
    EXPECT_NE (link.synth.getEditByte (cutoff), 40);
    hearAll();
    EXPECT_EQ (link.synth.getEditByte (cutoff), 40);
}

// The memory remembers a block sent with the latency as well: the same value
// again sends nothing, and once the block has surely arrived the next value
// of its parameter leans on it.
TEST_F (NrpnLink, ARepeatOfADelayedBlockSendsNothing)
{
    useLatency15();
    link.state->HOST_SEND_PARAM (3002, 1);
    link.state->SEND_NRPN (3002, 1, true, false);

    const auto sent = link.synthIn.sent();
    ASSERT_EQ (sent.size(), 4u);
    for (const auto& r : sent)
        EXPECT_DOUBLE_EQ (r.dueMs, 1015.0);
    EXPECT_EQ (link.sentBytes(), nrpn (164, 1));

    // Before it arrives a view edit of the same switch cannot lean on it.
    link.state->SEND_NRPN (3002, 0, true, false);
    EXPECT_EQ (link.sentBytes(), nrpn (164, 0));
    link.state->HOST_SEND_PARAM (3002, 1);
    hearAll();
    EXPECT_EQ (link.synth.getSwitch (164), 1);

    link.sentBytes();
    link.state->SEND_NRPN (3002, 1, true, false);
    EXPECT_TRUE (link.sentBytes().empty());
    link.state->SEND_NRPN (3002, 0, true, false);
    EXPECT_EQ (link.sentBytes(), (Messages { cc (38, 0) }));
    link.hear();
    EXPECT_EQ (link.synth.getSwitch (164), 0);
}

// Each scenario would apply a value to the wrong parameter if the plug-in left
// the number out; each ends with the synthesizer holding the right values.
TEST_F (NrpnLink, SendsTheNumberAgainWhenTheSelectionMayHaveMoved)
{
    useLatency15();

    // An automation block due later than a view edit arrives after it and
    // moves the selection: the next view edit carries its number.
    link.state->HOST_SEND_PARAM (cutoff, 10);
    link.state->SEND_NRPN (osc2Freq, 20, true, false);
    hearAll();
    link.sentBytes();
    link.state->SEND_NRPN (osc2Freq, 21, true, false);
    EXPECT_EQ (link.sentBytes(), nrpn (5, 21));

    // A view edit sent while the automation block of the same parameter is
    // still on its way cannot lean on it.
    link.state->HOST_SEND_PARAM (osc2Freq, 30);
    link.state->SEND_NRPN (osc2Freq, 31, true, false);
    link.state->SEND_NRPN (cutoff, 11, true, false);
    link.state->SEND_NRPN (cutoff, 12, true, false);
    hearAll();
    EXPECT_EQ (link.synth.getEditByte (osc2Freq), 30);   // the automation arrived last
    EXPECT_EQ (link.synth.getEditByte (cutoff), 12);

    // A System Exclusive message between two edits.
    link.sentBytes();
    link.state->SEND_NRPN (cutoff, 13, true, false);
    link.state->SEND_NRPN (cutoff, 14, true, false);
    link.state->Dump_Request (14);
    link.state->SEND_NRPN (cutoff, 15, true, false);
    auto sent = link.sentBytes();
    ASSERT_EQ (sent.size(), 10u);
    EXPECT_EQ (Messages (sent.begin(), sent.begin() + 5), (Messages { cc (99, 0), cc (98, 15), cc (6, 0), cc (38, 13), cc (38, 14) }));
    EXPECT_EQ (Messages (sent.begin() + 6, sent.end()), nrpn (15, 15));

    // The controller keyboard selects an RPN: data entry goes there until an
    // NRPN number comes again.
    link.keyboard.injectMessage (juce::MidiMessage::controllerEvent (1, 101, 0));
    link.keyboard.injectMessage (juce::MidiMessage::controllerEvent (1, 100, 0));
    link.state->SEND_NRPN (cutoff, 16, true, false);
    link.hear();
    EXPECT_EQ (link.synth.getEditByte (cutoff), 16);

    // The host's RPN selection passes with the latency; edits around it
    // carry their numbers until it has surely arrived.
    for (const auto& rpn : { juce::MidiMessage::controllerEvent (1, 101, 0), juce::MidiMessage::controllerEvent (1, 100, 0) })
        link.state->sendHostThru (rpn.getRawData(), rpn.getRawDataSize(), 0, 15, 48000.0);
    link.state->SEND_NRPN (cutoff, 17, true, false);
    link.clock->advance (20.0);
    link.state->SEND_NRPN (cutoff, 18, true, false);
    hearAll();
    EXPECT_EQ (link.synth.getEditByte (cutoff), 18);
    EXPECT_EQ (link.synth.getEditByte (osc2Freq), 30);
}

TEST_F (NrpnLink, KnobMovesOfTheSynthesizerReachTheEditBufferTheViewsAndTheHost)
{
    ASSERT_TRUE (link.synth.turnKnob (cutoff, 77));
    ASSERT_TRUE (link.synth.turnKnob (cutoffB, 78));
    ASSERT_TRUE (link.synth.turnKnob (1024, 9));   // NRPN 2048

    // Stored, reported and shown once the message thread takes them, in order.
    EXPECT_EQ (link.hop(), (std::vector<RecordingCable::Pair> { { cutoff, 77 }, { cutoffB, 78 }, { 1024, 9 } }));
    EXPECT_EQ (link.state->Program_Param_Get (cutoff), 77);
    EXPECT_EQ (link.state->Program_Param_Get (cutoffB), 78);
    EXPECT_EQ (link.state->Program_Param_Get (1024), 9);
    EXPECT_EQ (link.codes(), (std::vector<juce::uint32> { LinkCodes::param (cutoff, 77), LinkCodes::param (cutoffB, 78),
                                                          LinkCodes::param (1024, 9) }));

    // Nothing that arrives goes back.
    EXPECT_TRUE (link.sentBytes().empty());
}

TEST_F (NrpnLink, SwitchesAndGlobalSettingsFromTheSynthesizer)
{
    link.synth.sendNrpn (164, 1);
    EXPECT_EQ (link.hop(), (std::vector<RecordingCable::Pair> { { 3002, 1 } }));
    EXPECT_EQ (link.state->seqPlayA.load(), 1);
    EXPECT_EQ (link.codes(), (std::vector<juce::uint32> { 0x20000001u }));

    // The edit-layer switch shows at once, and reaches the host through the hop.
    link.synth.sendNrpn (4190, 1);
    EXPECT_EQ (link.state->editLayerB.load(), 1);
    EXPECT_EQ (link.codes(), (std::vector<juce::uint32> { 0x22000001u }));
    EXPECT_EQ (link.hop(), (std::vector<RecordingCable::Pair> { { 3004, 1 } }));

    link.synth.sendNrpn (4099, 3);   // MIDI clock mode, global byte 3
    EXPECT_EQ (link.state->GetValue_Main (3), 3);
    EXPECT_EQ (link.codes(), (std::vector<juce::uint32> { 0x30000000u + (3u << 8) + 3u }));

    // Numbers that stand for nothing, and a value LSB before any number
    // (NRPN 32895), change nothing.
    const auto before = link.state->workingBank.editBuffer;
    for (int number : { 4096, 4191, 8000, 1500 })
        link.synth.sendNrpn (number, 1);
    link.synthOut.injectMessage (juce::MidiMessage::controllerEvent (1, 38, 5));
    EXPECT_TRUE (link.hop().empty());
    EXPECT_EQ (link.state->workingBank.editBuffer, before);
}

TEST_F (NrpnLink, ReceivedValuesAreClampedToTheParameterRange)
{
    const int top = (int) link.state->programModel.maxValue[cutoff];
    const int clockModeTop = link.state->globalModel.get_Max (3);

    link.synth.sendNrpn (15, 16383);
    link.synth.sendNrpn (15 + 2048, 1000);
    link.synth.sendNrpn (164, 5);
    link.synth.sendNrpn (4099, 100);

    EXPECT_EQ (link.hop(), (std::vector<RecordingCable::Pair> { { cutoff, top }, { cutoffB, top }, { 3002, 1 } }));
    EXPECT_EQ (link.state->Program_Param_Get (cutoff), top);
    EXPECT_EQ (link.state->seqPlayA.load(), 1);
    EXPECT_EQ (link.state->GetValue_Main (3), clockModeTop);

    const auto codes = link.codes();
    EXPECT_NE (std::find (codes.begin(), codes.end(), 0x30000000u + (3u << 8) + (juce::uint32) clockModeTop), codes.end());
    EXPECT_NE (std::find (codes.begin(), codes.end(), LinkCodes::param (cutoff, top)), codes.end());
}

namespace
{
    // What gives the synthesizer a value of a parameter other than the one
    // the plug-in sent it last, or another program altogether.
    struct SynthesizerMoves
    {
        const char* what;
        bool replacesEditBuffer;
        std::function<void (SynthLink&)> happen;
    };

    const SynthesizerMoves synthesizerMoves[] = {
        // clang-format off
        { "the musician turns the knob",            false, [] (SynthLink& l) { l.synth.turnKnob (cutoff, 60); } },
        { "the synthesizer changes program",        true,  [] (SynthLink& l) { l.synth.selectProgram (1, 7); } },
        { "the synthesizer selects a bank",         true,  [] (SynthLink& l) { l.synth.sendController (32, 2); } },
        { "the synthesizer sends its edit buffer",  true,  [] (SynthLink& l) { l.synth.setEditBuffer (SimulatedSynth::patternImage (3)); l.synth.sendEditBufferDump(); } },
        { "the synthesizer sends a program",        true,  [] (SynthLink& l) { l.synth.sendProgramDump (2, 9); } },
        { "the editor chooses a program",           true,  [] (SynthLink& l) { l.state->PROGRAM_MESSAGE (3 * 128 + 4, true, true, true); } },
        { "the host changes program",               true,  [] (SynthLink& l) { l.state->hostSlot = 5; l.state->SEND_HOST_DISPLAY(); } },
        { "the editor sends a program to play",     true,  [] (SynthLink& l) { l.state->SEND_PROGRAM (true, false, 0, 0, SimulatedSynth::patternImage (5), false, false, true); } },
        { "the host's MIDI changes program",        false, [] (SynthLink& l) { const juce::uint8 pc[] = { 0xC0, 9 }; l.state->sendHostThru (pc, 2, 0, 0, 48000.0); } },
        // clang-format on
    };
}

TEST (NrpnRepeatMemory, AValueSentBeforeTheSynthesizerMovedIsSentAgain)
{
    for (const auto& row : synthesizerMoves)
    {
        SynthLink link;

        // The host automates cutoff to 100; it reaches the synthesizer.
        link.state->HOST_SEND_PARAM (cutoff, 100);
        link.hear();
        ASSERT_EQ (link.synth.getEditByte (cutoff), 100) << row.what;

        row.happen (link);
        link.hop();
        link.hear();
        link.sentBytes();

        // The automation plays 100 again: the synthesizer must end on it.
        link.state->HOST_SEND_PARAM (cutoff, 100);
        link.hear();
        EXPECT_FALSE (link.sentBytes().empty()) << row.what;
        EXPECT_EQ (link.synth.getEditByte (cutoff), 100) << row.what;
    }
}

TEST (NrpnHop, ValuesOfTheProgramBeforeAreNeitherStoredNorReported)
{
    for (const auto& row : synthesizerMoves)
    {
        if (! row.replacesEditBuffer)
            continue;

        SynthLink link;

        // A knob move waits in the hop while the edit buffer is replaced.
        ASSERT_TRUE (link.synth.turnKnob (cutoff, 60));
        row.happen (link);
        const int loaded = link.state->Program_Param_Get (cutoff);

        const auto reported = link.hop();
        EXPECT_EQ (link.state->Program_Param_Get (cutoff), loaded) << row.what;
        for (const auto& pair : reported)
            EXPECT_NE (pair.first, cutoff) << row.what;

        // A knob move after it goes through as ever.
        ASSERT_TRUE (link.synth.turnKnob (cutoff, 61));
        EXPECT_EQ (link.hop(), (std::vector<RecordingCable::Pair> { { cutoff, 61 } })) << row.what;
        EXPECT_EQ (link.state->Program_Param_Get (cutoff), 61) << row.what;
    }
}

TEST (NrpnHop, ProgramPairsOvertakenByTheHostsProgramChangeAreDropped)
{
    SynthLink link;
    link.state->pcAutomation = true;

    // The synthesizer's program change waits in the hop as bank and
    // program pairs; the host chooses a plug-in program before it runs.
    ASSERT_TRUE (link.synth.selectProgram (1, 7));
    link.state->hostSlot = 5;
    link.state->SEND_HOST_DISPLAY();

    EXPECT_TRUE (link.hop().empty());

    // The next program change of the synthesizer is reported again.
    ASSERT_TRUE (link.synth.selectProgram (2, 3));
    EXPECT_EQ (link.hop(), (std::vector<RecordingCable::Pair> { { 3000, 2 }, { 3001, 3 } }));
}

/*
 * Drives the plug-in processor through a simulated host, block by block, and checks the MIDI and
 * audio that result. Events queued by the state's senders leave in the output buffer of the next
 * block, while MIDI handed to a block goes to the virtual synthesizer port, stamped with a due
 * time made of clock, latency and sample position. takeSent hands over what has gathered since its
 * last call, so tests call it right after the block they judge. The clock tests build their own
 * host, because clock output is an option given at construction.
 */
#include "support/HostHarness.h"
#include "support/StateRecorders.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // MidiBuffer keeps its events sorted by sample position, so the result rises and can be
    // compared with a plain list.
    std::vector<int> positionsOf (const juce::MidiBuffer& buffer)
    {
        std::vector<int> positions;
        for (const auto m : buffer)
            positions.push_back (m.samplePosition);
        return positions;
    }

    // getMessage makes a message of its own from the buffer's data, so the result does not depend
    // on the buffer staying as it is.
    std::vector<juce::MidiMessage> messagesOf (const juce::MidiBuffer& buffer)
    {
        std::vector<juce::MidiMessage> messages;
        for (const auto m : buffer)
            messages.push_back (m.getMessage());
        return messages;
    }

    // The sizes are compared first, and the && then keeps memcmp from reading past the shorter
    // message. Time stamps play no part, so a delayed copy still counts as equal.
    bool sameBytes (const juce::MidiMessage& a, const juce::MidiMessage& b)
    {
        return a.getRawDataSize() == b.getRawDataSize()
               && std::memcmp (a.getRawData(), b.getRawData(), (size_t) a.getRawDataSize()) == 0;
    }

    // createSysExMessage adds F0 in front and F7 behind, so these nine body bytes make a message
    // of eleven.
    juce::MidiMessage sysex()
    {
        const juce::uint8 body[] = { 0x01, 0x2F, 0x0E, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66 };
        return juce::MidiMessage::createSysExMessage (body, (int) sizeof (body));
    }

    // Runs one block and discards what it sent, so start-up output is not mistaken for the result
    // of a test. Tests that need other harness options cannot use this fixture, as host is
    // default-constructed.
    class HostMidi : public ::testing::Test
    {
    protected:
        HostMidi()
        {
            host.runBlock();
            host.takeSent();
        }

        MidiCntrState& state() { return host.state(); }
        HostHarness host;
    };
}

// The expected positions divide the block by the span of the stamps in whole milliseconds,
// counting both ends. For 100 and 105 the span is 6, so the last event lands at 5 / 6 * 512 =
// 426.7, rounded to 427. For 100 and 101 it is 1 / 2 * 64 = 32. In the one-sample block 499 / 500
// would round to 1, which lies outside the block, so 0 is expected.
TEST_F (HostMidi, QueuedEventsAreSpreadOverTheNextBlockByTheirStamps)
{
    struct Case
    {
        std::vector<double> stamps;
        int block;
        std::vector<int> positions;
    };
    const Case cases[] = {
        { { 100.0, 100.0, 105.0 }, 512, { 0, 0, 427 } },
        { { 100.0 }, 512, { 0 } },
        { { 100.0, 100.4, 100.9 }, 64, { 0, 0, 0 } },           // within one millisecond
        { { 100.0, 101.0 }, 64, { 0, 32 } },
        { { 100.0, 300.0, 599.0 }, 1, { 0, 0, 0 } },             // a block of one sample
        // Days of uptime: far beyond a 32-bit millisecond counter.
        { { 5.0e9, 5.0e9 + 5.0 }, 512, { 0, 427 } },
    };

    for (const auto& c : cases)
    {
        for (double t : c.stamps)
        {
            // Queueing stamps the event with the current clock, so the clock is set before each
            // send. It steps back between some cases, which does not matter here because the block
            // of the case before has emptied the queue.
            host.clock.set (t);
            state().SendH_NoteOn (1, 60, 100);
        }

        EXPECT_EQ (positionsOf (host.runBlock ({}, c.block)), c.positions) << c.stamps.front();
        // A second block right after must be empty: the first one takes the queued events out
        // rather than copying them.
        EXPECT_TRUE (host.runBlock().isEmpty());
    }
}

// The note-on is 600 ms old when the note-off is queued, past the limit of 500, so the addition
// discards it and the note-off leaves alone. In the spreading test above, the widest case spans
// 499 ms and loses nothing.
TEST_F (HostMidi, EventsOlderThanHalfASecondAreDroppedAtTheNextAddition)
{
    host.clock.set (10000.0);
    state().SendH_NoteOn (1, 60, 100);
    host.clock.set (10600.0);
    state().SendH_NoteOff (1, 60);

    const auto out = messagesOf (host.runBlock());
    ASSERT_EQ (out.size(), 1u);
    EXPECT_TRUE (out[0].isNoteOff());
}

TEST_F (HostMidi, ABlockOfNoSamplesLeavesTheQueueForTheNextBlock)
{
    state().SendH_PitchBend (2, 8192);
    // With no samples there is no position to give an event, so the queue has to survive this
    // call.
    EXPECT_TRUE (host.runBlock ({}, 0).isEmpty());

    const auto out = messagesOf (host.runBlock());
    ASSERT_EQ (out.size(), 1u);
    EXPECT_TRUE (out[0].isPitchWheel());
    EXPECT_EQ (out[0].getChannel(), 2);
}

// Five of the six calls lie just outside a range: channels run from 1 to 16, notes end at 127 and
// the 14-bit bend ends at 16383. The last call uses the highest valid channel, so the single
// message left shows that the limit itself is still accepted.
TEST_F (HostMidi, SendersCheckChannelNoteAndBend)
{
    state().SendH_NoteOn (0, 60, 100);
    state().SendH_NoteOn (17, 60, 100);
    state().SendH_NoteOn (1, 128, 100);
    state().SendH_NoteOff (-1, 60);
    state().SendH_PitchBend (1, 16384);
    state().SendH_NoteOn (16, 60, 100);

    const auto out = messagesOf (host.runBlock());
    ASSERT_EQ (out.size(), 1u);
    EXPECT_EQ (out[0].getChannel(), 16);
}

TEST_F (HostMidi, HostMidiGoesToTheSynthesizerWithTheLatencyAndTheFilterDropsTheNrpnControllers)
{
    state().SetSyncModes (0, { 0, 15, 0, 0, 0, 0, 0 });
    state().thruHostToHost = true;
    // Read before the block runs, since the due times below count from the moment the block is
    // processed.
    const double now = host.clock.now();

    const auto in = midiOf ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 },
                              { juce::MidiMessage::controllerEvent (1, 98, 5), 10 },
                              { juce::MidiMessage::controllerEvent (1, 74, 5), 48 },
                              { sysex(), 96 },
                              { juce::MidiMessage::controllerEvent (1, 6, 1), 100 } });
    const auto out = messagesOf (host.runBlock (in));

    const auto sent = host.takeSent();
    // Controllers 98 and 6 are filtered out, which leaves three of the five events. Their due
    // times are now + 15 ms + position / 48000 s, so position 96 adds 2 ms and gives now + 17.
    ASSERT_EQ (sent.size(), 3u);
    EXPECT_TRUE (sent[0].message.isNoteOn());
    EXPECT_DOUBLE_EQ (sent[0].dueMs, now + 15.0);
    EXPECT_EQ (sent[1].message.getControllerNumber(), 74);
    EXPECT_DOUBLE_EQ (sent[1].dueMs, now + 16.0);   // 48 samples at 48000 Hz
    EXPECT_TRUE (sameBytes (sent[2].message, sysex()));
    EXPECT_DOUBLE_EQ (sent[2].dueMs, now + 17.0);

    // Monitored back in the same block, filtered the same way.
    ASSERT_EQ (out.size(), 3u);
    EXPECT_TRUE (out[0].isNoteOn());
    EXPECT_EQ (out[1].getControllerNumber(), 74);
    EXPECT_TRUE (sameBytes (out[2], sysex()));

    // Controller 100 passes although it is also a parameter number controller; the filter stops 6,
    // 38, 98 and 99. Channel 3 in the loop shows that this does not hang on channel 1.
    EXPECT_TRUE (VelridAudioProcessor::Filter_MM_From_Host (juce::MidiMessage::controllerEvent (1, 100, 0)));
    for (int cc : { 6, 38, 98, 99 })
        EXPECT_FALSE (VelridAudioProcessor::Filter_MM_From_Host (juce::MidiMessage::controllerEvent (3, cc, 0))) << cc;
}

TEST_F (HostMidi, WithoutThruAndMonitoringHostMidiStaysInThePlugIn)
{
    state().thruHostToOut = false;
    const auto out = host.runBlock (midiOf ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 } }));
    EXPECT_TRUE (out.isEmpty());
    EXPECT_TRUE (host.takeSent().empty());
}

TEST_F (HostMidi, HostBankSelectAndProgramChangeSelectAndGoToTheSynthesizerAtOnce)
{
    // The latency must not be zero here: the due time is all that tells the immediate selection
    // messages from the copies that pass through the thru.
    state().SetSyncModes (0, { 0, 15, 0, 0, 0, 0, 0 });
    const double now = host.clock.now();

    host.runBlock (midiOf ({ { juce::MidiMessage::controllerEvent (1, 32, 1), 0 },
                             { juce::MidiMessage::programChange (1, 3), 1 } }));

    EXPECT_EQ (state().currentBank.load(), 1);
    EXPECT_EQ (state().currentProgram.load(), 3);
    EXPECT_EQ (state().workingBank.editBuffer, state().bankStore[1]->GetData (3));

    std::vector<juce::MidiMessage> atOnce, timed;
    // Messages due later than now came through the thru with its 15 ms; the rest were sent by the
    // selection itself.
    for (const auto& r : host.takeSent())
        (r.dueMs > now ? timed : atOnce).push_back (r.message);

    // Other messages may come before the selection, so only the last two are judged. The assertion
    // also guards the size() - 2 index below.
    ASSERT_GE (atOnce.size(), 2u);
    const auto& bank = atOnce[atOnce.size() - 2];
    const auto& program = atOnce.back();
    EXPECT_TRUE (bank.isController() && bank.getControllerNumber() == 32 && bank.getControllerValue() == 1);
    EXPECT_TRUE (program.isProgramChange() && program.getProgramChangeNumber() == 3);

    // And once more through the thru, after the latency.
    ASSERT_EQ (timed.size(), 2u);
    EXPECT_EQ (timed[0].getControllerNumber(), 32);
    EXPECT_TRUE (timed[1].isProgramChange());
}

TEST_F (HostMidi, HostNotesAndWheelsAreShown)
{
    RecordingView view;
    state().addListener (&view);

    host.runBlock (midiOf ({ { juce::MidiMessage::noteOn (16, 60, (juce::uint8) 100), 0 },
                             { juce::MidiMessage::noteOff (1, 61), 1 },
                             { juce::MidiMessage::controllerEvent (1, 1, 64), 2 },
                             { juce::MidiMessage::pitchWheel (1, 8192), 3 } }));

    // Codes carry the status byte from bit 20 up. Note-on and controller put the first data byte
    // at bit 7 and the second below it, note-off has its note in the lowest bits, and the wheel
    // uses the whole 14-bit value. Channel 16 shows as the F in 9F.
    EXPECT_EQ (view.drain (state()), (std::vector<juce::uint32> { (0x9Fu << 20) + (60u << 7) + 100u,
                                                                  (0x80u << 20) + 61u,
                                                                  (0xB0u << 20) + (1u << 7) + 64u,
                                                                  (0xE0u << 20) + 8192u }));
    // The view is a local and goes before the fixture's host does, so it has to leave the listener
    // list first.
    state().removeListener (&view);
}

TEST_F (HostMidi, AudioPassesThroughAndExtraOutputsAreCleared)
{
    auto& p = host.processor();
    // With one input and two outputs, channel 1 has no input behind it. Both channels are filled
    // beforehand, so the zeros expected in channel 1 prove that it was cleared.
    p.setPlayConfigDetails (1, 2, host.options.sampleRate, host.options.blockSize);

    auto& audio = host.blockAudio();
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (ch, i, 0.25f + (float) i * 0.001f);

    host.blockMidi().clear();
    host.processPrepared (host.options.blockSize);

    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        ASSERT_EQ (audio.getSample (0, i), 0.25f + (float) i * 0.001f);
        ASSERT_EQ (audio.getSample (1, i), 0.0f);
    }
}

TEST_F (HostMidi, ABlockAtANewRateMovesTheLatencyToThatRate)
{
    // This JUCE call stores the new rate without calling prepareToPlay, so the block itself has to
    // notice the change.
    host.processor().setRateAndBufferSizeDetails (96000.0, 512);
    host.runBlock();
    EXPECT_EQ (state().sampleRate.load(), 96000.0);
    EXPECT_EQ (state().sampleRateIndex.load(), 3);
}

TEST (HostMidiClock, ThePlayingTransportDrivesTheBeatClockOnlyWhileClockOutputIsOn)
{
    for (bool on : { true, false })
    {
        HostHarness::Options options;
        options.clockOut = on;
        HostHarness host (options);

        host.playHead.play();
        for (int b = 0; b < 20; ++b)
            host.runBlock();

        // 20 * 512 = 10240 samples hold the ticks at 0, 1000 and so on up to 10000, which makes
        // 11. Continue is sent once at the start, not again with each block.
        int ticks = 0, continues = 0;
        for (const auto& r : host.takeSent())
        {
            ticks += r.message.getRawData()[0] == 0xF8 ? 1 : 0;
            continues += r.message.getRawData()[0] == 0xFB ? 1 : 0;
        }

        // 20 blocks of 512 samples at 48000 Hz and 120 per minute: a tick
        // every 1000 samples from the first block's first sample on.
        EXPECT_EQ (ticks, on ? 11 : 0);
        EXPECT_EQ (continues, on ? 1 : 0);
    }
}

// What the transport does in a block shows in that block's clock: the block
// is generated from the play head's answer for it, not the block before.
TEST (HostMidiClock, ABlockSendsTheClockOfItsOwnTransport)
{
    HostHarness::Options options;
    options.clockOut = true;
    HostHarness host (options);

    // Runs one block of n samples and returns what that block sent, as ints that compare directly
    // with the literals below. Taking the log each time keeps the blocks apart.
    const auto blockBytes = [&host] (int n) {
        host.runBlock ({}, n);
        std::vector<std::vector<int>> bytes;
        for (const auto& r : host.takeSent())
            bytes.emplace_back (r.message.getRawData(), r.message.getRawData() + r.message.getRawDataSize());
        return bytes;
    };
    using Bytes = std::vector<std::vector<int>>;
    const std::vector<int> tick { 0xF8 }, stop { 0xFC }, resume { 0xFB };

    blockBytes (512);   // the first block sends the stopped position
    host.playHead.play();
    EXPECT_EQ (blockBytes (500), (Bytes { resume, tick }));

    // Relocated in this block to quarter note 8: stop, song position 32,
    // continue and the tick on quarter note 8, all in this block.
    host.playHead.locate (8.0);
    // Song position counts sixteenths, four to a quarter note: 8 * 4 = 32, sent low seven bits
    // first.
    EXPECT_EQ (blockBytes (500), (Bytes { stop, { 0xF2, 32, 0 }, resume, tick }));

    // Ticks fall in the block that holds their position: 8 + 1/24 is 1000
    // samples on, in the third block of 500 after the locate.
    EXPECT_EQ (blockBytes (499), Bytes {});
    // The locate block covered samples 0 to 499 and these two cover 500 to 999, so the tick at
    // 1000 is the first sample of the next block. Splitting off one sample checks that the tick is
    // not sent early.
    EXPECT_EQ (blockBytes (1), Bytes {});
    EXPECT_EQ (blockBytes (500), (Bytes { tick }));

    // Stopped in this block: stop and the song position where it stopped.
    host.playHead.stop();
    // 1500 samples have played since quarter note 8. At 6000 samples to a sixteenth that is
    // position 32.25, and the expected 33 is the next whole sixteenth up.
    EXPECT_EQ (blockBytes (500), (Bytes { stop, { 0xF2, 33, 0 } }));
}

TEST_F (HostMidi, HostBankSelectBeyondTheEightBanksLeavesTheCurrentBank)
{
    // Bank 2 is chosen first so that falling back to bank 0 would show up as well as a wrong bank
    // would.
    host.runBlock (midiOf ({ { juce::MidiMessage::controllerEvent (1, 32, 2), 0 } }));
    ASSERT_EQ (state().currentBank.load(), 2);

    for (int bank : { 8, 9, 127 })
    {
        host.runBlock (midiOf ({ { juce::MidiMessage::controllerEvent (1, 32, bank), 0 } }));
        EXPECT_EQ (state().currentBank.load(), 2) << bank;
    }

    // The direct setter can be given values that a controller's data byte cannot hold, such as -1
    // and 1000.
    for (int bank : { -1, 8, 9, 1000 })
    {
        state().Program_Param_Set (3000, bank);
        EXPECT_EQ (state().currentBank.load(), 2) << bank;
    }
    for (int program : { -1, 128 })
    {
        state().Program_Param_Set (3001, program);
        // For the program, the check is that it stays within 0 to 127, not that it keeps its
        // value.
        EXPECT_GE (state().currentProgram.load(), 0);
        EXPECT_LT (state().currentProgram.load(), 128);
    }
}

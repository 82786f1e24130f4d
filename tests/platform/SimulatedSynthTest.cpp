// The simulated synthesizer against a stand-in for the plug-in that opens the
// same virtual devices: what it answers, what it does with what it hears, and
// each of the ways it can be told to misbehave.
#include "support/SimulatedSynth.h"

#include "model/DSIProgram.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace
{
    using Bytes = std::vector<int>;

    // Widens each byte to int, so that expected values can be written as plain lists such as {
    // 0xF0, 0x01 } and compared with the whole message.
    Bytes bytesOf (const juce::MidiMessage& m)
    {
        return Bytes (m.getRawData(), m.getRawData() + m.getRawDataSize());
    }

    // The plug-in's end of the synthesizer's MIDI out.
    struct PlugInEar : MidiInputReceiver
    {
        // Guards whole and partialSizes, which the receiver callbacks fill while the test thread
        // may be reading them. It does not cover reply, so that has to be set before any message
        // is due.
        std::mutex lock;
        std::vector<juce::MidiMessage> whole;
        // Running totals as reported, not the sizes of the single pieces: two pieces of 256 would
        // be noted as 256 and 512.
        std::vector<int> partialSizes;
        std::function<void (const juce::MidiMessage&)> reply;

        void handleIncomingMidiMessage (MidiInputPort*, const juce::MidiMessage& m) override
        {
            {
                const std::lock_guard<std::mutex> sl (lock);
                whole.push_back (m);
            }
            // Called after the lock is released, because a reply may send something that brings
            // the next message back into this handler on the same thread, and std::mutex cannot be
            // locked twice by one thread.
            if (reply)
                reply (m);
        }

        void handlePartialSysexMessage (MidiInputPort*, const juce::uint8*, int numBytesSoFar, double) override
        {
            const std::lock_guard<std::mutex> sl (lock);
            partialSizes.push_back (numBytesSoFar);
        }

        // Hands over the messages heard so far and leaves the ear empty for the next step. The
        // partial sizes are thrown away as well, so a test that wants them has to read them, under
        // the lock, before calling this.
        std::vector<juce::MidiMessage> take()
        {
            const std::lock_guard<std::mutex> sl (lock);
            std::vector<juce::MidiMessage> taken;
            taken.swap (whole);
            partialSizes.clear();
            return taken;
        }
    };

    // Joins the plug-in's two ports and the simulated synthesizer through one pair of virtual
    // devices. What the plug-in sends takes effect when the test calls synth.process(), so each
    // test decides when the synthesizer listens.
    class SimulatedSynthTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            input->start();
            // Blocks with a due time leave from this background thread, so it has to run before a
            // test uses sendBlockOfMessages.
            output->startBackgroundThread();
        }

        // Sends the bytes as one message exactly as given, complete or not, which lets a test send
        // malformed or unfinished System Exclusive.
        void sendBytes (const Bytes& bytes)
        {
            juce::Array<juce::uint8> raw;
            for (auto b : bytes)
                raw.add ((juce::uint8) b);
            output->sendMessageNow (juce::MidiMessage (raw.begin(), raw.size()));
        }

        void cc (int controller, int value, int channel = 1)
        {
            output->sendMessageNow (juce::MidiMessage::controllerEvent (channel, controller, value));
        }

        // All four controllers, as the plug-in sends a parameter the first time.
        void nrpn (int number, int value, int channel = 1)
        {
            // Number and value are each split into two 7-bit halves, high half first. Number 2063
            // goes out as 99=16, 98=15 (16 * 128 + 15), and value 200 as 6=1, 38=72 (128 + 72).
            for (auto [controller, v] : { std::pair { 99, number >> 7 }, { 98, number & 127 }, { 6, value >> 7 }, { 38, value & 127 } })
                cc (controller, v, channel);
        }

        // A request as the plug-in sends it, heard at once; returns what came back.
        std::vector<juce::MidiMessage> ask (const Bytes& request)
        {
            sendBytes (request);
            synth.process();
            return ear.take();
        }

        // The order of these members matters: the ports are opened on devices that must exist by
        // then, and the input needs the ear. Destruction runs backwards, so the synthesizer goes
        // first and the ear outlives the input that calls it.
        ScopedVirtualMidiDevices devices;
        VirtualMidiInputDevice& synthOut = devices->addInput ("ZEZ2 In");
        VirtualMidiOutputDevice& synthIn = devices->addOutput ("ZEZ2 Out");
        PlugInEar ear;
        std::unique_ptr<MidiInputPort> input = devices->openInput ("ZEZ2 In", 0, ear);
        std::unique_ptr<MidiOutputPort> output = devices->openOutput ("ZEZ2 Out", 0);
        SimulatedSynth synth { synthOut, synthIn };
    };

    // Requests share the start F0 01 2F, and the fourth byte picks what is wanted: 0E the globals,
    // 06 the edit buffer, 05 a stored program, which also needs its bank and number.
    const Bytes globalRequest { 0xF0, 0x01, 0x2F, 0x0E, 0xF7 };
    const Bytes editRequest { 0xF0, 0x01, 0x2F, 0x06, 0xF7 };
    Bytes programRequest (int bank, int program) { return { 0xF0, 0x01, 0x2F, 0x05, bank, program, 0xF7 }; }

    // Decodes a dump with the plug-in's own codec, so that it can be compared with the
    // synthesizer's memory byte for byte. A dump the codec refuses fails the test here, but the
    // caller still goes on.
    juce::Array<juce::uint8> unpacked (const juce::MidiMessage& dump)
    {
        DSI_Program record;
        const juce::Array<juce::uint8> bytes (dump.getRawData(), dump.getRawDataSize());
        EXPECT_TRUE (record.DataFilter (bytes));
        return record.programData;
    }
}

TEST_F (SimulatedSynthTest, AnswersEachRequestWithADumpOfItsMemory)
{
    // Two different values in neighbouring bytes show up an answer that is shifted by one. Byte 2
    // is also the MIDI channel, which does not keep the System Exclusive requests below from being
    // heard.
    synth.setGlobalByte (2, 5);
    synth.setGlobalByte (3, 2);

    auto answer = ask (globalRequest);
    ASSERT_EQ (answer.size(), 1u);
    const auto global = bytesOf (answer[0]);
    // Four header bytes, 100 data bytes and the closing F7. Global byte n therefore sits at
    // position 4 + n.
    ASSERT_EQ (global.size(), 105u);
    EXPECT_EQ (Bytes (global.begin(), global.begin() + 4), (Bytes { 0xF0, 0x01, 0x2F, 0x0F }));
    EXPECT_EQ (global[4 + 2], 5);
    EXPECT_EQ (global[4 + 3], 2);
    EXPECT_EQ (global.back(), 0xF7);

    answer = ask (editRequest);
    ASSERT_EQ (answer.size(), 1u);
    ASSERT_EQ (answer[0].getRawDataSize(), 2344);
    EXPECT_EQ (bytesOf (answer[0]).at (3), 0x03);
    EXPECT_EQ (unpacked (answer[0]), synth.getEditBuffer());

    answer = ask (programRequest (6, 100));
    ASSERT_EQ (answer.size(), 1u);
    const auto dump = bytesOf (answer[0]);
    // Two bytes longer than the edit buffer's dump, since bank and program number follow the kind
    // byte.
    ASSERT_EQ (dump.size(), 2346u);
    EXPECT_EQ (Bytes (dump.begin(), dump.begin() + 6), (Bytes { 0xF0, 0x01, 0x2F, 0x02, 6, 100 }));
    EXPECT_EQ (unpacked (answer[0]), synth.getProgram (6, 100));
    // Neighbouring slots must differ, or the comparison above would also pass for an answer taken
    // from the wrong slot.
    EXPECT_NE (synth.getProgram (6, 100), synth.getProgram (6, 101));

    // Requests it does not know, or for a slot it does not have, go unanswered.
    EXPECT_TRUE (ask (programRequest (8, 0)).empty());
    // Each of these is a valid request with one thing changed: the second byte, then the third,
    // then an extra byte before F7.
    EXPECT_TRUE (ask ({ 0xF0, 0x02, 0x2F, 0x0E, 0xF7 }).empty());
    EXPECT_TRUE (ask ({ 0xF0, 0x01, 0x2E, 0x06, 0xF7 }).empty());
    EXPECT_TRUE (ask ({ 0xF0, 0x01, 0x2F, 0x06, 0x00, 0xF7 }).empty());
}

TEST_F (SimulatedSynthTest, StoresDumpsThatArriveInRawPieces)
{
    DSI_Program codec;
    const auto image = SimulatedSynth::patternImage (77);
    // With true the codec writes a dump for a slot, here bank 3, program 9. With false, as further
    // down, it writes one for the edit buffer.
    const auto dump = codec.Pack_Data (image, true, 3, 9);

    // A long message handed over in raw 256-byte pieces, each sent now.
    for (int offset = 0; offset < dump.size(); offset += 256)
        output->sendMessageNow (juce::MidiMessage (dump.begin() + offset, juce::jmin (256, dump.size() - offset)));
    // Only the first piece starts with F0, so the synthesizer has to join them itself. A dump of
    // 2346 bytes makes nine pieces of 256 and a last one of 42.
    synth.process();
    EXPECT_EQ (synth.getProgram (3, 9), image);

    const auto edit = codec.Pack_Data (SimulatedSynth::patternImage (78), false, 0, 0);
    output->sendMessageNow (juce::MidiMessage (edit.begin(), edit.size()));
    synth.process();
    EXPECT_EQ (synth.getEditBuffer(), SimulatedSynth::patternImage (78));

    // A dump one byte short, or one that never ends, is not taken; the next
    // request is answered as usual.
    auto shortDump = codec.Pack_Data (SimulatedSynth::patternImage (79), true, 3, 10);
    // Takes one byte out of the middle, so F0, the header and F7 are all still in place and the
    // length alone gives the dump away.
    shortDump.remove (100);
    const auto before = synth.getProgram (3, 10);
    output->sendMessageNow (juce::MidiMessage (shortDump.begin(), shortDump.size()));
    // F0 and 9999 data bytes with no F7. The F0 of the next request has to begin a new message
    // instead of being swallowed by this one.
    Bytes endless { 0xF0 };
    endless.resize (10000, 0x11);
    sendBytes (endless);
    synth.process();
    EXPECT_EQ (synth.getProgram (3, 10), before);
    EXPECT_EQ (ask (editRequest).size(), 1u);
}

TEST_F (SimulatedSynthTest, AppliesNrpnToTheBytesTheNumbersStandFor)
{
    enum Where
    {
        edit,
        global,
        switches,
        nowhere
    };
    // One row of the table: controllers is a flat list of controller and value pairs, and where
    // says which memory index belongs to. For switches the index is the NRPN number itself, and
    // for nowhere index and value are not looked at.
    struct Step
    {
        const char* what;
        Bytes controllers;
        Where where;
        int index;
        int value;
    };

    // The rows run in order against one synthesizer and lean on each other. The second sends CC 38
    // alone and counts on number 15 and the value's high half 1 from the first: 128 + 73 = 201.
    // The third changes that half to 0, which gives 100. Numbers from 2048 on address layer B,
    // whose bytes lie 1024 higher: 2063 is 2048 + 15, and byte 22 becomes 1046.
    const Step steps[] = {
        // clang-format off
        { "cutoff, NRPN 15",              { 99, 0, 98, 15, 6, 1, 38, 72 }, edit, 22, 200 },
        { "repeat with CC 38 only",       { 38, 73 },                      edit, 22, 201 },
        { "new MSB, same number",         { 6, 0, 38, 100 },               edit, 22, 100 },
        { "layer B cutoff, NRPN 2063",    { 99, 16, 98, 15, 6, 0, 38, 5 }, edit, 1046, 5 },
        { "layer B byte 0, NRPN 2048",    { 99, 16, 98, 0, 6, 0, 38, 7 },  edit, 1024, 7 },
        { "byte 0, NRPN 0",               { 99, 0, 98, 0, 6, 0, 38, 9 },   edit, 0, 9 },
        { "shared number 471",            { 99, 3, 98, 87, 6, 0, 38, 65 }, edit, 451, 65 },
        { "last layer B byte, 3091",      { 99, 24, 98, 19, 6, 0, 38, 3 }, edit, 2047, 3 },
        { "clock mode, NRPN 4099",        { 99, 32, 98, 3, 6, 0, 38, 2 },  global, 3, 2 },
        { "fine tune, NRPN 4096",         { 99, 32, 98, 0, 6, 0, 38, 60 }, global, 1, 60 },
        { "sequencer play A, 164",        { 99, 1, 98, 36, 6, 0, 38, 1 },  switches, 164, 1 },
        { "sequencer play B, 2212",       { 99, 17, 98, 36, 6, 0, 38, 1 }, switches, 2212, 1 },
        { "edit layer B, 4190",           { 99, 32, 98, 94, 6, 0, 38, 1 }, switches, 4190, 1 },
        { "unused number 27",             { 99, 0, 98, 27, 6, 0, 38, 50 }, nowhere, 0, 0 },
        { "beyond layer A, 1044",         { 99, 8, 98, 20, 6, 0, 38, 50 }, nowhere, 0, 0 },
        { "null NRPN",                    { 99, 127, 98, 127, 38, 1 },     nowhere, 0, 0 },
        // clang-format on
    };

    // A copy that is updated along with the steps. Comparing the whole buffer after each one also
    // catches a stray write by a step meant for the globals, a switch or nothing at all.
    auto expectedEdit = synth.getEditBuffer();
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        for (size_t i = 0; i + 1 < step.controllers.size(); i += 2)
            cc (step.controllers[i], step.controllers[i + 1]);
        synth.process();

        if (step.where == edit)
        {
            expectedEdit.set (step.index, (juce::uint8) step.value);
        }
        else if (step.where == global)
        {
            EXPECT_EQ (synth.getGlobalByte (step.index), step.value);
        }
        else if (step.where == switches)
        {
            EXPECT_EQ (synth.getSwitch (step.index), step.value);
        }

        // Nothing else of the edit buffer moved.
        EXPECT_EQ (synth.getEditBuffer(), expectedEdit);
    }

    // Each step holds exactly one CC 38 and makes one log entry, even where the number leads
    // nowhere. CC 6 alone adds none, or there would be more entries than steps.
    EXPECT_EQ (synth.getNrpnLog().size(), std::size (steps));
    EXPECT_EQ (synth.getNrpnLog()[1].number, 15);
    EXPECT_EQ (synth.getNrpnLog()[1].value, 201);
}

TEST_F (SimulatedSynthTest, RpnSelectionTakesDataEntryAwayFromTheNrpn)
{
    const int before = synth.getEditByte (22);
    // CC 101 and 100 come after 99 and 98, so the data entry that follows belongs to the RPN and
    // must neither change byte 22 nor be logged.
    for (auto [controller, value] : { std::pair { 99, 0 }, { 98, 15 }, { 101, 0 }, { 100, 0 }, { 6, 0 }, { 38, 2 } })
        cc (controller, value);
    synth.process();
    EXPECT_EQ (synth.getEditByte (22), before);
    EXPECT_TRUE (synth.getNrpnLog().empty());

    // CC 98 alone selects the NRPN again, with the MSB kept from before.
    cc (98, 15);
    cc (38, 3);
    synth.process();
    EXPECT_EQ (synth.getEditByte (22), 3);
}

TEST_F (SimulatedSynthTest, ListensOnItsChannelOnly)
{
    // Global byte 2 holds the channel, counted from 1: with 5 in it, controllers on channel 1 are
    // ignored and those on channel 5 are taken.
    synth.setGlobalByte (2, 5);
    const int before = synth.getEditByte (22);
    nrpn (15, 2, 1);
    synth.process();
    EXPECT_EQ (synth.getEditByte (22), before);

    nrpn (15, 2, 5);
    synth.process();
    EXPECT_EQ (synth.getEditByte (22), 2);
}

TEST_F (SimulatedSynthTest, HearsTimedMessagesInDueOrderWhenTheyLeave)
{
    // Time stands still at 5000 ms until the test advances it, so whether a block is due does not
    // depend on how fast the machine is.
    ScopedTestClock clock (5000.0);
    auto block = [] (int value) {
        // All four controllers sit at sample 0, so a block falls due as one. Its value tells
        // afterwards which block was heard last.
        juce::MidiBuffer b;
        for (auto [controller, v] : { std::pair { 99, 0 }, { 98, 15 }, { 6, 0 }, { 38, value } })
            b.addEvent (juce::MidiMessage::controllerEvent (1, controller, v), 0);
        return b;
    };

    const int before = synth.getEditByte (22);
    // The block sent first is due last, at 5020, and the second at 5010. Byte 22 must therefore
    // read 2 after ten milliseconds and 1 after twenty; order of sending would give it away.
    output->sendBlockOfMessages (block (1), clock.now() + 20.0, 1000.0);
    output->sendBlockOfMessages (block (2), clock.now() + 10.0, 1000.0);
    synth.process();
    EXPECT_EQ (synth.getEditByte (22), before);

    clock.advance (10.0);
    synth.process();
    EXPECT_EQ (synth.getEditByte (22), 2);

    clock.advance (10.0);
    synth.process();
    EXPECT_EQ (synth.getEditByte (22), 1);
}

TEST_F (SimulatedSynthTest, SendsItsKnobMovesProgramChangesAndDumps)
{
    synth.setGlobalByte (2, 3);
    // A knob move changes the synthesizer's own edit buffer and sends at once, without process().
    // Byte 1046 is NRPN 2063, so the four controllers carry 16, 15, 1 and 72.
    EXPECT_TRUE (synth.turnKnob (1046, 200));
    EXPECT_EQ (synth.getEditByte (1046), 200);
    auto heard = ear.take();
    ASSERT_EQ (heard.size(), 4u);
    const std::pair<int, int> expected[] = { { 99, 16 }, { 98, 15 }, { 6, 1 }, { 38, 72 } };
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_TRUE (heard[i].isControllerOfType (expected[i].first));
        EXPECT_EQ (heard[i].getControllerValue(), expected[i].second);
        EXPECT_EQ (heard[i].getChannel(), 3);
    }

    EXPECT_FALSE (synth.turnKnob (125, 3));    // byte without a number
    // One past the last byte of the edit buffer, which is 2047.
    EXPECT_FALSE (synth.turnKnob (2048, 3));
    EXPECT_TRUE (ear.take().empty());

    // The bank goes out ahead of the program change, because the receiver looks the program up in
    // the bank it has selected by then.
    EXPECT_TRUE (synth.selectProgram (2, 5));
    heard = ear.take();
    ASSERT_EQ (heard.size(), 2u);
    EXPECT_TRUE (heard[0].isControllerOfType (32));
    EXPECT_EQ (heard[0].getControllerValue(), 2);
    EXPECT_TRUE (heard[1].isProgramChange());
    EXPECT_EQ (heard[1].getProgramChangeNumber(), 5);
    EXPECT_EQ (synth.getEditBuffer(), synth.getProgram (2, 5));

    // A dump nobody asked for: it leaves without a request and without process().
    EXPECT_TRUE (synth.sendProgramDump (1, 2));
    heard = ear.take();
    ASSERT_EQ (heard.size(), 1u);
    EXPECT_EQ (unpacked (heard[0]), synth.getProgram (1, 2));
}

TEST_F (SimulatedSynthTest, TakesProgramChangesFromThePlugIn)
{
    cc (32, 6);
    output->sendMessageNow (juce::MidiMessage::programChange (1, 9));
    synth.process();
    EXPECT_EQ (synth.getCurrentBank(), 6);
    EXPECT_EQ (synth.getCurrentProgram(), 9);
    EXPECT_EQ (synth.getEditBuffer(), synth.getProgram (6, 9));

    cc (32, 9);   // no such bank: the bank stays
    output->sendMessageNow (juce::MidiMessage::programChange (1, 1));
    synth.process();
    EXPECT_EQ (synth.getCurrentBank(), 6);
    EXPECT_EQ (synth.getEditBuffer(), synth.getProgram (6, 1));
    // Changes that came from the plug-in are not sent back to it, which could otherwise set off an
    // endless exchange.
    EXPECT_TRUE (ear.take().empty());
}

TEST_F (SimulatedSynthTest, AnswersARequestChainWithinOneProcessCall)
{
    // A plug-in that asks for the next program as soon as a dump arrives, in a
    // block due now, as short messages leave the output port.
    int dumps = 0;
    ear.reply = [&] (const juce::MidiMessage& m) {
        const auto b = bytesOf (m);
        // Other lengths are passed over without being counted. The 128th dump is that of program
        // 127, and the chain has to stop there since the next number, 128, does not fit a data
        // byte.
        if (b.size() != 2346 || ++dumps == 128)
            return;
        // Bytes 4 and 5 of the dump are its bank and program number, so the next request follows
        // from the answer alone.
        const juce::uint8 next[] = { 0xF0, 0x01, 0x2F, 0x05, (juce::uint8) b[4], (juce::uint8) (b[5] + 1), 0xF7 };
        juce::MidiBuffer block;
        block.addEvent (juce::MidiMessage (next, 7), 0);
        output->sendBlockOfMessages (block, Clock::nowMs(), 1000.0);
    };

    sendBytes (programRequest (1, 0));
    // One call has to keep listening until nothing more is due, including the requests that its
    // own answers provoke.
    synth.process();
    EXPECT_EQ (dumps, 128);
}

TEST_F (SimulatedSynthTest, SilentHeldAndDelayedAnswers)
{
    synth.setAnswerMode (SimulatedSynth::AnswerMode::silent);
    EXPECT_TRUE (ask (globalRequest).empty());
    // A silent synthesizer still hears and records the request, but keeps no answer back for
    // later.
    EXPECT_EQ (synth.getPendingAnswerCount(), 0);
    EXPECT_EQ (synth.getReceived().size(), 1u);

    synth.setAnswerMode (SimulatedSynth::AnswerMode::held);
    EXPECT_TRUE (ask (globalRequest).empty());
    EXPECT_TRUE (ask (editRequest).empty());
    EXPECT_EQ (synth.getPendingAnswerCount(), 2);
    // Held answers wait for this call and then leave in the order of the requests: the globals
    // with 105 bytes, then the edit buffer with 2344.
    synth.deliverAnswers();
    auto heard = ear.take();
    ASSERT_EQ (heard.size(), 2u);
    EXPECT_EQ (heard[0].getRawDataSize(), 105);
    EXPECT_EQ (heard[1].getRawDataSize(), 2344);

    // Has to be in place before the request, as the delay counts from then: asked at 2000, the
    // answer is still missing at 2029 and there at 2030.
    ScopedTestClock clock (2000.0);
    synth.setAnswerMode (SimulatedSynth::AnswerMode::delayed, 30.0);
    EXPECT_TRUE (ask (editRequest).empty());
    clock.advance (29.0);
    synth.process();
    EXPECT_TRUE (ear.take().empty());
    clock.advance (1.0);
    synth.process();
    EXPECT_EQ (ear.take().size(), 1u);
}

TEST_F (SimulatedSynthTest, DropsTheKthAnswer)
{
    // Answers are counted from 1, so of the programs 0, 1 and 2 it is program 1 that gets lost.
    synth.dropAnswer (2);
    for (int p = 0; p < 3; ++p)
        sendBytes (programRequest (0, p));
    synth.process();

    const auto heard = ear.take();
    ASSERT_EQ (heard.size(), 2u);
    EXPECT_EQ (bytesOf (heard[0]).at (5), 0);
    EXPECT_EQ (bytesOf (heard[1]).at (5), 2);
}

TEST_F (SimulatedSynthTest, ShapesItsDumpsAsTold)
{
    // The reference for all that follows, taken before any fault is switched on.
    const auto whole = ask (editRequest);
    ASSERT_EQ (whole.size(), 1u);
    const auto good = bytesOf (whole[0]);

    // The length includes the closing F7: 2342 bytes as in the good dump, then the end, one byte
    // too few in all.
    synth.setTruncation (2343, true);
    auto heard = ask (editRequest);
    ASSERT_EQ (heard.size(), 1u);
    auto cut = bytesOf (heard[0]);
    ASSERT_EQ (cut.size(), 2343u);
    EXPECT_EQ (cut.back(), 0xF7);
    EXPECT_TRUE (std::equal (cut.begin(), cut.end() - 1, good.begin()));

    // Cut without its end: the plug-in sees only the unfinished start.
    synth.setTruncation (1000, false);
    // Not ask(), whose take() would clear the partial sizes checked next.
    sendBytes (editRequest);
    synth.process();
    {
        const std::lock_guard<std::mutex> sl (ear.lock);
        EXPECT_TRUE (ear.whole.empty());
        EXPECT_EQ (ear.partialSizes, std::vector<int> { 1000 });
    }
    ear.take();
    // A length of 0 switches the cut off. The full dump that follows must arrive whole although
    // the one before it was left unfinished.
    synth.setTruncation (0, true);
    heard = ask (editRequest);
    ASSERT_EQ (heard.size(), 1u);
    EXPECT_EQ (bytesOf (heard[0]), good);

    synth.setManufacturer (0x02);
    heard = ask (editRequest);
    ASSERT_EQ (heard.size(), 1u);
    auto foreign = good;
    foreign[1] = 0x02;
    EXPECT_EQ (bytesOf (heard[0]), foreign);
    // Put back, because the dump sent in pieces is compared with the unchanged one.
    synth.setManufacturer (0x01);

    synth.setPieceSize (256);
    sendBytes (editRequest);
    synth.process();
    {
        const std::lock_guard<std::mutex> sl (ear.lock);
        ASSERT_EQ (ear.whole.size(), 1u);
        EXPECT_EQ (bytesOf (ear.whole[0]), good);
        // Nine pieces of 256 make 2304 bytes and each is reported as partial. The tenth, with the
        // last 40, completes the message and is not.
        EXPECT_EQ (ear.partialSizes.size(), 9u);   // 2344 bytes in 10 pieces
        EXPECT_EQ (ear.partialSizes.front(), 256);
    }
}

TEST_F (SimulatedSynthTest, KnobMovesOnAnotherThreadWhileThePlugInSends)
{
    // Holds the thread back until this one is ready to send, so that the two loops overlap.
    std::atomic<bool> go { false };
    std::thread midiThread ([&] {
        while (! go.load())
            std::this_thread::yield();
        for (int i = 0; i < 500; ++i)
            synth.turnKnob (1024 + 22, i % 200);
    });

    go = true;
    for (int i = 0; i < 500; ++i)
    {
        nrpn (14, i % 100);
        if (i % 50 == 0)
            synth.process();
    }
    // Joined before the last process() and the checks, so that no knob move is still under way
    // when the results are read.
    midiThread.join();
    synth.process();

    EXPECT_EQ (synth.getEditByte (16), 499 % 100);   // NRPN 14 is the noise level, byte 16
    EXPECT_EQ (synth.getEditByte (1046), 499 % 200);
    // The log holds what the synthesizer heard, so its own 500 knob moves are not in it.
    EXPECT_EQ (synth.getNrpnLog().size(), 500u);
    // Four controllers for each of the 500 knob moves, none lost or doubled.
    EXPECT_EQ (ear.take().size(), 2000u);
}

/*
 * Exercises the MIDI output port against virtual devices and the latency table against plain
 * memory blocks. In the port tests a message passes two stages that are checked apart: sent()
 * lists what was handed to the device with its due time, delivered() what has reached the wire.
 * Timed messages move from the first to the second when deliverDue() finds them due, while a long
 * System Exclusive dump goes out inside the sending call. The clock moves when a test moves it, so
 * due times can be compared exactly. The latency tests write settings with one call and read them
 * back through another, down to the byte offsets of the stored slots.
 */
#include "controller/MIDI_OUT_Control.h"
#include "platform/Clock.h"
#include "platform/HostRecognition.h"
#include "platform/VirtualMidiDevices.h"
#include "support/AllocationCounter.h"
#include "support/QueueOnlyOutputPort.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
    // The braces pick the vector's iterator-range constructor, since two pointers cannot become
    // byte elements; the result is a copy that outlives the message.
    std::vector<juce::uint8> bytesOf (const juce::MidiMessage& m)
    {
        return { m.getRawData(), m.getRawData() + m.getRawDataSize() };
    }

    // Builds a framed message with a body that counts up in steps of 5 modulo 128 (index 4 gives
    // 21, index 26 gives 131 & 127 = 3). The mask keeps body bytes below 0x80, so none can be
    // taken for a status byte, and neighbours differ, so a lost or swapped byte shows in a
    // comparison. The size must be at least 2, as the first and last byte are written
    // unconditionally.
    juce::MemoryBlock makeSysex (int size)
    {
        juce::MemoryBlock data ((size_t) size);
        auto* bytes = static_cast<juce::uint8*> (data.getData());
        for (int i = 0; i < size; ++i)
            bytes[i] = (juce::uint8) ((i * 5 + 1) & 0x7f);
        bytes[0] = 0xf0;
        bytes[size - 1] = 0xf7;
        return data;
    }

    // An output port on a virtual device with the clock held at 1000 ms.
    class OutputPortTest : public ::testing::Test
    {
    protected:
        // "Synth In" is added first and so has index 0, which is why Activate_Port (1) opens it;
        // "Other" becomes port 2.
        OutputPortTest()
            : output (devices->addOutput ("Synth In"))
        {
            devices->addOutput ("Other");
            port.Activate_Port (1);
        }

        // Members are built in this order and destroyed in reverse: output is initialised through
        // devices, so it must come after it, and port goes first at the end, while its device and
        // the clock still exist.
        ScopedTestClock clock { 1000.0 };
        ScopedVirtualMidiDevices devices;
        VirtualMidiOutputDevice& output;
        MIDI_OUT_Control port;
    };
}

TEST_F (OutputPortTest, OpensByIndexPlusOneAndStaysClosedOtherwise)
{
    EXPECT_TRUE (port.portOpen);
    EXPECT_EQ (output.getOpenCount(), 1);

    // Choosing another port must close the one before: the open count of the first device drops to
    // 0 as the second's rises to 1.
    port.Activate_Port (2);
    EXPECT_TRUE (port.portOpen);
    EXPECT_EQ (output.getOpenCount(), 0);
    EXPECT_EQ (devices->getOutput (1)->getOpenCount(), 1);

    // Two devices exist, so 3 is the first number past the end, and 0 and -1 lie below the first.
    // The round with 0 finds port 2 open and has to close it; the later ones check that a closed
    // port stays closed.
    for (int n : { 0, -1, 3, 1000 })
    {
        port.Activate_Port (n);
        EXPECT_FALSE (port.portOpen) << n;
        EXPECT_EQ (devices->getOutput (1)->getOpenCount(), 0) << n;
    }

    // Closed: every sender is silent.
    port.Send_CC (1, 7, 100);
    port.Send_NoteOn (1, 60, 100);
    // 600 bytes is over the 256 that still go as one timed block, so the long route is covered
    // here too.
    port.Send_SYSEX (makeSysex (600));
    port.Send_MESSAGE_AFTER (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1), 10, 20, 48000.0);
    EXPECT_TRUE (output.sent().empty());
    EXPECT_TRUE (devices->getOutput (1)->sent().empty());
}

// The system's device layer may encode each call on its own, so a long dump
// goes to the device in one call; what was due before it leaves first and
// what is due later waits until it has gone.
TEST_F (OutputPortTest, LongSysexLeavesWholeInOneCallAfterWhatWasDue)
{
    // Due at once, at 1000 ms, whereas the note-on below is due at 1030. The two lie on either
    // side of the dump, which shows both halves of the ordering.
    port.Send_CC (1, 7, 100);
    port.Send_MESSAGE_AFTER (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 0, 30, 48000.0);

    const auto dump = makeSysex (2346);
    EXPECT_TRUE (port.Send_SYSEX (dump));

    const auto* expected = static_cast<const juce::uint8*> (dump.getData());
    // Nobody has called deliverDue() yet, so the controller can have reached the wire only because
    // sending the dump flushed it first.
    auto wire = output.delivered();
    ASSERT_EQ (wire.size(), 2u);
    EXPECT_EQ (bytesOf (wire[0].message), (std::vector<juce::uint8> { 0xb0, 7, 100 }));
    EXPECT_EQ (bytesOf (wire[1].message), std::vector<juce::uint8> (expected, expected + dump.getSize()));
    EXPECT_FALSE (wire[1].timed);
    EXPECT_TRUE (wire[1].backgroundRunning);
    EXPECT_EQ (output.getPendingCount(), 1);

    // Moves the clock to exactly 1030 ms: a message whose due time equals the present counts as
    // due.
    clock.advance (30.0);
    output.deliverDue();
    wire = output.delivered();
    ASSERT_EQ (wire.size(), 3u);
    EXPECT_TRUE (wire[2].message.isNoteOn());
}

TEST_F (OutputPortTest, ADumpToADeviceThatWentAwayReportsItAndClosesThePort)
{
    const auto dump = makeSysex (2346);
    EXPECT_TRUE (port.Send_SYSEX (dump));
    EXPECT_TRUE (port.portOpen);

    // The port learns of the loss from the failing send: that call returns false, clears portOpen
    // and gives up the device.
    output.vanish();
    EXPECT_FALSE (port.Send_SYSEX (dump));
    EXPECT_FALSE (port.portOpen);
    EXPECT_EQ (output.getOpenCount(), 0);

    // Closed now: a later dump is refused as well.
    EXPECT_FALSE (port.Send_SYSEX (dump));
    // 100 bytes would take the short, timed route, which must report a closed port in the same
    // way.
    EXPECT_FALSE (port.Send_SYSEX (makeSysex (100)));
}

// While a long dump is on the wire (the device takes as long as it needs),
// the host's audio thread still queues its timed messages at once: it must
// never wait for the wire or for the thread that sends the dump.
TEST_F (OutputPortTest, HostSendsDoNotWaitWhileALongDumpIsOnTheWire)
{
    // Three signals fix the order: the dump reaches the wire and is held there, the host thread
    // sends, and then the wire is let go.
    juce::WaitableEvent dumpOnWire, releaseWire, hostSent;
    output.setWireListener ([&] (const juce::MidiMessage&) {
        dumpOnWire.signal();
        releaseWire.wait (-1);
    });

    std::thread sender ([&] { port.Send_SYSEX (makeSysex (2346)); });
    // Without this wait the host thread could send before the dump had begun, and the test would
    // show nothing about waiting.
    ASSERT_TRUE (dumpOnWire.wait (-1));

    std::thread audio ([&] {
        port.Send_MESSAGE_AFTER (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 0, 20, 48000.0);
        port.Send_CC (1, 1, 5);
        hostSent.signal();
    });

    // Bounded only so that a regression fails instead of hanging.
    const bool sentDuringDump = hostSent.wait (10000);
    // Taken away before the release, because the event resets itself after letting one wait
    // through: a further message that met this listener would block for good.
    output.setWireListener (nullptr);
    releaseWire.signal();
    sender.join();
    audio.join();

    // Checked after both joins, so that a failure here cannot leave a thread running or unjoined.
    EXPECT_TRUE (sentDuringDump);
    EXPECT_EQ (output.delivered().size(), 1u);   // the dump, whole
    EXPECT_EQ (output.getPendingCount(), 2);     // the host's, queued after the dump had begun
}

TEST_F (OutputPortTest, SysexUpTo256BytesLeavesAsOneBlock)
{
    port.Send_SYSEX (makeSysex (256));

    const auto sent = output.sent();
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].message.getRawDataSize(), 256);
    // A block of this size shares the queue of the other messages, stamped with the present time,
    // unlike the untimed long dumps.
    EXPECT_TRUE (sent[0].timed);
    EXPECT_DOUBLE_EQ (sent[0].dueMs, 1000.0);
}

TEST_F (OutputPortTest, LongSysexKeepsTheTimedMessagesStillPending)
{
    // Due at 1030 ms, after the dump. Sending the dump may flush what is due but must neither drop
    // this note nor send it early.
    port.Send_MESSAGE_AFTER (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 0, 30, 48000.0);
    port.Send_SYSEX (makeSysex (700));
    EXPECT_EQ (output.getPendingCount(), 1);

    clock.advance (30.0);
    output.deliverDue();

    const auto wire = output.delivered();
    ASSERT_EQ (wire.size(), 2u);
    EXPECT_EQ (wire[0].message.getRawDataSize(), 700);
    EXPECT_TRUE (wire[1].message.isNoteOn());
    EXPECT_DOUBLE_EQ (wire[1].dueMs, 1030.0);
}

TEST_F (OutputPortTest, HostMessagesGetTheLatencyAtEveryPosition)
{
    // 20 ms latency at 48000 Hz: position 480 is 10 ms into the block.
    port.Send_MESSAGE_AFTER (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 480, 20, 48000.0);
    port.Send_MESSAGE_AFTER (juce::MidiMessage::noteOff (1, 60), 0, 20, 48000.0);

    auto sent = output.sent();
    ASSERT_EQ (sent.size(), 2u);
    // 1000 + 20 latency + 480 / 48 = 1030 ms, while position 0 gives 1020. The log keeps the order
    // of the calls, so the later due time stands first.
    EXPECT_DOUBLE_EQ (sent[0].dueMs, 1030.0);
    EXPECT_DOUBLE_EQ (sent[1].dueMs, 1020.0);

    // The next block, 10.67 ms later: its note-off at position 0 must not
    // overtake the note-on at 480 of the block before.
    clock.advance (100.0);
    // Empties the queue and the logs, so that the wire checked at the end holds the second pair
    // alone.
    output.deliverDue();
    output.clearLogs();
    clock.set (2000.0);
    // Due at 2000 + 20 + 10 = 2030 ms. The note-off below is sent at 2010.67 and due at 2030.67, a
    // mere 0.67 ms behind. Were the latency left out at position 0, it would be due at 2010.67 and
    // end the note before it began.
    port.Send_MESSAGE_AFTER (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 90), 480, 20, 48000.0);
    clock.advance (512.0 / 48.0);
    port.Send_MESSAGE_AFTER (juce::MidiMessage::noteOff (1, 62), 0, 20, 48000.0);

    clock.advance (100.0);
    output.deliverDue();
    const auto wire = output.delivered();
    ASSERT_EQ (wire.size(), 2u);
    EXPECT_TRUE (wire[0].message.isNoteOn());
    EXPECT_TRUE (wire[1].message.isNoteOff());
}

TEST_F (OutputPortTest, BufferAfterStartsTheDelayAfterNowAtTheGivenRate)
{
    juce::MidiBuffer clockBlock;
    clockBlock.addEvent (juce::MidiMessage::midiClock(), 0);
    clockBlock.addEvent (juce::MidiMessage::midiClock(), 441);
    // 441 samples at 44100 Hz are 10 ms, so the two events are due at 1000 + 23 and 1000 + 23 + 10
    // ms.
    port.Send_BUFFER_AFTER (clockBlock, 23, 44100.0);

    juce::MidiBuffer now;
    now.addEvent (juce::MidiMessage::controllerEvent (1, 1, 5), 0);
    // Sent last but due first, at 1000 ms: a buffer without a delay does not take over that of the
    // buffer before it.
    port.SEND_MIDI (now);

    const auto sent = output.sent();
    ASSERT_EQ (sent.size(), 3u);
    EXPECT_DOUBLE_EQ (sent[0].dueMs, 1023.0);
    EXPECT_DOUBLE_EQ (sent[1].dueMs, 1033.0);
    EXPECT_DOUBLE_EQ (sent[2].dueMs, 1000.0);
}

TEST_F (OutputPortTest, SendersTakeChannels1To16AndDataBytesOnly)
{
    struct Case
    {
        const char* what;
        std::function<void (MIDI_OUT_Control&)> send;
        std::vector<juce::uint8> bytes;   // empty: nothing leaves
    };

    // Values out of range are dropped, not clamped: channel 17 sends nothing instead of going out
    // on 16. Channels count from 1 but are encoded from 0, so channel 16 gives 0xb0 + 15 = 0xbf. A
    // bend is split into two 7-bit halves, low one first: 8192 = 64 * 128 becomes 0x00, 0x40, and
    // 16384 no longer fits 14 bits.
    const std::vector<Case> cases = {
        // clang-format off
        { "CC ch 1",          [] (auto& p) { p.Send_CC (1, 7, 100); },          { 0xb0, 7, 100 } },
        { "CC ch 16",         [] (auto& p) { p.Send_CC (16, 7, 100); },         { 0xbf, 7, 100 } },
        { "CC ch 0",          [] (auto& p) { p.Send_CC (0, 7, 100); },          {} },
        { "CC ch 17",         [] (auto& p) { p.Send_CC (17, 7, 100); },         {} },
        { "CC ch -1",         [] (auto& p) { p.Send_CC (-1, 7, 100); },         {} },
        { "note on",          [] (auto& p) { p.Send_NoteOn (2, 60, 99); },      { 0x91, 60, 99 } },
        { "note on ch 0",     [] (auto& p) { p.Send_NoteOn (0, 60, 99); },      {} },
        { "note on note 128", [] (auto& p) { p.Send_NoteOn (1, 128, 99); },     {} },
        { "note off",         [] (auto& p) { p.Send_NoteOff (3, 61); },         { 0x82, 61, 0 } },
        { "note off ch 17",   [] (auto& p) { p.Send_NoteOff (17, 61); },        {} },
        { "note off note -1", [] (auto& p) { p.Send_NoteOff (1, -1); },         {} },
        { "bend",             [] (auto& p) { p.Send_PitchBend (1, 8192); },     { 0xe0, 0x00, 0x40 } },
        { "bend ch 0",        [] (auto& p) { p.Send_PitchBend (0, 8192); },     {} },
        { "bend 16384",       [] (auto& p) { p.Send_PitchBend (1, 16384); },    {} },
        { "program 127",      [] (auto& p) { p.Send_PrCh (1, 127); },           { 0xc0, 127 } },
        { "program 128",      [] (auto& p) { p.Send_PrCh (1, 128); },           {} },
        { "program -1",       [] (auto& p) { p.Send_PrCh (1, -1); },            {} },
        { "program ch 17",    [] (auto& p) { p.Send_PrCh (17, 5); },            {} },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        output.clearLogs();
        c.send (port);
        const auto sent = output.sent();
        if (c.bytes.empty())
        {
            EXPECT_TRUE (sent.empty()) << c.what;
            continue;
        }
        // Has to stop the test on a mismatch, since sent[0] is read next.
        ASSERT_EQ (sent.size(), 1u) << c.what;
        EXPECT_EQ (bytesOf (sent[0].message), c.bytes) << c.what;
        EXPECT_DOUBLE_EQ (sent[0].dueMs, 1000.0) << c.what;
    }
}

TEST_F (OutputPortTest, ThruDropsTheNrpnControllersOnly)
{
    // 6 and 38 carry data entry, 98 and 99 the NRPN number; the other three are ordinary
    // controllers that must pass.
    for (int controller : { 6, 38, 98, 99, 1, 7, 32 })
        port.Send_THRU (juce::MidiMessage::controllerEvent (1, controller, 3));
    port.Send_THRU (juce::MidiMessage::pitchWheel (1, 100));

    std::vector<int> passed;
    // -1 marks a message that is not a controller, here the pitch wheel, so one list shows both
    // what passed and in which order.
    for (const auto& record : output.sent())
        passed.push_back (record.message.isController() ? record.message.getControllerNumber() : -1);

    EXPECT_EQ (passed, (std::vector<int> { 1, 7, 32, -1 }));
}

TEST (OutputPortRealTime, HostSendsDoNotAllocateInSteadyState)
{
    // Replaces the virtual devices with a port that only queues, so that the logs of a test device
    // do not add to the allocation count.
    struct QueueOnlyDevices : MidiDevices
    {
        juce::StringArray getInputNames() override { return {}; }
        juce::StringArray getOutputNames() override { return { "queue" }; }
        std::unique_ptr<MidiInputPort> openInput (const juce::String&, int, MidiInputReceiver&) override { return {}; }
        std::unique_ptr<MidiOutputPort> openOutput (const juce::String& name, int) override
        {
            return name == "queue" ? std::make_unique<QueueOnlyOutputPort> ("queue") : nullptr;
        }
    };

    // The current devices are shared by the whole process, so the former ones are put back at the
    // end. The inner block makes the port go before that, while the devices it was opened on are
    // still current.
    const auto previous = MidiDevices::current();
    MidiDevices::setCurrent (std::make_shared<QueueOnlyDevices>());
    {
        MIDI_OUT_Control port;
        port.Activate_Port (1);
        ASSERT_TRUE (port.portOpen);

        const auto noteOn = juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90);
        port.Send_MESSAGE_AFTER (noteOn, 1, 20, 48000.0);   // first use may settle JUCE's own state

        // A host's System Exclusive message as its block holds it: a whole
        // program dump's length.
        std::vector<juce::uint8> dump (2346, 0x11);
        dump.front() = 0xF0;
        dump.back() = 0xF7;

        // Starts after the port, the note and the dump exist, so their own allocations stay out of
        // the count.
        AllocationCountingScope counting;
        for (int i = 0; i < 1000; ++i)
        {
            // Positions run through a block of 512 samples, and each tenth round adds a dump, 100
            // in all, through the overload that takes raw bytes.
            port.Send_MESSAGE_AFTER (noteOn, i % 512, 20, 48000.0);
            port.Send_CC (1, 1, i & 127);
            if (i % 10 == 0)
                port.Send_MESSAGE_AFTER (dump.data(), (int) dump.size(), i % 512, 20, 48000.0);
        }
        EXPECT_EQ (counting.count(), 0);
    }
    MidiDevices::setCurrent (previous);
}

TEST_F (OutputPortTest, SendsFromManyThreadsWhileThePortReopens)
{
    std::atomic<bool> stop { false };
    std::vector<std::thread> senders;

    // Each lambda loops until stop is set, and keeps sending during the moments when the port is
    // closed or on the other device.
    senders.emplace_back ([&] { while (! stop) port.Send_MESSAGE_AFTER (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1), 100, 20, 48000.0); });
    senders.emplace_back ([&] { while (! stop) port.Send_CC (1, 74, 3); });
    senders.emplace_back ([&] { while (! stop) port.Send_SYSEX (makeSysex (300)); });
    // Timed messages need someone to deliver them; this thread does so while the others send and
    // the port changes hands.
    senders.emplace_back ([&] { while (! stop) output.deliverDue(); });

    for (int round = 0; round < 50; ++round)
    {
        // Even rounds open "Other", odd ones "Synth In", so the last round, 49, ends on the device
        // under test.
        port.Activate_Port (round % 2 == 0 ? 2 : 1);
        // The timed notes are due about 22 ms after they are sent (20 + 100 / 48), so steps of 5
        // ms let them come due some five rounds later, in the middle of the switching.
        clock.advance (5.0);
        std::this_thread::yield();
    }

    stop = true;
    for (auto& t : senders)
        t.join();

    // Every long dump that reached this device left whole, in one call.
    const auto expected = makeSysex (300);
    for (const auto& record : output.delivered())
    {
        // Leaves the untimed System Exclusive messages, which are the 300-byte dumps. Their number
        // is not checked, because it depends on how the threads happen to run.
        if (! record.message.isSysEx() || record.timed)
            continue;
        EXPECT_TRUE (juce::MemoryBlock (record.message.getRawData(), (size_t) record.message.getRawDataSize()) == expected);
    }
}

//==============================================================================
TEST (MidiOutLatency, OffsetByModeAndRateIndex)
{
    struct Case
    {
        int mode;
        int rateIndex;
        int expected;
    };

    // Modes 0 and 99 read the given values by rate index, 400 reads the seventh value whatever the
    // index, and 401 to 403 have fixed tables of their own. Index 6 is thus valid for mode 0 (99)
    // but past the end for 401 (0). Unknown modes and negative indexes give 0.
    const Case cases[] = {
        // clang-format off
        { 0, 0, 10 }, { 0, 5, 15 }, { 0, 6, 99 }, { 0, 7, 0 }, { 0, -1, 0 }, { 99, 2, 12 },
        { 400, 0, 99 }, { 400, 5, 99 },
        { 401, 0, 66 }, { 401, 5, 20 }, { 401, 6, 0 },
        { 402, 0, 67 }, { 402, 3, 31 }, { 402, 5, 20 },
        { 403, 0, 138 }, { 403, 4, 45 }, { 403, 5, 40 }, { 403, 6, 0 }, { 403, -1, 0 },
        { 100, 0, 0 }, { 404, 0, 0 }, { -1, 0, 0 },
        // clang-format on
    };

    MidiOutLatency latency;
    juce::MemoryBlock settings (400, true);
    latency.SetSyncModes (0, { 10, 11, 12, 13, 14, 15, 99 }, settings);

    for (const auto& c : cases)
    {
        // Set directly, which changes the mode and leaves the values from SetSyncModes in place.
        latency.latencyMode = c.mode;
        EXPECT_EQ (latency.GetOffSet (c.rateIndex), c.expected) << c.mode << " / " << c.rateIndex;
    }

    // Fewer than seven values: USER and the missing rates read 0.
    latency.SetSyncModes (400, { 5, 6 }, settings);
    // The call above also switched to mode 400, so index 0 asks for the seventh value, which was
    // not given. Back in mode 0, index 1 reads the new 6, and index 2 reads 0, not the 12 of the
    // earlier call.
    EXPECT_EQ (latency.GetOffSet (0), 0);
    latency.latencyMode = 0;
    EXPECT_EQ (latency.GetOffSet (1), 6);
    EXPECT_EQ (latency.GetOffSet (2), 0);

    EXPECT_EQ (MidiOutLatency::modeName (402), "MEDIUM");
    EXPECT_EQ (MidiOutLatency::modeName (400), "USER");
}

TEST (MidiOutLatency, LoadsAndStoresTheSettingsSlots)
{
    // Slots are 32-bit big-endian numbers at byte offsets; the caller must keep offset + 4 within
    // the block, as nothing is checked here.
    auto slot = [] (const juce::MemoryBlock& b, int offset) {
        return (int) juce::ByteOrder::bigEndianInt (static_cast<const char*> (b.getData()) + offset);
    };

    // No marker yet: the defaults are written; outside Logic the per-rate mode holds.
    juce::MemoryBlock fresh (400, true);
    // A leftover value without the marker at offset 68 must not be believed: the load overwrites
    // it with the default 0.
    fresh[172] = 7;
    MidiOutLatency plain;
    plain.GetSyncModes (fresh, 0);
    EXPECT_EQ (slot (fresh, 68), 333);
    EXPECT_EQ (slot (fresh, 172), 0);
    // The stored default mode is 402 even though the mode in force below is 0: what is saved and
    // what applies outside Logic are separate.
    EXPECT_EQ (slot (fresh, 196), 402);
    EXPECT_EQ (slot (fresh, 200), 0);
    EXPECT_EQ (plain.logicHost.load(), 0);
    EXPECT_EQ (plain.latencyMode.load(), 0);
    EXPECT_EQ (plain.latencyValues.size(), 7);

    // Stored values and mode; in Logic the stored mode applies.
    juce::MemoryBlock stored (400, true);
    MidiOutLatency writer;
    writer.SetSyncModes (401, { 1, 2, 3, 4, 5, 6, 77 }, stored);
    // The list jumps from 192 to 200 because the mode sits between the sixth and the seventh
    // value, at 196.
    const int offsets[] = { 172, 176, 180, 184, 188, 192, 200 };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (slot (stored, offsets[i]), i < 6 ? i + 1 : 77);
    EXPECT_EQ (slot (stored, 196), 401);

    MidiOutLatency logic;
    logic.GetSyncModes (stored, HostCodes::logic);
    EXPECT_EQ (logic.logicHost.load(), 1);
    EXPECT_EQ (logic.latencyMode.load(), 401);
    EXPECT_EQ (logic.latencyValues[6], 77);
    // 20 comes from the fixed table of mode 401; the stored value for this rate, 6, is kept but
    // not used.
    EXPECT_EQ (logic.GetOffSet (5), 20);

    MidiOutLatency other;
    // The same block with mode 401 in it, but another host: the mode stays 0, and index 2 reads
    // the third stored value.
    other.GetSyncModes (stored, 4);
    EXPECT_EQ (other.latencyMode.load(), 0);
    EXPECT_EQ (other.GetOffSet (2), 3);

    // A second load reads the block again: its values replace the first
    // ones, the table keeps its seven.
    juce::MemoryBlock changed (400, true);
    writer.SetSyncModes (400, { 11, 12, 13, 14, 15, 16, 99 }, changed);
    logic.GetSyncModes (changed, HostCodes::logic);
    EXPECT_EQ (logic.latencyValues.size(), 7);
    EXPECT_EQ (logic.latencyValues[2], 13);
    EXPECT_EQ (logic.latencyValues[6], 99);
    // The stored mode is now 400, so index 0 gives the seventh value, 99, and not the 11 stored
    // for that rate.
    EXPECT_EQ (logic.GetOffSet (0), 99);

    // Missing values are stored as 0; a short block takes no write outside it.
    juce::MemoryBlock partial (400, true);
    // Filled with ones first, so that a slot reading 0 proves it was written and not merely left
    // alone.
    partial.fillWith (0xff);
    writer.SetSyncModes (400, { 9 }, partial);
    EXPECT_EQ (slot (partial, 172), 9);
    EXPECT_EQ (slot (partial, 176), 0);
    EXPECT_EQ (slot (partial, 200), 0);

    // With 100 bytes only the marker at 68 to 71 fits; the value slots from 172 on lie outside and
    // have to be skipped.
    juce::MemoryBlock tiny (100, true);
    writer.SetSyncModes (402, { 1, 2, 3, 4, 5, 6, 7 }, tiny);
    EXPECT_EQ (slot (tiny, 68), 333);
}

TEST (MidiOutLatency, SampleRateIndexTable)
{
    // Rates that are not in the table, zero and negative ones included, fall back to index 0, the
    // same as 44100.
    const std::pair<int, int> rates[] = {
        // clang-format off
        { 44100, 0 }, { 22050, 0 }, { 0, 0 }, { -48000, 0 }, { 48000, 1 }, { 88200, 2 },
        { 96000, 3 }, { 176400, 4 }, { 192000, 5 }, { 384000, 0 },
        // clang-format on
    };

    MidiOutLatency latency;
    for (const auto& [rate, index] : rates)
    {
        latency.SetSampleRate (rate);
        EXPECT_EQ (latency.sampleRateIndex.load(), index) << rate;
    }
}

TEST (MidiOutLatency, HostThreadsReadWhileTheEditorChangesTheValues)
{
    MidiOutLatency latency;
    juce::MemoryBlock settings (400, true);
    std::atomic<bool> stop { false };

    std::thread reader ([&] {
        while (! stop)
            for (int i = 0; i < 7; ++i)
            {
                const int v = latency.GetOffSet (i);
                // 138 is the largest fixed offset (mode 403, index 0) and the editor's values stay
                // at or below 99, so a number outside this range would mean a torn or stray read.
                // A failing ASSERT leaves just this lambda, and the join below still returns.
                ASSERT_TRUE (v >= 0 && v <= 138) << v;
            }
    });

    // Every third round uses mode 0, the others 400 to 404, so the reader meets the given values,
    // the fixed tables and an unknown mode. Round 7, for example, sets mode 402 with 7 as its
    // first value.
    for (int round = 0; round < 2000; ++round)
        latency.SetSyncModes (round % 3 == 0 ? 0 : 400 + round % 5,
                              juce::Array<int> ({ round % 100, 1, 2, 3, 4, 5, 6 }), settings);

    // Must come before the join, as the reader loops until it sees the flag.
    stop = true;
    reader.join();
}

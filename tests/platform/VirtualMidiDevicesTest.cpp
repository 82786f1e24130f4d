/*
 * Tests the virtual MIDI devices that stand in for hardware, the listing and opening of the
 * system's own devices, and the clock that a test can hold. The input tests open a port on a named
 * device, inject messages or raw bytes into the device and check what reaches a recording receiver
 * through the port. The output test goes the other way: messages sent to a port wait in the device
 * until the held clock reaches their due time and the test asks for delivery. Ports deliver input
 * only between start and stop.
 */
#include "platform/Clock.h"
#include "platform/VirtualMidiDevices.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // Keeps what an input delivers, whole messages and partial reports apart.
    struct Recorder : MidiInputReceiver
    {
        // Messages and sources grow together, so the same index in both describes one delivery.
        std::vector<juce::MidiMessage> messages;
        std::vector<int> partialSizes;
        std::vector<MidiInputPort*> sources;

        void handleIncomingMidiMessage (MidiInputPort* source, const juce::MidiMessage& m) override
        {
            messages.push_back (m);
            sources.push_back (source);
        }

        // Only the running byte count is kept; the bytes themselves are checked later on the whole
        // message.
        void handlePartialSysexMessage (MidiInputPort*, const juce::uint8*, int numBytesSoFar, double) override
        {
            partialSizes.push_back (numBytesSoFar);
        }
    };

    // Builds a message of the given size, which must be at least 2 so that the start and end bytes
    // have separate places.
    std::vector<juce::uint8> makeSysex (int size)
    {
        std::vector<juce::uint8> data ((size_t) size);
        // The mask keeps each data byte below 0x80. A higher value would read as a status byte and
        // cut the message short.
        for (int i = 0; i < size; ++i)
            data[(size_t) i] = (juce::uint8) ((i * 7 + 3) & 0x7f);
        data.front() = 0xf0;
        data.back() = 0xf7;
        return data;
    }

    // Copies the raw bytes out, so that two messages can be compared by content.
    std::vector<juce::uint8> bytesOf (const juce::MidiMessage& m)
    {
        return { m.getRawData(), m.getRawData() + m.getRawDataSize() };
    }
}

TEST (VirtualMidiDevices, ListsInOrderAndOpensOnlyANameInTheList)
{
    VirtualMidiDevices devices;
    devices.addInput ("Synth Out");
    devices.addInput ("Keyboard");
    devices.addOutput ("Synth In");

    EXPECT_EQ (devices.getInputNames(), juce::StringArray ({ "Synth Out", "Keyboard" }));
    EXPECT_EQ (devices.getOutputNames(), juce::StringArray ({ "Synth In" }));

    Recorder recorder;
    // An empty name, a name found only among the outputs and one differing only in case must fail
    // at each position, in range or not.
    for (const char* name : { "", "Synth In", "keyboard" })
        for (int position : { -1, 0, 1, 1000 })
            EXPECT_EQ (devices.openInput (name, position, recorder), nullptr) << name << position;
    for (const char* name : { "", "Synth Out" })
        EXPECT_EQ (devices.openOutput (name, 0), nullptr) << name;

    // The name decides; a position that no longer holds it is passed over.
    auto input = devices.openInput ("Keyboard", 0, recorder);
    ASSERT_NE (input, nullptr);
    EXPECT_EQ (input->getName(), "Keyboard");
    // Keyboard is entry 1, so the stale position 0, which holds Synth Out, did not decide what was
    // opened.
    EXPECT_EQ (devices.getInput (1)->getOpenCount(), 1);
    // Destroying the port is what closes the device.
    input.reset();
    EXPECT_EQ (devices.getInput (1)->getOpenCount(), 0);
}

TEST (VirtualMidiDevices, TwoDevicesOfOneNameAreToldApartByPosition)
{
    VirtualMidiDevices devices;
    auto& first = devices.addInput ("USB MIDI");
    auto& second = devices.addInput ("USB MIDI");

    Recorder recorder;
    // Position 1 picks the second device and 0 the first. Positions 7 and -1 are outside the list,
    // so the first device of that name is taken.
    const struct
    {
        int position;
        VirtualMidiInputDevice* opened;
    } cases[] = { { 1, &second }, { 0, &first }, { 7, &first }, { -1, &first } };

    for (const auto& c : cases)
    {
        auto port = devices.openInput ("USB MIDI", c.position, recorder);
        ASSERT_NE (port, nullptr);
        EXPECT_EQ (c.opened->getOpenCount(), 1) << c.position;
        // The sum shows that the other device stayed closed. It holds on each pass because the
        // port of the pass before was destroyed at the end of the loop body.
        EXPECT_EQ (first.getOpenCount() + second.getOpenCount(), 1) << c.position;
    }
}

TEST (VirtualMidiDevices, DevicesComeAndGoWhileOpenPortsWork)
{
    VirtualMidiDevices devices;
    auto& synth = devices.addInput ("Synth Out");
    // Declared before the port, so it is destroyed after it and outlives the deliveries made
    // through it.
    Recorder recorder;
    auto port = devices.openInput ("Synth Out", 0, recorder);
    port->start();

    // The second argument is the place in the list: 0 puts Keyboard ahead of the port's device,
    // which moves to position 1.
    devices.addInput ("Keyboard", 0);
    EXPECT_EQ (devices.getInputNames(), juce::StringArray ({ "Keyboard", "Synth Out" }));

    EXPECT_TRUE (devices.removeInput ("Synth Out"));
    EXPECT_FALSE (devices.removeInput ("Synth Out"));
    EXPECT_EQ (devices.getInputNames(), juce::StringArray ({ "Keyboard" }));
    EXPECT_EQ (devices.openInput ("Synth Out", 1, recorder), nullptr);

    // The device has left the list but the open port still uses it, so the reference taken earlier
    // must stay valid and the message must arrive.
    synth.injectMessage (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    EXPECT_EQ (recorder.messages.size(), 1u);
}

TEST (VirtualMidiDevices, InputDeliversOnlyWhileStarted)
{
    VirtualMidiDevices devices;
    auto& device = devices.addInput ("In");
    Recorder recorder;
    auto port = devices.openInput ("In", 0, recorder);

    // A message injected before start is dropped, not queued: of notes 60, 61 and 62 only 61 may
    // arrive.
    device.injectMessage (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    port->start();
    device.injectMessage (juce::MidiMessage::noteOn (1, 61, (juce::uint8) 100));
    port->stop();
    device.injectMessage (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100));

    // An ASSERT leaves the test on failure, which keeps the indexing below it within range.
    ASSERT_EQ (recorder.messages.size(), 1u);
    EXPECT_EQ (recorder.messages[0].getNoteNumber(), 61);
    EXPECT_EQ (recorder.sources[0], port.get());
}

TEST (VirtualMidiDevices, BytesAreParsedAsADriverDoes)
{
    VirtualMidiDevices devices;
    auto& device = devices.addInput ("In");
    Recorder recorder;
    auto port = devices.openInput ("In", 0, recorder);
    port->start();

    // Running status across chunks, a clock byte inside a controller, and a
    // stray data byte with no status before it.
    const juce::uint8 first[] = { 0x05, 0xb0, 0x07, 0xf8, 0x64, 0x0a };
    // 0x05 is dropped. The clock byte 0xf8 comes out first, because the controller around it is
    // still waiting for 0x64. Then 0x0a reuses status 0xb0 and is completed by 0x20 from this
    // second chunk.
    const juce::uint8 second[] = { 0x20, 0x90, 0x3c, 0x40 };
    device.injectBytes (first, (int) sizeof (first));
    device.injectBytes (second, (int) sizeof (second));

    const std::vector<std::vector<juce::uint8>> expected = {
        // clang-format off
        { 0xf8 }, { 0xb0, 0x07, 0x64 }, { 0xb0, 0x0a, 0x20 }, { 0x90, 0x3c, 0x40 },
        // clang-format on
    };
    ASSERT_EQ (recorder.messages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (bytesOf (recorder.messages[i]), expected[i]) << i;
}

TEST (VirtualMidiDevices, SysexInPiecesIsReportedPartlyThenWholeOnce)
{
    VirtualMidiDevices devices;
    auto& device = devices.addInput ("In");
    Recorder recorder;
    auto port = devices.openInput ("In", 0, recorder);
    port->start();

    // 2346 is 9 * 256 + 42, so nine full pieces leave the message open and the last 42 bytes
    // complete it.
    const auto dump = makeSysex (2346);
    device.injectSysexInPieces (dump.data(), (int) dump.size(), 256);

    // Nine unfinished chunks, each reporting every byte received so far.
    ASSERT_EQ (recorder.partialSizes.size(), 9u);
    for (size_t i = 0; i < recorder.partialSizes.size(); ++i)
        EXPECT_EQ (recorder.partialSizes[i], 256 * (int) (i + 1));

    ASSERT_EQ (recorder.messages.size(), 1u);
    EXPECT_TRUE (recorder.messages[0].isSysEx());
    EXPECT_EQ (bytesOf (recorder.messages[0]), dump);

    // A status byte abandons an unfinished message; the next one is whole.
    const juce::uint8 cut[] = { 0xf0, 0x01, 0x2f, 0xc0, 0x05 };
    device.injectBytes (cut, (int) sizeof (cut));
    ASSERT_EQ (recorder.messages.size(), 2u);
    EXPECT_EQ (bytesOf (recorder.messages[1]), (std::vector<juce::uint8> { 0xc0, 0x05 }));
}

TEST (VirtualMidiDevices, OutputRecordsDueTimesAndHoldsPendingWhileStopped)
{
    ScopedTestClock clock (500.0);
    VirtualMidiDevices devices;
    auto& device = devices.addOutput ("Out");
    auto port = devices.openOutput ("Out", 0);
    port->startBackgroundThread();

    std::vector<int> heard;
    // Set before anything is sent, so that note 59, which is due at once, is heard too.
    device.setWireListener ([&] (const juce::MidiMessage& m) { heard.push_back (m.getNoteNumber()); });

    juce::MidiBuffer block;
    // Added out of time order on purpose: the buffer sorts by sample position, so note 60 at
    // sample 0 is sent before note 61 at 480.
    block.addEvent (juce::MidiMessage::noteOn (1, 61, (juce::uint8) 1), 480);
    block.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1), 0);
    port->sendBlockOfMessages (block, 520.0, 48000.0);
    port->sendMessageNow (juce::MidiMessage::noteOn (1, 59, (juce::uint8) 1));

    // The list follows the order of sending, not of due times. Sample 480 at 48000 Hz is 10 ms
    // after the block's start, 520 + 10 = 530, while the immediate message takes the clock's 500.
    const auto sent = device.sent();
    ASSERT_EQ (sent.size(), 3u);
    EXPECT_DOUBLE_EQ (sent[0].dueMs, 520.0);
    EXPECT_DOUBLE_EQ (sent[1].dueMs, 530.0);
    EXPECT_DOUBLE_EQ (sent[2].dueMs, 500.0);
    EXPECT_TRUE (sent[0].timed);
    EXPECT_FALSE (sent[2].timed);

    // The clock now reads 520, so note 60 is due, yet with the thread stopped it stays pending
    // along with note 61.
    clock.advance (20.0);
    port->stopBackgroundThread();
    device.deliverDue();
    EXPECT_EQ (device.getPendingCount(), 2);

    port->startBackgroundThread();
    // A due time equal to the clock counts as due: note 60 goes out at 520, and note 61 follows
    // once the clock reads 530.
    device.deliverDue();
    EXPECT_EQ (device.getPendingCount(), 1);
    clock.advance (10.0);
    device.deliverDue();

    EXPECT_EQ (heard, (std::vector<int> { 59, 60, 61 }));
    const auto wire = device.delivered();
    ASSERT_EQ (wire.size(), 3u);
    EXPECT_DOUBLE_EQ (wire[2].dueMs, 530.0);

    // These are due at 600 and 610 with the clock at 530, so only the clearing can empty the
    // queue.
    port->sendBlockOfMessages (block, 600.0, 48000.0);
    port->clearAllPendingMessages();
    EXPECT_EQ (device.getPendingCount(), 0);
}

TEST (SystemMidiDevices, OpeningANameOutsideTheListFailsQuietly)
{
    // Runs against whatever devices the machine has, perhaps none, so the positions are derived
    // from the counts: before the list, its start, one past its end and well beyond.
    auto system = MidiDevices::createSystemDevices();
    const int inputs = system->getInputNames().size();
    const int outputs = system->getOutputNames().size();

    struct Ignore : MidiInputReceiver
    {
        void handleIncomingMidiMessage (MidiInputPort*, const juce::MidiMessage&) override {}
    } ignore;

    const juce::String absent = "Tessaline: no such device";
    for (int index : { -1, 0, inputs, inputs + 7 })
    {
        EXPECT_EQ (system->openInput (absent, index, ignore), nullptr) << index;
        EXPECT_EQ (system->openInput ({}, index, ignore), nullptr) << index;
    }
    for (int index : { -1, 0, outputs, outputs + 7 })
    {
        EXPECT_EQ (system->openOutput (absent, index), nullptr) << index;
        EXPECT_EQ (system->openOutput ({}, index), nullptr) << index;
    }
}

TEST (MidiDevicesCurrent, ATestInstallsVirtualDevicesAndPutsThePreviousBack)
{
    const auto before = MidiDevices::current();
    {
        ScopedVirtualMidiDevices devices;
        devices->addOutput ("Virtual");
        // Compares addresses, to show that the current devices are the very object the scope owns
        // and not a copy.
        EXPECT_EQ (MidiDevices::current().get(), &*devices);
        EXPECT_EQ (MidiDevices::current()->getOutputNames(), juce::StringArray ({ "Virtual" }));
    }
    EXPECT_EQ (MidiDevices::current(), before);
}

TEST (Clock, HeldByATestMovesOnlyByHand)
{
    {
        ScopedTestClock clock (1234.5);
        EXPECT_TRUE (Clock::isHeldByTest());
        EXPECT_DOUBLE_EQ (Clock::nowMs(), 1234.5);
        // The values are exact in binary, and time moves by just the step given, in milliseconds.
        clock.advance (0.25);
        EXPECT_DOUBLE_EQ (Clock::nowMs(), 1234.75);
    }
    EXPECT_FALSE (Clock::isHeldByTest());
    const double a = Clock::nowMs();
    // Two reads may fall on the same tick, so the later one may equal the earlier but not precede
    // it.
    EXPECT_GE (Clock::nowMs(), a);
}

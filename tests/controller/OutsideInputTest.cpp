// Inputs from outside that once went wrong, kept as fixtures: each test feeds
// the bytes that showed the fault and checks what must come of them.

#include "platform/HostRecognition.h"
#include "support/HostHarness.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    bool sameBytes (const juce::MidiMessage& m, const std::vector<juce::uint8>& bytes)
    {
        return m.getRawDataSize() == (int) bytes.size()
               && std::memcmp (m.getRawData(), bytes.data(), bytes.size()) == 0;
    }

    // A 32-bit big-endian slot of the settings block.
    void putSlot (juce::MemoryBlock& block, int slot, juce::uint32 value)
    {
        for (int i = 0; i < 4; ++i)
            block[(size_t) (slot + i)] = (char) (value >> (24 - 8 * i));
    }
}

// Several long messages of the host, due at once, leave the output port whole
// and in order. The port's queue hands each one over in the same message
// object; the storage of the one before must go with it (the
// AddressSanitizer variant reports it otherwise), and so must the storage of
// the last, so nothing of them stays behind.
TEST (OutsideInput, LongHostMessagesDueTogetherLeaveWholeAndInOrder)
{
    HostHarness host;
    host.runBlock();
    host.takeSent();
    host.synthOut().clearLogs();

    // The host block that showed it held a nine-byte event starting FF, found
    // at sample 9577 of a block at 1 Hz; that one is no whole MIDI message and
    // now stays behind. Two System Exclusive messages stand beside it.
    const std::vector<std::vector<juce::uint8>> events = {
        { 0xF0, 0x01, 0x2F, 0x0E, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0xF7 },
        { 0xFF, 0xFF, 0xFF, 0xFF, 0x6C, 0x65, 0xC3, 0xDC, 0xDC },
        { 0xF0, 0x01, 0x2F, 0x0F, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xF7 },
    };

    juce::MidiBuffer block;
    for (size_t i = 0; i < events.size(); ++i)
        block.addEvent (events[i].data(), (int) events[i].size(), (int) i * 10);

    host.runBlock (block);
    host.clock.advance (1000.0);
    host.synthOut().deliverDue();

    std::vector<juce::MidiMessage> left;
    for (const auto& record : host.synthOut().delivered())
        if (record.message.getRawDataSize() > 8)
            left.push_back (record.message);

    ASSERT_EQ (left.size(), 2u);
    EXPECT_TRUE (sameBytes (left[0], events[0]));
    EXPECT_TRUE (sameBytes (left[1], events[2]));
    EXPECT_EQ (host.synthOut().getPendingCount(), 0);
}

// Only whole messages are taken from the MIDI ports and the host: exactly the
// bytes the status byte asks for, each after the first a data byte. The
// fixtures are what showed it: the whole message C7 C7 from the synthesizer's
// port and CC CC from the host each made 199 or 204 the current program (the
// selection landed in the next bank), and a lone B0 from the keyboard had its
// controller number read from beyond it and reached the synthesizer cut short.
TEST (OutsideInput, MessagesThatAreNotWholeAreDropped)
{
    HostHarness host;
    auto& state = host.state();
    state.Activate_MIDI_KBD (2);   // "Keys"
    auto devices = std::dynamic_pointer_cast<VirtualMidiDevices> (MidiDevices::current());
    ASSERT_NE (devices, nullptr);
    auto& keys = *devices->getInput (1);
    host.runBlock();
    constexpr bool gui = true, toSynth = false, toHost = false;
    state.PROGRAM_MESSAGE (2 * 128 + 5, gui, toSynth, toHost);
    host.takeSent();
    const auto edit = state.workingBank.editBuffer;

    const std::vector<std::vector<juce::uint8>> notWhole = {
        // clang-format off
        { 0xB0 }, { 0xB0, 0x07 }, { 0xB0, 0x07, 0x64, 0x00 }, { 0xC7, 0xC7 }, { 0xE0, 0x00, 0xC0 },
        // clang-format on
    };
    for (const auto& bytes : notWhole)
    {
        const juce::MidiMessage m (bytes.data(), (int) bytes.size());
        keys.injectMessage (m);
        host.synthIn().injectMessage (m);
    }

    const juce::uint8 fromHost[] = { 0xCC, 0xCC, 0xCC };
    juce::MidiBuffer block;
    block.addEvent (fromHost, 3, 0);
    host.runBlock (block);
    host.dispatchHop();

    EXPECT_EQ (state.currentBank.load(), 2);
    EXPECT_EQ (state.currentProgram.load(), 5);
    EXPECT_EQ (state.workingBank.editBuffer, edit);
    EXPECT_TRUE (host.takeSent().empty());

    // A whole controller from the keyboard still passes.
    keys.injectMessage (juce::MidiMessage::controllerEvent (1, 7, 100));
    const auto sent = host.takeSent();
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_TRUE (sameBytes (sent[0].message, { 0xB0, 0x07, 0x64 }));
}

// Latency values in the settings file beyond what the latency panel sets
// (0 to 1000 ms) are held to that range, so no message is timed before now or
// days late. The fixture is the settings file that showed it: user mode in
// Logic, its user value -16,777,216 ms.
TEST (OutsideInput, LatencyValuesFromTheSettingsFileAreHeldToThePanelsRange)
{
    juce::MemoryBlock found (400, true);
    found[0] = found[1] = found[2] = (char) 0xFF;
    found[3] = 100;
    found[63] = 1;
    putSlot (found, MidiOutLatency::markerSlot, MidiOutLatency::markerValue);
    putSlot (found, 148, 0x2C);
    putSlot (found, MidiOutLatency::modeSlot, MidiOutLatency::userMode);
    putSlot (found, MidiOutLatency::userValueSlot, 0xFF000000);

    MidiOutLatency logic;
    logic.GetSyncModes (found, HostCodes::logic);
    EXPECT_EQ (logic.GetOffSet (0), 0);

    // The per-rate values, outside Logic.
    struct Case
    {
        juce::uint32 stored;
        int ms;
    };
    const Case cases[] = { { 0x7FFFFFFF, 1000 }, { 0xFFFFFFFB, 0 }, { 1001, 1000 }, { 1000, 1000 }, { 15, 15 }, { 0, 0 } };
    for (const auto& c : cases)
    {
        auto block = found;
        for (int rate = 0; rate < 6; ++rate)
            putSlot (block, MidiOutLatency::firstValueSlot + 4 * rate, c.stored);

        MidiOutLatency plain;
        plain.GetSyncModes (block, HostCodes::unknown);
        for (int rate = 0; rate < 6; ++rate)
            EXPECT_EQ (plain.GetOffSet (rate), c.ms) << "stored " << c.stored << " at rate " << rate;
    }
}

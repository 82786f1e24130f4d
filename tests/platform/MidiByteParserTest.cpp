/*
 * Feeds raw MIDI bytes to the parser and compares the messages its callback hands out. One test
 * runs a table of streams, each through a fresh parser in a single call. The other spreads SysEx
 * bytes over four calls to one parser and watches the pending size and the allocation count.
 * Messages are expected in the order they complete, so a real-time byte comes out ahead of the
 * message it interrupts.
 */
#include "platform/MidiByteParser.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using Bytes = std::vector<juce::uint8>;

    // The bytes are copied inside the callback, so the result does not depend on how long the
    // parser keeps its own storage.
    std::vector<Bytes> parse (int maxSysexBytes, const Bytes& stream)
    {
        MidiByteParser parser (maxSysexBytes);
        std::vector<Bytes> messages;
        parser.feed (stream.data(), (int) stream.size(), [&] (MidiByteParser::Message m) {
            messages.emplace_back (m.data, m.data + m.size);
        });
        return messages;
    }
}

TEST (MidiByteParser, YieldsWholeMessagesFromAByteStream)
{
    struct Case
    {
        const char* what;
        int maxSysex;
        Bytes stream;
        std::vector<Bytes> expected;
    };

    // The SysEx limit counts F0 and F7 as well: with a limit of 6, F0 01 02 03 04 F7 passes, and
    // one more data byte makes 7 and loses the whole message.
    const Case cases[] = {
        { "running status", 16, { 0x90, 0x3c, 0x40, 0x3e, 0x41, 0x80, 0x3c, 0x00 }, { { 0x90, 0x3c, 0x40 }, { 0x90, 0x3e, 0x41 }, { 0x80, 0x3c, 0x00 } } },
        { "program change and channel pressure, with running status", 16, { 0xc0, 0x05, 0x06, 0xd1, 0x40 }, { { 0xc0, 0x05 }, { 0xc0, 0x06 }, { 0xd1, 0x40 } } },
        { "real-time byte inside a channel message", 16, { 0xb0, 0x07, 0xf8, 0x64 }, { { 0xf8 }, { 0xb0, 0x07, 0x64 } } },
        { "real-time bytes inside a SysEx", 16, { 0xf0, 0x01, 0xfe, 0x02, 0xff, 0xf7 }, { { 0xfe }, { 0xff }, { 0xf0, 0x01, 0x02, 0xf7 } } },
        { "SysEx abandoned by a status byte, which is taken", 16, { 0xf0, 0x01, 0x2f, 0xc0, 0x05 }, { { 0xc0, 0x05 } } },
        { "SysEx abandoned by a new SysEx", 16, { 0xf0, 0x01, 0xf0, 0x02, 0xf7 }, { { 0xf0, 0x02, 0xf7 } } },
        { "SysEx of exactly the limit, then one byte over", 6, { 0xf0, 0x01, 0x02, 0x03, 0x04, 0xf7, 0xf0, 0x01, 0x02, 0x03, 0x04, 0x05, 0xf7 }, { { 0xf0, 0x01, 0x02, 0x03, 0x04, 0xf7 } } },
        { "oversize SysEx dropped whole, the stream goes on", 6, { 0xf0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xf7, 0x90, 0x3c, 0x40 }, { { 0x90, 0x3c, 0x40 } } },
        { "data bytes with no status are passed over", 16, { 0x05, 0x06, 0x90, 0x3c, 0x40 }, { { 0x90, 0x3c, 0x40 } } },
        { "SysEx ends running status", 16, { 0x90, 0x3c, 0x40, 0xf0, 0x01, 0xf7, 0x3e, 0x41 }, { { 0x90, 0x3c, 0x40 }, { 0xf0, 0x01, 0xf7 } } },
        { "a status byte cuts a channel message short", 16, { 0x90, 0x3c, 0xb0, 0x07, 0x64 }, { { 0xb0, 0x07, 0x64 } } },
        { "system common messages, which end running status", 16, { 0xf2, 0x10, 0x20, 0xf3, 0x05, 0xf1, 0x31, 0x90, 0x3c, 0x40, 0xf6, 0x3e, 0x41 }, { { 0xf2, 0x10, 0x20 }, { 0xf3, 0x05 }, { 0xf1, 0x31 }, { 0x90, 0x3c, 0x40 }, { 0xf6 } } },
        { "a stray F7 is passed over and keeps running status", 16, { 0x90, 0x3c, 0xf7, 0x40, 0xf7, 0x3e, 0x41 }, { { 0x90, 0x3c, 0x40 }, { 0x90, 0x3e, 0x41 } } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parse (c.maxSysex, c.stream), c.expected) << c.what;
}

TEST (MidiByteParser, KeepsAnUnfinishedSysexAcrossChunksWithoutAllocating)
{
    MidiByteParser parser (8);
    std::vector<int> sizes;
    // Room is reserved up front, because a growing vector in the callback would show up in the
    // allocation count.
    sizes.reserve (8);
    const auto collect = [&sizes] (MidiByteParser::Message m) { sizes.push_back (m.size); };
    const auto feed = [&] (const Bytes& chunk) {
        parser.feed (chunk.data(), (int) chunk.size(), collect);
        return parser.pendingSysex().size;
    };

    const Bytes first { 0x90, 0x3c, 0x40, 0xf0, 0x01, 0x02 };
    const Bytes second { 0xf8, 0x03, 0x04 };
    const Bytes third { 0x05, 0x06, 0x07, 0x08 };
    const Bytes last { 0xf7, 0xf0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xf7 };

    // The chunks are built before counting starts, so the count covers the feeding alone.
    const AllocationCountingScope allocations;
    EXPECT_EQ (feed (first), 3);
    // The F8 is handed out at once and does not join the SysEx: 3 pending bytes plus 03 and 04
    // make 5.
    EXPECT_EQ (feed (second), 5);
    // Four more bytes would make 9, one past the limit of 8.
    EXPECT_EQ (feed (third), 0) << "past the limit it is no longer pending";
    EXPECT_EQ (feed (last), 0);
    EXPECT_EQ (allocations.count(), 0);

    // The 3 is the note, the 1 is the F8, and the 8 is the second SysEx, which just fits. The F7
    // that closes the dropped one yields nothing.
    EXPECT_EQ (sizes, (std::vector<int> { 3, 1, 8 }));
}

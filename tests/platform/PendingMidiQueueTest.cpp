#include "platform/PendingMidiQueue.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace
{
    using Bytes = std::vector<juce::uint8>;

    Bytes messageOf (int length, int seed)
    {
        Bytes bytes ((size_t) length, (juce::uint8) (seed & 0x7F));
        bytes.front() = 0xF0;
        if (length > 1)
            bytes.back() = 0xF7;
        return bytes;
    }

    struct Taken
    {
        Bytes bytes;
        double dueMs;
    };

    std::vector<Taken> takeDue (PendingMidiQueue& queue, double nowMs)
    {
        std::vector<Taken> taken;
        while (queue.popDue (nowMs, [&] (const juce::uint8* data, int size, double due)
                             { taken.push_back ({ Bytes (data, data + size), due }); }))
        {
        }
        return taken;
    }
}

// Against a plain model: messages of every length, queued and taken in a
// random interleaving, leave in due order (queue order among equal times) with
// their bytes intact, while the small arena is compacted many times over.
TEST (PendingMidiQueue, LeavesInDueThenQueueOrderWithBytesIntactAcrossCompactions)
{
    PendingMidiQueue queue (64, 4096);
    std::multimap<double, Bytes> model;   // equal keys keep insertion order
    std::mt19937 random (7);
    double now = 0.0;
    int refused = 0;

    for (int round = 0; round < 20000; ++round)
    {
        if (random() % 3 != 0)
        {
            const int length = random() % 8 == 0 ? 1 + (int) (random() % 1500) : 1 + (int) (random() % 3);
            const double due = now + (double) (random() % 40);   // many equal due times
            const auto bytes = messageOf (length, round);

            if (queue.add (bytes.data(), (int) bytes.size(), due))
                model.emplace (due, bytes);
            else
                ++refused;
        }
        else
        {
            now += 5.0;
            for (const auto& taken : takeDue (queue, now))
            {
                ASSERT_FALSE (model.empty());
                EXPECT_EQ (taken.dueMs, model.begin()->first);
                ASSERT_EQ (taken.bytes, model.begin()->second) << "round " << round;
                model.erase (model.begin());
            }
            ASSERT_TRUE (model.empty() || model.begin()->first > now);
        }
        ASSERT_EQ (queue.size(), (int) model.size());
    }

    EXPECT_GT (refused, 0);   // the small capacity was reached now and then
}

TEST (PendingMidiQueue, RefusesWhatFindsNoRoomAndKeepsWhatItHolds)
{
    PendingMidiQueue queue (3, 100);
    const auto note = messageOf (3, 1);
    const auto longer = messageOf (60, 2);
    const auto tooLong = messageOf (101, 3);

    EXPECT_FALSE (queue.add (tooLong.data(), (int) tooLong.size(), 0.0));
    EXPECT_FALSE (queue.add (nullptr, 3, 0.0));
    EXPECT_FALSE (queue.add (note.data(), 0, 0.0));

    EXPECT_TRUE (queue.add (longer.data(), (int) longer.size(), 10.0));
    EXPECT_FALSE (queue.add (longer.data(), (int) longer.size(), 5.0));   // 120 bytes of 100
    EXPECT_TRUE (queue.add (note.data(), (int) note.size(), 20.0));
    EXPECT_TRUE (queue.add (note.data(), (int) note.size(), 30.0));
    EXPECT_FALSE (queue.add (note.data(), (int) note.size(), 1.0));       // four messages of three
    EXPECT_EQ (queue.size(), 3);
    EXPECT_EQ (queue.nextDueMs(), 10.0);

    // Once the long one has left, its room serves again.
    const auto first = takeDue (queue, 10.0);
    ASSERT_EQ (first.size(), 1u);
    EXPECT_EQ (first[0].bytes, longer);
    EXPECT_TRUE (queue.add (longer.data(), (int) longer.size(), 5.0));

    const auto rest = takeDue (queue, 100.0);
    ASSERT_EQ (rest.size(), 3u);
    EXPECT_EQ (rest[0].bytes, longer);
    EXPECT_EQ (rest[1].bytes, note);
}

TEST (PendingMidiQueue, QueueingAndTakingLongMessagesDoNotAllocate)
{
    PendingMidiQueue queue (256, 1 << 14);
    const auto dump = messageOf (2346, 5);
    const auto note = messageOf (3, 6);
    juce::MidiBuffer block;
    block.ensureSize (8192);
    block.addEvent (dump.data(), (int) dump.size(), 10);
    block.addEvent (note.data(), (int) note.size(), 20);

    AllocationCountingScope counting;
    double now = 0.0;
    std::int64_t delivered = 0;
    for (int i = 0; i < 2000; ++i)
    {
        queue.addBlock (block, now, 48000.0, [] (const juce::uint8*, int, double) {});
        queue.add (note.data(), (int) note.size(), now + 3.0);
        now += 1.0;
        while (queue.popDue (now, [&] (const juce::uint8* data, int size, double) { delivered += data[size - 1]; })) {}
    }

    EXPECT_EQ (counting.count(), 0);
    EXPECT_GT (delivered, 0);
}

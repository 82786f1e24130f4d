/*
 * Exercises a queue that holds MIDI messages until they are due and hands them out through a
 * callback. A long random run is compared with a sorted map, a short scripted one covers refused
 * input, reuse of room and growth, and a last one counts allocations under steady load. Time is a
 * plain number passed in by the tests, so nothing here waits.
 */
#include "platform/PendingMidiQueue.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace
{
    using Bytes = std::vector<juce::uint8>;

    // The seed fills the middle, so a mix-up between long messages shows in the bytes. A length of
    // 1 leaves a lone F0, and a length of 0 must not be asked for, as front() needs an element.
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

    // Pops until the queue reports nothing more due at nowMs. The work is done in the loop
    // condition, and the bytes are copied while the callback runs.
    std::vector<Taken> takeDue (PendingMidiQueue& queue, double nowMs)
    {
        std::vector<Taken> taken;
        while (queue.popDue (nowMs, [&] (const juce::uint8* data, int size, double due) { taken.push_back ({ Bytes (data, data + size), due }); }))
        {
        }
        return taken;
    }
}

// Against a plain model: messages of every length, queued and taken in a
// random interleaving, leave in due order (queue order among equal times) with
// their bytes intact, while a small arena is compacted, and grown past its
// capacity, many times over. Nothing is ever dropped.
TEST (PendingMidiQueue, LeavesInDueThenQueueOrderWithBytesIntactAcrossCompactionsAndGrowth)
{
    PendingMidiQueue queue (16, 1024);
    std::multimap<double, Bytes> model;   // equal keys keep insertion order
    std::mt19937 random (7);
    double now = 0.0;

    for (int round = 0; round < 20000; ++round)
    {
        if (random() % 3 != 0)
        {
            // About one message in eight may be up to 1500 bytes long, more than the 1024 the
            // queue starts with. The length is at least 1, since an empty message would be
            // refused.
            const int length = random() % 8 == 0 ? 1 + (int) (random() % 1500) : 1 + (int) (random() % 3);
            const double due = now + (double) (random() % 40);   // many equal due times
            const auto bytes = messageOf (length, round);

            ASSERT_TRUE (queue.add (bytes.data(), (int) bytes.size(), due));
            model.emplace (due, bytes);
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
            // A message due exactly at now must have left, so what remains is strictly later.
            ASSERT_TRUE (model.empty() || model.begin()->first > now);
        }
        ASSERT_EQ (queue.size(), (int) model.size());
    }
}

TEST (PendingMidiQueue, TakesEverythingButEmptyMessagesAndReusesTheRoomOfThoseThatLeft)
{
    PendingMidiQueue queue (3, 100);
    const auto note = messageOf (3, 1);
    const auto longer = messageOf (60, 2);
    const auto beyond = messageOf (250, 3);

    EXPECT_FALSE (queue.add (nullptr, 3, 0.0));
    EXPECT_FALSE (queue.add (note.data(), 0, 0.0));
    EXPECT_EQ (queue.size(), 0);

    EXPECT_TRUE (queue.add (longer.data(), (int) longer.size(), 10.0));
    EXPECT_TRUE (queue.add (note.data(), (int) note.size(), 20.0));
    const auto first = takeDue (queue, 10.0);
    ASSERT_EQ (first.size(), 1u);
    EXPECT_EQ (first[0].bytes, longer);

    // The room the long one held serves again without growing.
    {
        AllocationCountingScope counting;
        // 60 + 3 + 60 bytes would not fit in 100, so this succeeds without allocating only if the
        // first 60 are used again.
        EXPECT_TRUE (queue.add (longer.data(), (int) longer.size(), 5.0));
        EXPECT_EQ (counting.count(), 0);
    }

    // Past both capacities the queue grows instead of dropping.
    EXPECT_TRUE (queue.add (beyond.data(), (int) beyond.size(), 30.0));
    // Queued last but due first: the four leave at 1, 5, 20 and 30.
    EXPECT_TRUE (queue.add (note.data(), (int) note.size(), 1.0));
    EXPECT_EQ (queue.size(), 4);

    const auto rest = takeDue (queue, 100.0);
    ASSERT_EQ (rest.size(), 4u);
    EXPECT_EQ (rest[0].bytes, note);
    EXPECT_EQ (rest[1].bytes, longer);
    EXPECT_EQ (rest[2].bytes, note);
    EXPECT_EQ (rest[3].bytes, beyond);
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
        // A round queues 2346 + 3 + 3 = 2352 bytes, so 2000 rounds pass about 4.7 million bytes
        // through an arena of 16384. Room has to be reclaimed all the time for the count to stay
        // at zero.
        queue.addBlock (block, now, 48000.0, [] (const juce::uint8*, int, double) {});
        queue.add (note.data(), (int) note.size(), now + 3.0);
        now += 1.0;
        while (queue.popDue (now, [&] (const juce::uint8* data, int size, double) { delivered += data[size - 1]; }))
        {
        }
    }

    EXPECT_EQ (counting.count(), 0);
    // Shows that messages really came out, so that the zero count is not that of an idle queue.
    EXPECT_GT (delivered, 0);
}

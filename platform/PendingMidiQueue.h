#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

// Timed messages of an output port waiting for their due time, earliest first;
// equal due times leave in the order they were queued.
//
// Storage is taken at construction: a heap of small entries and two byte
// arenas of which one holds the messages' bytes. Within that capacity,
// queueing and taking messages never allocate, whatever their length, so the
// audio thread can queue a host's System Exclusive message as safely as a
// note. When the active arena runs out, the live messages are copied into the
// other one and the two change places. Only a backlog beyond the capacity,
// which the wire could not carry in time anyway, makes the storage grow: a
// message is never dropped. Not locked: the owning port guards it.
class PendingMidiQueue
{
public:
    // Room for a whole bank of program dumps on top of the timed traffic.
    static constexpr int defaultByteCapacity = 1 << 19;

    explicit PendingMidiQueue (int maxMessages, int maxBytes = defaultByteCapacity)
        : byteCapacity (juce::jmax (1, maxBytes)),
          active (new juce::uint8[(size_t) byteCapacity]),
          spare (new juce::uint8[(size_t) byteCapacity])
    {
        heap.reserve ((size_t) juce::jmax (1, maxMessages));
    }

    // The due time of the event at samplePosition of a block that starts at
    // startMs; a rate of 0 or below puts every event at startMs.
    static double dueOf (double startMs, double samplesPerSecond, int samplePosition) noexcept
    {
        const double msPerSample = samplesPerSecond > 0.0 ? 1000.0 / samplesPerSecond : 0.0;
        return startMs + msPerSample * samplePosition;
    }

    // False, keeping nothing, only for an empty message.
    bool add (const juce::uint8* data, int size, double dueMs)
    {
        if (data == nullptr || size <= 0)
            return false;

        if (size > byteCapacity - used)
            compact();

        if (size > byteCapacity - used)
            grow (used + size);

        std::memcpy (active.get() + used, data, (size_t) size);
        heap.push_back ({ dueMs, nextSequence++, used, size });
        used += size;
        std::push_heap (heap.begin(), heap.end(), later);
        return true;
    }

    // Queues every event of a block (see dueOf); onEvent (data, size, dueMs)
    // hears each one that was taken.
    template <typename OnEvent>
    void addBlock (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond, OnEvent&& onEvent)
    {
        for (const auto metadata : buffer)
        {
            const double due = dueOf (startMs, samplesPerSecond, metadata.samplePosition);
            if (add (metadata.data, metadata.numBytes, due))
                onEvent (metadata.data, metadata.numBytes, due);
        }
    }

    // Takes the earliest message when it is due at nowMs and hands it to
    // deliver (data, size, dueMs); its bytes stay valid until the next add.
    template <typename Deliver>
    bool popDue (double nowMs, Deliver&& deliver)
    {
        if (heap.empty() || heap.front().dueMs > nowMs)
            return false;

        std::pop_heap (heap.begin(), heap.end(), later);
        const Entry entry = heap.back();
        heap.pop_back();

        if (heap.empty())
            used = 0;   // nothing live: the arena starts over (the bytes stay readable)

        deliver (static_cast<const juce::uint8*> (active.get() + entry.offset), entry.size, entry.dueMs);
        return true;
    }

    double nextDueMs() const noexcept
    {
        return heap.empty() ? std::numeric_limits<double>::infinity() : heap.front().dueMs;
    }

    void clear() noexcept
    {
        heap.clear();
        used = 0;
    }
    int size() const noexcept { return (int) heap.size(); }

private:
    struct Entry
    {
        double dueMs;
        juce::uint64 sequence;
        int offset;
        int size;
    };

    static bool later (const Entry& a, const Entry& b) noexcept
    {
        return a.dueMs != b.dueMs ? a.dueMs > b.dueMs : a.sequence > b.sequence;
    }

    // Copies the live messages' bytes into the spare arena, which then becomes
    // the active one; the heap's order does not depend on where bytes lie.
    void compact() noexcept
    {
        int packed = 0;
        for (auto& entry : heap)
        {
            std::memcpy (spare.get() + packed, active.get() + entry.offset, (size_t) entry.size);
            entry.offset = packed;
            packed += entry.size;
        }

        std::swap (active, spare);
        used = packed;
    }

    // Past the capacity only: both arenas at least double.
    void grow (int needed)
    {
        const int larger = (int) juce::jmin ((juce::int64) std::numeric_limits<int>::max(),
                                             juce::jmax ((juce::int64) needed, 2 * (juce::int64) byteCapacity));
        spare.reset (new juce::uint8[(size_t) larger]);
        compact();
        spare.reset (new juce::uint8[(size_t) larger]);
        byteCapacity = larger;
    }

    int byteCapacity;
    std::unique_ptr<juce::uint8[]> active, spare;
    int used = 0;
    std::vector<Entry> heap;
    juce::uint64 nextSequence = 0;

    JUCE_DECLARE_NON_COPYABLE (PendingMidiQueue)
};

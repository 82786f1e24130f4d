#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

// Timed messages of an output port waiting for their due time, earliest first;
// equal due times leave in the order they were queued. Storage is reserved up
// front, so queueing a short message does not allocate while the queue holds
// fewer than its capacity. Not locked: the owning port guards it.
class PendingMidiQueue
{
public:
    explicit PendingMidiQueue (size_t capacity) { heap.reserve (capacity); }

    void add (const juce::MidiMessage& message, double dueMs)
    {
        heap.push_back ({ dueMs, nextSequence++, message });
        std::push_heap (heap.begin(), heap.end(), later);
    }

    // Each event at sample position p is due at startMs + 1000 p / samplesPerSecond
    // (a rate of 0 or below puts every event at startMs).
    template <typename OnEvent>
    void addBlock (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond, OnEvent&& onEvent)
    {
        const double msPerSample = samplesPerSecond > 0.0 ? 1000.0 / samplesPerSecond : 0.0;

        for (const auto metadata : buffer)
        {
            const double due = startMs + msPerSample * metadata.samplePosition;
            auto message = metadata.getMessage();
            message.setTimeStamp (due);
            onEvent (message, due);
            add (message, due);
        }
    }

    // Takes the earliest message when it is due at nowMs.
    bool popDue (double nowMs, juce::MidiMessage& message, double& dueMs)
    {
        if (heap.empty() || heap.front().dueMs > nowMs)
            return false;

        std::pop_heap (heap.begin(), heap.end(), later);
        // Swapped, not move-assigned: the framework's move assignment of a
        // message drops the storage that the target held (a long System
        // Exclusive message popped before) without freeing it. This way that
        // storage leaves with the popped entry.
        std::swap (message, heap.back().message);
        dueMs = heap.back().dueMs;
        heap.pop_back();
        return true;
    }

    double nextDueMs() const noexcept
    {
        return heap.empty() ? std::numeric_limits<double>::infinity() : heap.front().dueMs;
    }

    void clear() noexcept       { heap.clear(); }
    int size() const noexcept   { return (int) heap.size(); }

private:
    struct Entry
    {
        double dueMs;
        juce::uint64 sequence;
        juce::MidiMessage message;
    };

    static bool later (const Entry& a, const Entry& b) noexcept
    {
        return a.dueMs != b.dueMs ? a.dueMs > b.dueMs : a.sequence > b.sequence;
    }

    std::vector<Entry> heap;
    juce::uint64 nextSequence = 0;
};

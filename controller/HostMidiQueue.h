#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstring>
#include <memory>

// The host-bound MIDI queue: messages that other threads (the synthesizer's
// input, the keyboard views, the host monitoring) hand to the host, each with
// the millisecond at which it was queued. Its storage is allocated once, at
// construction, so queueing and draining never allocate; a message that finds
// no room is dropped. Stamps are whole milliseconds of the controller state's
// one clock as 64-bit numbers, so they keep their order after any uptime.
//
// Not locked: the controller state guards it with stateLock. Only whether it
// holds messages may be asked without the lock, so an audio block with
// nothing to drain need not take it; a message queued meanwhile waits for the
// next block, as it would had it come a moment later.
class HostMidiQueue
{
public:
    static constexpr int eventCapacity = 4096;
    static constexpr int byteCapacity = 65536;

    struct Event
    {
        juce::int64 stampMs;
        int offset;
        int size;
    };

    HostMidiQueue()
        : events (new Event[(size_t) eventCapacity]),
          bytes (new juce::uint8[(size_t) byteCapacity])
    {
    }

    // Appends one message; false (and nothing kept) when it is empty or does
    // not fit. Stamps are expected in the order the messages are queued.
    bool add (const juce::uint8* data, int size, juce::int64 stampMs) noexcept
    {
        if (data == nullptr || size <= 0 || size > byteCapacity)
            return false;

        if (tail == eventCapacity || byteEnd + size > byteCapacity)
            compact();

        if (tail == eventCapacity || byteEnd + size > byteCapacity)
            return false;

        std::memcpy (bytes.get() + byteEnd, data, (size_t) size);
        events[tail++] = { stampMs, byteEnd, size };
        byteEnd += size;
        holding.store (true, std::memory_order_release);
        return true;
    }

    // Drops every message stamped earlier than limitMs (they are the oldest).
    void removeOlderThan (juce::int64 limitMs) noexcept
    {
        while (head < tail && events[head].stampMs < limitMs)
            ++head;

        if (head == tail)
            clear();
    }

    void clear() noexcept
    {
        head = tail = byteEnd = 0;
        holding.store (false, std::memory_order_release);
    }

    bool isEmpty() const noexcept { return head == tail; }

    // Without the lock: false when the queue was empty at the last change.
    bool mayHoldMessages() const noexcept { return holding.load (std::memory_order_acquire); }
    int size() const noexcept { return tail - head; }

    juce::int64 firstStamp() const noexcept { return isEmpty() ? 0 : events[head].stampMs; }
    juce::int64 lastStamp() const noexcept { return isEmpty() ? 0 : events[tail - 1].stampMs; }

    // The n-th oldest message (0 the oldest); n must be below size().
    const Event& eventAt (int n) const noexcept { return events[head + n]; }

    // fn (const uint8* data, int size, int64 stampMs) for each message, oldest first.
    template <typename Fn>
    void forEach (Fn&& fn) const
    {
        forEachOfFirst (size(), fn);
    }

    // The same for the count oldest messages only.
    template <typename Fn>
    void forEachOfFirst (int count, Fn&& fn) const
    {
        const int end = head + juce::jlimit (0, size(), count);
        for (int i = head; i < end; ++i)
            fn (bytes.get() + events[i].offset, events[i].size, events[i].stampMs);
    }

    // Drops the count oldest messages; the rest keep their order.
    void removeFirst (int count) noexcept
    {
        head += juce::jlimit (0, size(), count);

        if (head == tail)
            clear();
    }

private:
    // Moves the live messages to the front, so the room the dropped ones
    // held can be used again.
    void compact() noexcept
    {
        if (head == 0)
            return;

        const int firstByte = head < tail ? events[head].offset : byteEnd;
        std::memmove (bytes.get(), bytes.get() + firstByte, (size_t) (byteEnd - firstByte));

        for (int i = head; i < tail; ++i)
        {
            events[i - head] = events[i];
            events[i - head].offset -= firstByte;
        }

        tail -= head;
        byteEnd -= firstByte;
        head = 0;
    }

    std::unique_ptr<Event[]> events;
    std::unique_ptr<juce::uint8[]> bytes;
    int head = 0, tail = 0, byteEnd = 0;
    std::atomic<bool> holding { false };

    JUCE_DECLARE_NON_COPYABLE (HostMidiQueue)
};

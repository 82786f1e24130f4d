#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <type_traits>

// A fixed-capacity queue that any number of threads push into without a lock
// and one thread (the message thread) takes from. Its storage is allocated
// once, at construction: pushing never allocates, never waits for the
// consumer and never grows; a push that finds the queue full is refused, and
// the producer decides what a refusal means.
//
// Each cell carries a sequence number that says whose turn it is: a producer
// claims the next cell by advancing the tail, writes the item and then hands
// the cell to the consumer; the consumer takes it and hands it back for the
// lap after. A producer that is interrupted between the two steps only holds
// up the consumer, which finds that cell not ready and takes it next time.
template <typename T>
class LockFreeQueue
{
    static_assert (std::is_trivially_copyable_v<T>, "items are copied in and out of fixed cells");

public:
    // capacity is rounded up to a power of two.
    explicit LockFreeQueue (size_t capacity)
        : mask (juce::nextPowerOfTwo ((int) juce::jmax ((size_t) 2, capacity)) - 1),
          cells (new Cell[mask + 1])
    {
        for (size_t i = 0; i <= mask; ++i)
            cells[i].sequence.store (i, std::memory_order_relaxed);
    }

    size_t capacity() const noexcept { return mask + 1; }

    // Any thread. False, and nothing kept, when the queue is full.
    bool push (const T& item) noexcept
    {
        auto pos = tail.load (std::memory_order_relaxed);

        for (;;)
        {
            auto& cell = cells[pos & mask];
            const auto sequence = cell.sequence.load (std::memory_order_acquire);
            const auto lap = (std::ptrdiff_t) (sequence - pos);

            if (lap == 0)
            {
                if (tail.compare_exchange_weak (pos, pos + 1, std::memory_order_relaxed))
                {
                    cell.item = item;
                    cell.sequence.store (pos + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (lap < 0)
            {
                return false;   // the cell still holds an item of the lap before
            }
            else
            {
                pos = tail.load (std::memory_order_relaxed);
            }
        }
    }

    //==============================================================================
    // The consumer's side: one thread at a time (it may nest on that thread).

    // How many items have been pushed (or claimed) so far; items pushed after
    // this mark was read can be left for a later turn with takeBefore.
    size_t mark() const noexcept { return tail.load (std::memory_order_acquire); }

    // Takes the oldest item when it was claimed before mark and is written.
    bool takeBefore (size_t limit, T& item) noexcept
    {
        const auto pos = head.load (std::memory_order_relaxed);
        if ((std::ptrdiff_t) (limit - pos) <= 0)
            return false;

        auto& cell = cells[pos & mask];
        if (cell.sequence.load (std::memory_order_acquire) != pos + 1)
            return false;

        item = cell.item;
        cell.sequence.store (pos + mask + 1, std::memory_order_release);
        head.store (pos + 1, std::memory_order_relaxed);
        return true;
    }

    bool take (T& item) noexcept { return takeBefore (mark(), item); }

    // Drops everything written so far.
    void discardAll() noexcept
    {
        T ignored;
        while (take (ignored))
        {
        }
    }

    // Without a lock, from any thread: whether items may be waiting.
    bool mayHoldItems() const noexcept
    {
        return tail.load (std::memory_order_acquire) != head.load (std::memory_order_acquire);
    }

    size_t sizeApprox() const noexcept
    {
        return tail.load (std::memory_order_acquire) - head.load (std::memory_order_acquire);
    }

private:
    struct Cell
    {
        std::atomic<size_t> sequence { 0 };
        T item {};
    };

    const size_t mask;
    std::unique_ptr<Cell[]> cells;
    alignas (64) std::atomic<size_t> tail { 0 };
    alignas (64) std::atomic<size_t> head { 0 };

    JUCE_DECLARE_NON_COPYABLE (LockFreeQueue)
};

#pragma once

#include "controller/LockFreeQueue.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <vector>

// The message-thread hop: carries (parameter index, value) pairs from the MIDI
// input thread, the audio thread and the host's threads to the processor on
// the message thread. Handing a pair over never locks, allocates or posts a
// message: it goes into a fixed lock-free queue, and a timer on the message
// thread tells the change listeners when pairs wait; they take every pending
// pair in the order they were handed over.
//
// Should the queue ever be full (the message thread stalled), nothing is lost
// that matters: the newest value of each parameter is kept aside and reaches
// the listeners after the queued pairs, the values in the order they came.
// It has no view of its own, so the controller state runs without a display.
class HandlerComp : public juce::ChangeBroadcaster,
                    private juce::Timer
{
public:
    static constexpr size_t capacity = 4096;
    static constexpr int pollIntervalMs = 10;

    HandlerComp();
    ~HandlerComp() override;

    // Any thread.
    void Send_ParamInt (int id, int value);

    // Any thread: the host is to hear that the plug-in programs' names or the
    // current program changed. Changes announced before the consumer takes
    // them are told once; nothing is allocated or posted here, so the audio
    // thread and the MIDI input thread may announce.
    void Send_ProgramChange() noexcept { programChangeDue.store (true, std::memory_order_release); }
    // Message thread: true when a change was announced since the last call.
    bool takeProgramChange() noexcept { return programChangeDue.exchange (false, std::memory_order_acq_rel); }

    // Any thread, lock-free: every pair handed over so far, queued or kept
    // aside, is dropped; the listeners never see it. Called when the edit
    // buffer is replaced wholesale (a program selected, a dump taken), so a
    // value the synthesizer sent for the program it played before is neither
    // stored into the new one nor reported to the host.
    void dropPending() noexcept;

    // Message thread: tells the change listeners at once when pairs wait
    // (the timer does the same every pollIntervalMs).
    void deliverPending();

    // Message thread: calls fn (id, value) for every pair handed over so far,
    // in order. Pairs handed over while fn runs wait for the next call.
    template <typename Fn>
    void takePairs (Fn&& fn)
    {
        const auto limit = queue.mark();
        Pair pair;

        while (queue.takeBefore (limit, pair))
            if (isCurrent (pair.sequence) && isNewest (pair))
                fn (pair.id, pair.value);

        if (! keptAside.exchange (false, std::memory_order_acq_rel))
            return;

        // The values kept aside, oldest first; one that a later queued pair
        // has already overtaken is dropped.
        aside.clear();
        for (size_t slot = 0; slot < slotCount; ++slot)
            if (const auto packed = newestAside[slot].exchange (0, std::memory_order_acquire); packed != 0)
                aside.push_back ({ idOfSlot (slot), unpackValue (packed), packed >> valueBits });

        std::sort (aside.begin(), aside.end(), [] (const Pair& a, const Pair& b) { return a.sequence < b.sequence; });

        for (const auto& p : aside)
            if (isCurrent (p.sequence) && isNewest (p))
                fn (p.id, p.value);
    }

    bool hasPending() const noexcept;

    // The message thread's poll, every pollIntervalMs from construction on.
    void timerCallback() override;
    using juce::Timer::isTimerRunning;
    using juce::Timer::getTimerInterval;

private:
    struct Pair
    {
        int id = 0;
        int value = 0;
        juce::uint64 sequence = 0;
    };

    // Program parameters 0..2047 and the special parameters 3000..3004 have
    // a slot each; other ids have none (the consumer drops them anyway).
    static constexpr size_t slotCount = 2048 + 5;
    static int slotOf (int id) noexcept;
    static int idOfSlot (size_t slot) noexcept;

    // A value kept aside: its sequence number above the value's low bits.
    // Sequence numbers have 40 bits: ten thousand pairs a second for three
    // years before they wrap.
    static constexpr int valueBits = 24;
    static constexpr juce::uint64 sequenceMask = (juce::uint64 (1) << (64 - valueBits)) - 1;
    static juce::uint64 pack (juce::uint64 sequence, int value) noexcept;
    static int unpackValue (juce::uint64 packed) noexcept;

    // True, and the slot's newest sequence moved on, when no later pair of
    // the same parameter has been taken already.
    bool isNewest (const Pair& pair) noexcept;

    // False for a pair handed over before the last dropPending.
    bool isCurrent (juce::uint64 sequence) const noexcept
    {
        return sequence >= firstCurrent.load (std::memory_order_acquire);
    }

    LockFreeQueue<Pair> queue { capacity };
    std::atomic<juce::uint64> nextSequence { 1 };
    std::atomic<juce::uint64> firstCurrent { 0 };   // the first sequence after the last dropPending
    std::array<std::atomic<juce::uint64>, slotCount> newestAside {};
    std::atomic<bool> keptAside { false };
    std::atomic<bool> programChangeDue { false };

    std::vector<juce::uint64> takenSequence;   // message thread only
    std::vector<Pair> aside;                   // message thread only

    JUCE_DECLARE_NON_COPYABLE (HandlerComp)
};

#include "HandlerComp.h"

HandlerComp::HandlerComp()
{
    // Zero means nothing taken yet; numbering starts at 1, so a parameter's first pair passes
    // isNewest.
    takenSequence.assign (slotCount, 0);
    aside.reserve (slotCount);
    startTimer (pollIntervalMs);
}

HandlerComp::~HandlerComp()
{
    stopTimer();
}

void HandlerComp::Send_ParamInt (int id, int value)
{
    const auto sequence = nextSequence.fetch_add (1, std::memory_order_relaxed) & sequenceMask;

    if (queue.push ({ id, value, sequence }))
        return;

    // The queue is full: keep this parameter's newest value aside. A later
    // value of the same parameter replaces it; an earlier one never does.
    const int slot = slotOf (id);
    if (slot < 0)
        return;

    auto& entry = newestAside[(size_t) slot];
    const auto packed = pack (sequence, value);
    auto current = entry.load (std::memory_order_relaxed);

    // A failed exchange reloads current, so the loop ends once this value is stored or a newer one
    // is found.
    while ((current >> valueBits) < sequence
           && ! entry.compare_exchange_weak (current, packed, std::memory_order_release, std::memory_order_relaxed))
    {
    }

    // Set after the value is stored: takePairs clears the flag before reading the slots, so a
    // value arriving meanwhile raises it again.
    keptAside.store (true, std::memory_order_release);
}

void HandlerComp::dropPending() noexcept
{
    // Every sequence taken so far lies below the next one; a pair whose
    // number is taken at this moment counts as handed over before.
    const auto next = nextSequence.fetch_add (1, std::memory_order_acq_rel) & sequenceMask;
    auto current = firstCurrent.load (std::memory_order_relaxed);

    while (current < next
           && ! firstCurrent.compare_exchange_weak (current, next, std::memory_order_release, std::memory_order_relaxed))
    {
    }
}

void HandlerComp::deliverPending()
{
    if (hasPending())
        sendSynchronousChangeMessage();
}

void HandlerComp::timerCallback()
{
    deliverPending();
}

bool HandlerComp::hasPending() const noexcept
{
    return queue.mayHoldItems() || keptAside.load (std::memory_order_acquire)
           || programChangeDue.load (std::memory_order_acquire);
}

//==============================================================================
int HandlerComp::slotOf (int id) noexcept
{
    if (id >= 0 && id < 2048)
        return id;

    if (id >= 3000 && id < 3005)
        return 2048 + (id - 3000);

    return -1;
}

int HandlerComp::idOfSlot (size_t slot) noexcept
{
    return slot < 2048 ? (int) slot : 3000 + (int) (slot - 2048);
}

juce::uint64 HandlerComp::pack (juce::uint64 sequence, int value) noexcept
{
    // Parameter values are far smaller than the 24 bits kept; a larger one
    // is held at the nearest value that fits.
    constexpr int highest = (1 << (valueBits - 1)) - 1;
    const auto v = (juce::uint32) juce::jlimit (-highest - 1, highest, value);
    return (sequence << valueBits) | (v & ((1u << valueBits) - 1));
}

int HandlerComp::unpackValue (juce::uint64 packed) noexcept
{
    const auto low = (juce::uint32) (packed & ((1u << valueBits) - 1));
    // Restores the sign: -1 is kept as 0xFFFFFF, the XOR gives 0x7FFFFF, and subtracting 0x800000
    // yields -1.
    const auto signBit = 1u << (valueBits - 1);
    return (int) (low ^ signBit) - (int) signBit;
}

bool HandlerComp::isNewest (const Pair& pair) noexcept
{
    const int slot = slotOf (pair.id);
    if (slot < 0)
        return true;

    auto& taken = takenSequence[(size_t) slot];
    // After number 9 was taken, a 7 of the same parameter is dropped.
    if (pair.sequence <= taken)
        return false;

    taken = pair.sequence;
    return true;
}

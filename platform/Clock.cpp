/*
 * Answers the time from the system's counter, or from a held value while a test has frozen it.
 * Three atomics carry that state between threads: a flag, the frozen time, and a jump that the
 * next frozen read uses up.
 */
#include "Clock.h"

#include <atomic>

namespace
{
    std::atomic<bool> held { false };
    std::atomic<double> heldValue { 0.0 };
    std::atomic<double> pendingJump { 0.0 };
}

double Clock::nowMs() noexcept
{
    if (held.load (std::memory_order_acquire))
    {
        // Read before the jump is applied: at 1000 with a jump of 30, this call returns 1000 and
        // the next one 1030.
        const double value = heldValue.load (std::memory_order_acquire);
        if (const double jump = pendingJump.exchange (0.0, std::memory_order_acq_rel); jump > 0.0)
            advanceForTest (jump);
        return value;
    }

    return juce::Time::getMillisecondCounterHiRes();
}

void Clock::setForTest (double ms) noexcept
{
    heldValue.store (ms, std::memory_order_release);
    // Stored after the value, so a thread that sees the flag set also sees the value that belongs
    // to it.
    held.store (true, std::memory_order_release);
}

void Clock::advanceForTest (double ms) noexcept
{
    if (! held.load (std::memory_order_acquire))
    {
        setForTest (juce::Time::getMillisecondCounterHiRes() + ms);
        return;
    }

    auto value = heldValue.load();
    while (! heldValue.compare_exchange_weak (value, value + ms))
    {
    }
}

void Clock::jumpAfterNextReadForTest (double ms) noexcept
{
    pendingJump.store (ms > 0.0 ? ms : 0.0, std::memory_order_release);
}

void Clock::releaseForTest() noexcept
{
    pendingJump.store (0.0, std::memory_order_release);
    held.store (false, std::memory_order_release);
}

bool Clock::isHeldByTest() noexcept
{
    return held.load (std::memory_order_acquire);
}

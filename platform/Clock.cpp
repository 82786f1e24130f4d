#include "Clock.h"

#include <atomic>

namespace
{
    std::atomic<bool> held { false };
    std::atomic<double> heldValue { 0.0 };
}

double Clock::nowMs() noexcept
{
    if (held.load (std::memory_order_acquire))
        return heldValue.load (std::memory_order_acquire);

    return juce::Time::getMillisecondCounterHiRes();
}

void Clock::setForTest (double ms) noexcept
{
    heldValue.store (ms, std::memory_order_release);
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

void Clock::releaseForTest() noexcept
{
    held.store (false, std::memory_order_release);
}

bool Clock::isHeldByTest() noexcept
{
    return held.load (std::memory_order_acquire);
}

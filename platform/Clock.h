#pragma once

#include <juce_core/juce_core.h>

// The one clock of every timed piece of work: MIDI-out delivery times, latency
// offsets, the host-bound queue's stamps. Milliseconds as a double on the
// system's high-resolution monotonic counter (the same counter as
// juce::Time::getMillisecondCounterHiRes, which does not wrap).
//
// A test may freeze the clock at a value and move it by hand, so that "due
// 30 ms after now" is checked exactly instead of by sleeping. Only tests do
// this; nothing the user can set reaches it.
class Clock
{
public:
    // Now in milliseconds: the frozen value while a test holds the clock,
    // otherwise the system's counter. Safe on every thread, never allocates.
    static double nowMs() noexcept;

    // Test control: freeze at an absolute value, move a frozen clock forward
    // (or start it frozen at the system's now), and give it back to the system.
    static void setForTest (double ms) noexcept;
    static void advanceForTest (double ms) noexcept;
    static void releaseForTest() noexcept;
    static bool isHeldByTest() noexcept;

    // Test control: the next read of a frozen clock moves it on by this
    // much once it has answered, as a thread put aside between two looks at
    // the clock on a loaded machine finds.
    static void jumpAfterNextReadForTest (double ms) noexcept;

    Clock() = delete;
};

// Freezes the clock for the lifetime of a test fixture and gives it back to
// the system afterwards.
class ScopedTestClock
{
public:
    explicit ScopedTestClock (double startMs = 1000.0) noexcept { Clock::setForTest (startMs); }
    ~ScopedTestClock() noexcept { Clock::releaseForTest(); }

    // clang-format off
    void set (double ms) noexcept       { Clock::setForTest (ms); }
    void advance (double ms) noexcept   { Clock::advanceForTest (ms); }
    double now() const noexcept         { return Clock::nowMs(); }
    // clang-format on

    JUCE_DECLARE_NON_COPYABLE (ScopedTestClock)
};

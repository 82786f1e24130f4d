#pragma once

#include "AllocationCounter.h"

#include <cstdint>
#include <vector>

// Records the mutexes the calling thread locks while a scope is alive, so a
// test can show which locks audio-thread code takes. The test programs of the
// plain build replace pthread_mutex_lock (every juce::CriticalSection and
// std::mutex goes through it); outside a recording scope every call passes
// straight through. The sanitizer builds keep their runtimes' own
// replacement, and record nothing.
class LockRecordingScope
{
public:
    LockRecordingScope();
    ~LockRecordingScope();

    LockRecordingScope (const LockRecordingScope&) = delete;
    LockRecordingScope& operator= (const LockRecordingScope&) = delete;

    // The distinct mutexes this thread has locked in recording scopes since
    // the outermost one began (up to a few dozen; more count as one unknown).
    // It allocates, so call it once the recorded work is done.
    std::vector<const void*> locked() const;

    // The mutex of a lock object whose mutex is its first and only member
    // (juce::CriticalSection on this platform).
    template <typename Lock>
    static const void* mutexOf (const Lock& lock) noexcept
    {
        return static_cast<const void*> (&lock);
    }

    static bool recordsLocks();

    // Stands for the locks beyond what a scope keeps.
    static const void* const tooMany;
};

// Watches one mutex on the calling thread while alive: how often the thread
// took it (a recursive lock's inner takes inside a hold count with it), the
// longest hold, and the allocations the thread made while it held the
// mutex, so a test can show that long work runs with the lock free. Like the
// recorder it works in the plain build's test programs (and the benchmarks
// that link the same stand-ins); the sanitizer builds watch nothing.
class LockHoldWatch
{
public:
    explicit LockHoldWatch (const void* mutex);
    ~LockHoldWatch();

    LockHoldWatch (const LockHoldWatch&) = delete;
    LockHoldWatch& operator= (const LockHoldWatch&) = delete;

    int holds() const noexcept { return holdCount; }
    double longestHoldMicroseconds() const noexcept { return longestNs / 1000.0; }
    std::int64_t allocationsWhileHeld() const noexcept { return heldAllocations; }

    static bool watchesLocks() { return LockRecordingScope::recordsLocks(); }

    // Called by the stand-ins of pthread_mutex_lock and pthread_mutex_unlock.
    void taken (const void* mutex) noexcept;
    void released (const void* mutex) noexcept;

private:
    const void* const watched;
    LockHoldWatch* const outer;
    AllocationCountingScope counting;
    int depth = 0;
    int holdCount = 0;
    std::int64_t startNs = 0, longestNs = 0;
    std::int64_t allocationsAtStart = 0, heldAllocations = 0;
};

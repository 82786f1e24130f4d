#pragma once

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

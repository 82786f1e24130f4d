#pragma once

#include <cstdint>

// Counts the heap allocations made on the calling thread while a scope is
// alive, so a test can show that audio-thread code never allocates. In the
// plain build every malloc, calloc, realloc and aligned allocation is counted
// (JUCE's containers allocate with them, operator new goes through them); the
// sanitizer builds keep their own allocator and count operator new only.
class AllocationCountingScope
{
public:
    AllocationCountingScope();
    ~AllocationCountingScope();

    AllocationCountingScope (const AllocationCountingScope&) = delete;
    AllocationCountingScope& operator= (const AllocationCountingScope&) = delete;

    // Allocations on this thread since the scope began.
    std::int64_t count() const;

    // Whether plain malloc is counted too (false in the sanitizer builds).
    static bool countsMalloc();

private:
    std::int64_t startCount;
};

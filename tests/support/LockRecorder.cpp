// The lock recorder behind LockRecordingScope and LockHoldWatch: the test
// programs of the plain build replace pthread_mutex_lock, trylock and unlock
// and forward to the C library's own entry points, noting each mutex the
// calling thread locks inside a recording scope (trylock aside), and the
// holds of a watched one.
#include "LockRecorder.h"

#include <pthread.h>
#include <time.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TESSALINE_RECORD_LOCKS 0
#else
#define TESSALINE_RECORD_LOCKS 1
#endif

namespace
{
    constexpr int maxRecorded = 64;

// Constant-initialised and internal, so reading them inside the lock call
// needs no allocation of its own.
    thread_local int recordingDepth = 0;
    thread_local int recordedCount = 0;
    thread_local const void* recorded[maxRecorded] = {};

    const char tooManyMarker = 0;

    thread_local LockHoldWatch* activeWatch = nullptr;

    std::int64_t nowNs() noexcept
    {
        timespec t {};
        clock_gettime (CLOCK_MONOTONIC, &t);
        return (std::int64_t) t.tv_sec * 1000000000 + t.tv_nsec;
    }

    inline void noteLock (const void* mutex) noexcept
    {
        if (recordingDepth == 0)
            return;

        for (int i = 0; i < recordedCount; ++i)
            if (recorded[i] == mutex)
                return;

        if (recordedCount < maxRecorded)
            recorded[recordedCount++] = mutex;
        else
            recorded[maxRecorded - 1] = &tooManyMarker;
    }
} // namespace

const void* const LockRecordingScope::tooMany = &tooManyMarker;

LockRecordingScope::LockRecordingScope()
{
    if (recordingDepth++ == 0)
        recordedCount = 0;
}

LockRecordingScope::~LockRecordingScope()
{
    --recordingDepth;
}

std::vector<const void*> LockRecordingScope::locked() const
{
    return std::vector<const void*> (recorded, recorded + recordedCount);
}

bool LockRecordingScope::recordsLocks()
{
    return TESSALINE_RECORD_LOCKS != 0;
}

//==============================================================================
LockHoldWatch::LockHoldWatch (const void* mutex)
    : watched (mutex), outer (activeWatch)
{
    activeWatch = this;
}

LockHoldWatch::~LockHoldWatch()
{
    activeWatch = outer;
}

void LockHoldWatch::taken (const void* mutex) noexcept
{
    if (mutex != watched || depth++ > 0)
        return;

    ++holdCount;
    allocationsAtStart = counting.count();
    startNs = nowNs();
}

void LockHoldWatch::released (const void* mutex) noexcept
{
    if (mutex != watched || depth == 0 || --depth > 0)
        return;

    const auto held = nowNs() - startNs;
    if (held > longestNs)
        longestNs = held;
    heldAllocations += counting.count() - allocationsAtStart;
}

#if TESSALINE_RECORD_LOCKS

// The C library's own pthread_mutex_lock, by its versioned name, so the call
// below never comes back here.
extern "C" int tessaline_libc_mutex_lock (pthread_mutex_t*);
__asm__ (".symver tessaline_libc_mutex_lock, __pthread_mutex_lock@GLIBC_2.2.5");

extern "C" int tessaline_libc_mutex_trylock (pthread_mutex_t*);
__asm__ (".symver tessaline_libc_mutex_trylock, __pthread_mutex_trylock@GLIBC_2.2.5");
extern "C" int tessaline_libc_mutex_unlock (pthread_mutex_t*);
__asm__ (".symver tessaline_libc_mutex_unlock, __pthread_mutex_unlock@GLIBC_2.2.5");

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    noteLock (mutex);
    const int result = tessaline_libc_mutex_lock (mutex);
    if (result == 0 && activeWatch != nullptr)
        activeWatch->taken (mutex);
    return result;
}

extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    const int result = tessaline_libc_mutex_trylock (mutex);
    if (result == 0 && activeWatch != nullptr)
        activeWatch->taken (mutex);
    return result;
}

extern "C" int pthread_mutex_unlock (pthread_mutex_t* mutex)
{
    if (activeWatch != nullptr)
        activeWatch->released (mutex);
    return tessaline_libc_mutex_unlock (mutex);
}

#endif

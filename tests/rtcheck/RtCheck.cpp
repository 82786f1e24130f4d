// The real-time checker: a small shared library preloaded into a host
// (LD_PRELOAD) that runs the plug-in of a TESSALINE_RT_CHECK build. It stands
// in for malloc, free and their kin, operator new and delete, and
// pthread_mutex_lock. Outside the plug-in's audio scopes (platform/
// RealTimeCheck.h) every call passes straight to the C library. Inside one it
// reports each allocation and free, and each lock that another thread held
// (found by trying the lock first; a lock taken at once is only counted),
// with the call stack as module and offset for addr2line.
//
// The report goes to the file named by TESSALINE_RT_REPORT (appended, so the
// processes of one check share it), else to standard error:
//   rtcheck: start pid=P scope=processBlock
//   rtcheck: allocation|free|contended-lock pid=P scope=S site=N [bytes=B]
//     #k module+0xoffset                        (the first time a site is seen)
//   rtcheck: summary pid=P scopes=K allocations=A frees=F contended=C uncontended=U
//            longest-wait-us=W sites=S allocation-calls=N lock-calls=L
// allocation-calls and lock-calls count every call of the stand-ins, on any
// thread and in any scope or none: a process whose own malloc or
// pthread_mutex_lock wins over the preloaded ones shows 0 there, and its
// checked scopes saw nothing. tests/rtcheck/run_checked.sh reads it. Nothing
// here allocates while it reports.
#include <dlfcn.h>
#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <new>

#define RTCHECK_TLS __attribute__ ((tls_model ("initial-exec")))

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);

// The C library's own pthread_mutex_lock, by its versioned name.
    int rtcheck_libc_mutex_lock (pthread_mutex_t*);
    __asm__ (".symver rtcheck_libc_mutex_lock, __pthread_mutex_lock@GLIBC_2.2.5");
}

namespace
{
    thread_local RTCHECK_TLS int scopeDepth = 0;
    thread_local RTCHECK_TLS int reporting = 0;
    thread_local RTCHECK_TLS const char* scopeName = "";

    std::atomic<pthread_t> audioThread {};
    std::atomic<bool> anyScope { false };
    std::atomic<long> scopes { 0 }, allocations { 0 }, frees { 0 }, contended { 0 }, uncontended { 0 }, sites { 0 };
    std::atomic<long> longestWaitNs { 0 };
    std::atomic<long> allocationCalls { 0 }, lockCalls { 0 };
    int reportFd = 2;

//==============================================================================
// Output without the heap: a line is built in a buffer on the stack.
    struct Line
    {
        char text[512];
        size_t used = 0;

        Line& add (const char* s)
        {
            while (*s != 0 && used + 1 < sizeof (text))
                text[used++] = *s++;
            return *this;
        }

        Line& number (unsigned long long v, int base = 10)
        {
            char digits[32];
            int n = 0;
            do
            {
                const int d = (int) (v % (unsigned) base);
                digits[n++] = (char) (d < 10 ? '0' + d : 'a' + d - 10);
                v /= (unsigned) base;
            } while (v != 0 && n < 32);
            while (n > 0 && used + 1 < sizeof (text))
                text[used++] = digits[--n];
            return *this;
        }

        void write()
        {
            add ("\n");
            ssize_t ignored = ::write (reportFd, text, used);
            (void) ignored;
        }
    };

//==============================================================================
// Call sites are told apart by their return addresses; each is written out
// once, later ones only counted.
    constexpr int siteSlots = 1024;
    std::atomic<uint64_t> siteHashes[siteSlots];
    std::atomic<long> siteNumbers[siteSlots];

    uint64_t hashOf (void* const* frames, int count)
    {
        uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < count; ++i)
        {
            h ^= (uint64_t) (uintptr_t) frames[i];
            h *= 1099511628211ull;
        }
        return h == 0 ? 1 : h;
    }

// The site's number, and whether it is new.
    long siteOf (uint64_t hash, bool& isNew)
    {
        auto slot = (size_t) (hash % siteSlots);
        for (int probe = 0; probe < siteSlots; ++probe, slot = (slot + 1) % siteSlots)
        {
            uint64_t expected = 0;
            if (siteHashes[slot].compare_exchange_strong (expected, hash))
            {
                isNew = true;
                const long number = ++sites;
                siteNumbers[slot] = number;
                return number;
            }
            if (expected == hash)
            {
                isNew = false;
                return siteNumbers[slot].load();
            }
        }
        isNew = false;
        return -1;
    }

    void writeFrames (void* const* frames, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Dl_info info {};
            Line line;
            line.add ("  #").number ((unsigned) i).add (" ");
            if (dladdr (frames[i], &info) != 0 && info.dli_fname != nullptr)
            {
            // addr2line takes the offset within the module's file for a
            // shared object, and the address itself for a fixed executable.
                const auto base = (uintptr_t) info.dli_fbase;
                line.add (info.dli_fname).add ("+0x").number ((uintptr_t) frames[i] - base - 1, 16);
            }
            else
            {
                line.add ("?+0x").number ((uintptr_t) frames[i], 16);
            }
            line.write();
        }
    }

    bool inCheckedScope()
    {
        return scopeDepth > 0 && reporting == 0;
    }

    void report (const char* kind, std::atomic<long>& counter, size_t bytes)
    {
        reporting = 1;
        ++counter;

        void* frames[24];
        const int count = backtrace (frames, 24);
    // Frame 0 is this function and frame 1 the stand-in that called it.
        const int skip = count > 2 ? 2 : 0;
        bool isNew = false;
        const long site = siteOf (hashOf (frames + skip, count - skip), isNew);

        if (isNew)
        {
            Line line;
            line.add ("rtcheck: ").add (kind).add (" pid=").number ((unsigned) getpid()).add (" scope=").add (scopeName).add (" site=").number ((unsigned long long) site);
            if (bytes > 0)
                line.add (" bytes=").number (bytes);
            line.write();
            writeFrames (frames + skip, count - skip);
        }

        reporting = 0;
    }

    void noteAllocation (size_t bytes)
    {
        allocationCalls.fetch_add (1, std::memory_order_relaxed);
        if (inCheckedScope())
            report ("allocation", allocations, bytes);
    }

    void noteFree (void* block)
    {
        if (block != nullptr && inCheckedScope())
            report ("free", frees, 0);
    }

//==============================================================================
    __attribute__ ((constructor)) void startChecker()
    {
        if (const char* path = getenv ("TESSALINE_RT_REPORT"); path != nullptr && *path != 0)
        {
            const int fd = open (path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0)
                reportFd = fd;
        }

    // The first backtrace loads the unwinder, which allocates: done here,
    // not on the audio thread.
        void* frames[4];
        backtrace (frames, 4);
    }

    __attribute__ ((destructor)) void endChecker()
    {
        if (! anyScope.load())
            return;

        Line line;
        line.add ("rtcheck: summary pid=").number ((unsigned) getpid()).add (" scopes=").number ((unsigned long long) scopes.load()).add (" allocations=").number ((unsigned long long) allocations.load()).add (" frees=").number ((unsigned long long) frees.load()).add (" contended=").number ((unsigned long long) contended.load()).add (" uncontended=").number ((unsigned long long) uncontended.load()).add (" longest-wait-us=").number ((unsigned long long) (longestWaitNs.load() / 1000)).add (" sites=").number ((unsigned long long) sites.load()).add (" allocation-calls=").number ((unsigned long long) allocationCalls.load()).add (" lock-calls=").number ((unsigned long long) lockCalls.load());
        line.write();
    }
} // namespace

//==============================================================================
// The plug-in's side (platform/RealTimeCheck.h).
extern "C" __attribute__ ((visibility ("default"))) int tessaline_rtcheck_enter (const char* what, int onlyOnAudioThread)
{
    const auto self = pthread_self();

    if (onlyOnAudioThread != 0)
    {
        if (! anyScope.load (std::memory_order_acquire) || ! pthread_equal (self, audioThread.load()))
            return 0;
    }
    else
    {
        audioThread.store (self);
        if (! anyScope.exchange (true))
        {
            Line line;
            line.add ("rtcheck: start pid=").number ((unsigned) getpid()).add (" scope=").add (what);
            line.write();
        }
    }

    if (scopeDepth++ == 0)
        scopeName = what;

    ++scopes;
    return 1;
}

extern "C" __attribute__ ((visibility ("default"))) void tessaline_rtcheck_leave()
{
    if (scopeDepth > 0)
        --scopeDepth;
}

//==============================================================================
// The stand-ins.
extern "C"
{
    __attribute__ ((visibility ("default"))) void* malloc (size_t size)
    {
        noteAllocation (size);
        return __libc_malloc (size);
    }

    __attribute__ ((visibility ("default"))) void* calloc (size_t count, size_t size)
    {
        noteAllocation (count * size);
        return __libc_calloc (count, size);
    }

    __attribute__ ((visibility ("default"))) void* realloc (void* block, size_t size)
    {
        noteAllocation (size);
        return __libc_realloc (block, size);
    }

    __attribute__ ((visibility ("default"))) void free (void* block)
    {
        noteFree (block);
        __libc_free (block);
    }

    __attribute__ ((visibility ("default"))) void* memalign (size_t alignment, size_t size)
    {
        noteAllocation (size);
        return __libc_memalign (alignment, size);
    }

    __attribute__ ((visibility ("default"))) void* aligned_alloc (size_t alignment, size_t size)
    {
        noteAllocation (size);
        return __libc_memalign (alignment, size);
    }

    __attribute__ ((visibility ("default"))) int posix_memalign (void** result, size_t alignment, size_t size)
    {
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        noteAllocation (size);
        void* block = __libc_memalign (alignment, size);
        if (block == nullptr)
            return ENOMEM;

        *result = block;
        return 0;
    }

    __attribute__ ((visibility ("default"))) int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        lockCalls.fetch_add (1, std::memory_order_relaxed);
        if (! inCheckedScope())
            return rtcheck_libc_mutex_lock (mutex);

    // Free, or already this thread's (a recursive lock): only counted.
        if (pthread_mutex_trylock (mutex) == 0)
        {
            ++uncontended;
            return 0;
        }

        report ("contended-lock", contended, 0);

        timespec before {}, after {};
        clock_gettime (CLOCK_MONOTONIC, &before);
        const int result = rtcheck_libc_mutex_lock (mutex);
        clock_gettime (CLOCK_MONOTONIC, &after);

        const long waited = (after.tv_sec - before.tv_sec) * 1000000000L + (after.tv_nsec - before.tv_nsec);
        for (long longest = longestWaitNs.load(); waited > longest && ! longestWaitNs.compare_exchange_weak (longest, waited);)
        {
        }
        return result;
    }
}

//==============================================================================
// operator new and delete go through the stand-ins above, so each is reported
// once, where the plug-in's code called it.
namespace
{
    void* allocateOrThrow (size_t size)
    {
        if (void* block = malloc (size == 0 ? 1 : size))
            return block;
        throw std::bad_alloc();
    }

    void* allocateAlignedOrThrow (size_t size, std::align_val_t alignment)
    {
        void* block = nullptr;
        const auto align = static_cast<size_t> (alignment) < sizeof (void*) ? sizeof (void*) : static_cast<size_t> (alignment);
        if (posix_memalign (&block, align, size == 0 ? 1 : size) == 0)
            return block;
        throw std::bad_alloc();
    }

    void* allocateOrNull (size_t size) noexcept
    {
        return malloc (size == 0 ? 1 : size);
    }
} // namespace

#define RTCHECK_EXPORT __attribute__ ((visibility ("default")))

// clang-format off
RTCHECK_EXPORT void* operator new (size_t size)                                   { return allocateOrThrow (size); }
RTCHECK_EXPORT void* operator new[] (size_t size)                                 { return allocateOrThrow (size); }
RTCHECK_EXPORT void* operator new (size_t size, std::align_val_t a)               { return allocateAlignedOrThrow (size, a); }
RTCHECK_EXPORT void* operator new[] (size_t size, std::align_val_t a)             { return allocateAlignedOrThrow (size, a); }
RTCHECK_EXPORT void* operator new (size_t size, const std::nothrow_t&) noexcept   { return allocateOrNull (size); }
// clang-format on
RTCHECK_EXPORT void* operator new[] (size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }

// clang-format off
RTCHECK_EXPORT void operator delete (void* block) noexcept                                  { free (block); }
RTCHECK_EXPORT void operator delete[] (void* block) noexcept                                { free (block); }
RTCHECK_EXPORT void operator delete (void* block, size_t) noexcept                          { free (block); }
RTCHECK_EXPORT void operator delete[] (void* block, size_t) noexcept                        { free (block); }
RTCHECK_EXPORT void operator delete (void* block, std::align_val_t) noexcept                { free (block); }
RTCHECK_EXPORT void operator delete[] (void* block, std::align_val_t) noexcept              { free (block); }
RTCHECK_EXPORT void operator delete (void* block, size_t, std::align_val_t) noexcept        { free (block); }
RTCHECK_EXPORT void operator delete[] (void* block, size_t, std::align_val_t) noexcept      { free (block); }
RTCHECK_EXPORT void operator delete (void* block, const std::nothrow_t&) noexcept           { free (block); }
RTCHECK_EXPORT void operator delete[] (void* block, const std::nothrow_t&) noexcept         { free (block); }
// clang-format on

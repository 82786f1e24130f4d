// The allocation counter behind AllocationCountingScope. The test programs
// replace the C library's allocation entry points (plain build) or operator new
// (sanitizer builds, whose runtimes own malloc); outside a counting scope every
// call passes straight through, so the other tests see the usual allocator.
#include "AllocationCounter.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TESSALINE_COUNT_MALLOC 0
#else
#define TESSALINE_COUNT_MALLOC 1
#endif

namespace
{
// Constant-initialised and internal, so reading them inside malloc needs no
// allocation of its own.
    thread_local int countingDepth = 0;
    // A running total for the thread that is never set back to zero; each scope remembers the
    // value it began with and subtracts it.
    thread_local std::int64_t allocations = 0;

    inline void noteAllocation() noexcept
    {
        // Both variables belong to the calling thread, so no lock or atomic is needed here, and
        // allocations made by other threads never show up in this thread's count.
        if (countingDepth > 0)
            ++allocations;
    }
} // namespace

// The total is read before the depth goes up. Scopes can nest because each one keeps its own
// start: if an outer scope starts at 0, three allocations follow, an inner scope starts at 3 and
// two more follow, the inner count is 2 and the outer count is 5.
AllocationCountingScope::AllocationCountingScope()
    : startCount (allocations)
{
    ++countingDepth;
}

AllocationCountingScope::~AllocationCountingScope()
{
    // Counting goes on until the outermost scope ends; leaving an inner one only lowers the depth.
    --countingDepth;
}

std::int64_t AllocationCountingScope::count() const
{
    return allocations - startCount;
}

bool AllocationCountingScope::countsMalloc()
{
    return TESSALINE_COUNT_MALLOC != 0;
}

#if TESSALINE_COUNT_MALLOC

// glibc's own entry points, which the replacements below forward to.
extern "C"
{
    // These are separate symbols from the names replaced below, so forwarding to them does not
    // come back into the replacements and recurse.
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);

    void* malloc (std::size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* block, std::size_t size)
    {
        // A resize counts as one allocation even when the block could grow or shrink in place.
        noteAllocation();
        return __libc_realloc (block, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        // The alignment must be a power of two and at least the size of a pointer. With 8-byte
        // pointers, 4 is too small and 24 fails because 24 & 23 is 16, while 16 passes. A refused
        // call is not counted.
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        noteAllocation();
        void* block = __libc_memalign (alignment, size);

        // The caller's pointer is written only on success, and failure is reported by the return
        // value, not through errno.
        if (block == nullptr)
            return ENOMEM;

        *result = block;
        return 0;
    }
}

#else

namespace
{
    void* countedMalloc (std::size_t size) noexcept
    {
        noteAllocation();
        // malloc may return null for a size of zero, which orBadAlloc would take for a failure, so
        // at least one byte is requested.
        return std::malloc (size == 0 ? 1 : size);
    }

    void* countedAlignedMalloc (std::size_t size, std::align_val_t alignment) noexcept
    {
        noteAllocation();
        const auto align = static_cast<std::size_t> (alignment);
        // aligned_alloc expects a size that is a multiple of the alignment, so it is rounded up:
        // 20 bytes at alignment 16 become (20 + 15) / 16 * 16 = 32, and zero bytes become 16.
        const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
        return std::aligned_alloc (align, rounded);
    }

    // Separates the throwing forms of operator new from the nothrow ones, which hand the null back
    // to the caller.
    void* orBadAlloc (void* block)
    {
        if (block == nullptr)
            throw std::bad_alloc();

        return block;
    }
} // namespace

// clang-format off
void* operator new (std::size_t size)                                  { return orBadAlloc (countedMalloc (size)); }
void* operator new[] (std::size_t size)                                { return orBadAlloc (countedMalloc (size)); }
void* operator new (std::size_t size, std::align_val_t a)              { return orBadAlloc (countedAlignedMalloc (size, a)); }
void* operator new[] (std::size_t size, std::align_val_t a)            { return orBadAlloc (countedAlignedMalloc (size, a)); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept  { return countedMalloc (size); }
// clang-format on
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return countedMalloc (size); }

// clang-format off
void operator delete (void* block) noexcept                                     { std::free (block); }
// Both helpers get their blocks from the C allocator, so plain free fits the aligned forms too,
// and the size and alignment arguments can be ignored.
void operator delete[] (void* block) noexcept                                   { std::free (block); }
void operator delete (void* block, std::size_t) noexcept                        { std::free (block); }
void operator delete[] (void* block, std::size_t) noexcept                      { std::free (block); }
void operator delete (void* block, std::align_val_t) noexcept                   { std::free (block); }
void operator delete[] (void* block, std::align_val_t) noexcept                 { std::free (block); }
void operator delete (void* block, std::size_t, std::align_val_t) noexcept      { std::free (block); }
void operator delete[] (void* block, std::size_t, std::align_val_t) noexcept    { std::free (block); }
void operator delete (void* block, const std::nothrow_t&) noexcept              { std::free (block); }
void operator delete[] (void* block, const std::nothrow_t&) noexcept            { std::free (block); }
// clang-format on

#endif

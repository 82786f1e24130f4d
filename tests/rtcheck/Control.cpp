// The checker's positive controls: a marked call, as the plug-in marks its
// block, that takes a free lock and allocates on purpose. Under the checker
// (tests/rtcheck/positive_control.sh) the allocation must fail the run.
//
// Built a second time with TESSALINE_CONTROL_OWN_ALLOCATOR, the program has
// malloc, free and pthread_mutex_lock of its own, as a host may: those of the
// executable win over the preloaded ones, the checker sees nothing of the
// marked call, and the run must fail all the same, because the checker's
// stand-ins show that they never ran.
#include "platform/RealTimeCheck.h"

#include <pthread.h>
#include <stddef.h>
#include <stdlib.h>

#if TESSALINE_CONTROL_OWN_ALLOCATOR

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void __libc_free (void*);
    int control_libc_mutex_lock (pthread_mutex_t*);
    __asm__ (".symver control_libc_mutex_lock, __pthread_mutex_lock@GLIBC_2.2.5");

    void* malloc (size_t size) { return __libc_malloc (size); }
    void* calloc (size_t count, size_t size) { return __libc_calloc (count, size); }
    void* realloc (void* block, size_t size) { return __libc_realloc (block, size); }
    void free (void* block) { __libc_free (block); }
    int pthread_mutex_lock (pthread_mutex_t* mutex) { return control_libc_mutex_lock (mutex); }
}

#endif

namespace
{
    // Called through a pointer the compiler cannot see through, so the
    // allocation is made and not folded away.
    void* (*volatile allocate) (size_t) = malloc;
    void (*volatile release) (void*) = free;

    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
}

int main()
{
    RealTimeScope scope ("positiveControl");

    pthread_mutex_lock (&lock);
    pthread_mutex_unlock (&lock);

    release (allocate (64));
    return 0;
}

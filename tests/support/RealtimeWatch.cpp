/*
 * Counts heap allocations, releases and mutex locks per thread. It defines the global operators
 * new and delete, the C allocation entry points (unless AddressSanitizer is on), and
 * pthread_mutex_lock and trylock. Each hook bumps a thread_local counter only while armedDepth is
 * above zero, then hands the call to the underlying allocator or the next mutex function. A
 * RealtimeWatch raises armedDepth for its lifetime and reports how far the counters grew since it
 * was constructed. Watches can therefore nest, and each one includes whatever its inner watches
 * saw. Activity on other threads never shows in a watch's numbers.
 */
#include "tests/support/RealtimeWatch.h"

#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <pthread.h>

#if defined(__SANITIZE_ADDRESS__)
#define VELLAMOR_WATCH_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELLAMOR_WATCH_MALLOC 0
#endif
#endif
#ifndef VELLAMOR_WATCH_MALLOC
#define VELLAMOR_WATCH_MALLOC 1
#endif

#if VELLAMOR_WATCH_MALLOC
// glibc's own allocator under the names it keeps for interposers like this one.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);
extern "C" void* __libc_memalign (std::size_t, std::size_t);
extern "C" void __libc_free (void*);
#endif

namespace
{
thread_local long allocationsOnThisThread = 0;
thread_local long releasesOnThisThread = 0;
thread_local long locksOnThisThread = 0;
// A depth rather than a flag, so that with nested watches on one thread counting goes on until the
// outermost watch ends.
thread_local int armedDepth = 0;

void countAllocation() noexcept
{
    if (armedDepth > 0)
        ++allocationsOnThisThread;
}

void countRelease (void* p) noexcept
{
    // Null releases are not counted, so deleting a null pointer or calling free(nullptr) leaves
    // the release count unchanged.
    if (armedDepth > 0 && p != nullptr)
        ++releasesOnThisThread;
}

// The operators reach the allocator underneath without passing through the
// interposed malloc and free, so each call counts once.
void* rawAllocate (std::size_t size) noexcept
{
#if VELLAMOR_WATCH_MALLOC
    return __libc_malloc (size);
#else
    return std::malloc (size);
#endif
}

void* rawAllocateAligned (std::size_t size, std::size_t alignment) noexcept
{
#if VELLAMOR_WATCH_MALLOC
    return __libc_memalign (alignment, size);
#else
    // aligned_alloc wants a size that is a whole multiple of the alignment, so the size is rounded
    // up: 10 bytes at alignment 16 becomes (10 + 15) / 16 * 16 = 16.
    return std::aligned_alloc (alignment, (size + alignment - 1) / alignment * alignment);
#endif
}

void rawFree (void* p) noexcept
{
#if VELLAMOR_WATCH_MALLOC
    __libc_free (p);
#else
    std::free (p);
#endif
}

void* allocate (std::size_t size) noexcept
{
    countAllocation();
    // A zero-byte request still gets a distinct, non-null block, as operator new must return one.
    return rawAllocate (size == 0 ? 1 : size);
}

void* allocateOrThrow (std::size_t size)
{
    if (auto* p = allocate (size))
        return p;

    throw std::bad_alloc();
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    countAllocation();
    if (auto* p = rawAllocateAligned (size == 0 ? 1 : size, static_cast<std::size_t> (alignment)))
        return p;

    throw std::bad_alloc();
}

void release (void* p) noexcept
{
    countRelease (p);
    rawFree (p);
}

using MutexFunction = int (*) (pthread_mutex_t*);

MutexFunction realFunction (const char* name)
{
    // RTLD_NEXT finds the next definition after this one in symbol lookup order. The call
    // therefore reaches the library's mutex function instead of recursing into the interposer.
    return reinterpret_cast<MutexFunction> (dlsym (RTLD_NEXT, name));
}
} // namespace

void* operator new (std::size_t size) { return allocateOrThrow (size); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow (size, alignment); }
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }

#if VELLAMOR_WATCH_MALLOC
extern "C" void* malloc (std::size_t size)
{
    countAllocation();
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size)
{
    countAllocation();
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* p, std::size_t size)
{
    // Every realloc call counts as one allocation, whether it grows or shrinks the block or
    // receives a null pointer.
    countAllocation();
    return __libc_realloc (p, size);
}

extern "C" void* memalign (std::size_t alignment, std::size_t size)
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

extern "C" void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

extern "C" int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    countAllocation();
    *result = __libc_memalign (alignment, size);
    return *result != nullptr ? 0 : 12; // ENOMEM
}

extern "C" void free (void* p)
{
    countRelease (p);
    __libc_free (p);
}
#endif

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    // Resolved once, on the first lock call, and kept in a function-local static. The lock is
    // counted before it is taken.
    static const auto real = realFunction ("pthread_mutex_lock");
    if (armedDepth > 0)
        ++locksOnThisThread;
    return real (mutex);
}

extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    // A trylock counts as a lock even when it fails to acquire the mutex.
    static const auto real = realFunction ("pthread_mutex_trylock");
    if (armedDepth > 0)
        ++locksOnThisThread;
    return real (mutex);
}

// The counters are snapshotted before armedDepth rises, and the accessors subtract these
// snapshots. Each watch therefore reports only what happened on its own thread since it was made.
RealtimeWatch::RealtimeWatch()
    : startAllocations (allocationsOnThisThread)
    , startReleases (releasesOnThisThread)
    , startLocks (locksOnThisThread)
{
    ++armedDepth;
}
RealtimeWatch::~RealtimeWatch() { --armedDepth; }
long RealtimeWatch::allocations() const noexcept { return allocationsOnThisThread - startAllocations; }
long RealtimeWatch::releases() const noexcept { return releasesOnThisThread - startReleases; }
long RealtimeWatch::locks() const noexcept { return locksOnThisThread - startLocks; }

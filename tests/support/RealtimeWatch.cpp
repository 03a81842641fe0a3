#include "tests/support/RealtimeWatch.h"

#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <pthread.h>

namespace
{
thread_local long allocationsOnThisThread = 0;
thread_local long locksOnThisThread = 0;
thread_local int armedDepth = 0;

void* allocate (std::size_t size)
{
    if (armedDepth > 0)
        ++allocationsOnThisThread;

    return std::malloc (size == 0 ? 1 : size);
}

void* allocateOrThrow (std::size_t size)
{
    if (auto* p = allocate (size))
        return p;

    throw std::bad_alloc();
}

using MutexFunction = int (*) (pthread_mutex_t*);

MutexFunction realFunction (const char* name)
{
    return reinterpret_cast<MutexFunction> (dlsym (RTLD_NEXT, name));
}
} // namespace

void* operator new (std::size_t size) { return allocateOrThrow (size); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    static const auto real = realFunction ("pthread_mutex_lock");
    if (armedDepth > 0)
        ++locksOnThisThread;
    return real (mutex);
}

extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    static const auto real = realFunction ("pthread_mutex_trylock");
    if (armedDepth > 0)
        ++locksOnThisThread;
    return real (mutex);
}

RealtimeWatch::RealtimeWatch()
    : startAllocations (allocationsOnThisThread)
    , startLocks (locksOnThisThread)
{
    ++armedDepth;
}
RealtimeWatch::~RealtimeWatch() { --armedDepth; }
long RealtimeWatch::allocations() const noexcept { return allocationsOnThisThread - startAllocations; }
long RealtimeWatch::locks() const noexcept { return locksOnThisThread - startLocks; }

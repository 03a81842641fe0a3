#pragma once

/** Counts heap allocations and releases and mutex locks made on the calling
    thread while it lives, by replacing the global operators new and delete
    and interposing malloc, calloc, realloc, free and pthread_mutex_lock for
    the whole process, plug-ins loaded into it included. Used to prove that
    the audio path does none of them.

    Under AddressSanitizer, which owns malloc and free, only the operators
    new and delete are counted.
*/
class RealtimeWatch
{
public:
    RealtimeWatch();
    ~RealtimeWatch();

    /** Calls of operator new and of malloc, calloc, realloc and the aligned allocators. */
    long allocations() const noexcept;

    /** Calls of operator delete and of free with memory to release. */
    long releases() const noexcept;

    long locks() const noexcept;

private:
    long startAllocations, startReleases, startLocks;
};

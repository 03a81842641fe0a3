#pragma once

/** Counts heap allocations and mutex locks made on the calling thread while
    it lives, by replacing the global operator new and interposing
    pthread_mutex_lock. Used to prove that the audio path does neither.
*/
class RealtimeWatch
{
public:
    RealtimeWatch();
    ~RealtimeWatch();

    long allocations() const noexcept;
    long locks() const noexcept;

private:
    long startAllocations, startLocks;
};

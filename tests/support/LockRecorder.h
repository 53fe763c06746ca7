#pragma once

#include <cstddef>
#include <vector>

// Records which mutexes the calling thread locks while a scope is alive. The test binary
// interposes pthread_mutex_lock and pthread_mutex_trylock (under every framework lock on this
// platform) for this; spin locks and atomics are not seen, and other threads are not recorded.
// Up to maxMutexes distinct mutexes are kept, with how often each was locked; the caller tells
// whose they are by the address (a mutex lives inside the object it guards).
//
//     LockRecorder::Scope scope;
//     runAudioCode();
//     for (size_t i = 0; i < scope.numMutexes(); ++i) classify (scope.mutex (i));
class LockRecorder
{
public:
#if defined(TARNWICK_SANITIZED_BUILD)
    static constexpr bool available = false; // the sanitizers own the pthread functions
#else
    static constexpr bool available = true;
#endif

    static constexpr std::size_t maxMutexes = 1024;

    class Scope
    {
    public:
        Scope() noexcept;
        ~Scope();
        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

        std::size_t numMutexes() const noexcept;
        const void* mutex (std::size_t index) const noexcept;
        std::size_t timesLocked (std::size_t index) const noexcept;
        // Mutexes beyond maxMutexes that could not be recorded.
        std::size_t overflow() const noexcept;
    };

    // Called by the interposed lock functions.
    static void recordLock (const void* mutex) noexcept;
};

// The mutexes a scope has recorded so far, in the order first locked.
inline std::vector<const void*> recordedMutexes (const LockRecorder::Scope& scope)
{
    std::vector<const void*> mutexes;
    for (std::size_t i = 0; i < scope.numMutexes(); ++i)
        mutexes.push_back (scope.mutex (i));
    return mutexes;
}

// True when the mutex lies inside the object, i.e. guards it.
inline bool mutexLiesWithin (const void* mutex, const void* object, std::size_t size)
{
    const auto* p = static_cast<const char*> (mutex);
    const auto* begin = static_cast<const char*> (object);
    return p >= begin && p < begin + size;
}

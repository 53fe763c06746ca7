/*
 * Keeps a per-thread table of the mutexes locked while a Scope is alive. The interposed
 * pthread_mutex_lock and pthread_mutex_trylock call recordLock and then forward to the next
 * definition found through dlsym with RTLD_NEXT. Scope only reads and resets the thread-local
 * table; it holds no state of its own.
 */
#include "support/LockRecorder.h"

#include <dlfcn.h>
#include <pthread.h>

namespace
{
struct Recorded
{
    const void* mutex = nullptr;
    std::size_t times = 0;
};

// A fixed array, so recording a lock never allocates.
thread_local Recorded recorded[LockRecorder::maxMutexes];
thread_local std::size_t numRecorded = 0, overflowCount = 0;
thread_local int activeScopes = 0;
} // namespace

void LockRecorder::recordLock (const void* mutex) noexcept
{
    // Outside any scope, locks are passed through without being recorded.
    if (activeScopes == 0)
        return;

    // A linear search: locking A, B, A leaves A with 2 and B with 1, in first-locked order.
    for (std::size_t i = 0; i < numRecorded; ++i)
    {
        if (recorded[i].mutex == mutex)
        {
            ++recorded[i].times;
            return;
        }
    }

    // Past 1024 distinct mutexes, each new one only raises the overflow count.
    if (numRecorded < maxMutexes)
        recorded[numRecorded++] = { mutex, 1 };
    else
        ++overflowCount;
}

LockRecorder::Scope::Scope() noexcept
{
    // Starting a scope clears the records even while an outer scope on this thread is alive.
    numRecorded = 0;
    overflowCount = 0;
    ++activeScopes;
}

LockRecorder::Scope::~Scope() { --activeScopes; }

std::size_t LockRecorder::Scope::numMutexes() const noexcept { return numRecorded; }
// index must be below numMutexes(); it is not checked.
const void* LockRecorder::Scope::mutex (std::size_t index) const noexcept { return recorded[index].mutex; }
std::size_t LockRecorder::Scope::timesLocked (std::size_t index) const noexcept { return recorded[index].times; }
std::size_t LockRecorder::Scope::overflow() const noexcept { return overflowCount; }

#if ! defined(TARNWICK_SANITIZED_BUILD)
namespace
{
using MutexFunction = int (*) (pthread_mutex_t*);

// glibc's own function of that name, found past this executable's definitions.
MutexFunction glibcFunction (const char* name) noexcept
{
    return reinterpret_cast<MutexFunction> (dlsym (RTLD_NEXT, name));
}

int forward (MutexFunction& function, const char* name, pthread_mutex_t* mutex) noexcept
{
    // A lock taken before static initialisation runs finds a zero-initialised pointer, so it is
    // looked up here.
    if (function == nullptr)
        function = glibcFunction (name);
    return function (mutex);
}

MutexFunction glibcLock = glibcFunction ("pthread_mutex_lock");
MutexFunction glibcTrylock = glibcFunction ("pthread_mutex_trylock");
} // namespace

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    LockRecorder::recordLock (mutex);
    return forward (glibcLock, "pthread_mutex_lock", mutex);
}

extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex) noexcept
{
    LockRecorder::recordLock (mutex);
    return forward (glibcTrylock, "pthread_mutex_trylock", mutex);
}
#endif

#pragma once

#include <cstddef>

// Counts heap allocations made by the calling thread while a scope is alive. The test binary
// replaces the global operator new and interposes malloc, calloc and realloc (which the
// framework's containers use) for this; other threads are not counted.
//
//     AllocationCounter::Scope scope;
//     runAudioCode();
//     EXPECT_EQ (scope.count(), 0u);   // read the count before anything else can allocate
//
// Sanitizer builds own malloc and operator new themselves, so there nothing is replaced and
// nothing is counted (count() stays 0). A test calls SKIP_WITHOUT_ALLOCATION_COUNTING() after
// its other checks and before asserting on counts, so there it still runs everything else and
// is reported as skipped rather than passing vacuously or failing.
class AllocationCounter
{
public:
#if defined(TARNWICK_SANITIZED_BUILD)
    static constexpr bool available = false;
#else
    static constexpr bool available = true;
#endif

    class Scope
    {
    public:
        Scope() noexcept;
        ~Scope();
        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

        // Allocations since the scope began.
        std::size_t count() const noexcept;

    private:
        std::size_t start;
    };

    // Called by the replaced allocation functions.
    static void recordAllocation() noexcept;
};

// For use inside a GoogleTest test body.
#define SKIP_WITHOUT_ALLOCATION_COUNTING() \
    if (! AllocationCounter::available) \
    GTEST_SKIP() << "allocations are not counted in sanitizer builds (the sanitizer owns malloc)"

#pragma once

#include <cstddef>

// Counts heap allocations made by the calling thread while a scope is alive. The test binary
// replaces the global operator new and interposes malloc, calloc and realloc (which the
// framework's containers use) for this; other threads are not counted.
//
//     AllocationCounter::Scope scope;
//     runAudioCode();
//     EXPECT_EQ (scope.count(), 0u);   // read the count before anything else can allocate
class AllocationCounter
{
public:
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

#pragma once

#include "engine/math/CpuFeatures.h"

#include <atomic>

// Which version of a set of kernels runs: the baseline x86-64 one, which every processor runs,
// until the fastest version this processor runs is chosen at start-up (before any voice runs).
// Tests switch versions to compare them. A set without a version for a target (or a build for
// another processor) passes nullptr for it.
template <typename Kernels>
class KernelChoice
{
public:
    constexpr KernelChoice (const Kernels& baseline, const Kernels* avx2Version, const Kernels* avx512Version) noexcept
        : portable (baseline)
        , avx2 (avx2Version)
        , avx512 (avx512Version)
        , active (&baseline)
    {
    }

    const Kernels& get() const noexcept { return *active.load (std::memory_order_relaxed); }
    void set (const Kernels& kernels) noexcept { active.store (&kernels, std::memory_order_relaxed); }

    // The version for a target, or nullptr where it was not built or the processor cannot run it.
    const Kernels* version (KernelTarget target) const noexcept
    {
        if (! processorRuns (target))
            return nullptr;
        switch (target)
        {
            case KernelTarget::avx512: return avx512;
            case KernelTarget::avx2: return avx2;
            case KernelTarget::baseline:
            default: return &portable;
        }
    }

    // Takes the widest of the versions this processor runs.
    bool chooseFastest() noexcept
    {
        if (const auto* fastest = version (KernelTarget::avx512))
            set (*fastest);
        else if (const auto* wide = version (KernelTarget::avx2))
            set (*wide);
        return true;
    }

    const Kernels& portable;

private:
    const Kernels* avx2;
    const Kernels* avx512;
    std::atomic<const Kernels*> active;
};

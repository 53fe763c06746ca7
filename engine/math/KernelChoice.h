#pragma once

#include <atomic>

// Which version of a set of kernels runs: the baseline x86-64 one, which every processor runs,
// until the fastest version this processor runs is chosen at start-up (before any voice runs).
// Tests switch versions to compare them.
template <typename Kernels>
class KernelChoice
{
public:
    constexpr explicit KernelChoice (const Kernels& baseline) noexcept : portable (baseline), active (&baseline) {}

    const Kernels& get() const noexcept { return *active.load (std::memory_order_relaxed); }
    void set (const Kernels& kernels) noexcept { active.store (&kernels, std::memory_order_relaxed); }

    // Takes the widest of the versions this processor runs (nullptr for one it cannot run).
    bool chooseFastest (const Kernels* avx2, const Kernels* avx512) noexcept
    {
        if (const auto* fastest = avx512 != nullptr ? avx512 : avx2)
            set (*fastest);
        return true;
    }

    const Kernels& portable;

private:
    std::atomic<const Kernels*> active;
};

// A wider version where the processor passes its check, else nullptr; the check runs once.
template <const auto& kernels, bool (*check)() noexcept>
const auto* runnableOrNull() noexcept
{
    static const bool runs = check();
    return runs ? &kernels : nullptr;
}

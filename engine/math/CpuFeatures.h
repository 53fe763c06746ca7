#pragma once

// The instruction sets the kernels are compiled for besides the baseline x86-64 one, and the one
// run-time check that says which of them this processor runs.
#if defined(__GNUC__) && defined(__x86_64__)
#define TARNWICK_X86_KERNELS 1
#include <cpuid.h>
#else
#define TARNWICK_X86_KERNELS 0
#endif

enum class KernelTarget
{
    baseline,
    avx2,
    avx512
};

#if TARNWICK_X86_KERNELS
namespace CpuFeaturesDetail
{
// AVX-512 needs the operating system to save the opmask and all 512-bit register state on context
// switches (XCR0 bits for SSE, AVX, opmask, ZMM_Hi256 and Hi16_ZMM).
inline bool systemSavesZmmState() noexcept
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid (1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & bit_OSXSAVE) == 0)
        return false;
    unsigned xcr0Low = 0, xcr0High = 0;
    __asm__ volatile("xgetbv" : "=a"(xcr0Low), "=d"(xcr0High) : "c"(0));
    constexpr unsigned zmmState = 0xe6;
    return (xcr0Low & zmmState) == zmmState;
}

// AVX-512 counts only on processors that also have VBMI2: the first AVX-512 generations lower the
// clock of the whole core while 512-bit arithmetic runs, which would slow down the rest of the
// host's mix for a few percent gained here; the later ones (which added VBMI2) hardly do. All of
// those have DQ (64-bit integer multiplies and conversions) too.
inline KernelTarget checkFastestKernelTarget() noexcept
{
    __builtin_cpu_init(); // may run before the library's own start-up code
    if (__builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512dq")
        && __builtin_cpu_supports ("avx512vbmi2") && systemSavesZmmState())
        return KernelTarget::avx512;
    return __builtin_cpu_supports ("avx2") ? KernelTarget::avx2 : KernelTarget::baseline;
}
} // namespace CpuFeaturesDetail
#endif

// The widest kernel target this processor runs; checked once.
inline KernelTarget fastestKernelTarget() noexcept
{
#if TARNWICK_X86_KERNELS
    static const KernelTarget fastest = CpuFeaturesDetail::checkFastestKernelTarget();
    return fastest;
#else
    return KernelTarget::baseline;
#endif
}

inline bool processorRuns (KernelTarget target) noexcept { return target <= fastestKernelTarget(); }

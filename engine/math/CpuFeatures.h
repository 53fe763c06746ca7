#pragma once

// Run-time processor checks for the kernels that have a faster variant besides the baseline
// x86-64 one. Each caller asks once and keeps the answer.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <cpuid.h>

inline bool processorRunsAvx2() noexcept
{
    __builtin_cpu_init(); // may run before the library's own start-up code
    return __builtin_cpu_supports ("avx2");
}

// The processor has AVX-512 Foundation and the operating system saves the opmask and all 512-bit
// register state on context switches (XCR0 bits for SSE, AVX, opmask, ZMM_Hi256 and Hi16_ZMM).
// Only processors that also have VBMI2 qualify: the first AVX-512 generations lower the clock of
// the whole core while 512-bit arithmetic runs, which would slow down the rest of the host's mix
// for a few percent gained here; the later ones (which added VBMI2) hardly do.
inline bool processorRunsAvx512() noexcept
{
    __builtin_cpu_init();
    if (! __builtin_cpu_supports ("avx512f") || ! __builtin_cpu_supports ("avx512vbmi2"))
        return false;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid (1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & bit_OSXSAVE) == 0)
        return false;
    unsigned xcr0Low = 0, xcr0High = 0;
    __asm__ volatile ("xgetbv" : "=a"(xcr0Low), "=d"(xcr0High) : "c"(0));
    constexpr unsigned zmmState = 0xe6;
    return (xcr0Low & zmmState) == zmmState;
}

// The above with 64-bit integer multiplies and conversions (DQ).
inline bool processorRunsAvx512Dq() noexcept
{
    return processorRunsAvx512() && __builtin_cpu_supports ("avx512dq");
}
#endif

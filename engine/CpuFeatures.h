#pragma once

// Run-time processor checks for the kernels that have a faster variant besides the baseline
// x86-64 one. Each caller asks once and keeps the answer.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
inline bool processorRunsAvx2() noexcept
{
    __builtin_cpu_init(); // may run before the library's own start-up code
    return __builtin_cpu_supports ("avx2");
}

// AVX-512 with 64-bit integer multiplies and conversions (F and DQ), where the system also saves
// the 512-bit registers.
inline bool processorRunsAvx512Dq() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512dq");
}
#endif

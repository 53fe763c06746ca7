#pragma once

// Run-time processor checks for the kernels that have a faster variant besides the baseline
// x86-64 one. Each caller asks once and keeps the answer.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
inline bool processorRunsAvx2() noexcept
{
    __builtin_cpu_init(); // may run before the library's own start-up code
    return __builtin_cpu_supports ("avx2");
}
#endif

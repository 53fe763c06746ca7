#pragma once

#include "engine/math/CpuFeatures.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if TARNWICK_X86_KERNELS
#include <immintrin.h>
#endif

// The lane types the speed kernels are written over. A kernel body is a template over a lane set
// Lanes<target, N>: N doubles per vector (GCC vector extensions, so + - * / work lane by lane and
// the compiler maps them to the widest registers of the function it is inlined into), plus the
// operations plain vector code cannot spell or the compilers spell badly (floor, conversions,
// comparisons and selects, min and max), written once per instruction set. The AVX-512 lane set
// keeps its comparison masks in opmask registers.
//
// Each body is inlined into one small entry function per target: plain for the baseline x86-64
// version, TARNWICK_TARGET_AVX2 and TARNWICK_TARGET_AVX512 for the wider ones, which also inline
// everything the body calls (flatten). Bodies are forced inline; the wide operations cannot be
// (their target is wider than the body's own), so the entry function takes them in. Vectors go
// by reference, so none ever crosses a function boundary between code built for different
// targets. Every lane does the scalar operations in the scalar order, and no multiply-add is ever
// fused (-ffp-contract=off; the AVX2 target does not even have FMA), so every version gives the
// same bits.
#define TARNWICK_LANES_INLINE inline __attribute__ ((always_inline))

#if TARNWICK_X86_KERNELS
#define TARNWICK_TARGET_AVX2 __attribute__ ((target ("avx2"), flatten))
#define TARNWICK_TARGET_AVX512 __attribute__ ((target ("avx512f,avx512dq"), flatten))
#define TARNWICK_LANES_AVX2 inline __attribute__ ((target ("avx2")))
#define TARNWICK_LANES_AVX512 inline __attribute__ ((target ("avx512f,avx512dq")))
#endif

template <int N>
struct LaneTypes;

#define TARNWICK_LANE_TYPES(n) \
    template <> \
    struct LaneTypes<n> \
    { \
        static constexpr int size = n; \
        typedef double Double __attribute__ ((vector_size (8 * n))); \
        typedef std::int64_t Int64 __attribute__ ((vector_size (8 * n))); \
        typedef std::uint64_t UInt64 __attribute__ ((vector_size (8 * n))); \
        typedef std::int32_t Int32 __attribute__ ((vector_size (4 * n))); \
        typedef float Float __attribute__ ((vector_size (4 * n))); \
    };

TARNWICK_LANE_TYPES (2)
TARNWICK_LANE_TYPES (4)
TARNWICK_LANE_TYPES (8)
#undef TARNWICK_LANE_TYPES

// The baseline operations, for any width: plain lane loops and conversions.
template <KernelTarget target, int N>
struct Lanes : LaneTypes<N>
{
    using typename LaneTypes<N>::Double;
    using typename LaneTypes<N>::Int64;
    using typename LaneTypes<N>::Int32;
    using typename LaneTypes<N>::Float;

    static TARNWICK_LANES_INLINE void floor (const Double& x, Double& out) noexcept
    {
        for (int i = 0; i < N; ++i)
            out[i] = std::floor (x[i]);
    }

    static TARNWICK_LANES_INLINE void widen (const Float& x, Double& out) noexcept
    {
        out = __builtin_convertvector(x, Double);
    }

    // Each lane rounded to float and back, as a float variable would hold it.
    static TARNWICK_LANES_INLINE void roundToFloat (const Double& x, Double& out) noexcept
    {
        out = __builtin_convertvector(__builtin_convertvector(x, Float), Double);
    }

    // a < b ? a : b and a > b ? a : b, lane by lane: with a NaN or equal values, b.
    static TARNWICK_LANES_INLINE void min (const Double& a, const Double& b, Double& out) noexcept
    {
        out = a < b ? a : b;
    }
    static TARNWICK_LANES_INLINE void max (const Double& a, const Double& b, Double& out) noexcept
    {
        out = a > b ? a : b;
    }

    // Toward zero, for values that fit.
    static TARNWICK_LANES_INLINE void truncate (const Double& x, Int32& out) noexcept
    {
        out = __builtin_convertvector(x, Int32);
    }
    static TARNWICK_LANES_INLINE void toDouble (const Int32& x, Double& out) noexcept
    {
        out = __builtin_convertvector(x, Double);
    }
    static TARNWICK_LANES_INLINE void min (const Int32& a, const Int32& b, Int32& out) noexcept { out = a < b ? a : b; }

    // Comparisons give a Mask, which selects lanes: ordered comparisons, so a NaN lane is false.
    using Mask = Int64;
    static TARNWICK_LANES_INLINE void lessThan (const Double& a, const Double& b, Mask& out) noexcept { out = a < b; }
    static TARNWICK_LANES_INLINE void atLeast (const Double& a, const Double& b, Mask& out) noexcept { out = a >= b; }
    static TARNWICK_LANES_INLINE void both (const Mask& a, const Mask& b, Mask& out) noexcept { out = a & b; }
    static TARNWICK_LANES_INLINE void either (const Mask& a, const Mask& b, Mask& out) noexcept { out = a | b; }
    // mask ? whenTrue : whenFalse, lane by lane.
    static TARNWICK_LANES_INLINE void select (const Mask& mask, const Double& whenTrue, const Double& whenFalse,
                                              Double& out) noexcept
    {
        out = mask ? whenTrue : whenFalse;
    }
    // Bit i set where lane i of the mask is true.
    static TARNWICK_LANES_INLINE unsigned trueLanes (const Mask& mask) noexcept
    {
        unsigned bits = 0;
        for (int i = 0; i < N; ++i)
            bits |= mask[i] != 0 ? 1u << i : 0u;
        return bits;
    }
    static constexpr unsigned allLanes = (1u << N) - 1;

    static TARNWICK_LANES_INLINE void load (const double* from, Double& to) noexcept
    {
        std::memcpy (&to, from, sizeof (to));
    }
    static TARNWICK_LANES_INLINE void store (const Double& from, double* to) noexcept
    {
        std::memcpy (to, &from, sizeof (from));
    }
    // Subtracting +0 leaves every value as it is, -0 included (adding +0 would not).
    static TARNWICK_LANES_INLINE void splat (double x, Double& out) noexcept { out = x - Double{}; }
};

#if TARNWICK_X86_KERNELS
template <>
struct Lanes<KernelTarget::avx2, 4> : Lanes<KernelTarget::baseline, 4>
{
    static TARNWICK_LANES_AVX2 void floor (const Double& x, Double& out) noexcept { out = _mm256_floor_pd (x); }
    static TARNWICK_LANES_AVX2 void splat (double x, Double& out) noexcept { out = _mm256_set1_pd (x); }
    static TARNWICK_LANES_AVX2 void min (const Double& a, const Double& b, Double& out) noexcept
    {
        out = _mm256_min_pd (a, b);
    }
    static TARNWICK_LANES_AVX2 void max (const Double& a, const Double& b, Double& out) noexcept
    {
        out = _mm256_max_pd (a, b);
    }
    static TARNWICK_LANES_AVX2 void widen (const Float& x, Double& out) noexcept { out = _mm256_cvtps_pd (x); }
    static TARNWICK_LANES_AVX2 void roundToFloat (const Double& x, Double& out) noexcept
    {
        out = _mm256_cvtps_pd (_mm256_cvtpd_ps (x));
    }
    static TARNWICK_LANES_AVX2 void truncate (const Double& x, Int32& out) noexcept
    {
        out = (Int32) _mm256_cvttpd_epi32 (x);
    }
    static TARNWICK_LANES_AVX2 void toDouble (const Int32& x, Double& out) noexcept
    {
        out = _mm256_cvtepi32_pd ((__m128i) x);
    }
    static TARNWICK_LANES_AVX2 void min (const Int32& a, const Int32& b, Int32& out) noexcept
    {
        out = (Int32) _mm_min_epi32 ((__m128i) a, (__m128i) b);
    }
    static TARNWICK_LANES_AVX2 unsigned trueLanes (const Mask& mask) noexcept
    {
        return (unsigned) _mm256_movemask_pd ((__m256d) mask);
    }
};

// The AVX-512 version's four-lane groups are the AVX2 ones.
template <>
struct Lanes<KernelTarget::avx512, 4> : Lanes<KernelTarget::avx2, 4>
{
};

template <>
struct Lanes<KernelTarget::avx512, 8> : Lanes<KernelTarget::baseline, 8>
{
    static TARNWICK_LANES_AVX512 void floor (const Double& x, Double& out) noexcept { out = _mm512_floor_pd (x); }
    static TARNWICK_LANES_AVX512 void splat (double x, Double& out) noexcept { out = _mm512_set1_pd (x); }
    static TARNWICK_LANES_AVX512 void min (const Double& a, const Double& b, Double& out) noexcept
    {
        out = _mm512_min_pd (a, b);
    }
    static TARNWICK_LANES_AVX512 void max (const Double& a, const Double& b, Double& out) noexcept
    {
        out = _mm512_max_pd (a, b);
    }
    static TARNWICK_LANES_AVX512 void widen (const Float& x, Double& out) noexcept { out = _mm512_cvtps_pd (x); }
    static TARNWICK_LANES_AVX512 void roundToFloat (const Double& x, Double& out) noexcept
    {
        out = _mm512_cvtps_pd (_mm512_cvtpd_ps (x));
    }
    static TARNWICK_LANES_AVX512 void truncate (const Double& x, Int32& out) noexcept
    {
        out = (Int32) _mm512_cvttpd_epi32 (x);
    }
    static TARNWICK_LANES_AVX512 void toDouble (const Int32& x, Double& out) noexcept
    {
        out = _mm512_cvtepi32_pd ((__m256i) x);
    }
    // Opmask registers: built from vector comparisons, GCC takes the lanes one by one.
    using Mask = __mmask8;
    static TARNWICK_LANES_AVX512 void lessThan (const Double& a, const Double& b, Mask& out) noexcept
    {
        out = _mm512_cmp_pd_mask (a, b, _CMP_LT_OQ);
    }
    static TARNWICK_LANES_AVX512 void atLeast (const Double& a, const Double& b, Mask& out) noexcept
    {
        out = _mm512_cmp_pd_mask (a, b, _CMP_GE_OQ);
    }
    static TARNWICK_LANES_AVX512 void both (const Mask& a, const Mask& b, Mask& out) noexcept
    {
        out = _kand_mask8 (a, b);
    }
    static TARNWICK_LANES_AVX512 void either (const Mask& a, const Mask& b, Mask& out) noexcept
    {
        out = _kor_mask8 (a, b);
    }
    static TARNWICK_LANES_AVX512 void select (const Mask& mask, const Double& whenTrue, const Double& whenFalse,
                                              Double& out) noexcept
    {
        out = _mm512_mask_blend_pd (mask, whenFalse, whenTrue);
    }
    static TARNWICK_LANES_AVX512 void min (const Int32& a, const Int32& b, Int32& out) noexcept
    {
        out = (Int32) _mm256_min_epi32 ((__m256i) a, (__m256i) b);
    }
    static TARNWICK_LANES_AVX512 unsigned trueLanes (const Mask& mask) noexcept { return mask; }
};
#endif

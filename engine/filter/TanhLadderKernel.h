#pragma once

#include <array>

// The all-stage Newton passes of the four-stage tanh ladder (see VoiceFilter::solveLadderLoop):
// from the stage inputs, shaped values and slopes of the last solution, correct all four inputs at
// once until every correction is below the tolerance. The kernel works on four-lane vectors, each
// lane doing exactly the scalar operations in the scalar order, so every version gives the same
// bits; the x86-64 baseline version runs two SSE2 halves per vector, the AVX2 version one register.
namespace TanhLadderKernel
{
// Once a correction c is applied to first order, Newton's remaining error is of order c^2. The fast
// tanh the stages use is itself only accurate to a relative 1e-9, so corrections whose square is
// below that (3e-5 squared is 9e-10) leave the result within the error the filter already has:
// tightening further only buys digits the shaping does not have.
constexpr double loopTolerance = 3e-5;
// Passes of the all-stage iteration before the input-only fallback takes over.
constexpr int loopPasses = 8;
// Largest change of the first stage's input in one Newton step.
constexpr double maxStep = 4.0;

struct Loop
{
    std::array<double, 4> input, shaped, slope;
};

// Solves the loop for up to count (1 or 2) consecutive sub-samples that share the feedback gain k
// and stage gain g1, each starting from the last one's solution: the stage outputs of each solved
// sub-sample go to y[i], the stage states advance past it (s = 2 y - s, to rounding) and the last
// shaped point is kept in loop. Returns how many sub-samples were solved before one had to be
// handed over (a step reached maxStep or the passes ran out); that one is left to the caller, with
// the stage states as they were before it.
using Solve = int (*) (Loop& loop, std::array<double, 4>& stage, const double* targets, int count, double k, double g1,
                       std::array<double, 4>* y) noexcept;

Solve portable() noexcept;
Solve avx2() noexcept; // nullptr where the processor (or the build) has no AVX2
Solve active() noexcept; // the fastest version this processor runs
} // namespace TanhLadderKernel

#pragma once

#include "engine/math/Lanes.h"
#include "engine/oscillator/OscillatorMath.h"

// OscillatorMath::wrapPhase on every lane of a lane set L (engine/math/Lanes.h): the common case
// (in the cycle, or one cycle past it) in the vector, any other lane (further out, or not finite)
// by the scalar wrap of its phase.
template <typename L>
TARNWICK_LANES_INLINE void wrapPhaseLanes (const typename L::Double& phase, typename L::Double& wrapped) noexcept
{
    using Double = typename L::Double;
    Double cycle;
    L::splat (OscillatorMath::twoPi, cycle);
    typename L::Mask pastCycle, nonNegative, belowCycle, inCycle;
    L::atLeast (phase, cycle, pastCycle);
    L::select (pastCycle, phase - OscillatorMath::twoPi, phase, wrapped);
    L::atLeast (wrapped, Double{}, nonNegative);
    L::lessThan (wrapped, cycle, belowCycle);
    L::both (nonNegative, belowCycle, inCycle);

    const unsigned inCycleLanes = L::trueLanes (inCycle);
    if (inCycleLanes != L::allLanes)
        for (int lane = 0; lane < L::size; ++lane)
            if ((inCycleLanes & (1u << lane)) == 0)
                wrapped[lane] = OscillatorMath::wrapPhase (phase[lane]);
}

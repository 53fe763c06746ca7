#include "engine/oscillator/WaveReadState.h"

#include <algorithm>
#include <cmath>

double WaveReadState::updateSyncGain (double ratio) noexcept
{
    if (ratio == syncGainRatio)
        return syncRms;
    syncGainRatio = ratio;

    // Over one master cycle the slave saw runs floor(R) whole ramps and one partial ramp of
    // length t; its mean and variance follow in closed form.
    const double whole = std::floor (ratio);
    const double partial = ratio - whole;
    syncOffset = (partial * partial - partial) / ratio;
    const double cube = (2.0 * partial - 1.0) * (2.0 * partial - 1.0) * (2.0 * partial - 1.0);
    const double variance = std::max (((cube + 1.0) / 6.0 + whole / 3.0) / ratio - syncOffset * syncOffset, 1e-9);
    syncRms = std::sqrt (variance);
    syncGain = std::min (2.0 / (std::abs (syncOffset) + 1.0), 0.7071067811865476 / syncRms);
    return syncRms;
}

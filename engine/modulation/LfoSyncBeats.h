#pragma once

#include <algorithm>
#include <array>

// Cycle length of each LfoSyncRate item, in whole notes. The "1/3" item is 0.333,
// deliberately not an exact third.
inline constexpr std::array<double, 15> lfoSyncBeats{ 0.0625, 0.125, 0.25, 0.333, 0.5, 0.75, 1.0, 1.5,
                                                      2.0,    3.0,   4.0,  6.0,   8.0, 12.0, 16.0 };

inline constexpr double lfoSyncBeatsAt (int rateIndex) noexcept
{
    return lfoSyncBeats[(size_t) std::clamp (rateIndex, 0, (int) lfoSyncBeats.size() - 1)];
}

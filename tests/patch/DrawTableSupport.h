#pragma once

#include "support/ParameterAccess.h"

#include <cmath>
#include <vector>

// Helpers for tables that pin the randomize and mutate odds draw by draw: a draw just below a
// threshold and one exactly on it take different branches.

using Draws = std::vector<float>;

// The largest float below a threshold: the last draw that still counts as "below".
inline float below (float threshold) { return std::nextafter (threshold, 0.0f); }

inline Draws joined (std::initializer_list<Draws> parts)
{
    Draws all;
    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());
    return all;
}

// What a case expects of one parameter: a plain value, the plain value of a normalised write,
// or its default.
struct Expect
{
    enum Kind
    {
        plain,
        normalised,
        keptDefault
    };
    const char* id;
    Kind kind;
    float value = 0.0f;
};

inline Expect plainIs (const char* id, float v) { return { id, Expect::plain, v }; }
inline Expect normalisedIs (const char* id, float v) { return { id, Expect::normalised, v }; }
inline Expect atDefault (const char* id) { return { id, Expect::keptDefault }; }

template <typename Rig>
void expectParameter (ParameterAccess<Rig>& rig, const Expect& e)
{
    auto& p = rig.parameter (e.id);
    const auto& range = p.getNormalisableRange();
    // A write lands on the parameter's grid: half a step away at most.
    const float tolerance = 0.5f * range.interval + 1e-5f * (range.end - range.start);
    const float expected = e.kind == Expect::plain ? e.value
        : e.kind == Expect::normalised             ? p.convertFrom0to1 (e.value)
                                                   : p.convertFrom0to1 (p.getDefaultValue());
    EXPECT_NEAR (rig.plain (e.id), expected, tolerance) << e.id;
}

template <typename Rig>
void expectParameters (ParameterAccess<Rig>& rig, const std::vector<Expect>& expects)
{
    for (const auto& e : expects)
        expectParameter (rig, e);
}

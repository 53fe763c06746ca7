#include "editor/display/TracePath.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Adds points of increasing x to a path, leaving out every point that lies within `tolerance`
// (vertically, so also in any direction) of the straight line between the points kept around
// it. The line from the last kept point may go on while its slope stays inside the cone that
// keeps every point passed over within the tolerance.
class SimplifyingTrace
{
public:
    SimplifyingTrace (juce::Path& p, float maxDeviation)
        : path (p)
        , tolerance (maxDeviation)
    {
    }

    void add (float x, float y)
    {
        if (! started)
        {
            path.startNewSubPath (x, y);
            anchor = { x, y };
            started = true;
            resetCone();
            return;
        }
        if (hasPending)
        {
            const auto dx = x - anchor.x;
            const auto slope = (y - anchor.y) / dx;
            if (tolerance > 0.0f && dx > 0.0f && slope >= low && slope <= high)
            {
                narrowCone (x, y);
                pending = { x, y };
                return;
            }
            // The line cannot reach this point: the pending one is kept.
            path.lineTo (pending);
            anchor = pending;
            resetCone();
        }
        pending = { x, y };
        hasPending = true;
        narrowCone (x, y);
    }

    void finish()
    {
        if (hasPending)
            path.lineTo (pending);
        hasPending = false;
    }

private:
    void resetCone()
    {
        low = -std::numeric_limits<float>::infinity();
        high = std::numeric_limits<float>::infinity();
        hasPending = false;
    }

    void narrowCone (float x, float y)
    {
        const auto dx = x - anchor.x;
        if (dx <= 0.0f)
        {
            // A point straight above or below the anchor: no line may pass it over.
            low = std::numeric_limits<float>::infinity();
            high = -std::numeric_limits<float>::infinity();
            return;
        }
        low = std::max (low, (y - tolerance - anchor.y) / dx);
        high = std::min (high, (y + tolerance - anchor.y) / dx);
    }

    juce::Path& path;
    const float tolerance;
    bool started = false, hasPending = false;
    juce::Point<float> anchor, pending;
    float low = 0.0f, high = 0.0f;
};
} // namespace

void addColumnDecimatedTrace (juce::Path& path, const float* ys, int count, float x0, float width, float tolerance)
{
    if (count <= 0)
        return;
    if (count == 1)
    {
        path.startNewSubPath (x0, ys[0]);
        return;
    }

    const auto step = width / (float) (count - 1);
    auto xAt = [x0, step] (int i) { return x0 + step * (float) i; };
    SimplifyingTrace trace (path, tolerance);

    int first = 0;
    while (first < count)
    {
        // One pixel column: the points whose x has the same whole part.
        const auto column = (int) std::floor (xAt (first));
        int last = first;
        int lowest = first, highest = first;
        while (last + 1 < count && (int) std::floor (xAt (last + 1)) == column)
        {
            ++last;
            if (ys[last] < ys[lowest])
                lowest = last;
            if (ys[last] > ys[highest])
                highest = last;
        }

        std::array<int, 4> kept{ first, std::min (lowest, highest), std::max (lowest, highest), last };
        int previous = -1;
        for (const auto i : kept)
        {
            if (i != previous)
                trace.add (xAt (i), ys[i]);
            previous = i;
        }
        first = last + 1;
    }
    trace.finish();
}

float traceToleranceFor (float pixelScale) noexcept { return 0.1f / std::max (pixelScale, 0.01f); }

namespace
{
// True when point i of one trace lies closer than `reach` to the other. Straight above or below
// is the common case; otherwise only segments within `reach` in x can be that close, and the
// nearest ones are tried first.
bool pointWithin (const float* from, const float* to, int count, int i, float step, float reach) noexcept
{
    if (std::abs (from[i] - to[i]) < reach)
        return true;

    const juce::Point<float> p ((float) i * step, from[i]);
    const auto segmentWithin = [&] (int k)
    {
        juce::Point<float> nearest;
        return k >= 0 && k + 1 < count
            && juce::Line<float> ((float) k * step, to[k], (float) (k + 1) * step, to[k + 1])
                   .getDistanceFromPoint (p, nearest)
            < reach;
    };
    const auto reachInSteps = (int) std::ceil (reach / step);
    for (int d = 0; d <= reachInSteps; ++d)
        if (segmentWithin (i - 1 - d) || segmentWithin (i + d))
            return true;
    return false;
}
} // namespace

bool tracesWithin (const std::vector<float>& before, const std::vector<float>& after, float step, float reach) noexcept
{
    if (before.size() != after.size() || ! (step > 0.0f))
        return false;

    const auto count = (int) before.size();
    for (int i = 0; i < count; ++i)
        if (! pointWithin (before.data(), after.data(), count, i, step, reach)
            || ! pointWithin (after.data(), before.data(), count, i, step, reach))
            return false;
    return true;
}

#include "editor/display/TracePath.h"

#include <array>
#include <algorithm>

void addColumnDecimatedTrace (juce::Path& path, const float* ys, int count, float x0, float width)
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
    bool started = false;
    auto add = [&path, &started] (float x, float y)
    {
        if (started)
            path.lineTo (x, y);
        else
            path.startNewSubPath (x, y);
        started = true;
    };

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
                add (xAt (i), ys[i]);
            previous = i;
        }
        first = last + 1;
    }
}

#pragma once

#include <juce_graphics/juce_graphics.h>
#include <vector>

// Builds the path of a trace of `count` evenly spaced points from x0 to x0 + width at heights
// ys. Where several points fall into one pixel column only the first, the lowest, the highest
// and the last of them are kept, in their order: the stroked line covers the same pixels while
// stroking costs a fraction (a dense trace has up to 16 points per pixel). With a tolerance
// above 0, a point that lies within it of the straight line joining the points kept around it
// is left out too: a smooth stretch becomes a few long segments, and the stroke, whose cost
// grows with its segments and joints, moves by no more than the tolerance.
void addColumnDecimatedTrace (juce::Path& path, const float* ys, int count, float x0, float width,
                              float tolerance = 0.0f);

// The tolerance that keeps a trace within a tenth of a device pixel of its points, for a
// context whose device pixels are `pixelScale` times as fine as its own.
float traceToleranceFor (float pixelScale) noexcept;

// True when two traces of the same number of points, `step` apart in x, lie within `reach` of
// each other: every point of either lies closer than `reach` to a segment of the other. Then the
// line drawn through one moves less than `reach` to become the other, and a frame that would
// make that move can be left unpainted.
bool tracesWithin (const std::vector<float>& before, const std::vector<float>& after, float step, float reach) noexcept;

#pragma once

#include <juce_graphics/juce_graphics.h>

// Builds the path of a trace of `count` evenly spaced points from x0 to x0 + width at heights
// ys. Where several points fall into one pixel column only the first, the lowest, the highest
// and the last of them are kept, in their order: the stroked line covers the same pixels while
// stroking costs a fraction (a dense trace has up to 16 points per pixel).
void addColumnDecimatedTrace (juce::Path& path, const float* ys, int count, float x0, float width);

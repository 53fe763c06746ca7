/*
 * Tests addColumnDecimatedTrace, which turns evenly spaced heights into a juce::Path, and
 * tracesWithin, which decides whether two traces lie within a given reach of each other. Drawings
 * are compared by stroking each path into a 310x140 image with stroke and comparing pixel alpha.
 * pointsOf and heightAt turn a path back into a polyline for point-by-point checks.
 * bruteForceDistance is the quadratic reference that tracesWithin is checked against on random
 * traces.
 */
#include <gtest/gtest.h>
#include "editor/display/TracePath.h"

#include <cmath>
#include <vector>

namespace
{
// Both paths in a comparison are drawn the same way: a transparent ARGB image and a white 2 px
// stroke with curved joins and round caps.
juce::Image stroke (const juce::Path& path)
{
    juce::Image image (juce::Image::ARGB, 310, 140, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.strokePath (path, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return image;
}

// A slow sine plus a chirp whose frequency grows with x. At 4097 points over 250 px, about 16
// samples fall in each pixel column, so decimation has plenty to merge.
std::vector<float> denseTrace (int count)
{
    std::vector<float> ys ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        const auto x = (double) i / (count - 1);
        ys[(size_t) i] = (float) (70.0 + 30.0 * std::sin (12.0 * x) + 25.0 * std::sin (900.0 * x * x));
    }
    return ys;
}
} // namespace

TEST (TracePath, DenseTracesCoverTheSamePixels)
{
    const auto ys = denseTrace (4097);
    juce::Path full, decimated;
    full.startNewSubPath (3.0f, ys[0]);
    // x runs from 3 to 253, which is the same span the decimated call receives through its start
    // of 3 and width of 250.
    for (int i = 1; i < 4097; ++i)
        full.lineTo (3.0f + 250.0f * (float) i / 4096.0f, ys[(size_t) i]);
    addColumnDecimatedTrace (decimated, ys.data(), 4097, 3.0f, 250.0f);

    const auto a = stroke (full), b = stroke (decimated);
    int covered = 0, differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto pa = a.getPixelAt (x, y).getAlpha(), pb = b.getPixelAt (x, y).getAlpha();
            covered += pa > 128 ? 1 : 0;
            // A pixel counts as differing only when its two alphas are more than half the range
            // apart.
            differing += std::abs (pa - pb) > 128 ? 1 : 0;
        }
    EXPECT_GT (covered, 2000);
    // Fewer than 2% of the covered pixels may differ, and decimation may only shorten the path,
    // never lengthen it.
    EXPECT_LT (differing, covered / 50);
    EXPECT_LE (decimated.getLength(), full.getLength());
}

TEST (TracePath, SparseTracesKeepEveryPoint)
{
    // Five points over 100 px are 25 px apart, far sparser than one per column. Each point is kept
    // at x = 25 * i with its height unchanged.
    const std::vector<float> ys{ 5.0f, 9.0f, 2.0f, 7.0f, 7.5f };
    juce::Path path;
    addColumnDecimatedTrace (path, ys.data(), (int) ys.size(), 0.0f, 100.0f);
    juce::Path::Iterator it (path);
    std::vector<juce::Point<float>> points;
    while (it.next())
        points.push_back ({ it.x1, it.y1 });
    ASSERT_EQ (points.size(), ys.size());
    for (size_t i = 0; i < ys.size(); ++i)
        EXPECT_EQ (points[i], juce::Point<float> (25.0f * (float) i, ys[i]));
}

namespace
{
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        points.push_back ({ it.x1, it.y1 });
    return points;
}

// The height of a polyline of increasing x at x.
float heightAt (const std::vector<juce::Point<float>>& line, float x)
{
    // Finds the first segment whose right end is at or past x and interpolates along it. A pair
    // with equal x gives the left height, and any x past the last point gives the last height.
    for (size_t i = 1; i < line.size(); ++i)
        if (x <= line[i].x)
        {
            const auto& a = line[i - 1];
            const auto& b = line[i];
            return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : a.y;
        }
    return line.back().y;
}
} // namespace

TEST (TracePath, ATolerancePassesOverStraightStretchesButNotBeyondIt)
{
    struct Case
    {
        const char* name;
        float (*height) (float x);
        // The largest number of points the tolerance may keep for this shape.
        size_t mostPoints;
    };
    // The sine curves everywhere and needs many points. The ramp drops every 100 px and is
    // straight in between, so a few points per stretch suffice. The flat line needs only its two
    // ends.
    const Case cases[] = {
        { "sine", [] (float x) { return 60.0f + 40.0f * std::sin (x * 0.06f); }, 150 },
        { "ramp with jumps", [] (float x) { return 100.0f - 0.8f * std::fmod (x, 100.0f); }, 12 },
        { "still line", [] (float) { return 30.0f; }, 2 },
    };
    constexpr int count = 301; // two points per pixel column at most, so all are kept first
    constexpr float width = 300.0f, tolerance = 0.1f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<float> ys (count);
        for (int i = 0; i < count; ++i)
            ys[(size_t) i] = c.height (width * (float) i / (count - 1));

        juce::Path path;
        // Passing a tolerance lets points be dropped as long as the kept polyline stays within 0.1
        // px of every input height.
        addColumnDecimatedTrace (path, ys.data(), count, 0.0f, width, tolerance);
        const auto kept = pointsOf (path);
        EXPECT_LE (kept.size(), c.mostPoints);
        ASSERT_GE (kept.size(), 2u);
        EXPECT_EQ (kept.front(), juce::Point<float> (0.0f, ys.front()));
        EXPECT_EQ (kept.back(), juce::Point<float> (width, ys.back()));

        float worst = 0.0f;
        for (int i = 0; i < count; ++i)
            worst = std::max (worst, std::abs (heightAt (kept, width * (float) i / (count - 1)) - ys[(size_t) i]));
        // Every input height must lie within the tolerance of the kept polyline, with 0.1% slack
        // for rounding.
        EXPECT_LE (worst, tolerance * 1.001f);

        // Stroked, it moves no pixel's coverage by more than the tolerance's share of it.
        juce::Path every;
        // Without a tolerance every point is kept, which gives the reference drawing for the pixel
        // comparison.
        addColumnDecimatedTrace (every, ys.data(), count, 0.0f, width);
        const auto a = stroke (every), b = stroke (path);
        int largest = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                largest =
                    std::max (largest, std::abs (a.getPixelAt (x, y).getAlpha() - b.getPixelAt (x, y).getAlpha()));
        // The largest allowed change is 40 of 255 alpha levels.
        EXPECT_LE (largest, 40);
    }
}

namespace
{
// The plain form: every point's distance to every segment of the other trace.
float bruteForceDistance (const std::vector<float>& a, const std::vector<float>& b, float step)
{
    // For each point of from, takes the nearest of its vertical gap to the same-index point of to
    // and its distance to each segment of to, then keeps the largest over all points. Taking the
    // larger of both directions makes the measure symmetric, like a Hausdorff distance between the
    // polylines.
    auto fromTo = [step] (const std::vector<float>& from, const std::vector<float>& to)
    {
        float largest = 0.0f;
        for (size_t i = 0; i < from.size(); ++i)
        {
            const juce::Point<float> p ((float) i * step, from[i]);
            auto nearest = std::abs (from[i] - to[i]);
            for (size_t k = 0; k + 1 < to.size(); ++k)
            {
                const juce::Line<float> segment ((float) k * step, to[k], (float) (k + 1) * step, to[k + 1]);
                juce::Point<float> onSegment;
                nearest = std::min (nearest, segment.getDistanceFromPoint (p, onSegment));
            }
            largest = std::max (largest, nearest);
        }
        return largest;
    };
    return std::max (fromTo (a, b), fromTo (b, a));
}

std::vector<float> shiftedRamp (int count, float step, float shift)
{
    // A steep ramp with a drop every 40 px, the first at 30 px, moved `shift` px to the right.
    std::vector<float> ys ((size_t) count);
    for (int i = 0; i < count; ++i)
        ys[(size_t) i] = 100.0f - 2.5f * std::fmod ((float) i * step - shift + 410.0f, 40.0f);
    return ys;
}
} // namespace

// A frame is left unpainted when its trace lies within reach of the one on screen: a "within"
// that is wrong freezes a moving drawing, one that is needlessly "not" costs a repaint.
TEST (TracePath, TracesLieWithinReachExactlyWhenNoPointMovesThatFar)
{
    constexpr int count = 600;
    // 600 points 0.16 px apart span about 96 px, which holds two drops.
    constexpr float step = 0.16f, reach = 1.0f;
    const auto ramp = shiftedRamp (count, step, 0.0f);

    struct Case
    {
        const char* name;
        std::vector<float> after;
        bool within;
    };
    auto raised = [&] (float by)
    {
        auto ys = ramp;
        for (auto& y : ys)
            y -= by;
        return ys;
    };
    auto oneSpike = [&]
    {
        auto ys = ramp;
        ys[300] += 3.0f;
        return ys;
    };
    // On a slope of 2.5, a shift of 0.35 px moves the line about 0.35 * 2.5 / sqrt(7.25) = 0.33
    // px, which is within reach. A shift of 1.6 px moves it about 1.49 px, which is not. A spike
    // of 3 px is out of reach, and traces of different lengths are never within reach.
    const Case cases[] = {
        { "the same", ramp, true },
        { "raised by less", raised (0.9f), true },
        { "raised by more", raised (1.1f), false },
        // Moved sideways, the steep ramp's heights change by far more than its distance.
        { "moved along by less", shiftedRamp (count, step, 0.35f), true },
        { "moved along by more", shiftedRamp (count, step, 1.6f), false },
        { "one spike", oneSpike(), false },
        { "a point fewer", std::vector<float> (ramp.begin() + 1, ramp.end()), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tracesWithin (ramp, c.after, step, reach), c.within) << c.name;

    // Against the plain form, on random traces moved by random amounts.
    juce::Random random (61);
    int withinRuns = 0;
    // Each run shifts the trace by up to 2 px and adds noise of up to ±0.75 px, so runs land on
    // both sides of the 1 px reach.
    for (int run = 0; run < 100; ++run)
    {
        const auto shift = random.nextFloat() * 2.0f;
        const auto noise = random.nextFloat() * 1.5f;
        auto before = shiftedRamp (200, step, 0.0f), after = shiftedRamp (200, step, shift);
        for (auto& y : after)
            y += (random.nextFloat() - 0.5f) * noise;
        const auto within = bruteForceDistance (before, after, step) < reach;
        EXPECT_EQ (tracesWithin (before, after, step, reach), within) << "run " << run;
        withinRuns += within ? 1 : 0;
    }
    // Between 10 and 90 of the 100 runs must be within reach, so both answers are exercised.
    EXPECT_GT (withinRuns, 10);
    EXPECT_LT (withinRuns, 90);
}

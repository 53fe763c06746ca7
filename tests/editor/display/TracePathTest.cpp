#include <gtest/gtest.h>
#include "editor/display/TracePath.h"

#include <cmath>
#include <vector>

namespace
{
juce::Image stroke (const juce::Path& path)
{
    juce::Image image (juce::Image::ARGB, 310, 140, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.strokePath (path, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return image;
}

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
            differing += std::abs (pa - pb) > 128 ? 1 : 0;
        }
    EXPECT_GT (covered, 2000);
    EXPECT_LT (differing, covered / 50);
    EXPECT_LE (decimated.getLength(), full.getLength());
}

TEST (TracePath, SparseTracesKeepEveryPoint)
{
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
        size_t mostPoints;
    };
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
        addColumnDecimatedTrace (path, ys.data(), count, 0.0f, width, tolerance);
        const auto kept = pointsOf (path);
        EXPECT_LE (kept.size(), c.mostPoints);
        ASSERT_GE (kept.size(), 2u);
        EXPECT_EQ (kept.front(), juce::Point<float> (0.0f, ys.front()));
        EXPECT_EQ (kept.back(), juce::Point<float> (width, ys.back()));

        float worst = 0.0f;
        for (int i = 0; i < count; ++i)
            worst = std::max (worst, std::abs (heightAt (kept, width * (float) i / (count - 1)) - ys[(size_t) i]));
        EXPECT_LE (worst, tolerance * 1.001f);

        // Stroked, it moves no pixel's coverage by more than the tolerance's share of it.
        juce::Path every;
        addColumnDecimatedTrace (every, ys.data(), count, 0.0f, width);
        const auto a = stroke (every), b = stroke (path);
        int largest = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                largest =
                    std::max (largest, std::abs (a.getPixelAt (x, y).getAlpha() - b.getPixelAt (x, y).getAlpha()));
        EXPECT_LE (largest, 40);
    }
}

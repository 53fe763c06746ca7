#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/CachedLayer.h"
#include "editor/PageLayout.h"
#include "support/MessagePump.h"

// The cached backgrounds: what they copy matches what drawing directly gives, and they draw
// again whenever what they show changes (a stale cache would show the old size or theme).

namespace
{
// Paints a few antialiased shapes in the theme's colours, directly or through a cache.
class Layered : public juce::Component
{
public:
    bool cached = true;
    bool fillsAll = false; // an opaque drawing
    juce::int64 key = 0;
    CachedLayer layer;

    void paint (juce::Graphics& g) override
    {
        if (cached)
            layer.draw (g, *this, key, [this] (juce::Graphics& l) { paintShapes (l); });
        else
            paintShapes (g);
    }

private:
    void paintShapes (juce::Graphics& g) const
    {
        const auto& palette = ThemeManager::getInstance()->palette;
        if (fillsAll)
            g.fillAll (palette.c8);
        g.setColour (palette.c2);
        g.fillEllipse (getLocalBounds().toFloat().reduced (3.3f));
        g.setColour (palette.c10.withAlpha (0.6f));
        g.drawLine (2.5f, 4.0f, (float) getWidth() - 3.0f, (float) getHeight() - 1.5f, 2.0f);
    }
};

// The layered component inside a parent that scales and shifts it by fractions of a pixel, as
// the editor's canvas is.
struct ScaledHost
{
    juce::Component host;
    Layered child;

    ScaledHost()
    {
        host.setSize (200, 160);
        host.addAndMakeVisible (child);
        child.setBounds (17, 11, 151, 97);
        child.setTransform (juce::AffineTransform::scale (0.8997f).translated (0.3f, 0.09f));
    }

    juce::Image render (float scale = 1.0f, juce::Rectangle<int> clip = { 0, 0, 200, 160 })
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (200 * scale), juce::roundToInt (160 * scale), true);
        juce::Graphics g (image);
        g.reduceClipRegion ((clip.toFloat() * scale).getSmallestIntegerContainer());
        g.addTransform (juce::AffineTransform::scale (scale));
        host.paintEntireComponent (g, true);
        return image;
    }
};

// The largest difference of one premultiplied channel between two images of one size.
int largestDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y).getPixelARGB(), q = b.getPixelAt (x, y).getPixelARGB();
            for (const auto d : { p.getRed() - q.getRed(), p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue(),
                                  p.getAlpha() - q.getAlpha() })
                largest = std::max (largest, std::abs (d));
        }
    return largest;
}

juce::Image directly (ScaledHost& h, float scale = 1.0f, juce::Rectangle<int> clip = { 0, 0, 200, 160 })
{
    h.child.cached = false;
    auto image = h.render (scale, clip);
    h.child.cached = true;
    return image;
}
} // namespace

TEST (CachedLayer, CopiesWhatDrawingDirectlyGivesOnAScaledParent)
{
    ScopedTheme theme (ThemeIds::dark);
    ScaledHost h;
    for (const auto scale : { 1.0f, 1.5f, 2.0f })
    {
        const auto cached = h.render (scale);
        // Within rounding steps of the translucent line's composition.
        EXPECT_LE (largestDifference (cached, directly (h, scale)), 2) << "display scale " << scale;
    }
}

TEST (CachedLayer, AnOpaqueLayerCopiesWhatDrawingDirectlyGivesInsideAndAtItsEdges)
{
    ScopedTheme theme (ThemeIds::dark);
    ScaledHost h;
    h.child.fillsAll = true;
    h.child.layer.setOpaque (true);
    // The whole host (the child's edge pixels lie on fractions of a pixel), and the child's
    // inside alone, as an animated frame repaints it.
    const juce::Rectangle<int> inside (22, 15, 120, 70);
    for (const auto scale : { 1.0f, 1.5f, 2.0f })
        for (const auto clip : { juce::Rectangle<int> (0, 0, 200, 160), inside })
            EXPECT_LE (largestDifference (h.render (scale, clip), directly (h, scale, clip)), 2)
                << "display scale " << scale << " clip " << clip.toString();
}

TEST (CachedLayer, DrawsAgainOnlyWhenWhatItShowsChanges)
{
    ScopedTheme theme (ThemeIds::dark);
    ScaledHost h;
    h.render();
    ASSERT_EQ (h.child.layer.getRenderCount(), 1);
    h.render();
    EXPECT_EQ (h.child.layer.getRenderCount(), 1) << "nothing changed";

    struct Change
    {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        { "size", [&h] { h.child.setSize (140, 90); } },
        { "theme", [] { ThemeManager::getInstance()->setTheme (ThemeIds::light); } },
        { "key", [&h] { h.child.key = 7; } },
        { "sub-pixel position", [&h] { h.child.setTopLeftPosition (18, 11); } },
        { "invalidate", [&h] { h.child.layer.invalidate(); } },
    };
    for (const auto& change : changes)
    {
        const auto before = h.child.layer.getRenderCount();
        change.apply();
        const auto image = h.render();
        EXPECT_EQ (h.child.layer.getRenderCount(), before + 1) << change.what;
        EXPECT_LE (largestDifference (image, directly (h)), 2) << change.what;
    }
}

namespace
{
juce::Image renderEditor (SynthAudioProcessorEditor& editor)
{
    // The strip's hint comes and goes with time; only the backgrounds are compared.
    editor.setStripText ({});
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g (image);
    editor.paintEntireComponent (g, true);
    return image;
}

// An editor on the filter page, whose display does not move by itself.
struct FilterPageEditor : OpenEditor
{
    explicit FilterPageEditor (ThemeId theme)
        : OpenEditor (theme)
    {
        editor->tabs.setCurrentTabIndex (tabIndexOf (MainPage::filters));
        dispatchPendingMessages();
    }
};
} // namespace

TEST (EditorCaches, AThemeChangeDrawsEveryBackgroundAgain)
{
    const std::pair<ThemeId, ThemeId> changes[] = { { ThemeIds::veduvOzuze, ThemeIds::dark },
                                                    { ThemeIds::dark, ThemeIds::light },
                                                    { ThemeIds::light, ThemeIds::veduvOzuze } };
    for (const auto& [from, to] : changes)
    {
        FilterPageEditor shown (from);
        renderEditor (*shown); // the caches hold the first theme
        ThemeManager::getInstance()->setTheme (to);
        dispatchPendingMessages();
        const auto after = renderEditor (*shown);

        FilterPageEditor fresh (to);
        EXPECT_EQ (largestDifference (after, renderEditor (*fresh)), 0) << "theme " << from << " to " << to;
    }
}

TEST (EditorCaches, AResizeDrawsEveryBackgroundAgain)
{
    for (const auto theme : { ThemeIds::dark, ThemeIds::veduvOzuze })
    {
        FilterPageEditor shown (theme);
        renderEditor (*shown);
        shown->setSize (1000, 580);
        dispatchPendingMessages();
        const auto after = renderEditor (*shown);

        FilterPageEditor fresh (theme);
        fresh->setSize (1000, 580);
        dispatchPendingMessages();
        EXPECT_EQ (largestDifference (after, renderEditor (*fresh)), 0) << "theme " << theme;
    }
}

TEST (EditorCaches, APageBackgroundFollowsItsMetrics)
{
    ScopedTheme theme (ThemeIds::dark);
    juce::Component page;
    page.setSize (897, 434);
    PageBackground background;
    for (const auto size : { juce::Point<int> (897, 434), juce::Point<int> (700, 400) })
    {
        page.setSize (size.x, size.y);
        const auto metrics = TabLayoutMetrics::recompute (size.x, size.y, 700.0f, 400.0f, 45, 0.9f, 0.96525f, 1.5f);
        juce::Image cached (juce::Image::ARGB, size.x, size.y, true), direct (juce::Image::ARGB, size.x, size.y, true);
        {
            juce::Graphics g (cached);
            background.paint (g, page, metrics);
        }
        {
            juce::Graphics g (direct);
            paintPageBackground (g, page, metrics);
        }
        EXPECT_EQ (largestDifference (cached, direct), 0) << size.x << " x " << size.y;
    }
}

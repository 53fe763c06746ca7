/*
 * Tests the editor in a real desktop window: it opens at its stated size and paints, resizing
 * through its constrainer keeps the aspect ratio and width limits, a theme change repaints it, and
 * closing it with a click still queued changes no parameter and removes the window. Each test
 * pumps messages before checking, so that asynchronous layout, repaints and posted clicks have
 * run.
 */
#include <gtest/gtest.h>

#include "editor/PluginEditor.h"
#include "editor/ThemeManager.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/ParameterAccess.h"
#include "WindowedEditor.h"

#include <memory>
#include <set>

// The editor in a real window, as the standalone app and hosts show it.

namespace
{
// Samples every third pixel each way, so an 807 x 468 snapshot gives 269 x 156 readings; a blank
// or single-fill paint yields only a few colours.
int distinctColours (const juce::Image& image)
{
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); y += 3)
        for (int x = 0; x < image.getWidth(); x += 3)
            colours.insert (image.getPixelAt (x, y).getARGB());
    return (int) colours.size();
}
} // namespace

TEST (EditorWindow, OpensAtItsSizeInAWindowAndPaints)
{
    WindowedEditor w;
    ASSERT_NE (w.editor->getPeer(), nullptr);
    EXPECT_TRUE (w.editor->isShowing());
    EXPECT_EQ (w.editor->getWidth(), 807);
    EXPECT_EQ (w.editor->getHeight(), 468);
    EXPECT_GT (distinctColours (w.editor->createComponentSnapshot (w.editor->getLocalBounds())), 20);
}

TEST (EditorWindow, ResizingKeepsTheAspectRatioAndTheLimits)
{
    WindowedEditor w;
    auto* constrainer = w.editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    for (const auto size : { juce::Rectangle<int> (0, 0, 1200, 600), juce::Rectangle<int> (0, 0, 300, 300),
                             juce::Rectangle<int> (0, 0, 2500, 1400) })
    {
        // Stretches bottom and right only, as dragging the lower-right corner, so the constrainer
        // may change just width and height.
        constrainer->setBoundsForComponent (w.editor.get(), size.withPosition (w.editor->getPosition()), false, false,
                                            true, true);
        pumpMessagesFor (50);
        const auto b = w.editor->getBounds();
        SCOPED_TRACE (size.toString() + " -> " + b.toString());
        // 807 / 468 is about 1.7244, so every size must keep the opening proportions.
        EXPECT_NEAR ((double) b.getWidth() / b.getHeight(), 1.725, 0.01);
        EXPECT_GE (b.getWidth(), 673);
        EXPECT_LE (b.getWidth(), 1794);
        EXPECT_FALSE (w.editor->canvas.getTransform().isSingularity());
    }
}

TEST (EditorWindow, ThemeChangeRepaintsAnOpenWindow)
{
    WindowedEditor w;
    auto& themes = *ThemeManager::getInstance();
    const auto previous = themes.themeId;
    themes.setTheme (ThemeIds::light);
    pumpMessagesFor (100);
    const auto image = w.editor->createComponentSnapshot (w.editor->getLocalBounds());
    // The corner shows the background, which must already carry the new palette's c0.
    EXPECT_EQ (image.getPixelAt (2, 2), themes.palette.c0);
    // The theme manager is shared by the whole run; an EXPECT failure does not stop the test, so
    // this restore still runs.
    themes.setTheme (previous);
}

TEST (EditorWindow, ClosingWithAPendingClickIsSafe)
{
    const auto windowsBefore = juce::Desktop::getInstance().getNumComponents();
    auto w = std::make_unique<WindowedEditor>();
    const auto before = parameterValues (w->processor);
    // The click is posted as a message and runs only once messages are pumped, after the editor is
    // closed.
    w->editor->randomizeButton.triggerClick();
    w->closeEditor(); // the posted click finds its button gone
    pumpMessagesFor (50);

    EXPECT_TRUE (changedBetween (before, parameterValues (w->processor)).empty()) << "nothing was randomized";
    EXPECT_EQ (w->processor.getActiveEditor(), nullptr);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore) << "the window is gone";
    w.reset();
    pumpMessagesFor (50);
}

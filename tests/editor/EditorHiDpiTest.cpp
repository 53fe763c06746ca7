#include <gtest/gtest.h>

#include "editor/PluginEditor.h"
#include "support/ScopedTheme.h"

#include <cmath>
#include <iostream>
#include <memory>

// On a high-density display the plug-in client puts the editor in a holder and gives it a host
// scale (a transform on the editor; the editor's own size does not change). The holder's image
// is then that many times larger, the layout stays the same in design space, and text is drawn
// at the device's resolution rather than enlarged from a 1x image.

namespace
{
struct HeldEditor
{
    HeldEditor()
        : theme (ThemeIds::dark)
    {
        editor.reset (dynamic_cast<SynthAudioProcessorEditor*> (processor.createEditor()));
        holder.addAndMakeVisible (*editor);
        editor->showMessage ("Randomized everything.", "action.randomize");
    }

    void scaleTo (float scale)
    {
        editor->setScaleFactor (scale);
        holder.setSize (editor->getBoundsInParent().getWidth(), editor->getBoundsInParent().getHeight());
    }

    ScopedTheme theme;
    SynthAudioProcessor processor;
    juce::Component holder;
    std::unique_ptr<SynthAudioProcessorEditor> editor;
};

juce::Image enlargeNearest (const juce::Image& image, int factor)
{
    juce::Image result (juce::Image::ARGB, image.getWidth() * factor, image.getHeight() * factor, false);
    for (int y = 0; y < result.getHeight(); ++y)
        for (int x = 0; x < result.getWidth(); ++x)
            result.setPixelAt (x, y, image.getPixelAt (x / factor, y / factor));
    return result;
}

// Share of the pixels in the area that differ clearly between the two images.
double differingShare (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int differing = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            if (std::abs (p.getBrightness() - q.getBrightness()) > 0.1f)
                ++differing;
        }
    return (double) differing / (double) juce::jmax (1, area.getWidth() * area.getHeight());
}

const float scales[] = { 1.5f, 2.0f };
} // namespace

TEST (EditorHiDpi, HostScaleEnlargesTheImageAndKeepsTheLayout)
{
    HeldEditor held;
    held.scaleTo (1.0f);
    const auto logical = held.editor->getLocalBounds();
    const auto canvasBounds = held.editor->canvas.getBounds();
    const auto stripBounds = held.editor->messageStrip.getBounds();
    const auto tabsBounds = held.editor->tabs.getBounds();

    for (const auto scale : scales)
    {
        SCOPED_TRACE (scale);
        held.scaleTo (scale);
        const auto image = held.holder.createComponentSnapshot (held.holder.getLocalBounds());
        EXPECT_NEAR (image.getWidth(), logical.getWidth() * (double) scale, 1.0);
        EXPECT_NEAR (image.getHeight(), logical.getHeight() * (double) scale, 1.0);
        EXPECT_EQ (held.editor->getLocalBounds(), logical);
        EXPECT_EQ (held.editor->canvas.getBounds(), canvasBounds);
        EXPECT_EQ (held.editor->messageStrip.getBounds(), stripBounds);
        EXPECT_EQ (held.editor->tabs.getBounds(), tabsBounds);
        EXPECT_FALSE (held.editor->canvas.getTransform().isSingularity());
    }
}

TEST (EditorHiDpi, TextIsDrawnAtDeviceResolution)
{
    HeldEditor held;
    held.scaleTo (1.0f);
    const auto single = held.holder.createComponentSnapshot (held.holder.getLocalBounds());
    held.scaleTo (2.0f);
    const auto doubled = held.holder.createComponentSnapshot (held.holder.getLocalBounds());
    const auto enlarged = enlargeNearest (single, 2);
    ASSERT_EQ (doubled.getBounds(), enlarged.getBounds());

    // The strip's text: drawn at 2x its edges fall between the enlarged pixels.
    auto& strip = held.editor->messageStrip;
    const auto stripArea = held.holder.getLocalArea (&strip, strip.getLocalBounds());
    const auto share = differingShare (doubled, enlarged, stripArea);
    std::cout << "[ hidpi    ] strip pixels that differ from the enlarged 1x image: " << share * 100.0 << " %\n";
    EXPECT_GT (share, 0.005) << "the 2x text looks like the 1x text enlarged";
}

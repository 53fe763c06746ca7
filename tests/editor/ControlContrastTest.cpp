#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "pages/FXTab.h"
#include "pages/FilterTab.h"
#include "support/MessagePump.h"
#include "support/PaintedContrast.h"

#include <functional>

// What a player sees of every control on every page in every theme, read off the painted
// editor: each control's edge (outline, track, knob rim or scale) against what lies around it,
// each text against its own fill, and each on/off or shown/hidden state against the other.

using namespace PaintedContrast;
using ColourContrast::contrastRatio;

namespace
{
constexpr double edgeMinimum = 3.0, textMinimum = 4.5, switchedOffTextMinimum = 3.0, stateMinimum = 3.0;

juce::Image render (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f); }

void forEachVisible (juce::Component& root, const std::function<void (juce::Component&)>& visit)
{
    for (auto* child : root.getChildren())
        if (child->isVisible())
        {
            visit (*child);
            forEachVisible (*child, visit);
        }
}

// The editor at its design size on the routing that shows the filter mix.
struct PaintedEditor
{
    explicit PaintedEditor (ThemeId theme)
        : editor (theme)
    {
        editor->setSize (SynthAudioProcessorEditor::designWidth, SynthAudioProcessorEditor::designHeight);
        editor->filterTab->routingBox.setSelectedId (3, juce::sendNotificationSync);
        dispatchPendingMessages();
    }

    void showPage (int tab)
    {
        editor->tabs.setCurrentTabIndex (tab);
        dispatchPendingMessages();
    }

    juce::Rectangle<int> areaOf (juce::Component& c) { return editor->getLocalArea (&c, c.getLocalBounds()); }
    juce::String pageName() { return editor->tabs.getCurrentTabName(); }

    OpenEditor editor;
};

// The strongest pixel on a ray from the centre between two radii, against a colour.
double alongRay (const juce::Image& image, juce::Point<float> centre, float degrees, float from, float to,
                 juce::Colour against)
{
    double best = 1.0;
    const float a = juce::degreesToRadians (degrees);
    for (float d = from; d <= to; d += 0.5f)
        best = std::max (best,
                         contrastRatio (image.getPixelAt (juce::roundToInt (centre.x + d * std::cos (a)),
                                                          juce::roundToInt (centre.y + d * std::sin (a))),
                                        against));
    return best;
}

// A linear slider's track: along its middle third, the strongest pixel across the track at
// each column; the median column counts (the thumb covers a few).
double linearTrack (const juce::Image& image, juce::Rectangle<int> r, juce::Colour background)
{
    std::vector<double> columns;
    for (int x = r.getX() + r.getWidth() / 3; x < r.getRight() - r.getWidth() / 3; ++x)
        columns.push_back (strongestAgainst (image, { x, r.getCentreY() - 3, 1, 6 }, background));
    std::sort (columns.begin(), columns.end());
    return columns.empty() ? 1.0 : columns[columns.size() / 2];
}

// How the edge of a control stands against what lies around it; 0 for what is no control.
double controlEdge (const juce::Image& image, juce::Component& c, juce::Rectangle<int> r)
{
    const auto around = medianColour (image, ringOutside (r, 2, 2));
    if (auto* slider = dynamic_cast<juce::Slider*> (&c))
    {
        if (! slider->isRotary())
            return linearTrack (image, r, around);
        const auto centre = r.toFloat().getCentre();
        if (isOnRedMetalSurface (slider))
        {
            // The image knob's scale of ticks; its first tick points down-left.
            const float v = (float) juce::jmin (r.getWidth(), r.getHeight());
            return alongRay (image, centre, 135.0f, 0.39f * v, 0.457f * v, around);
        }
        const float radius = (float) juce::jmin (r.getWidth() - 8, r.getHeight() - 8) / 2.0f;
        return circleEdge (image, centre, radius, around);
    }
    if (auto* toggle = dynamic_cast<juce::ToggleButton*> (&c))
    {
        const int side = toggle->getHeight() - 4;
        return rectangleEdge (image, { r.getX() + 2, r.getY() + 2, side, side }, around, 2, 3);
    }
    if (dynamic_cast<juce::ComboBox*> (&c) != nullptr || dynamic_cast<juce::TextButton*> (&c) != nullptr)
        return rectangleEdge (image, r, around);
    return 0.0;
}

juce::String describe (juce::Component& c, juce::Rectangle<int> r)
{
    juce::String text;
    if (auto* button = dynamic_cast<juce::Button*> (&c))
        text = button->getButtonText();
    else if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
        text = box->getText();
    return juce::String (typeid (c).name()) + " '" + text + "' at " + r.toString();
}

// Pixels of an area where two paintings differ by the ratio or more.
int pixelsApart (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, double ratio)
{
    int count = 0;
    area = area.getIntersection (a.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += contrastRatio (a.getPixelAt (x, y), b.getPixelAt (x, y)) >= ratio ? 1 : 0;
    return count;
}

class ControlContrast : public ::testing::TestWithParam<ThemeId>
{
};
} // namespace

TEST_P (ControlContrast, EveryControlStandsOutFromWhatIsAroundIt)
{
    PaintedEditor p (GetParam());
    for (int tab = 0; tab < p.editor->tabs.getNumTabs(); ++tab)
    {
        p.showPage (tab);
        const auto image = render (*p.editor);
        int measured = 0;
        forEachVisible (*p.editor,
                        [&] (juce::Component& c)
                        {
                            const auto r = p.areaOf (c);
                            const double edge = controlEdge (image, c, r);
                            if (edge == 0.0)
                                return;
                            ++measured;
                            EXPECT_GE (edge, edgeMinimum) << p.pageName() << ": " << describe (c, r);
                        });
        EXPECT_GT (measured, 10) << p.pageName();
    }
}

TEST_P (ControlContrast, EveryTextReadsOnItsFill)
{
    PaintedEditor p (GetParam());
    for (int tab = 0; tab < p.editor->tabs.getNumTabs(); ++tab)
    {
        p.showPage (tab);
        const auto image = render (*p.editor);
        forEachVisible (*p.editor,
                        [&] (juce::Component& c)
                        {
                            auto* label = dynamic_cast<juce::Label*> (&c);
                            if (label == nullptr || label->getText().isEmpty() || label->getHeight() < 8)
                                return;
                            const auto r = p.areaOf (c);
                            EXPECT_GE (strongestAgainst (image, r, commonColour (image, r)), textMinimum)
                                << p.pageName() << ": '" << label->getText() << "' at " << r.toString();
                        });
    }
}

// The box of a toggle with its tick, the front tab against a back one, the preset list's page
// shown against the one not shown: each state is marked by at least a line of pixels that
// differ from the other state by 3:1.
TEST_P (ControlContrast, ActiveStatesStandApartFromInactiveOnes)
{
    PaintedEditor p (GetParam());
    for (int tab = 0; tab < p.editor->tabs.getNumTabs(); ++tab)
    {
        p.showPage (tab);
        forEachVisible (*p.editor,
                        [&] (juce::Component& c)
                        {
                            auto* toggle = dynamic_cast<juce::ToggleButton*> (&c);
                            if (toggle == nullptr)
                                return;
                            const bool was = toggle->getToggleState();
                            const auto before = render (*p.editor);
                            toggle->setToggleState (! was, juce::dontSendNotification);
                            const auto after = render (*p.editor);
                            toggle->setToggleState (was, juce::dontSendNotification);
                            const auto r = p.areaOf (c);
                            EXPECT_GE (pixelsApart (before, after, r, stateMinimum), r.getWidth())
                                << p.pageName() << ": toggle at " << r.toString();
                        });
    }

    auto& bar = p.editor->tabs.getTabbedButtonBar();
    p.showPage (0);
    const auto front = render (*p.editor);
    p.showPage (1);
    const auto back = render (*p.editor);
    const auto firstTab = p.areaOf (*bar.getTabButton (0));
    EXPECT_GE (pixelsApart (front, back, firstTab, stateMinimum), firstTab.getWidth() / 2) << "front tab";
    for (int tab = 0; tab < bar.getNumTabs(); ++tab)
    {
        p.showPage (tab);
        const auto image = render (*p.editor);
        // The middle of the name, where a fill that runs across the tab lies behind it.
        const auto r = p.areaOf (*bar.getTabButton (tab)).reduced (0, 8).withSizeKeepingCentre (30, 12);
        EXPECT_GE (strongestAgainst (image, r, commonColour (image, r)), textMinimum)
            << "the name of the front tab " << bar.getTabNames()[tab];
    }

    p.editor->showPresetDropdown();
    ASSERT_NE (p.editor->presetPanel, nullptr);
    auto& panel = *p.editor->presetPanel;
    panel.setShowingUser (false);
    const auto systemShown = render (*p.editor);
    panel.setShowingUser (true);
    const auto userShown = render (*p.editor);
    for (auto* button : { &panel.getSystemButton(), &panel.getUserButton() })
    {
        const auto r = p.areaOf (*button);
        EXPECT_GE (pixelsApart (systemShown, userShown, r, stateMinimum), r.getWidth() * r.getHeight() / 2)
            << button->getButtonText();
        for (const auto* image : { &systemShown, &userShown })
            EXPECT_GE (strongestAgainst (*image, r.reduced (3), commonColour (*image, r.reduced (3))), textMinimum)
                << button->getButtonText() << " reads in both states";
    }

    // A row of the list highlighted (under the mouse or the arrow keys) against not.
    panel.setShowingUser (false);
    auto& list = panel.getList();
    const int row = list.getSelectedRow() + 1; // the current preset's row sits in the middle of the view
    const auto rowArea = p.editor->getLocalArea (&list, list.getRowPosition (row, true));
    list.deselectAllRows();
    const auto plain = render (*p.editor);
    list.selectRow (row);
    const auto highlighted = render (*p.editor);
    EXPECT_GE (pixelsApart (plain, highlighted, rowArea, stateMinimum), 2 * rowArea.getHeight()) << "highlighted row";
    p.editor->closePresetDropdown (-1);
}

// The effect chain on the FX page: a box switched off is dimmed, yet its label and outline
// still read; switched on it stands apart from switched off.
TEST_P (ControlContrast, EffectChainBoxesReadInBothStates)
{
    PaintedEditor p (GetParam());
    p.showPage (2);
    auto* enable = p.editor.processor.apvts.getParameter ("modEnable");
    auto paintedWith = [&] (float value)
    {
        enable->setValueNotifyingHost (value);
        return render (*p.editor);
    };
    const auto off = paintedWith (0.0f), on = paintedWith (1.0f);
    const auto box = p.editor->getLocalArea (&p.editor->displayPanel,
                                             p.editor->displayPanel.getEffectBoxes()[0].getSmallestIntegerContainer());
    ASSERT_FALSE (box.isEmpty());

    const auto offFill = commonColour (off, box.reduced (2));
    EXPECT_GE (strongestAgainst (off, box.reduced (4), offFill), switchedOffTextMinimum) << "label of a box off";
    EXPECT_GE (rectangleEdge (off, box, offFill, 2, 5), edgeMinimum) << "outline of a box off";
    const auto onFill = commonColour (on, box.reduced (2));
    EXPECT_GE (strongestAgainst (on, box.reduced (4), onFill), textMinimum) << "label of a box on";
    EXPECT_GE (pixelsApart (off, on, box, stateMinimum), box.getWidth() * box.getHeight() / 2) << "on against off";
}

// The display panel's own texts: the filter labels over the filter curves, the frequencies under
// the analyser, the title of the LFO drawing. Each lies in a strip of the panel's content (inset
// as the panel insets it) that nothing else is drawn in but the panel's fill.
TEST_P (ControlContrast, DisplayTextsRead)
{
    PaintedEditor p (GetParam());
    auto& panel = p.editor->displayPanel;
    const bool redMetal = GetParam() == ThemeIds::veduvOzuze;
    struct Strip
    {
        int tab;
        const char* what;
        bool analyser, atBottom;
        int height;
    };
    // Outside red metal the drawings without an analyser start below an empty header row.
    const int header = redMetal ? 0 : 22;
    for (const auto& strip : { Strip{ 1, "filter labels", false, false, 14 }, Strip{ 2, "frequencies", true, true, 12 },
                               Strip{ 4, "LFO title", false, false, 16 } })
    {
        p.showPage (strip.tab);
        const auto image = render (*p.editor);
        auto content = panel.getLocalBounds().reduced (1);
        content = strip.analyser ? content.reduced (1, 2) : redMetal ? content.reduced (4, 3) : content.reduced (12, 8);
        if (strip.tab == 4)
            content.removeFromTop (header);
        const auto row =
            strip.atBottom ? content.removeFromBottom (strip.height) : content.removeFromTop (strip.height);
        const auto area = p.editor->getLocalArea (&panel, row);
        EXPECT_GE (strongestAgainst (image, area, commonColour (image, area)), textMinimum) << strip.what;
    }
}

INSTANTIATE_TEST_SUITE_P (Themes, ControlContrast,
                          ::testing::Values (ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze),
                          [] (const auto& themeInfo) { return "theme" + std::to_string (themeInfo.param); });

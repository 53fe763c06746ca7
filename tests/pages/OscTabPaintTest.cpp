#include <gtest/gtest.h>

#include "editor/EditorTestSupport.h"
#include "pages/OscTab.h"
#include "support/MessagePump.h"

// The oscillator page painted inside the editor (no display needed): every text has ink in
// every theme, and no two controls share pixels.

namespace
{
int distance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
        + std::abs (a.getBlue() - b.getBlue());
}

juce::Image render (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f); }

struct Text
{
    juce::Component* component;
    std::function<void (bool)> show;
};

std::vector<Text> textsOf (OscTab& page, int oscillator)
{
    std::vector<Text> texts;
    auto addLabel = [&] (juce::Label& label)
    {
        const auto text = label.getText();
        texts.push_back (
            { &label, [&label, text] (bool on) { label.setText (on ? text : "", juce::dontSendNotification); } });
    };
    auto addBox = [&] (juce::ComboBox& box)
    {
        const int id = box.getSelectedId();
        texts.push_back (
            { &box, [&box, id] (bool on) { box.setSelectedId (on ? id : 0, juce::dontSendNotification); } });
    };
    for (auto& k : page.knobs)
        if (k.oscillator == 0 || k.oscillator == oscillator)
            addLabel (k.caption);
    addLabel (page.noiseTitle);
    addLabel (page.monoCaption);
    addLabel (page.oscillators[(size_t) oscillator - 1].tableCaption);
    addBox (page.oscillators[(size_t) oscillator - 1].table);
    addBox (page.pageSelector);
    return texts;
}
} // namespace

TEST (OscTabPaint, EveryTextHasInkInEveryTheme)
{
    for (const auto theme : { ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze })
    {
        OpenEditor e (theme);
        e->setSize (897, 520);
        auto& page = *e->oscTab;
        for (const int n : { 1, 3 })
        {
            SCOPED_TRACE ("theme " + juce::String (theme) + ", oscillator " + juce::String (n));
            page.pageSelector.setSelectedId (n, juce::sendNotificationSync);
            dispatchPendingMessages();

            const auto texts = textsOf (page, n);
            const auto with = render (*e);
            for (const auto& t : texts)
                t.show (false);
            const auto without = render (*e);
            for (const auto& t : texts)
                t.show (true);

            for (const auto& t : texts)
            {
                const auto area = e->getLocalArea (t.component, t.component->getLocalBounds());
                int ink = 0;
                for (int y = area.getY(); y < area.getBottom(); ++y)
                    for (int x = area.getX(); x < area.getRight(); ++x)
                        if (distance (with.getPixelAt (x, y), without.getPixelAt (x, y)) > 60)
                            ++ink;
                EXPECT_GT (ink, 15) << typeid (*t.component).name() << " at " << area.toString();
            }
        }
    }
}

TEST (OscTabPaint, ControlsDoNotOverlap)
{
    for (const auto theme : { ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze })
    {
        SCOPED_TRACE ("theme " + juce::String (theme));
        OpenEditor e (theme);
        e->setSize (897, 520);
        auto& page = *e->oscTab;

        struct Placed
        {
            juce::Component* c;
            juce::Rectangle<int> bounds;
            bool isKnob;
        };
        std::vector<Placed> placed;
        auto add = [&] (juce::Component& c, bool isKnob) {
            placed.push_back ({ &c, page.getLocalArea (&c, c.getLocalBounds()), isKnob });
        };
        for (auto& k : page.knobs)
            if (k.oscillator <= 1)
            {
                add (k.slider, true);
                add (k.caption, false);
            }
        for (auto* c : std::initializer_list<juce::Component*>{ &page.noiseTitle, &page.monoCaption, &page.monoToggle,
                                                                &page.pageSelector, &page.oscillators[0].table,
                                                                &page.oscillators[0].tableCaption })
            add (*c, false);

        for (size_t i = 0; i < placed.size(); ++i)
            for (size_t j = i + 1; j < placed.size(); ++j)
            {
                auto a = placed[i].bounds, b = placed[j].bounds;
                // A grown red-metal knob's corners may reach into its caption strip: its round
                // face does not. Compare the inscribed squares of knobs there.
                if (theme == ThemeIds::veduvOzuze)
                {
                    if (placed[i].isKnob)
                        a = a.reduced (a.getWidth() * 3 / 20);
                    if (placed[j].isKnob)
                        b = b.reduced (b.getWidth() * 3 / 20);
                }
                EXPECT_FALSE (a.intersects (b)) << a.toString() << " and " << b.toString();
            }
    }
}

TEST (OscTabPaint, CaptionsFitTheirBoundsUnclipped)
{
    // On red metal a label is drawn clipped, not squeezed: a caption must fit its bounds.
    for (const auto theme : { ThemeIds::dark, ThemeIds::veduvOzuze })
    {
        SCOPED_TRACE ("theme " + juce::String (theme));
        OpenEditor e (theme);
        e->setSize (897, 520);
        auto& page = *e->oscTab;
        std::vector<juce::Label*> captions{ &page.noiseTitle, &page.monoCaption, &page.oscillators[0].tableCaption };
        for (auto& k : page.knobs)
            if (k.oscillator <= 1) // the shown oscillator page's and the page's own
                captions.push_back (&k.caption);
        for (auto* caption : captions)
        {
            auto* look = dynamic_cast<CustomLookAndFeel*> (&caption->getLookAndFeel());
            ASSERT_NE (look, nullptr);
            EXPECT_LE (look->getLabelFont (*caption).getStringWidthFloat (caption->getText()),
                       (float) caption->getWidth())
                << caption->getText();
        }
        // The one caption that needs more than its knob's width takes its cell, centred alike.
        const auto& phase = page.knob (OscKnob::phaseRandom).caption;
        EXPECT_EQ (phase.getBounds().getCentreX(), page.knob (OscKnob::phaseRandom).slider.getBounds().getCentreX());
    }
}

// The page hides the oscillators' own tab bar and chooses with its combo box, but the bar draws
// with the page's look: given room, its front tab is marked where the palette's front and back
// tab fills are too close to tell apart ("Light" and "Dark"), and only the front tab.
TEST (OscTabPaint, TheInnerTabBarMarksItsFrontTab)
{
    for (const auto theme : { ThemeIds::dark, ThemeIds::light })
    {
        SCOPED_TRACE ("theme " + juce::String (theme));
        OpenEditor e (theme);
        auto& page = *e->oscTab;
        page.pageSelector.setSelectedId (2, juce::sendNotificationSync);
        auto& bar = page.oscPages.getTabbedButtonBar();
        bar.setSize (300, 30);
        const auto image = render (bar);
        const auto accent = ThemeManager::getInstance()->palette.c10;

        for (int tab = 0; tab < bar.getNumTabs(); ++tab)
        {
            const auto area = bar.getTabButton (tab)->getBounds().withTrimmedLeft (tab == 0 ? 16 : 0).reduced (4, 0);
            int accentPixels = 0;
            for (int x = area.getX(); x < area.getRight(); ++x)
                accentPixels += distance (image.getPixelAt (x, 26), accent) <= 12 ? 1 : 0;
            const bool marked = tab == 1;
            EXPECT_EQ (accentPixels, marked ? area.getWidth() : 0) << "tab " << tab;
        }
    }
}

/*
 * Lays out the Filters, FX, EQ, LFO and envelope pages in each of three themes and fails on any
 * pair of visible direct children whose bounds intersect. Several parameters change which controls
 * are visible, so each page is checked under them: the filter page with filterRouting set so that
 * the mix slider shows, the FX page under every combination of modulation type and reverb mode,
 * and the LFO page with lfo1Sync off and on. On the red metal theme, a knob that isOwnCaption
 * pairs with its caption is let through.
 */
#include <gtest/gtest.h>

#include "PageTestSupport.h"
#include "pages/EQTab.h"
#include "pages/EnvelopesTab.h"
#include "pages/FXTab.h"
#include "pages/FilterTab.h"
#include "pages/LFOsTab.h"

// No two visible controls or captions of the Filters, FX, EQ, LFO and envelope pages overlap. On red metal a knob
// grows past its cell's knob box and reaches into the top of its own caption (the knob image's
// rim is transparent there), so only that pair may touch.

namespace
{
// Finds a knob's caption through the concrete page type, since each page keeps its knobs and
// captions in its own members. A component that is not a known knob maps to null, so a caption is
// never excused against anything but its own knob.
bool isOwnCaption (juce::Component* a, juce::Component* b, juce::Component& page)
{
    auto captionOf = [&] (juce::Component* knob) -> juce::Component*
    {
        if (auto* f = dynamic_cast<FilterTab*> (&page))
            for (auto& k : f->knobs)
                if (&k.slider == knob)
                    return &k.caption;
        // The FX page finds the caption from the slider's component id, through its own captionOf.
        // Only sliders are looked up there.
        if (auto* x = dynamic_cast<FXTab*> (&page))
            if (auto* slider = dynamic_cast<juce::Slider*> (knob))
                return x->captionOf (slider->getComponentID());
        if (auto* q = dynamic_cast<EQTab*> (&page))
        {
            if (&q->volumeKnob.slider == knob)
                return &q->volumeKnob.caption;
            for (auto& k : q->knobs)
                if (&k.slider == knob)
                    return &k.caption;
        }
        // In each LFO section, the rate knob and the speed knob share rateCaption, so either of
        // them may touch it.
        if (auto* l = dynamic_cast<LFOsTab*> (&page))
            for (auto& s : l->sections)
                for (auto [k, c] : { std::pair<juce::Component*, juce::Label*>{ &s.depth, &s.depthCaption },
                                     { &s.rate, &s.rateCaption },
                                     { &s.speed, &s.rateCaption },
                                     { &s.phase, &s.phaseCaption } })
                    if (k == knob)
                        return c;
        if (auto* v = dynamic_cast<EnvelopesTab*> (&page))
            for (auto& s : v->sections)
                for (auto [k, c] : { std::pair<juce::Component*, juce::Label*>{ &s.depth, &s.depthCaption },
                                     { &s.attack, &s.attackCaption },
                                     { &s.decay, &s.decayCaption },
                                     { &s.sustain, &s.sustainCaption },
                                     { &s.release, &s.releaseCaption } })
                    if (k == knob)
                        return c;
        return nullptr;
    };
    // The check works both ways, so either component of the pair may be the knob.
    return captionOf (a) == b || captionOf (b) == a;
}

void expectNoOverlaps (juce::Component& page, bool redMetal)
{
    // Only visible direct children are compared. Controls hidden for the current setting are left
    // out.
    std::vector<juce::Component*> shown;
    for (auto* c : page.getChildren())
        if (c->isVisible())
            shown.push_back (c);
    // Each unordered pair is compared once, so n shown controls take n(n-1)/2 checks; ten
    // controls, for example, take 45.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i]->getBounds().intersects (shown[j]->getBounds())
                && ! (redMetal && isOwnCaption (shown[i], shown[j], page)))
                ADD_FAILURE() << shown[i]->getComponentID() << " " << shown[i]->getBounds().toString() << " overlaps "
                              << shown[j]->getComponentID() << " " << shown[j]->getBounds().toString();
}
} // namespace

TEST (PageOverlaps, FiltersAndEqInEveryThemeWithTheMixShown)
{
    // Each theme gets a fresh editor, so no layout carries over from the previous theme.
    for (const auto theme : { ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze })
    {
        SCOPED_TRACE ("theme " + juce::String (theme));
        OpenEditor e (theme);
        // filterRouting at plain value 2 is the setting under which the mix slider shows. The
        // assertion below requires this before the layout is judged.
        setParameterAndPoll (e.processor, "filterRouting", 2.0f);
        ASSERT_TRUE (e->filterTab->mixSlider.isVisible());
        const bool redMetal = theme == ThemeIds::veduvOzuze;
        expectNoOverlaps (*e->filterTab, redMetal);
        expectNoOverlaps (*e->eqTab, redMetal);
    }
}

TEST (PageOverlaps, FxInEveryThemeTypeAndReverbMode)
{
    for (const auto theme : { ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze })
    {
        SCOPED_TRACE ("theme " + juce::String (theme));
        OpenEditor e (theme);
        // All 3 x 7 = 21 combinations of modType 0..2 and reverbMode 0..6 are set in one editor.
        // Each set polls, so visibility has followed before the page is checked.
        for (int type = 0; type < 3; ++type)
            for (int mode = 0; mode < 7; ++mode)
            {
                SCOPED_TRACE ("type " + juce::String (type) + ", mode " + juce::String (mode));
                setParameterAndPoll (e.processor, "modType", (float) type);
                setParameterAndPoll (e.processor, "reverbMode", (float) mode);
                expectNoOverlaps (*e->fxTab, theme == ThemeIds::veduvOzuze);
            }
    }
}

TEST (PageOverlaps, LfosAndEnvelopesInEveryThemeAndTiming)
{
    for (const auto theme : { ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze })
    {
        SCOPED_TRACE ("theme " + juce::String (theme));
        OpenEditor e (theme);
        const bool redMetal = theme == ThemeIds::veduvOzuze;
        // A page of zero size would pass with no overlaps at all, so both pages must be laid out
        // before the checks mean anything.
        ASSERT_GT (e->lfosTab->getWidth(), 0);
        ASSERT_GT (e->envelopesTab->getHeight(), 0);
        for (const float sync : { 0.0f, 1.0f })
        {
            // The visible set is taken anew after each sync value, so the LFO page is checked
            // under both.
            setParameterAndPoll (e.processor, "lfo1Sync", sync);
            expectNoOverlaps (*e->lfosTab, redMetal);
        }
        expectNoOverlaps (*e->envelopesTab, redMetal);
    }
}

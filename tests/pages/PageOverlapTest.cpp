#include <gtest/gtest.h>

#include "PageTestSupport.h"
#include "pages/EQTab.h"
#include "pages/FilterTab.h"

// No two visible controls or captions of the Filters and EQ pages overlap. On red metal a knob
// grows past its cell's knob box and reaches into the top of its own caption (the knob image's
// rim is transparent there), so only that pair may touch.

namespace
{
bool isOwnCaption (juce::Component* a, juce::Component* b, juce::Component& page)
{
    auto captionOf = [&] (juce::Component* knob) -> juce::Component* {
        if (auto* f = dynamic_cast<FilterTab*> (&page))
            for (auto& k : f->knobs)
                if (&k.slider == knob)
                    return &k.caption;
        if (auto* q = dynamic_cast<EQTab*> (&page))
        {
            if (&q->volumeKnob.slider == knob)
                return &q->volumeKnob.caption;
            for (auto& k : q->knobs)
                if (&k.slider == knob)
                    return &k.caption;
        }
        return nullptr;
    };
    return captionOf (a) == b || captionOf (b) == a;
}

void expectNoOverlaps (juce::Component& page, bool redMetal)
{
    std::vector<juce::Component*> shown;
    for (auto* c : page.getChildren())
        if (c->isVisible())
            shown.push_back (c);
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
    for (const auto theme : { ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze })
    {
        SCOPED_TRACE ("theme " + juce::String (theme));
        OpenEditor e (theme);
        setParameterAndPoll (e.processor, "filterRouting", 2.0f);
        ASSERT_TRUE (e->filterTab->mixSlider.isVisible());
        const bool redMetal = theme == ThemeIds::veduvOzuze;
        expectNoOverlaps (*e->filterTab, redMetal);
        expectNoOverlaps (*e->eqTab, redMetal);
    }
}

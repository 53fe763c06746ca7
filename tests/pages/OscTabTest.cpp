/*
 * Drives the editor's oscillator page through an open editor and checks its layout, pointer
 * hit-testing, oscillator switching, strip messages, parameter bindings, double-click defaults,
 * randomize and mutate, and theme refresh. Each test builds an OscPage, which sizes the page to
 * 897 by 434 and lets the test choose which component the editor believes the user is on.
 * Host-side parameter changes reach the knobs only after ParameterPoller::shared()->pollNow(), and
 * a selector change is complete only once pending messages are dispatched. The tests therefore
 * call these before they inspect controls.
 */
#include <gtest/gtest.h>

#include "PageBindingHarness.h"
#include "editor/EditorTestSupport.h"
#include "pages/OscTab.h"
#include "support/MessagePump.h"

namespace
{
using R = juce::Rectangle<int>;

// The editor with its oscillator page at the page size the editor gives it.
struct OscPage
{
    explicit OscPage (ThemeId theme)
        : e (theme)
    {
        // Replaces the editor's userIsOn hook so the user counts as being on exactly the component
        // stored in userOn, and on none while it is null; the lambda keeps this, so the hook
        // always reads this object's userOn.
        e->userIsOn = [this] (juce::Component& c) { return &c == userOn; };
        // Sizes the page itself rather than the editor, so every coordinate expected below is
        // measured at this one page size.
        page().setSize (897, 434);
    }

    OscTab& page() { return *e->oscTab; }
    // Page-wide kinds are looked up with the default oscillator 1, as visibleControls and the
    // tests below do.
    OscTab::Knob& knob (OscKnob kind, int oscillator = 1) { return page().knob (kind, oscillator); }
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *e.processor.apvts.getParameter (id); }

    void chooseOscillator (int n)
    {
        // The synchronous notification runs the selector's handler before returning, and
        // dispatching then flushes what it queued, so the shown oscillator page has switched when
        // this returns.
        page().pageSelector.setSelectedId (n, juce::sendNotificationSync);
        dispatchPendingMessages();
    }

    OpenEditor e;
    juce::Component* userOn = nullptr;
};

// Five kinds repeated per oscillator; with three oscillators they give 15 knobs.
constexpr OscKnob oscillatorKinds[] = { OscKnob::position, OscKnob::coarse, OscKnob::fine, OscKnob::fat, OscKnob::mix };
// Thirteen page-wide kinds: 15 + 13 = 28 knobs, which with three tables and the mono toggle is the
// 32 bindings counted in EachParameterMovesOnlyItsOwnControl.
constexpr OscKnob pageKinds[] = { OscKnob::noiseType, OscKnob::noiseAttack, OscKnob::noiseDecay, OscKnob::noiseFilter,
                                  OscKnob::noiseMix,  OscKnob::volume,      OscKnob::drift,      OscKnob::phaseRandom,
                                  OscKnob::unison,    OscKnob::ampAttack,   OscKnob::ampDecay,   OscKnob::ampSustain,
                                  OscKnob::ampRelease };

// The controls a user can reach with oscillator n shown.
std::vector<juce::Component*> visibleControls (OscPage& p, int n)
{
    auto& page = p.page();
    // Six shared and table controls, then a slider and caption per kind: 6 + 2 × 5 + 2 × 13 = 42
    // components for one shown oscillator.
    std::vector<juce::Component*> controls{ &page.pageSelector,
                                            &page.monoToggle,
                                            &page.monoCaption,
                                            &page.noiseTitle,
                                            &page.oscillators[(size_t) n - 1].table,
                                            &page.oscillators[(size_t) n - 1].tableCaption };
    for (auto kind : oscillatorKinds)
        controls.insert (controls.end(), { &p.knob (kind, n).slider, &p.knob (kind, n).caption });
    for (auto kind : pageKinds)
        controls.insert (controls.end(), { &p.knob (kind).slider, &p.knob (kind).caption });
    return controls;
}

// Knob sliders and tables sit inside oscPages' pages, so their own bounds are mapped into page
// coordinates to compare with controls placed directly on the page.
R boundsInPage (OscTab& page, juce::Component& c) { return page.getLocalArea (&c, c.getLocalBounds()); }
} // namespace

TEST (OscTab, LayoutAtTheEditorsPageSize)
{
    {
        OscPage p (ThemeIds::dark);
        auto& page = p.page();
        // Controls whose parent is the page are compared through getBounds, which equals page
        // coordinates only for them; the nested oscillator controls go through boundsInPage.
        EXPECT_EQ (page.oscPages.getBounds(), R (0, 0, 897, 289));
        EXPECT_EQ (boundsInPage (page, p.knob (OscKnob::position).slider), R (30, 12, 58, 58));
        EXPECT_EQ (boundsInPage (page, page.oscillators[0].table), R (21, 223, 77, 24));
        EXPECT_EQ (boundsInPage (page, page.oscillators[0].tableCaption), R (11, 264, 97, 19));
        EXPECT_EQ (page.pageSelector.getBounds(), R (217, 223, 77, 24));
        EXPECT_EQ (page.noiseTitle.getBounds(), R (573, 225, 132, 19));
        EXPECT_EQ (p.knob (OscKnob::volume).slider.getBounds(), R (419, 206, 58, 58));
        EXPECT_EQ (p.knob (OscKnob::volume).caption.getBounds(), R (419, 266, 58, 19));
        EXPECT_EQ (page.monoToggle.getBounds(), R (824, 320, 23, 23));
        EXPECT_EQ (page.monoCaption.getBounds(), R (787, 361, 97, 19));
        // Other cells of the grid: rows at -2, 95, 192, 289 and columns from 11 in steps of 97.
        EXPECT_EQ (p.knob (OscKnob::mix).slider.getBounds(), R (127, 206, 58, 58));
        // Worked cell: column 8 starts at 11 + 8 × 97 = 787, and the 58-pixel knob centred in the
        // 97-wide cell sits (97 − 58) / 2 = 19 further in, at 806; row −2 plus 14 puts it at y 12.
        EXPECT_EQ (p.knob (OscKnob::noiseFilter).slider.getBounds(), R (806, 12, 58, 58));
        EXPECT_EQ (p.knob (OscKnob::ampRelease).slider.getBounds(), R (321, 303, 58, 58));
    }
    {
        OscPage p (ThemeIds::veduvOzuze);
        auto& page = p.page();
        // In this theme knobs grow from 58 to 73 pixels and move up and left by 7, keeping about
        // the same centre; captions keep their width and drop by 3 (volume 266 to 269), and the
        // mono toggle drops by 5.
        EXPECT_EQ (boundsInPage (page, p.knob (OscKnob::position).slider), R (23, 5, 73, 73));
        EXPECT_EQ (page.monoToggle.getBounds(), R (824, 325, 23, 23));
        EXPECT_EQ (p.knob (OscKnob::volume).slider.getBounds(), R (412, 199, 73, 73));
        EXPECT_EQ (p.knob (OscKnob::volume).caption.getBounds(), R (419, 269, 58, 19));
        // The table caption stays level with the Mix caption, which drops in this theme.
        EXPECT_EQ (page.oscillators[0].tableCaption.getY(), p.knob (OscKnob::mix).caption.getY());
        // That is the dark theme's 264 plus the same 3-pixel drop.
        EXPECT_EQ (page.oscillators[0].tableCaption.getY(), 267);
    }
}

TEST (OscTab, EveryOscillatorSitsAtTheSamePlaces)
{
    OscPage p (ThemeIds::light);
    for (int n = 2; n <= 3; ++n)
    {
        // Sibling oscillator pages are compared by bounds in their own parents, so oscillators 2
        // and 3 must reuse oscillator 1's positions exactly.
        for (auto kind : oscillatorKinds)
            EXPECT_EQ (p.knob (kind, n).slider.getBounds(), p.knob (kind, 1).slider.getBounds());
        EXPECT_EQ (p.page().oscillators[(size_t) n - 1].table.getBounds(), p.page().oscillators[0].table.getBounds());
    }
}

TEST (OscTab, PointerReachesEveryVisibleControl)
{
    for (const auto theme : { ThemeIds::dark, ThemeIds::veduvOzuze })
    {
        OscPage p (theme);
        for (const int n : { 1, 3 })
        {
            SCOPED_TRACE ("theme " + juce::String (theme) + ", oscillator " + juce::String (n));
            p.chooseOscillator (n);
            for (auto* control : visibleControls (p, n))
            {
                // The check only binds when the editor is on screen; when it isn't showing, no
                // component is, and the line passes.
                ASSERT_TRUE (control->isShowing() || ! p.e->isShowing());
                const auto centre = boundsInPage (p.page(), *control).getCentre();
                // getComponentAt returns the deepest component at the point, so a hit on a child
                // of the control still counts as reaching it.
                auto* hit = p.page().getComponentAt (centre);
                EXPECT_TRUE (hit == control || control->isParentOf (hit))
                    << "at " << centre.toString() << " the pointer finds "
                    << (hit != nullptr ? hit->getName() + " " + juce::String (typeid (*hit).name())
                                       : juce::String ("nothing"))
                    << " instead of " << typeid (*control).name();
            }
            // Where no control is, the inner view and its pages take no clicks themselves.
            for (const auto empty :
                 { juce::Point<int> (450, 150), juce::Point<int> (300, 40), juce::Point<int> (5, 280) })
                EXPECT_EQ (p.page().getComponentAt (empty), &p.page()) << empty.toString();
        }
    }
}

TEST (OscTab, ChoosingAnOscillatorShowsItsPageAndKeepsTheDisplay)
{
    OscPage p (ThemeIds::dark);
    auto& page = p.page();
    // Tab indices run from 0, so oscillator n is tab n − 1: the page opens on 0 and choosing 3
    // moves to 2.
    EXPECT_EQ (page.oscPages.getCurrentTabIndex(), 0);
    EXPECT_EQ (page.pageSelector.getText(), "Osc 1");

    p.chooseOscillator (3);
    EXPECT_EQ (page.oscPages.getCurrentTabIndex(), 2);
    EXPECT_TRUE (page.oscillators[2].page.isVisible());
    EXPECT_EQ (page.oscillators[2].page.getParentComponent(), &page.oscPages);
    // The tabbed view removes the previous page from its parent when the tab changes, so only the
    // current oscillator page is a child of oscPages.
    EXPECT_EQ (page.oscillators[0].page.getParentComponent(), nullptr);
    EXPECT_EQ (p.e->displayPanel.getMode(), DisplayMode::overview);
}

TEST (OscTab, ValueMessagesNeedTheUserOnTheKnobUnlessNamed)
{
    OscPage p (ThemeIds::dark);
    p.parameter ("osc1Table").setValueNotifyingHost (0.0f); // "Original": the named shapes
    p.parameter ("osc2Table").setValueNotifyingHost (p.parameter ("osc2Table").convertTo0to1 (7.0f)); // "Glass"
    // Polling carries the two table choices into the page, so the position texts below see them.
    ParameterPoller::shared()->pollNow();
    struct Case
    {
        OscKnob kind;
        int oscillator;
        double value;
        // userOn sets what the editor's userIsOn hook reports for the knob; touchedLast marks it
        // through the look-and-feel as the last touched control.
        bool userOn, touchedLast;
        const char* shown; // "" for nothing
    };
    const Case cases[] = {
        { OscKnob::mix, 1, 0.4, true, false, "Osc 1 Mix: 0.40" },
        { OscKnob::mix, 1, 0.3, false, false, "" },
        { OscKnob::mix, 1, 0.2, false, true, "" }, // numeric: the seam alone decides
        { OscKnob::volume, 1, 0.0, true, false, "Volume (into FX): Mute" },
        { OscKnob::volume, 1, 0.7, false, false, "" },
        { OscKnob::noiseDecay, 1, 2.0, false, true, "Noise Decay: Off" }, // named: the editor's rule
        { OscKnob::noiseDecay, 1, 1.99, false, true, "" },
        { OscKnob::noiseDecay, 1, 1.99, true, false, "Noise Decay: 1.99s" },
        { OscKnob::noiseFilter, 1, 0.5, false, true, "Noise Filter: 282 Hz" },
        { OscKnob::noiseFilter, 1, 0.6, false, false, "" }, // nobody on it: the editor says no
        { OscKnob::position, 1, 0.5, false, true, "Osc 1 Position: Saw" },
        { OscKnob::position, 1, 0.37, true, false, "Osc 1 Position: 0.37" },
        { OscKnob::position, 2, 0.5, true, false, "Osc 2 Position: 0.50" },
        { OscKnob::position, 2, 0.0, false, true, "" },
        { OscKnob::ampAttack, 1, 0.25, true, false, "Amp Attack: 0.250 s" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.shown) + " at " + juce::String (c.value));
        auto& k = p.knob (c.kind, c.oscillator);
        p.userOn = c.userOn ? &k.slider : nullptr;
        if (c.touchedLast)
            CustomLookAndFeel::setLastTouched (&k.slider);
        // A sentinel: if the strip still reads "-" afterwards, nothing was written.
        p.e->setStripText ("-");
        const bool atTop = c.value == k.slider.getMaximum();
        // Jumping silently to the opposite end first makes the next setValue a real change that
        // reaches the listeners, even if the slider already sat at c.value; noise decay 2.0 is its
        // maximum, so that slider starts from its minimum.
        k.slider.setValue (atTop ? k.slider.getMinimum() : k.slider.getMaximum(), juce::dontSendNotification);
        k.slider.setValue (c.value, juce::sendNotificationSync);
        // An empty expected text demands the untouched sentinel; otherwise only the start is
        // matched, so text after the value doesn't fail the case.
        if (*c.shown == 0)
            EXPECT_EQ (p.e->getStripText(), "-");
        else
            EXPECT_TRUE (p.e->getStripText().startsWith (c.shown)) << p.e->getStripText();
        // Clears the mark so it can't decide the next case.
        CustomLookAndFeel::setLastTouched (nullptr);
    }
}

TEST (OscTab, HostChangesSendNothing)
{
    OscPage p (ThemeIds::dark);
    p.e->setStripText ("-");
    for (auto* id : { "noiseDecay", "noiseType", "osc1Wave", "volume", "osc2Mix", "noiseHighpass" })
    {
        // Each parameter goes to both ends with a poll after each, so every bound control sees
        // real changes that arrive from the host side.
        p.parameter (id).setValueNotifyingHost (0.0f);
        ParameterPoller::shared()->pollNow();
        p.parameter (id).setValueNotifyingHost (1.0f);
        ParameterPoller::shared()->pollNow();
    }
    // Normalised 1.0 puts the decay knob at 2.0, proving the poll moved the knobs, while the
    // sentinel shows that host-driven moves write no message.
    EXPECT_EQ (p.knob (OscKnob::noiseDecay).slider.getValue(), 2.0);
    EXPECT_EQ (p.e->getStripText(), "-");
}

TEST (OscTab, HoverAsksAKnobForItsTextWithoutWritingAnything)
{
    OscPage p (ThemeIds::dark);
    auto& k = p.knob (OscKnob::coarse, 2);
    p.parameter ("osc2Coarse").setValueNotifyingHost (p.parameter ("osc2Coarse").convertTo0to1 (7.0f));
    ParameterPoller::shared()->pollNow();
    // Snapshot of the normalised value, so the comparison after helpTextFor proves it reads the
    // parameter without writing it.
    const float before = p.parameter ("osc2Coarse").getValue();
    EXPECT_TRUE (p.e->helpTextFor (&k.slider).startsWith ("Osc 2 Coarse: 7 semitones"));
    EXPECT_EQ (p.parameter ("osc2Coarse").getValue(), before);
}

TEST (OscTab, EachParameterMovesOnlyItsOwnControl)
{
    OscPage p (ThemeIds::dark);
    auto& page = p.page();
    std::vector<BoundControl> bindings;
    for (auto& k : page.knobs)
    {
        // The same kind-and-oscillator to id mapping the randomize test uses to pair knobs with
        // parameters.
        const auto id = oscKnobParameterId (k.kind, k.oscillator);
        bindings.push_back ({ id, &k.slider });
    }
    for (int n = 1; n <= 3; ++n)
        bindings.push_back ({ "osc" + juce::String (n) + "Table", &page.oscillators[(size_t) n - 1].table });
    bindings.push_back ({ "mono", &page.monoToggle });
    // 28 knobs + 3 tables + mono toggle; a control added to the page without a binding here
    // changes this count.
    ASSERT_EQ (bindings.size(), 32u);

    // f1Accent sounds and presets set it, but this page has no control for it.
    expectEachParameterMovesOnlyItsControl (p.e.processor.apvts, bindings, { "f1Accent", "outputVolume", "f1Cutoff" });
}

TEST (OscTab, KnobsReturnToTheirDefaultsOnDoubleClick)
{
    OscPage p (ThemeIds::dark);
    struct Case
    {
        OscKnob kind;
        int oscillator;
        double value;
    };
    for (const auto& c :
         { Case{ OscKnob::coarse, 3, -12.0 }, Case{ OscKnob::noiseMix, 1, 0.0 }, Case{ OscKnob::volume, 1, 0.5 } })
    {
        auto& slider = p.knob (c.kind, c.oscillator).slider;
        EXPECT_TRUE (slider.isDoubleClickReturnEnabled());
        // Checks the stored return value; EXPECT_DOUBLE_EQ allows for floating-point rounding.
        EXPECT_DOUBLE_EQ (slider.getDoubleClickReturnValue(), c.value);
    }
    // The octaveTickScale property is set on coarse but not on fine of the same oscillator;
    // getWithDefault reads a missing property as false.
    EXPECT_TRUE ((bool) p.knob (OscKnob::coarse, 2).slider.getProperties().getWithDefault ("octaveTickScale", false));
    EXPECT_FALSE ((bool) p.knob (OscKnob::fine, 2).slider.getProperties().getWithDefault ("octaveTickScale", false));
}

TEST (OscTab, RandomizeAndMutateLeaveEveryKnobOnItsParameterSilently)
{
    OscPage p (ThemeIds::dark);
    auto& page = p.page();
    // Compares each knob with its parameter in real units via convertFrom0to1, within 1e-4 to
    // absorb float conversion.
    auto expectKnobsOnParameters = [&]
    {
        for (auto& k : page.knobs)
        {
            auto& parameter = p.parameter (oscKnobParameterId (k.kind, k.oscillator));
            EXPECT_NEAR (k.slider.getValue(), parameter.convertFrom0to1 (parameter.getValue()), 1e-4)
                << oscKnobParameterId (k.kind, k.oscillator);
        }
    };

    p.e->setStripText ("-");
    // Twenty rounds check the knobs straight after randomize, after mutate and again after a poll,
    // so they follow at once and a later poll leaves them where they are.
    for (int i = 0; i < 20; ++i)
    {
        page.randomize();
        expectKnobsOnParameters();
        page.mutate();
        expectKnobsOnParameters();
        ParameterPoller::shared()->pollNow();
        expectKnobsOnParameters();
    }
    // Flushes queued messages, so a strip message posted during the rounds would show before the
    // checks.
    dispatchPendingMessages();
    // Hover help may have ticked meanwhile (its idle text); no message was shown and held.
    EXPECT_FALSE (p.e->messenger.isHeld());
    EXPECT_TRUE (p.e->getStripText() == "-" || p.e->getStripText() == StripMessenger::idleText) << p.e->getStripText();
}

TEST (OscTab, ThemeRefreshKeepsTheInnerViewTransparent)
{
    OscPage p (ThemeIds::dark);
    // The theme changes after the page is built, so the checks cover the refresh path rather than
    // the first setup.
    ThemeManager::getInstance()->setTheme (ThemeIds::light);
    auto& tabs = p.page().oscPages;
    EXPECT_EQ (tabs.findColour (juce::TabbedComponent::backgroundColourId), juce::Colours::transparentBlack);
    for (int i = 0; i < tabs.getNumTabs(); ++i)
        EXPECT_EQ (tabs.getTabBackgroundColour (i), juce::Colours::transparentBlack);
    EXPECT_EQ (p.knob (OscKnob::mix, 2).caption.findColour (juce::Label::textColourId),
               ThemeManager::getInstance()->palette.c6);
}

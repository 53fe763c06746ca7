/*
 * Runs each listed parameter of one page through the harness's move-and-poll loop and checks the
 * result against the bound controls of every page. checkRows first requires the page's own bound
 * controls (bindable components with a non-empty component id) to match the id list in number, so
 * each such control needs a row. It then watches bound controls across all seven pages, because a
 * control for the same parameter on another page must follow too. For each moved parameter,
 * exactly one control with that id must sit on the page, and every control with that id on any
 * page must show the new value and have changed. Every other control on the page must stay as it
 * was.
 */
#include <gtest/gtest.h>

#include "PageBindingHarness.h"
#include "PageTestSupport.h"
#include "pages/EQTab.h"
#include "pages/EnvelopesTab.h"
#include "pages/FXTab.h"
#include "pages/FilterTab.h"
#include "pages/LFOsTab.h"
#include "pages/OscTab.h"
#include "pages/SettingsTab.h"

#include <algorithm>

// Every parameter of the Filters, FX, EQ and Settings pages moves its own control there when the host
// changes it, and no other control of those pages. Controls carry their parameter id as
// component id; a parameter may also have controls on other pages (outputVolume is on the FX
// and Settings pages too), which must then follow as well.

namespace
{
// Component ids of the Filters page's bound controls. Their count must equal the number of
// bindable controls with an id on that page, so adding a control there needs a row here.
const char* const filterIds[] = { "f1Cutoff",     "f1Resonance",  "f1Type",        "f1EnvMod", "drive",
                                  "f1Saturation", "f1Feedback",   "f1Attack",      "f1Decay",  "f1Sustain",
                                  "f1Release",    "f2Cutoff",     "f2Resonance",   "f2Type",   "f2EnvMod",
                                  "f2Drive",      "f2Saturation", "f2Feedback",    "f2Attack", "f2Decay",
                                  "f2Sustain",    "f2Release",    "filterRouting", "filterMix" };
// outputVolume is listed here, in fxIds and in the Settings list. Each of those checks therefore
// also expects the volume controls on the other pages to change with it.
const char* const eqIds[] = { "eqLowFreq",   "eqLowGain",    "eqLowQ",      "eqHpFreq",    "eqHighFreq",
                              "eqHighGain",  "eqHighQ",      "eqLpFreq",    "eqMidFreq",   "eqMidGain",
                              "eqMidQ",      "eqMid2Freq",   "eqMid2Gain",  "eqMid2Q",     "outputVolume",
                              "eqLowEnable", "eqHighEnable", "eqMidEnable", "eqMid2Enable" };
const char* const fxIds[] = { "modEnable",     "modType",      "modRate",        "modDepth",      "modFeedback",
                              "modDelay",      "modTone",      "modMix",         "delayEnable",   "delayTime",
                              "delayFeedback", "delayMix",     "gritEnable",     "gritWarm",      "gritTube",
                              "gritCrush",     "reverbMode",   "reverbPreDelay", "reverbShimmer", "reverbDuck",
                              "reverbGate",    "reverbEnable", "reverbSize",     "reverbDecay",   "reverbMix",
                              "reverbWidth",   "outputVolume" };

// All seven pages, whether or not the editor shows them now. Controls are reached through these
// pointers rather than through the editor's children.
std::vector<juce::Component*> pagesOf (SynthAudioProcessorEditor& e)
{
    return { e.oscTab.get(),  e.filterTab.get(),    e.fxTab.get(),      e.eqTab.get(),
             e.lfosTab.get(), e.envelopesTab.get(), e.settingsTab.get() };
}

void checkRows (SynthAudioProcessorEditor& editor, SynthAudioProcessor& processor, juce::Component& page,
                const char* const* ids, size_t numIds)
{
    std::vector<juce::Component*> pageControls;
    for (auto* c : descendantsOf (page))
        if (isBindable (c) && c->getComponentID().isNotEmpty())
            pageControls.push_back (c);
    // A control with an id but no row, or a row with no control, makes the counts differ. A
    // duplicated id keeps the counts equal, so it is caught by the one-control check below
    // instead.
    EXPECT_EQ (pageControls.size(), numIds) << "every bound control has a row";

    // Pages that are not shown are no children of the editor; look through all of them.
    std::vector<juce::Component*> watched;
    for (auto* pageOfEditor : pagesOf (editor))
        for (auto* c : descendantsOf (*pageOfEditor))
            if (isBindable (c) && c->getComponentID().isNotEmpty())
                watched.push_back (c);

    // The rows become the ids to move, in the listed order. Each parameter is put back before the
    // next one moves, so every check starts from the values the editor opened with.
    const std::vector<juce::String> rows (ids, ids + numIds);
    moveEachParameter (
        processor.apvts, rows, watched,
        [&] (const juce::String& id, juce::RangedAudioParameter& parameter, const auto& before, const auto& after)
        {
            // An ASSERT inside the lambda returns only from the lambda. A failure here skips the
            // control checks for this id, and moveEachParameter still puts the parameter back.
            ASSERT_EQ (std::count_if (watched.begin(), watched.end(),
                                      [&] (auto* c) { return c->getComponentID() == id && page.isParentOf (c); }),
                       1)
                << "one control on the page";
            for (size_t i = 0; i < watched.size(); ++i)
            {
                auto* c = watched[i];
                if (c->getComponentID() == id)
                {
                    // Every control with this id, on any page, must show the parameter's value as
                    // expectedValue formats it and must differ from its value before the move.
                    EXPECT_EQ (after[i], expectedValue (*c, parameter)) << "own control";
                    EXPECT_NE (after[i], before[i]) << "own control moved";
                }
                else if (page.isParentOf (c))
                {
                    // Controls on other pages that carry a different id are not checked, since
                    // only this page's isolation is under test.
                    EXPECT_EQ (after[i], before[i]) << "control " << c->getComponentID() << " moved too";
                }
            }
        });
}
} // namespace

// Each test opens its own editor in the dark theme and checks one page, while the other pages stay
// reachable through pagesOf.
TEST (PageBindings, EachFilterParameterMovesOnlyItsOwnControl)
{
    OpenEditor e (ThemeIds::dark);
    checkRows (*e, e.processor, *e->filterTab, filterIds, std::size (filterIds));
}

TEST (PageBindings, EachEqParameterMovesOnlyItsOwnControl)
{
    OpenEditor e (ThemeIds::dark);
    checkRows (*e, e.processor, *e->eqTab, eqIds, std::size (eqIds));
}

TEST (PageBindings, EachFxParameterMovesOnlyItsOwnControl)
{
    OpenEditor e (ThemeIds::dark);
    checkRows (*e, e.processor, *e->fxTab, fxIds, std::size (fxIds));
}

TEST (PageBindings, EachSettingsParameterMovesOnlyItsOwnControl)
{
    // The Settings ids are local to this test. outputVolume leads the list, so its knobs on the EQ
    // and FX pages are expected to follow as well.
    const char* const settingsIds[] = { "outputVolume", "globalOctave", "slide",     "pitchBendRange",
                                        "arpOctaves",   "arpGate",      "arpEnable", "arpChord",
                                        "arpMode",      "arpRhythm",    "arpRate",   "arpLatch" };
    OpenEditor e (ThemeIds::dark);
    checkRows (*e, e.processor, *e->settingsTab, settingsIds, std::size (settingsIds));
}

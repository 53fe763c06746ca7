#include <gtest/gtest.h>

#include "PageTestSupport.h"
#include "pages/EQTab.h"
#include "pages/EnvelopesTab.h"
#include "pages/FXTab.h"
#include "pages/FilterTab.h"
#include "pages/LFOsTab.h"
#include "pages/OscTab.h"
#include "pages/SettingsTab.h"

#include <map>

// Every parameter of the Filters, FX, EQ and Settings pages moves its own control there when the host
// changes it, and no other control of those pages. Controls carry their parameter id as
// component id; a parameter may also have controls on other pages (outputVolume is on the FX
// and Settings pages too), which must then follow as well.

namespace
{
const char* const filterIds[] = { "f1Cutoff", "f1Resonance", "f1Type", "f1EnvMod", "drive", "f1Saturation",
                                  "f1Feedback", "f1Attack", "f1Decay", "f1Sustain", "f1Release", "f2Cutoff",
                                  "f2Resonance", "f2Type", "f2EnvMod", "f2Drive", "f2Saturation", "f2Feedback",
                                  "f2Attack", "f2Decay", "f2Sustain", "f2Release", "filterRouting", "filterMix" };
const char* const eqIds[] = { "eqLowFreq", "eqLowGain", "eqLowQ", "eqHpFreq", "eqHighFreq", "eqHighGain", "eqHighQ",
                              "eqLpFreq", "eqMidFreq", "eqMidGain", "eqMidQ", "eqMid2Freq", "eqMid2Gain", "eqMid2Q",
                              "outputVolume", "eqLowEnable", "eqHighEnable", "eqMidEnable", "eqMid2Enable" };
const char* const fxIds[] = { "modEnable", "modType", "modRate", "modDepth", "modFeedback", "modDelay", "modTone",
                             "modMix", "delayEnable", "delayTime", "delayFeedback", "delayMix", "gritEnable",
                             "gritWarm", "gritTube", "gritCrush", "reverbMode", "reverbPreDelay", "reverbShimmer",
                             "reverbDuck", "reverbGate", "reverbEnable", "reverbSize", "reverbDecay", "reverbMix",
                             "reverbWidth", "outputVolume" };

bool isBindable (juce::Component* c)
{
    return dynamic_cast<juce::Slider*> (c) != nullptr || dynamic_cast<juce::ComboBox*> (c) != nullptr
           || dynamic_cast<juce::Button*> (c) != nullptr;
}

// What a control shows, as text that differs whenever the shown value does.
juce::String shownValue (juce::Component* c)
{
    if (auto* slider = dynamic_cast<juce::Slider*> (c))
        return juce::String (slider->getValue(), 6);
    if (auto* box = dynamic_cast<juce::ComboBox*> (c))
        return box->getText();
    if (auto* button = dynamic_cast<juce::Button*> (c))
        return button->getToggleState() ? "on" : "off";
    return {};
}

// What a control bound to the parameter should show now.
juce::String expectedValue (juce::Component* c, juce::RangedAudioParameter& parameter)
{
    const float plain = parameter.convertFrom0to1 (parameter.getValue());
    if (dynamic_cast<juce::Slider*> (c) != nullptr)
        return juce::String ((double) plain, 6);
    if (dynamic_cast<juce::ComboBox*> (c) != nullptr)
        return parameter.getCurrentValueAsText();
    return plain >= 0.5f ? "on" : "off";
}

std::vector<juce::Component*> pagesOf (SynthAudioProcessorEditor& e)
{
    return { e.oscTab.get(), e.filterTab.get(), e.fxTab.get(), e.eqTab.get(), e.lfosTab.get(), e.envelopesTab.get(),
             e.settingsTab.get() };
}

void checkRows (SynthAudioProcessorEditor& editor, SynthAudioProcessor& processor, juce::Component& page,
                const char* const* ids, size_t numIds)
{
    std::vector<juce::Component*> pageControls;
    for (auto* c : descendantsOf (page))
        if (isBindable (c) && c->getComponentID().isNotEmpty())
            pageControls.push_back (c);
    EXPECT_EQ (pageControls.size(), numIds) << "every bound control has a row";

    for (size_t row = 0; row < numIds; ++row)
    {
        const juce::String id = ids[row];
        SCOPED_TRACE (id);
        auto* parameter = processor.apvts.getParameter (id);
        ASSERT_NE (parameter, nullptr);

        // Pages that are not shown are no children of the editor; look through all of them.
        std::vector<juce::Component*> own;
        for (auto* pageOfEditor : pagesOf (editor))
            for (auto* c : descendantsOf (*pageOfEditor))
                if (isBindable (c) && c->getComponentID() == id)
                    own.push_back (c);
        ASSERT_EQ (std::count_if (own.begin(), own.end(), [&] (auto* c) { return page.isParentOf (c); }), 1)
            << "one control on the page";

        std::map<juce::Component*, juce::String> before;
        for (auto* c : pageControls)
            before[c] = shownValue (c);

        // Far from where it is, so that every kind of control shows a change.
        const float target = parameter->getValue() < 0.5f ? 0.8f : 0.2f;
        parameter->setValueNotifyingHost (target);
        ParameterPoller::shared()->pollNow();

        for (auto* c : own)
        {
            EXPECT_EQ (shownValue (c), expectedValue (c, *parameter)) << "own control";
            EXPECT_NE (shownValue (c), before.count (c) ? before[c] : juce::String()) << "own control moved";
        }
        for (auto* c : pageControls)
            if (c->getComponentID() != id)
            {
                EXPECT_EQ (shownValue (c), before[c]) << "control " << c->getComponentID() << " moved too";
            }
    }
}
} // namespace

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
    const char* const settingsIds[] = { "outputVolume", "globalOctave", "slide", "pitchBendRange", "arpOctaves",
                                        "arpGate", "arpEnable", "arpChord", "arpMode", "arpRhythm", "arpRate",
                                        "arpLatch" };
    OpenEditor e (ThemeIds::dark);
    checkRows (*e, e.processor, *e->settingsTab, settingsIds, std::size (settingsIds));
}

#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "support/ParameterAccess.h"

#include <functional>

// "Randomize" and "Mutate" ask four pages in turn: oscillators, effects, LFOs and envelopes.
// Each page's share writes parameters no other share writes, so a page left out shows as a
// share that never changes.

namespace
{
struct PageShare
{
    const char* page;
    std::function<bool (const juce::String& id)> owns;
};

bool startsWithAny (const juce::String& id, std::initializer_list<const char*> prefixes)
{
    for (const auto* prefix : prefixes)
        if (id.startsWith (prefix))
            return true;
    return false;
}

bool isModulatorAim (const juce::String& id) { return id.endsWith ("Depth") || id.endsWith ("Target"); }

// The evolve step that ends "Mutate" may silence or re-aim an active modulator (its depth and
// target) but, while every modulator is active, draws none anew: the modulator pages' share of
// Mutate is their other settings.
const PageShare pageShares[] = {
    { "oscillators",
      [] (const juce::String& id)
      {
          return startsWithAny (id, { "osc", "noise", "amp", "f1", "f2", "filter" }) || id == "drift"
              || id == "phaseRandom" || id == "unison" || id == "drive";
      } },
    { "effects",
      [] (const juce::String& id)
      {
          return (id.startsWith ("mod") && ! id.startsWith ("modEnv"))
              || startsWithAny (id, { "delay", "grit", "reverb" });
      } },
    { "LFOs", [] (const juce::String& id) { return id.startsWith ("lfo") && ! isModulatorAim (id); } },
    { "envelopes", [] (const juce::String& id) { return id.startsWith ("modEnv") && ! isModulatorAim (id); } },
};

struct Rig : ParameterAccess<Rig>
{
    OpenEditor editor{ ThemeIds::dark };
    juce::AudioProcessorValueTreeState& tree = editor.processor.apvts;

    void setIfPresent (const juce::String& id, float plainValue)
    {
        if (tree.getParameter (id) != nullptr)
            setPlain (id, plainValue);
    }

    // Every effect on and every modulator active (on, free running, a depth and a target of its
    // own), so that each page has something to move.
    void prepareSound()
    {
        for (const auto* id : { "modEnable", "delayEnable", "gritEnable", "reverbEnable" })
            setPlain (id, 1.0f);
        const int lfoTargets[] = { 1, 6, 31, 25 }, envelopeTargets[] = { 11, 26, 27, 20 };
        for (int n = 1; n <= 4; ++n)
        {
            const auto lfo = "lfo" + juce::String (n), envelope = "modEnv" + juce::String (n);
            setIfPresent (lfo + "Enable", 1.0f);
            setIfPresent (lfo + "Sync", 0.0f);
            setPlain (lfo + "Depth", 0.5f);
            setPlain (lfo + "Target", (float) lfoTargets[n - 1]);
            setIfPresent (envelope + "Enable", 1.0f);
            setPlain (envelope + "Depth", 0.5f);
            setPlain (envelope + "Target", (float) envelopeTargets[n - 1]);
            for (const auto* stage : { "Attack", "Decay", "Sustain", "Release" })
                if (auto* p = tree.getParameter (envelope + stage))
                    p->setValueNotifyingHost (0.5f);
        }
    }

    // The shares that changed over one action, taken from the prepared sound.
    std::set<juce::String> sharesChangedBy (const std::function<void()>& action)
    {
        prepareSound();
        const auto before = values();
        action();
        std::set<juce::String> pages;
        for (const auto& id : changedBetween (before, values()))
            for (const auto& share : pageShares)
                if (share.owns (id))
                    pages.insert (share.page);
        return pages;
    }
};
} // namespace

TEST (EditorWholeSoundActions, RandomizeReachesTheFourPages)
{
    Rig rig;
    const auto changed = rig.sharesChangedBy ([&rig] { rig.editor->randomizeEverything(); });
    for (const auto& share : pageShares)
        EXPECT_EQ (changed.count (share.page), 1u) << share.page;
    EXPECT_TRUE (rig.editor->getStripText().startsWith ("Randomized everything.")) << rig.editor->getStripText();
}

TEST (EditorWholeSoundActions, MutateReachesTheFourPages)
{
    // One press moves each parameter only half the time; over twenty presses every share moves.
    Rig rig;
    std::set<juce::String> changed;
    for (int press = 0; press < 20; ++press)
        for (const auto& page : rig.sharesChangedBy ([&rig] { rig.editor->mutateEverything(); }))
            changed.insert (page);
    for (const auto& share : pageShares)
        EXPECT_EQ (changed.count (share.page), 1u) << share.page;
    EXPECT_TRUE (rig.editor->getStripText().startsWith ("Mutated everything.")) << rig.editor->getStripText();
}

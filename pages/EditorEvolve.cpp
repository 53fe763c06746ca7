// The modulation step that ends every "Mutate". It lives with the pages because it works
// through the LFO and envelope pages, a higher layer than the editor.

#include "editor/PluginEditor.h"

#include "pages/EnvelopesTab.h"
#include "pages/LFOsTab.h"
#include "pages/ModulatorRandomizer.h"

void SynthAudioProcessorEditor::evolveModulation()
{
    JuceRandomSource random (juce::Random::getSystemRandom());
    const auto step = chooseEvolveStep (processor.apvts, random);
    const auto& slot = step.slot;

    switch (step.action)
    {
        case EvolveAction::none: return;
        case EvolveAction::silence:
            setModulatorParameter (processor.apvts, slot.isLfo, slot.number, "Depth", 0.0f);
            break;
        case EvolveAction::retarget:
            if (slot.isLfo)
                lfosTab->retargetLfo (slot.number);
            else
                envelopesTab->retargetEnvelope (slot.number);
            break;
        case EvolveAction::redraw:
            if (slot.isLfo)
                lfosTab->randomizeLfo (slot.number);
            else
                envelopesTab->randomizeEnvelope (slot.number);
            break;
    }

    lfosTab->refreshLayout();
    envelopesTab->syncFromParameters();
}

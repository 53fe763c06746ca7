// The modulation step that ends every "Mutate". It lives with the pages because it refreshes
// the LFO and envelope pages, a higher layer than the editor.

#include "editor/PluginEditor.h"

#include "pages/EnvelopesTab.h"
#include "pages/LFOsTab.h"
#include "patch/ModulatorRandomizer.h"

void SynthAudioProcessorEditor::evolveModulation()
{
    FreshModulatorDraws draws;
    if (evolveModulators (processor.apvts, draws.shared, draws.random).action == EvolveAction::none)
        return;

    lfosTab->refreshLayout();
    envelopesTab->syncFromParameters();
}

// The assembly of the editor from its seven pages: the editor's constructor and destructor,
// building, theming and tearing down the pages, and the whole-sound actions that go through
// them. The editor owns its pages while the pages use the editor's widgets, so the two layers
// depend on each other; they meet in this one file, which the layer check
// (scripts/check_layers.sh) names as the only editor file allowed to include pages/. For the
// same reason the processor's createEditor is defined here.

#include "editor/PluginEditor.h"

#include "pages/EQTab.h"
#include "pages/EnvelopesTab.h"
#include "pages/FXTab.h"
#include "pages/FilterTab.h"
#include "pages/LFOsTab.h"
#include "pages/OscTab.h"
#include "pages/SettingsTab.h"
#include "patch/ModulatorRandomizer.h"

juce::AudioProcessorEditor* SynthAudioProcessor::createEditor() { return new SynthAudioProcessorEditor (*this); }

SynthAudioProcessorEditor::SynthAudioProcessorEditor (SynthAudioProcessor& p)
    : juce::AudioProcessorEditor (p)
    , processor (p)
{
    buildShell();
    createPages();
    buildCanvas();
}

SynthAudioProcessorEditor::~SynthAudioProcessorEditor()
{
    stopTimer();
    removeMouseListener (&touchHelpListener);
    releaseShell();
    releasePages();
    releaseThemeAndLooks();
}

// Hidden in its window (the host hid or minimised it), the editor does nothing but notice, at a
// slower tick, when it shows again; the controls catch up with the parameters then. One in no
// window at all was hidden by nobody and keeps following its parameters.
bool SynthAudioProcessorEditor::followShowing()
{
    const bool showing = getPeer() == nullptr || isShowing();
    if (showing != pollViewer.isShowing())
    {
        pollViewer.setShowing (showing);
        displayPanel.setPaused (! showing);
        if (settingsTab != nullptr)
            settingsTab->setPaused (! showing);
        startTimer (showing ? shownTickMs : hiddenTickMs);
    }
    return showing;
}

void SynthAudioProcessorEditor::createPages()
{
    oscTab = std::make_unique<OscTab> (processor, *this);
    filterTab = std::make_unique<FilterTab> (processor, *this);
    fxTab = std::make_unique<FXTab> (processor, *this);
    eqTab = std::make_unique<EQTab> (processor, *this);
    lfosTab = std::make_unique<LFOsTab> (processor, *this);
    envelopesTab = std::make_unique<EnvelopesTab> (processor, *this);
    settingsTab = std::make_unique<SettingsTab> (processor, *this);

    addPageTab (*oscTab, MainPage::oscillators);
    addPageTab (*filterTab, MainPage::filters);
    addPageTab (*fxTab, MainPage::effects);
    addPageTab (*eqTab, MainPage::eq);
    addPageTab (*lfosTab, MainPage::lfos);
    addPageTab (*envelopesTab, MainPage::envelopes);
    addPageTab (*settingsTab, MainPage::settings);
    styleTabs();

    // A change of the shown oscillator changes what the display panel draws.
    oscTab->oscPages.getTabbedButtonBar().addChangeListener (this);
}

void SynthAudioProcessorEditor::releasePages() { oscTab->oscPages.getTabbedButtonBar().removeChangeListener (this); }

void SynthAudioProcessorEditor::refreshPageThemes()
{
    oscTab->refreshTheme();
    filterTab->refreshTheme();
    fxTab->refreshTheme();
    eqTab->refreshTheme();
    lfosTab->refreshTheme();
    envelopesTab->refreshTheme();
    settingsTab->refreshTheme();
}

void SynthAudioProcessorEditor::randomizeEverything()
{
    oscTab->randomize();
    fxTab->randomize();
    lfosTab->randomize();
    envelopesTab->randomize();
    // The new sound starts without the old sound's delay and reverb tails.
    processor.effectsResetRequested.store (true);
    showMessage ("Randomized everything.", "action.randomize");
}

void SynthAudioProcessorEditor::mutateEverything()
{
    oscTab->mutate();
    fxTab->mutate();
    lfosTab->mutate();
    envelopesTab->mutate();
    evolveModulation();
    showMessage ("Mutated everything.", "action.mutate");
}

void SynthAudioProcessorEditor::evolveModulation()
{
    FreshModulatorDraws draws;
    if (evolveModulators (processor.apvts, draws.shared, draws.random).action == EvolveAction::none)
        return;

    lfosTab->refreshLayout();
    envelopesTab->syncFromParameters();
}

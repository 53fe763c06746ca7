// The editor's help registry and message strip operations.

#include "editor/PluginEditor.h"

void SynthAudioProcessorEditor::registerHelp (juce::Component* component, std::function<HelpMessage()> provider)
{
    helpRegistry[component] = std::move (provider);
}

void SynthAudioProcessorEditor::registerHelpText (juce::Component* component, const juce::String& text,
                                                  const juce::String& helpKey)
{
    registerHelp (component, [text, helpKey] { return HelpMessage { text, helpKey }; });
}

void SynthAudioProcessorEditor::registerComboHelp (PanelComboBox* box, std::function<HelpMessage (const juce::String&)> itemHelp)
{
    comboItemHelp[box] = itemHelp;
    registerHelp (box, [box, itemHelp] { return itemHelp (box->getText()); });
    box->popupHandler = [this, box] { showComboDropdown (box); };
}

juce::String SynthAudioProcessorEditor::helpTextFor (juce::Component* component)
{
    const auto it = helpRegistry.find (component);
    return it != helpRegistry.end() ? joinedHelpText (it->second()) : juce::String();
}

void SynthAudioProcessorEditor::showMessage (const juce::String& text, const juce::String& helpKey)
{
    const auto full = joinedHelpText (text, helpKey);
    if (capturingValue)
    {
        capturedText = full;
        return;
    }

    setStripText (full);
    holdUntilMs = juce::Time::getMillisecondCounter() + 2000;
}

void SynthAudioProcessorEditor::setStripText (const juce::String& text)
{
    if (text == stripText)
        return;

    stripText = text;
    messageStrip.setText (text);
}

void SynthAudioProcessorEditor::showHelpIfActive (juce::Component* component) { juce::ignoreUnused (component); }

void SynthAudioProcessorEditor::showValueIfActive (juce::Component* component, const juce::String& text,
                                                   const juce::String& helpKey)
{
    juce::ignoreUnused (component, text, helpKey);
}

void SynthAudioProcessorEditor::showHelpFor (juce::Component* component) { juce::ignoreUnused (component); }

void SynthAudioProcessorEditor::timerCallback()
{
    if (stripText.isEmpty())
        setStripText ("Hover over a control to see what it does.");
}

void SynthAudioProcessorEditor::TouchHelpListener::mouseDown (const juce::MouseEvent& event)
{
    juce::ignoreUnused (event, editor);
}

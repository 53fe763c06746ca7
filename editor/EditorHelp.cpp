// The editor's help registry and message strip operations: what each control says, hover help
// on a 10 Hz timer, touch help, and messages that hold the strip for two seconds.

#include "editor/PluginEditor.h"

#include "editor/HelpWalk.h"

void SynthAudioProcessorEditor::registerHelp (juce::Component* component, std::function<HelpMessage()> provider)
{
    if (component != nullptr)
        helpRegistry[component] = std::move (provider);
}

void SynthAudioProcessorEditor::registerHelpText (juce::Component* component, const juce::String& text,
                                                  const juce::String& helpKey)
{
    registerHelp (component, [text, helpKey] { return HelpMessage{ text, helpKey }; });
}

void SynthAudioProcessorEditor::registerComboHelp (PanelComboBox* box,
                                                   std::function<HelpMessage (const juce::String&)> itemHelp)
{
    if (box == nullptr || itemHelp == nullptr)
        return;

    comboItemHelp[box] = itemHelp;
    registerHelp (box,
                  [safeBox = juce::Component::SafePointer<PanelComboBox> (box), itemHelp]
                  { return safeBox != nullptr ? itemHelp (safeBox->getText()) : HelpMessage(); });
    box->popupHandler = [this, box] { showComboDropdown (box); };
}

juce::String SynthAudioProcessorEditor::helpTextFor (juce::Component* component)
{
    if (component == nullptr)
        return {};

    const auto it = helpRegistry.find (component);
    if (it != helpRegistry.end())
        return joinedHelpText (it->second());

    // A knob without registered help says what it says while it is moved. Its handler only
    // reaches showMessage, which records instead of showing while capturing.
    if (auto* slider = dynamic_cast<juce::Slider*> (component))
        if (slider->onValueChange != nullptr)
            return messenger.capture (slider->onValueChange);

    return {};
}

void SynthAudioProcessorEditor::showMessage (const juce::String& text, const juce::String& helpKey)
{
    messenger.showMessage (text, helpKey);
}

void SynthAudioProcessorEditor::setStripText (const juce::String& text) { messenger.setStripText (text); }

bool SynthAudioProcessorEditor::isMouseOnComponent (juce::Component& component)
{
    return component.isMouseButtonDown (false) || component.isMouseOver (false);
}

juce::Component* SynthAudioProcessorEditor::componentUnderMainMouse()
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    return source.isMouse() ? source.getComponentUnderMouse() : nullptr;
}

namespace
{
// The last-touched record is consumed on every call, so a stale mark never fires later.
bool isActive (juce::Component& component, const std::function<bool (juce::Component&)>& userIsOn)
{
    const bool touched = CustomLookAndFeel::consumeLastTouched (&component);
    return touched || (userIsOn != nullptr && userIsOn (component));
}
} // namespace

void SynthAudioProcessorEditor::showHelpIfActive (juce::Component* component)
{
    if (component == nullptr)
        return;

    const bool active = isActive (*component, userIsOn);
    const auto it = helpRegistry.find (component);
    if (active && it != helpRegistry.end())
    {
        const auto message = it->second();
        showMessage (message.text, message.helpKey);
    }
}

void SynthAudioProcessorEditor::showValueIfActive (juce::Component* component, const juce::String& text,
                                                   const juce::String& helpKey)
{
    if (component == nullptr)
        return;

    // Capturing asks what the control would say; it must neither depend on nor use up the
    // last-touched record.
    if (messenger.isCapturingValue() || isActive (*component, userIsOn))
        showMessage (text, helpKey);
}

void SynthAudioProcessorEditor::showValueIfUserOn (juce::Component& control, const juce::String& text,
                                                   const juce::String& helpKey, bool newsToAll)
{
    // Hover help asks while capturing, with the mouse on the control.
    const bool userOn = isCapturingValue() || (userIsOn != nullptr && userIsOn (control));
    if (newsToAll || userOn)
        showValueIfActive (&control, text, helpKey);
}

void SynthAudioProcessorEditor::showHelpFor (juce::Component* component)
{
    const auto it = helpRegistry.find (component);
    if (it == helpRegistry.end())
        return;

    const auto message = it->second();
    showMessage (message.text, message.helpKey);
}

void SynthAudioProcessorEditor::timerCallback()
{
    if (! followShowing())
        return;
    updateHoverHelp();
    syncPresetBar();
}

void SynthAudioProcessorEditor::updateHoverHelp()
{
    messenger.hoverTick ([this] { return currentHoverText(); });
}

juce::String SynthAudioProcessorEditor::currentHoverText()
{
    // An open list's highlighted row speaks for itself, wherever the mouse is.
    for (auto* panel : { groupedPanel.get(), comboPanel.get() })
        if (panel != nullptr && panel->isVisible() && panel->highlightText.isNotEmpty())
            return panel->highlightText;

    auto* under = componentUnderMouse != nullptr ? componentUnderMouse() : nullptr;
    return hoverHelpText (under, *this, [this] (juce::Component& c) { return helpTextFor (&c); });
}

void SynthAudioProcessorEditor::showTouchHelp (juce::Component* component, bool isTouch)
{
    const auto text =
        touchHelpText (component, isTouch, *this, [this] (juce::Component& c) { return helpTextFor (&c); });
    if (text.isNotEmpty())
        messenger.showAndHold (text);
}

void SynthAudioProcessorEditor::TouchHelpListener::mouseDown (const juce::MouseEvent& event)
{
    editor.showTouchHelp (event.eventComponent, event.source.isTouch());
}

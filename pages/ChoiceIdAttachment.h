#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

#include "editor/ParameterAttachments.h"

// Binds a combo box to a choice parameter by item id instead of by list position: item id =
// choice index + 1, wherever the item stands in the list, so a page may list the choices in an
// order of its own (see ChoiceDisplayOrders.h).
//
// Like the editor's other bindings it polls the parameter on the message thread and never
// listens to it, so the audio thread never posts for it. A parameter change selects the
// matching item with a synchronous notification (the box's onChange follows host and preset
// changes) and writes nothing back; a user's choice writes the parameter as one host gesture
// and, when that changed the value, calls onUserChoice. Message thread only.
class ChoiceIdAttachment : private juce::ComboBox::Listener
{
public:
    // The box is not owned and must outlive the attachment. Its items carry ids 1..choices.
    ChoiceIdAttachment (juce::RangedAudioParameter& parameter, juce::ComboBox& box);
    ~ChoiceIdAttachment() override;

    // Called with the new choice index after the user's choice changed the parameter; never
    // for changes that come from the parameter (host, preset, automation).
    std::function<void (int choiceIndex)> onUserChoice;

    // Selects the item of a plain parameter value (the choice index as a float).
    void selectChoiceItemFromParameter (float plainValue);

private:
    void comboBoxChanged (juce::ComboBox*) override;

    juce::ComboBox* box;
    bool updating = false;
    PolledParameter attachment;

    JUCE_DECLARE_NON_COPYABLE (ChoiceIdAttachment)
};

// The attachment on the tree's parameter with that id, showing the parameter's value at once.
// An id the tree lacks gives null and leaves the box untouched.
std::unique_ptr<ChoiceIdAttachment> makeChoiceIdAttachment (juce::AudioProcessorValueTreeState& tree,
                                                            const juce::String& parameterId, juce::ComboBox& box);

// Adds one item per entry of a display order: text names[index], id index + 1.
template <std::size_t N>
void addChoiceItems (juce::ComboBox& box, const juce::StringArray& names, const std::array<int, N>& order)
{
    for (const int index : order)
        box.addItem (names[index], index + 1);
}

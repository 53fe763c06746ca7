#include "pages/ChoiceIdAttachment.h"

ChoiceIdAttachment::ChoiceIdAttachment (juce::RangedAudioParameter& parameter, juce::ComboBox& b)
    : box (&b)
    , attachment (parameter, [this] (float value) { selectChoiceItemFromParameter (value); })
{
    attachment.sendInitialUpdate();
    // Listening starts only after the box shows the parameter, so the first selection is not
    // written back.
    box->addListener (this);
}

ChoiceIdAttachment::~ChoiceIdAttachment() { box->removeListener (this); }

void ChoiceIdAttachment::selectChoiceItemFromParameter (float plainValue)
{
    const juce::ScopedValueSetter<bool> selecting (updating, true);
    box->setSelectedId (juce::roundToInt (plainValue) + 1, juce::sendNotificationSync);
}

void ChoiceIdAttachment::comboBoxChanged (juce::ComboBox*)
{
    if (updating)
        return;

    const int id = box->getSelectedId();
    if (id <= 0)
        return;

    auto& parameter = attachment.getParameter();
    const int index = id - 1;
    const auto normalised = parameter.convertTo0to1 ((float) index);
    // An id beyond the parameter's choices would be clamped to the last one; it is a page
    // error, not a choice.
    jassert (parameter.convertFrom0to1 (normalised) == (float) index);
    if (parameter.convertFrom0to1 (normalised) != (float) index || parameter.getValue() == normalised)
        return;

    attachment.setValueAsCompleteGesture ((float) index);
    if (onUserChoice != nullptr)
        onUserChoice (index);
}

std::unique_ptr<ChoiceIdAttachment> makeChoiceIdAttachment (juce::AudioProcessorValueTreeState& tree,
                                                            const juce::String& parameterId, juce::ComboBox& box)
{
    auto* parameter = tree.getParameter (parameterId);
    jassert (parameter != nullptr); // pages bind ids of the parameter layout
    if (parameter == nullptr)
        return nullptr;
    return std::make_unique<ChoiceIdAttachment> (*parameter, box);
}

/*
 * Builds the JSON layout dump. Each parameter the processor reports that is a RangedAudioParameter
 * becomes one object of properties, in host order. The objects are collected into an array under
 * "parameters" and written out as text.
 */
#include "support/ParameterLayoutDump.h"

namespace
{
// The choice, bool and int checks come first; any other parameter type, ranged or not, is reported
// as "float".
const char* kindName (const juce::AudioProcessorParameter& parameter)
{
    if (dynamic_cast<const juce::AudioParameterChoice*> (&parameter) != nullptr)
        return "choice";
    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return "bool";
    if (dynamic_cast<const juce::AudioParameterInt*> (&parameter) != nullptr)
        return "int";
    return "float";
}

juce::var describe (const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    auto entry = std::make_unique<juce::DynamicObject>();
    entry->setProperty ("id", parameter.getParameterID());
    entry->setProperty ("kind", kindName (parameter));
    entry->setProperty ("minimum", range.start);
    entry->setProperty ("maximum", range.end);
    entry->setProperty ("interval", range.interval);
    entry->setProperty ("skew", range.skew);
    // The default is held normalised, so it is converted to a plain value to match minimum and
    // maximum.
    entry->setProperty ("default", parameter.convertFrom0to1 (parameter.getDefaultValue()));

    if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
    {
        juce::Array<juce::var> items;
        for (const auto& item : choice->choices)
            items.add (item);
        entry->setProperty ("choices", items);
    }

    // The var takes over the object, so the unique_ptr must give it up.
    return entry.release();
}
} // namespace

juce::String parameterLayoutJson (const juce::AudioProcessor& processor)
{
    juce::Array<juce::var> parameters;
    for (const auto* parameter : processor.getParameters())
        if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter))
            parameters.add (describe (*ranged));

    auto document = std::make_unique<juce::DynamicObject>();
    document->setProperty ("parameters", parameters);
    // false spreads the output over several lines; 15 limits numbers to fifteen decimal places.
    return juce::JSON::toString (juce::var (document.release()), false, 15);
}

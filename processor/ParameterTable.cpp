#include "processor/ParameterTable.h"
#include "processor/ParameterLayout.h"

const ParameterSpec* findParameterSpec (int index) noexcept
{
    return ParameterIndex::namesParameter (index) ? &parameterSpec (index) : nullptr;
}

const ParameterSpec* findParameterSpecById (juce::StringRef parameterId) noexcept
{
    for (const auto& spec : parameterTable)
        if (parameterId == juce::StringRef (parameterIds[(size_t) spec.index]))
            return &spec;

    return nullptr;
}

juce::String valueSuffix (ValueUnit unit)
{
    switch (unit)
    {
        case ValueUnit::hertz:        return " Hz";
        case ValueUnit::decibels:     return " dB";
        case ValueUnit::seconds:      return " s";
        case ValueUnit::milliseconds: return " ms";
        case ValueUnit::semitones:    return " semitones";
        case ValueUnit::cents:        return " cents";
        case ValueUnit::octaves:      return " octaves";
        case ValueUnit::percent:      return "%";
        case ValueUnit::none:
        case ValueUnit::gainFactor:
        case ValueUnit::onOff:
        case ValueUnit::choice:       break;
    }
    return {};
}

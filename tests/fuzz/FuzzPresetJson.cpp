// libFuzzer target: arbitrary bytes as a preset document (the user's preset file or a bank).
// Reading must never crash, whatever the bytes, and must keep the reader's promises about what
// it hands back; a broken promise aborts, so libFuzzer keeps the input.

#include "processor/PresetDocument.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
[[noreturn]] void fail (const char* what)
{
    std::fprintf (stderr, "fuzz_preset_json: %s\n", what);
    std::abort();
}

bool isFiniteFloat (double x) { return std::isfinite (x) && std::abs (x) <= (double) FLT_MAX; }

// What the preset manager relies on after a successful read: every record can be named, and a
// parameter value is a bool or a number that converts to a finite float.
void checkRecords (const juce::Array<juce::var>& records)
{
    for (const auto& record : records)
    {
        presetRecordName (record);
        presetRecordId (record);

        if (! record.isObject())
        {
            if (presetRecordParameters (record) != nullptr)
                fail ("a record that is not an object has parameters");
            continue;
        }

        if (record.hasProperty ("parameters") && presetRecordParameters (record) == nullptr)
            fail ("\"parameters\" kept although it is not an object");

        if (auto* parameters = presetRecordParameters (record))
        {
            for (const auto& entry : parameters->getProperties())
            {
                const auto& value = entry.value;
                if (! (value.isBool() || value.isInt() || value.isInt64() || value.isDouble()))
                    fail ("a parameter value that is neither a number nor a bool");
                if (! isFiniteFloat ((double) value))
                    fail ("a parameter value that is not a finite float");
            }
        }
    }
}
} // namespace

// libFuzzer's entry points.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t*, std::size_t);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    juce::Array<juce::var> records;

    if (readPresetDocument (data, size, records))
    {
        checkRecords (records);
        // The manager rewrites the user file whole from what it read.
        presetDocumentBytes (records);
    }
    else if (! records.isEmpty())
    {
        fail ("a failed read added records");
    }

    return 0;
}

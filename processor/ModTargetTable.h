#pragma once

#include "engine/modulation/ModTargetRanges.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <array>

// The one list of modulation targets: per ModTargetId its short code, the display name shown
// by the target choices and combo boxes, and the key of its help text.
struct ModTargetInfo
{
    const char* code;
    const char* displayName;
    const char* helpKey;
};

namespace ModTargetTable
{
extern const std::array<ModTargetInfo, ModTargetRange::count> entries;

// Out-of-range ids are clamped into 0..85, so stale or corrupt values never index past the table.
const ModTargetInfo& get (int id) noexcept;
} // namespace ModTargetTable

// The 86 display names in id order; the item list of every target choice parameter.
juce::StringArray makeModTargetNames();

// "targetOff" for a negative id; otherwise the key of min(id, 85).
juce::String modTargetHelpKey (int id);

// Clears the box (asynchronous change notification) and adds the 86 names with item id = target id + 1.
void fillModTargetComboBox (juce::ComboBox& box);

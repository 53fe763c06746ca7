#pragma once

#include <vector>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/PanelComboBox.h"

// Where the editor opens its dropdown lists and what rows they get. All rectangles are in the
// canvas's design coordinates (897 x 520).
namespace DropdownPlacement
{
constexpr int canvasWidth = 897;
constexpr int edgeMargin = 8;
constexpr int groupedListWidth = 220;
// Lists stay above the message strip (at y 476) with a 4-pixel gap.
constexpr int listBottom = 472;
constexpr int listTop = 8;
constexpr int presetListTop = 0;

// A combo box's list: at least as wide as the box, 120 pixels and the widest item + 48, kept
// 8 pixels inside the canvas.
juce::Rectangle<int> comboListAnchor (juce::Rectangle<int> box, float widestText);

// A modulation-target list: 220 pixels wide, kept 8 pixels inside the canvas.
juce::Rectangle<int> groupedListAnchor (juce::Rectangle<int> box);

// The preset list opens under the preset row, spanning from "<" to ">"; a button without
// area is left out.
juce::Rectangle<int> presetListAnchor (juce::Rectangle<int> previous, juce::Rectangle<int> next);

// One row per item of the box: its text and item id.
std::vector<DropdownEntry> comboEntries (const juce::ComboBox& box);

// Marks a separator above every row whose group (the text before its first " - ", or the
// whole text) differs from the row above.
std::vector<DropdownEntry> grouped (std::vector<DropdownEntry> entries);

// The widest row text in the font.
float widestText (const std::vector<DropdownEntry>& entries, const juce::Font& font);
} // namespace DropdownPlacement

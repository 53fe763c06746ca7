/*
 * Computes where the dropdown lists open and builds their rows. The anchor functions fix a list's
 * x and width while keeping the box's y and height; the entry functions turn a combo box's items
 * into rows, mark group starts and measure text for sizing.
 */
#include "editor/DropdownPlacement.h"

namespace DropdownPlacement
{
juce::Rectangle<int> comboListAnchor (juce::Rectangle<int> box, float widest)
{
    // Example: a box 80 wide whose widest item measures 100 gives max(80, 120, 148) = 148.
    const int width = juce::jmax (box.getWidth(), 120, (int) std::ceil (widest) + 48);
    // A box left of the margin is pulled to it. Otherwise x stays unless the list would pass the
    // right margin: width 148 at x 800 gives min(800, 897 − 148 − 8) = 741.
    const int x = box.getX() < edgeMargin
        ? edgeMargin
        : juce::jmin (box.getX(), juce::jmax (edgeMargin, canvasWidth - width - edgeMargin));
    return { x, box.getY(), width, box.getHeight() };
}

juce::Rectangle<int> groupedListAnchor (juce::Rectangle<int> box)
{
    const int x =
        box.getX() >= edgeMargin ? juce::jmin (canvasWidth - groupedListWidth - edgeMargin, box.getX()) : edgeMargin;
    return { x, box.getY(), groupedListWidth, box.getHeight() };
}

juce::Rectangle<int> presetListAnchor (juce::Rectangle<int> previous, juce::Rectangle<int> next)
{
    if (previous.isEmpty())
        return next;
    if (next.isEmpty())
        return previous;
    return previous.getUnion (next);
}

std::vector<DropdownEntry> comboEntries (const juce::ComboBox& box)
{
    std::vector<DropdownEntry> entries;
    entries.reserve ((size_t) box.getNumItems());
    for (int i = 0; i < box.getNumItems(); ++i)
        entries.push_back ({ box.getItemText (i), box.getItemId (i), false });
    return entries;
}

std::vector<DropdownEntry> grouped (std::vector<DropdownEntry> entries)
{
    auto groupOf = [] (const juce::String& text) { return text.upToFirstOccurrenceOf (" - ", false, false); };

    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].startsGroup = i > 0 && groupOf (entries[i].name) != groupOf (entries[i - 1].name);
    return entries;
}

float widestText (const std::vector<DropdownEntry>& entries, const juce::Font& font)
{
    float widest = 0.0f;
    for (const auto& entry : entries)
        widest = juce::jmax (widest, font.getStringWidthFloat (entry.name));
    return widest;
}
} // namespace DropdownPlacement

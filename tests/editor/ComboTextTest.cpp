#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "support/MessagePump.h"

#include <functional>
#include <map>

// Every item of every combo box, on every page and in the preset bar, in every theme, painted as
// the closed box shows it at the editor's design size: it reads whole, or shortened with an
// ellipsis so that it still names that one item while the strip names it in full; no two items
// of one box look the same.

namespace
{
void forEachVisibleBox (juce::Component& root, const std::function<void (juce::ComboBox&)>& visit)
{
    for (auto* child : root.getChildren())
    {
        if (! child->isVisible())
            continue;
        if (auto* box = dynamic_cast<juce::ComboBox*> (child))
            visit (*box);
        forEachVisibleBox (*child, visit);
    }
}

juce::Label* textOf (juce::ComboBox& box)
{
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

juce::Image paint (juce::ComboBox& box) { return box.createComponentSnapshot (box.getLocalBounds(), true, 1.0f); }

// The columns of an area where two paintings differ: the ink of the text one of them has.
juce::Range<int> inkColumns (const juce::Image& with, const juce::Image& without, juce::Rectangle<int> area)
{
    juce::Range<int> ink;
    bool any = false;
    for (int x = area.getX(); x < area.getRight(); ++x)
        for (int y = area.getY(); y < area.getBottom(); ++y)
            if (with.getPixelAt (x, y) != without.getPixelAt (x, y))
            {
                ink = any ? ink.getUnionWith (juce::Range<int> (x, x + 1)) : juce::Range<int> (x, x + 1);
                any = true;
                break;
            }
    return ink;
}

// A fingerprint of an image's pixels.
juce::String pixelsOf (const juce::Image& image)
{
    juce::MemoryOutputStream bytes;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            bytes.writeInt ((int) image.getPixelAt (x, y).getARGB());
    return juce::String::toHexString (bytes.getData(), (int) bytes.getDataSize(), 0);
}

void checkBox (SynthAudioProcessorEditor& editor, juce::ComboBox& box, const juce::String& where)
{
    auto* label = textOf (box);
    ASSERT_NE (label, nullptr) << where;
    const int selected = box.getSelectedId();
    box.setSelectedId (0, juce::dontSendNotification);
    const auto blank = paint (box);

    const juce::String ellipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
    std::map<juce::String, juce::String> itemByPainting;
    for (int i = 0; i < box.getNumItems(); ++i)
    {
        const auto item = box.getItemText (i);
        box.setSelectedItemIndex (i, juce::dontSendNotification);
        const auto image = paint (box);
        const auto what = where + " '" + item + "'";

        const auto shown =
            CustomLookAndFeel::closedBoxText (box, item, label->getFont(), (float) label->getWidth() - 1.0f);
        // All of the text the box means to show is painted, squeezed no more than the box allows.
        const auto ink = inkColumns (image, blank, label->getBounds());
        const float natural = label->getFont().getStringWidthFloat (shown.text);
        EXPECT_GE ((float) ink.getLength(), natural * CustomLookAndFeel::minimumSqueeze (box) - 3.0f)
            << what << " shows '" << shown.text << "' cut";
        EXPECT_LE (ink.getEnd(), label->getRight() - 1) << what << " runs into the box's edge";

        if (shown.text != CustomLookAndFeel::shortComboText (box, item))
        {
            ASSERT_TRUE (shown.text.contains (ellipsis)) << what << " shows '" << shown.text << "'";
            const auto start = shown.text.upToFirstOccurrenceOf (ellipsis, false, false);
            const auto end = shown.text.fromFirstOccurrenceOf (ellipsis, false, false);
            int named = 0;
            for (int j = 0; j < box.getNumItems(); ++j)
            {
                const auto other = CustomLookAndFeel::shortComboText (box, box.getItemText (j));
                named += other.startsWith (start) && other.endsWith (end) ? 1 : 0;
            }
            EXPECT_EQ (named, 1) << what << " shown as '" << shown.text << "'";
            EXPECT_TRUE (editor.helpTextFor (&box).contains (item)) << what << ": the strip names it in full";
        }

        const auto [other, fresh] = itemByPainting.emplace (pixelsOf (image), item);
        EXPECT_TRUE (fresh) << what << " looks the same as '" << other->second << "'";
    }
    box.setSelectedId (selected, juce::dontSendNotification);
}

class ComboText : public ::testing::TestWithParam<ThemeId>
{
};
} // namespace

TEST_P (ComboText, EveryItemOfEveryBoxReadsWholeOrNamesItsItem)
{
    OpenEditor e (GetParam());
    e->setSize (SynthAudioProcessorEditor::designWidth, SynthAudioProcessorEditor::designHeight);
    int boxes = 0;
    for (int tab = 0; tab < e->tabs.getNumTabs(); ++tab)
    {
        e->tabs.setCurrentTabIndex (tab);
        dispatchPendingMessages();
        forEachVisibleBox (*e->tabs.getTabContentComponent (tab),
                           [&] (juce::ComboBox& box)
                           {
                               ++boxes;
                               checkBox (*e, box, e->tabs.getTabNames()[tab] + " " + box.getComponentID());
                           });
    }
    // Besides the factory names, two long user names that differ only at their ends.
    for (const auto* name :
         { "Evening Pad with a Long and Slow Filter Sweep 1", "Evening Pad with a Long and Slow Filter Sweep 2" })
        e->presetBox.addItem (name, e->presetBox.getNumItems() + 1000);
    checkBox (*e, e->presetBox, "preset bar");
    EXPECT_GE (boxes, 20);
}

INSTANTIATE_TEST_SUITE_P (Themes, ComboText, ::testing::Values (ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze),
                          [] (const auto& themeInfo) { return "theme" + std::to_string (themeInfo.param); });

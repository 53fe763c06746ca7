// The editor's in-canvas dropdown lists: a combo box's items, a grouped modulation-target
// list and the preset list. A list is taken out of its member when it closes (so the same kind
// can open again at once) and deleted by the asynchronous call that applies the choice, which
// keeps it alive while its own click handler is still running.

#include "editor/PluginEditor.h"

#include "editor/DropdownPlacement.h"
#include "processor/ModTargetTable.h"
#include "processor/PresetManager.h"

namespace
{
// Hides the panel, takes it off the canvas and hands over its ownership. The keyboard focus
// goes back to the canvas, not to the box: a box focused without a visible mark would take
// arrow keys as value changes.
std::shared_ptr<DropdownPanel> detachPanel (std::unique_ptr<DropdownPanel>& member, juce::Component& canvas)
{
    std::shared_ptr<DropdownPanel> panel (std::move (member));
    if (panel->hasKeyboardFocus (true) && canvas.isShowing())
        canvas.grabKeyboardFocus();
    panel->setVisible (false);
    canvas.removeChildComponent (panel.get());
    return panel;
}

juce::String itemText (const juce::ComboBox& box, int id) { return box.getItemText (box.indexOfItemId (id)); }
} // namespace

juce::Rectangle<int> SynthAudioProcessorEditor::boundsInCanvas (juce::Component& component)
{
    return canvas.getLocalArea (&component, component.getLocalBounds());
}

void SynthAudioProcessorEditor::openPanel (DropdownPanel& panel, juce::Rectangle<int> anchor, int topLimit)
{
    canvas.addAndMakeVisible (panel);
    panel.setAnchor (anchor, topLimit, DropdownPlacement::listBottom);
    if (panel.isShowing()) // focus needs a window (the editor may be painted without one)
        panel.grabKeyboardFocus();
}

std::function<void()> SynthAudioProcessorEditor::dismissHandler (void (SynthAudioProcessorEditor::*close) (int))
{
    // Nothing was chosen, so the rows the pointer passed over leave no trace in the strip.
    return [this, close, before = messenger.save()]
    {
        (this->*close) (-1);
        messenger.restore (before);
    };
}

//==============================================================================
void SynthAudioProcessorEditor::showComboDropdown (PanelComboBox* box)
{
    // The box may ask again (mouse up, Return, accessibility) while its list is open.
    if (comboPanel != nullptr || box == nullptr)
        return;

    comboPanelOwner = box;
    auto entries = DropdownPlacement::comboEntries (*box);
    const auto widest = DropdownPlacement::widestText (entries, lookAndFeel.getPopupMenuFont());

    comboPanel = std::make_unique<DropdownPanel> (std::move (entries), std::vector<DropdownEntry>(),
                                                  box->getSelectedId(), false, false);
    comboPanel->onHighlight = [this] (int id) { highlightComboItem (id); };
    comboPanel->onChoose = [this] (int id) { closeComboDropdown (id); };
    comboPanel->onDismiss = dismissHandler (&SynthAudioProcessorEditor::closeComboDropdown);

    openPanel (*comboPanel, DropdownPlacement::comboListAnchor (boundsInCanvas (*box), widest),
               DropdownPlacement::listTop);
    highlightComboItem (box->getSelectedId());
}

void SynthAudioProcessorEditor::highlightComboItem (int id)
{
    // Without a selection (id 0) there is no item to describe.
    auto* box = comboPanelOwner.getComponent();
    if (id <= 0 || box == nullptr || comboPanel == nullptr)
        return;

    const auto help = comboItemHelp.find (box);
    if (help == comboItemHelp.end())
        return;

    const auto message = help->second (itemText (*box, id));
    comboPanel->highlightText = joinedHelpText (message);
    showMessage (message.text, message.helpKey);
}

void SynthAudioProcessorEditor::closeComboDropdown (int id)
{
    if (comboPanel == nullptr)
        return;

    auto panel = detachPanel (comboPanel, canvas);
    juce::Component::SafePointer<PanelComboBox> box (comboPanelOwner.getComponent());
    comboPanelOwner = nullptr;

    juce::MessageManager::callAsync (
        [panel, box, id]
        {
            if (box == nullptr)
                return;

            if (id > 0 && id != box->getSelectedId())
            {
                // The box's own handlers see it as last touched, so their help shows although the
                // mouse is over the list and not the box.
                CustomLookAndFeel::setLastTouched (box.getComponent());
                box->setSelectedId (id, juce::sendNotificationSync);
                CustomLookAndFeel::consumeLastTouched (box.getComponent());
            }
        });
}

//==============================================================================
void SynthAudioProcessorEditor::showGroupedDropdown (juce::ComboBox* box, const juce::String& title)
{
    if (groupedPanel != nullptr || box == nullptr)
        return;

    groupedPanelOwner = box;
    groupedTitle = title;
    groupedPanel = std::make_unique<DropdownPanel> (DropdownPlacement::grouped (DropdownPlacement::comboEntries (*box)),
                                                    std::vector<DropdownEntry>(), box->getSelectedId(), false, false);
    groupedPanel->onHighlight = [this] (int id) { highlightGroupedItem (id); };
    groupedPanel->onChoose = [this] (int id) { closeGroupedDropdown (id); };
    groupedPanel->onDismiss = dismissHandler (&SynthAudioProcessorEditor::closeGroupedDropdown);

    openPanel (*groupedPanel, DropdownPlacement::groupedListAnchor (boundsInCanvas (*box)), DropdownPlacement::listTop);
    highlightGroupedItem (box->getSelectedId());
}

void SynthAudioProcessorEditor::highlightGroupedItem (int id)
{
    auto* box = groupedPanelOwner.getComponent();
    if (id <= 0 || box == nullptr || groupedPanel == nullptr)
        return;

    // Item ids are target ids + 1.
    const auto text = groupedTitle + ": " + itemText (*box, id);
    const auto key = modTargetHelpKey (id - 1);
    groupedPanel->highlightText = joinedHelpText (text, key);
    showMessage (text, key);
}

void SynthAudioProcessorEditor::closeGroupedDropdown (int id)
{
    if (groupedPanel == nullptr)
        return;

    auto panel = detachPanel (groupedPanel, canvas);
    juce::Component::SafePointer<SynthAudioProcessorEditor> editor (this);
    juce::Component::SafePointer<juce::ComboBox> box (groupedPanelOwner.getComponent());
    const auto title = groupedTitle;

    juce::MessageManager::callAsync (
        [panel, editor, box, id, title]
        {
            if (editor == nullptr || box == nullptr)
                return;

            if (id > 0)
            {
                box->setSelectedId (id, juce::sendNotificationSync);
                if (editor != nullptr && box != nullptr)
                    editor->showMessage (title + ": " + box->getText(), modTargetHelpKey (id - 1));
            }
        });
}

//==============================================================================
void SynthAudioProcessorEditor::showPresetDropdown()
{
    if (presetPanel != nullptr)
        return;

    auto& presets = *processor.presetManager;
    presets.reloadUserPresets();
    refreshPresetBox();

    std::vector<DropdownEntry> factory, user;
    for (int i = 0; i < presets.presetNames.size(); ++i)
        (i < presets.numFactoryPresets ? factory : user).push_back ({ presets.presetNames[i], i, false });

    presetPanel = std::make_unique<DropdownPanel> (std::move (factory), std::move (user), presets.currentIndex.load(),
                                                   presets.showUserPresets.load(), true);
    presetPanel->onChoose = [this] (int id) { closePresetDropdown (id); };
    presetPanel->onDismiss = dismissHandler (&SynthAudioProcessorEditor::closePresetDropdown);
    // The page shown last is the page the list opens on next time.
    presetPanel->onModeChanged = [&presets] (bool showUser) { presets.showUserPresets.store (showUser); };

    openPanel (*presetPanel,
               DropdownPlacement::presetListAnchor (prevPresetButton.getBounds(), nextPresetButton.getBounds()),
               DropdownPlacement::presetListTop);
}

void SynthAudioProcessorEditor::closePresetDropdown (int id)
{
    if (presetPanel == nullptr)
        return;

    auto panel = detachPanel (presetPanel, canvas);
    juce::Component::SafePointer<SynthAudioProcessorEditor> editor (this);

    juce::MessageManager::callAsync (
        [panel, editor, id]
        {
            // Item ids are preset indices + 1; the box's change handler loads a different preset.
            // A box left stale by a state restore could already show the chosen item and would
            // then not notify.
            if (editor != nullptr && id >= 0)
            {
                editor->syncPresetBar();
                editor->presetBox.setSelectedId (id + 1, juce::sendNotificationSync);
            }
        });
}

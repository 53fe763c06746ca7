#pragma once

#include "editor/PluginEditor.h"

#include <functional>

// The in-editor dialog that saves the current sound as a user preset, or renames, overwrites or
// deletes the current user preset. It covers the whole canvas while shown, dims the editor and
// takes every click, so nothing behind it can be changed meanwhile. Deleting asks first: the
// first "Delete" turns the dialog into the question, a later one confirms.
class SynthAudioProcessorEditor::SavePresetDialog : public juce::Component
{
public:
    enum Action
    {
        saveAsNew = 1,
        overwrite = 2,
        deletePreset = 3
    };

    SavePresetDialog();

    // (action, name) -> true on success; the dialog then closes, else it keeps its input.
    std::function<bool (int, const juce::String&)> onAction;
    bool confirmingDelete = false;
    juce::String openedName;
    juce::Label titleLabel;
    juce::TextEditor nameEditor;
    juce::TextButton saveAsButton{ "Save As" }, overwriteButton{ "Overwrite" }, deleteButton{ "Delete" },
        cancelButton{ "Cancel" };

    // Milliseconds of a monotonic clock; tests replace it.
    std::function<juce::uint32()> clock{ [] { return juce::Time::getMillisecondCounter(); } };

    void open (const juce::String& name, bool editing);
    // A notice between the name and the buttons (the box grows to hold it) until the dialog
    // opens again; a path in it is broken at its separators to fit the line.
    void showNotice (const juce::String& text);
    juce::Label noticeLabel;
    // Colours of the current theme for the dialog's present state.
    void applyThemeColours();

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

    static constexpr int boxWidth = 440, boxHeight = 150;
    static constexpr float noticeFontHeight = 13.0f;
    juce::Rectangle<int> boxBounds() const;

private:
    // The extra height of the box for the notice, 0 without one.
    int noticeHeight() const;
    void submit (int action);
    void deletePressed();

    // When the delete question appeared. A confirming press inside the double-click interval is
    // the second half of an accidental double-click on "Delete" and is ignored.
    juce::uint32 questionShownAt = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePresetDialog)
};

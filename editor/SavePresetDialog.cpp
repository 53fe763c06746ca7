#include "editor/SavePresetDialog.h"

#include "editor/EditorFonts.h"
#include "editor/ThemeManager.h"

SynthAudioProcessorEditor::SavePresetDialog::SavePresetDialog()
{
    setWantsKeyboardFocus (true);

    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setFont (editorFont (17.0f, juce::Font::bold));
    addAndMakeVisible (titleLabel);

    nameEditor.setMultiLine (false);
    nameEditor.setEscapeAndReturnKeysConsumed (true);
    nameEditor.onReturnKey = [this] { submit (saveAsNew); };
    nameEditor.onEscapeKey = [this] { setVisible (false); };
    addAndMakeVisible (nameEditor);

    for (auto* button : { &saveAsButton, &overwriteButton, &deleteButton, &cancelButton })
    {
        button->getProperties().set ("flatPresetControl", true);
        addAndMakeVisible (*button);
    }
    saveAsButton.onClick = [this] { submit (saveAsNew); };
    overwriteButton.onClick = [this] { submit (overwrite); };
    deleteButton.onClick = [this] { deletePressed(); };
    cancelButton.onClick = [this] { setVisible (false); };
}

void SynthAudioProcessorEditor::SavePresetDialog::open (const juce::String& name, bool editing)
{
    confirmingDelete = false;
    openedName = name;

    titleLabel.setText (editing ? "Edit Preset" : "Save Preset", juce::dontSendNotification);
    nameEditor.setReadOnly (false);
    applyThemeColours();
    nameEditor.setText (name, false);
    nameEditor.selectAll();

    saveAsButton.setVisible (true);
    overwriteButton.setVisible (editing);
    deleteButton.setVisible (editing);

    setVisible (true);
    toFront (true);
    if (nameEditor.isShowing()) // focus needs a window (the editor may be painted without one)
        nameEditor.grabKeyboardFocus();
}

void SynthAudioProcessorEditor::SavePresetDialog::applyThemeColours()
{
    const auto& palette = ThemeManager::getInstance()->palette;
    titleLabel.setColour (juce::Label::textColourId, palette.c6);
    nameEditor.setColour (juce::TextEditor::backgroundColourId, palette.c3);
    nameEditor.setColour (juce::TextEditor::textColourId, palette.c6);
    nameEditor.setColour (juce::TextEditor::outlineColourId, CustomLookAndFeel::controlEdgeColour (palette));
    nameEditor.applyColourToAllText (palette.c6);
    for (auto* button : { &saveAsButton, &overwriteButton, &deleteButton, &cancelButton })
    {
        button->setColour (juce::TextButton::buttonColourId, palette.c3);
        button->setColour (juce::TextButton::textColourOffId, palette.c6);
    }
    if (confirmingDelete)
        deleteButton.setColour (juce::TextButton::textColourOffId, palette.c15);
    repaint();
}

void SynthAudioProcessorEditor::SavePresetDialog::submit (int action)
{
    if (confirmingDelete)
        return;

    const auto name = nameEditor.getText().trim();
    if (name.isEmpty())
        return;

    if (onAction != nullptr && onAction (action, name))
        setVisible (false);
}

void SynthAudioProcessorEditor::SavePresetDialog::deletePressed()
{
    if (! confirmingDelete)
    {
        confirmingDelete = true;
        questionShownAt = clock();
        nameEditor.setText (openedName, false);
        nameEditor.setReadOnly (true);
        titleLabel.setText ("Permanently delete this preset?", juce::dontSendNotification);
        saveAsButton.setVisible (false);
        overwriteButton.setVisible (false);
        applyThemeColours();
        if (deleteButton.isShowing())
            deleteButton.grabKeyboardFocus();
        return;
    }

    if (clock() - questionShownAt < (juce::uint32) juce::MouseEvent::getDoubleClickTimeout())
        return;

    if (onAction != nullptr && onAction (deletePreset, openedName))
        setVisible (false);
}

bool SynthAudioProcessorEditor::SavePresetDialog::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;

    setVisible (false);
    return true;
}

juce::Rectangle<int> SynthAudioProcessorEditor::SavePresetDialog::boxBounds() const
{
    return { (getWidth() - boxWidth) / 2, (getHeight() - boxHeight) / 2, boxWidth, boxHeight };
}

void SynthAudioProcessorEditor::SavePresetDialog::resized()
{
    const auto box = boxBounds();
    const int x = box.getX() + 16, y = box.getY();
    titleLabel.setBounds (x, y + 16, 408, 24);
    nameEditor.setBounds (x, y + 48, 408, 28);

    // Hidden buttons keep their places, so the row never jumps between states.
    int left = 408, buttonX = x;
    for (auto* button : { &saveAsButton, &overwriteButton, &deleteButton, &cancelButton })
    {
        const int width = juce::jmin (left, 96);
        button->setBounds (buttonX, y + 106, width, 28);
        left -= width;
        const int gap = juce::jmin (left, 8);
        left -= gap;
        buttonX += width + gap;
    }
}

void SynthAudioProcessorEditor::SavePresetDialog::paint (juce::Graphics& g)
{
    const auto& palette = ThemeManager::getInstance()->palette;
    g.fillAll (juce::Colours::black.withAlpha (0.6f));
    const auto box = boxBounds().toFloat();
    g.setColour (palette.c2);
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (palette.c4);
    g.drawRoundedRectangle (box, 6.0f, 1.0f);
}

/*
 * Builds and runs a modal-style overlay that asks for a preset name and reports the chosen action
 * through onAction. open resets the dialog to its save or edit state, submit and deletePressed
 * turn clicks and keys into actions, and showNotice adds wrapped text that grows the box. The
 * confirmingDelete flag is shared state: it blocks submit, changes the title and the delete
 * button's colour, and is cleared only by open. resized and paint both derive their geometry from
 * boxBounds, which depends on the notice height, so any change to the notice must be followed by
 * resized.
 */
#include "editor/SavePresetDialog.h"

#include "editor/EditorFonts.h"
#include "editor/ThemeManager.h"

#include <cmath>

SynthAudioProcessorEditor::SavePresetDialog::SavePresetDialog()
{
    setWantsKeyboardFocus (true);

    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setFont (editorFont (17.0f, juce::Font::bold));
    addAndMakeVisible (titleLabel);

    noticeLabel.setJustificationType (juce::Justification::topLeft);
    // The notice text is wrapped by wrapToWidth, not by the label. A horizontal scale of 1.0 keeps
    // the label from squashing lines, and the empty border makes the label's text width equal the
    // wrap width.
    noticeLabel.setFont (editorFont (noticeFontHeight));
    noticeLabel.setMinimumHorizontalScale (1.0f);
    noticeLabel.setBorderSize ({});
    // Added hidden; showNotice makes it visible and open hides it again.
    addChildComponent (noticeLabel);

    nameEditor.setMultiLine (false);
    // The field's own size, in the editor's family (which also draws names in other scripts).
    nameEditor.setFont (withEditorFamily (nameEditor.getFont()));
    nameEditor.setEscapeAndReturnKeysConsumed (true);
    // Return is treated like "Save As"; during the delete question submit ignores it.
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
    // Cleared before applyThemeColours so the delete button loses the danger colour from an
    // earlier question.
    confirmingDelete = false;
    openedName = name;

    titleLabel.setText (editing ? "Edit Preset" : "Save Preset", juce::dontSendNotification);
    nameEditor.setReadOnly (false);
    applyThemeColours();
    nameEditor.setText (name, false);
    nameEditor.selectAll();

    saveAsButton.setVisible (true);
    // Overwrite and Delete apply only to an existing preset, so plain saving shows "Save As" and
    // "Cancel" alone.
    overwriteButton.setVisible (editing);
    deleteButton.setVisible (editing);

    // A notice lasts only until the next open; resized then shrinks the box back to boxHeight.
    noticeLabel.setText ({}, juce::dontSendNotification);
    noticeLabel.setVisible (false);
    resized();

    setVisible (true);
    toFront (true);
    if (nameEditor.isShowing()) // focus needs a window (the editor may be painted without one)
        nameEditor.grabKeyboardFocus();
}

namespace
{
constexpr int contentWidth = 408;

// Words wrap where they are; a word too long for a line (a path) is broken after one of its
// separators, or anywhere when it has none that fits.
juce::String wrapToWidth (const juce::String& text, const juce::Font& font, float width)
{
    juce::String wrapped;

    for (const auto& paragraph : juce::StringArray::fromLines (text))
    {
        juce::String line;

        for (auto word : juce::StringArray::fromTokens (paragraph, " ", ""))
        {
            // Words are added to the line while the joined text fits the width; the first word of
            // a line has no leading space.
            const auto candidate = line.isEmpty() ? word : line + " " + word;
            if (font.getStringWidthFloat (candidate) <= width)
            {
                line = candidate;
                continue;
            }

            if (line.isNotEmpty())
                wrapped << line << "\n";
            line.clear();

            // Cuts an overlong word into pieces that each take the longest fitting prefix, at
            // least one character, so the loop always shrinks the word.
            while (font.getStringWidthFloat (word) > width)
            {
                int cut = 1;
                while (cut < word.length() && font.getStringWidthFloat (word.substring (0, cut + 1)) <= width)
                    ++cut;

                // Looks for a separator in the fitting prefix plus one character. For
                // "/home/user/presets" with 12 fitting characters, the prefix is "/home/user/pr",
                // the last slash is at 10, and the piece becomes "/home/user/" with "presets"
                // carried on.
                const auto separator = word.substring (0, cut + 1).lastIndexOfAnyOf ("/\\");
                // A separator at index 0 is skipped, since cutting after it would leave a
                // one-character piece such as a leading "/".
                if (separator > 0)
                    cut = separator + 1;

                wrapped << word.substring (0, cut) << "\n";
                word = word.substring (cut);
            }

            // What is left of the word (or the whole word when it fit alone) starts the next line.
            line = word;
        }

        // Each paragraph ends with a newline, so an empty input line stays as a blank line;
        // trailing blank lines are trimmed at the end.
        wrapped << line << "\n";
    }

    return wrapped.trimEnd();
}
} // namespace

void SynthAudioProcessorEditor::SavePresetDialog::showNotice (const juce::String& text)
{
    noticeLabel.setText (wrapToWidth (text, noticeLabel.getFont(), (float) contentWidth), juce::dontSendNotification);
    noticeLabel.setVisible (true);
    resized();
    repaint();
}

int SynthAudioProcessorEditor::SavePresetDialog::noticeHeight() const
{
    if (! noticeLabel.isVisible())
        return 0;

    const auto lines = juce::StringArray::fromLines (noticeLabel.getText()).size();
    // Two lines at 13-point height give ceil(26) + 12 = 38 extra pixels; resized gives the label
    // 34 of them and moves the buttons down by 38.
    return (int) std::ceil ((float) lines * noticeLabel.getFont().getHeight()) + 12;
}

void SynthAudioProcessorEditor::SavePresetDialog::applyThemeColours()
{
    const auto& palette = ThemeManager::getInstance()->palette;
    titleLabel.setColour (juce::Label::textColourId, palette.c6);
    noticeLabel.setColour (juce::Label::textColourId, palette.c6);
    nameEditor.setColour (juce::TextEditor::backgroundColourId, palette.c3);
    nameEditor.setColour (juce::TextEditor::textColourId, palette.c6);
    nameEditor.setColour (juce::TextEditor::outlineColourId, CustomLookAndFeel::controlEdgeColour (palette));
    nameEditor.applyColourToAllText (palette.c6);
    for (auto* button : { &saveAsButton, &overwriteButton, &deleteButton, &cancelButton })
    {
        button->setColour (juce::TextButton::buttonColourId, palette.c3);
        button->setColour (juce::TextButton::textColourOffId, palette.c6);
    }
    // The danger colour marks Delete only while the question is shown; the loop above has already
    // reset it to the normal text colour.
    if (confirmingDelete)
        deleteButton.setColour (juce::TextButton::textColourOffId, palette.c15);
    repaint();
}

void SynthAudioProcessorEditor::SavePresetDialog::submit (int action)
{
    if (confirmingDelete)
        return;

    const auto name = nameEditor.getText().trim();
    // A name of only spaces counts as empty and does nothing.
    if (name.isEmpty())
        return;

    // The dialog stays open when there is no handler or the handler returns false, so the typed
    // name is kept for another try.
    if (onAction != nullptr && onAction (action, name))
        setVisible (false);
}

void SynthAudioProcessorEditor::SavePresetDialog::deletePressed()
{
    if (! confirmingDelete)
    {
        confirmingDelete = true;
        questionShownAt = clock();
        // The question is always about the preset that was opened, so any edits to the name are
        // thrown away and the field is locked.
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

    // The subtraction is unsigned 32-bit, so it still gives the elapsed time when the millisecond
    // counter wraps between the two presses.
    if (clock() - questionShownAt < (juce::uint32) juce::MouseEvent::getDoubleClickTimeout())
        return;

    // Deletion uses openedName, never the field's text.
    if (onAction != nullptr && onAction (deletePreset, openedName))
        setVisible (false);
}

bool SynthAudioProcessorEditor::SavePresetDialog::keyPressed (const juce::KeyPress& key)
{
    // Other keys return false so they go on to the parent components.
    if (key != juce::KeyPress::escapeKey)
        return false;

    setVisible (false);
    return true;
}

juce::Rectangle<int> SynthAudioProcessorEditor::SavePresetDialog::boxBounds() const
{
    const int height = boxHeight + noticeHeight();
    // Centred in the whole component; the box grows downward and upward equally when a notice is
    // shown.
    return { (getWidth() - boxWidth) / 2, (getHeight() - height) / 2, boxWidth, height };
}

void SynthAudioProcessorEditor::SavePresetDialog::resized()
{
    const auto box = boxBounds();
    // The 16-pixel margins on both sides plus contentWidth 408 fill boxWidth 440 exactly.
    const int x = box.getX() + 16, y = box.getY();
    titleLabel.setBounds (x, y + 16, contentWidth, 24);
    nameEditor.setBounds (x, y + 48, contentWidth, 28);

    const int notice = noticeHeight();
    noticeLabel.setBounds (x, y + 88, contentWidth, juce::jmax (0, notice - 4));

    // Hidden buttons keep their places, so the row never jumps between states.
    int left = contentWidth, buttonX = x;
    for (auto* button : { &saveAsButton, &overwriteButton, &deleteButton, &cancelButton })
    {
        // Four 96-pixel buttons and three 8-pixel gaps use exactly 408 pixels, so the buttons sit
        // at offsets 0, 104, 208 and 312. The jmin calls only shrink the last ones if the content
        // width were smaller.
        const int width = juce::jmin (left, 96);
        button->setBounds (buttonX, y + 106 + notice, width, 28);
        left -= width;
        const int gap = juce::jmin (left, 8);
        left -= gap;
        buttonX += width + gap;
    }
}

void SynthAudioProcessorEditor::SavePresetDialog::paint (juce::Graphics& g)
{
    const auto& palette = ThemeManager::getInstance()->palette;
    // The whole component is dimmed, not just the box, because the dialog covers the editor.
    g.fillAll (juce::Colours::black.withAlpha (0.6f));
    const auto box = boxBounds().toFloat();
    g.setColour (palette.c2);
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (palette.c4);
    g.drawRoundedRectangle (box, 6.0f, 1.0f);
}

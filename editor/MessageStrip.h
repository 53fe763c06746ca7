#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The one-line strip at the bottom of the editor that shows help, values and action reports.
// It draws a panel behind its label, except on red metal where the faceplate shows through.
class MessageStrip : public juce::Component
{
public:
    MessageStrip();

    // How far the label sits lower than usual (4 on red metal, else 0); lays out again when it
    // changes.
    void setLabelInset (int inset);
    int getLabelInset() const noexcept { return labelInset; }

    // Sets the label's text without notification.
    void setText (const juce::String& text);
    juce::String getText() const { return label.getText(); }

    // Re-reads the text colour from the current theme.
    void applyThemeColours();

    juce::Label& getLabel() noexcept { return label; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Label label;
    int labelInset = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageStrip)
};

#pragma once

#include "editor/PluginEditor.h"
#include "editor/ThemeManager.h"
#include "processor/PluginProcessor.h"
#include "support/ScopedTheme.h"

#include <memory>

// A processor with its editor, as the host opens it (headless: nothing goes on the desktop).
struct OpenEditor
{
    explicit OpenEditor (ThemeId theme)
        : themeScope (theme)
    {
        editor.reset (dynamic_cast<SynthAudioProcessorEditor*> (processor.createEditor()));
    }
    ~OpenEditor() { editor.reset(); }

    SynthAudioProcessorEditor& operator*() { return *editor; }
    SynthAudioProcessorEditor* operator->() { return editor.get(); }

    ScopedTheme themeScope;
    SynthAudioProcessor processor;
    std::unique_ptr<SynthAudioProcessorEditor> editor;
};

#pragma once

#include "editor/PluginEditor.h"
#include "editor/ThemeManager.h"
#include "processor/PluginProcessor.h"

#include <memory>

// Sets the process's theme for a scope and restores the previous one after it.
struct ThemeScope
{
    explicit ThemeScope (ThemeId id) : previous (ThemeManager::getInstance()->themeId)
    {
        ThemeManager::getInstance()->setTheme (id);
    }
    ~ThemeScope() { ThemeManager::getInstance()->setTheme (previous); }
    ThemeId previous;
};

// A processor with its editor, as the host opens it (headless: nothing goes on the desktop).
struct OpenEditor
{
    explicit OpenEditor (ThemeId theme) : themeScope (theme)
    {
        editor.reset (dynamic_cast<SynthAudioProcessorEditor*> (processor.createEditor()));
    }
    ~OpenEditor() { editor.reset(); }

    SynthAudioProcessorEditor& operator*() { return *editor; }
    SynthAudioProcessorEditor* operator->() { return editor.get(); }

    ThemeScope themeScope;
    SynthAudioProcessor processor;
    std::unique_ptr<SynthAudioProcessorEditor> editor;
};

#pragma once

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"

#include <memory>

// A processor with its editor in a window of its own on the desktop, as the standalone app and
// hosts show it.
struct WindowedEditor
{
    WindowedEditor()
    {
        editor.reset (dynamic_cast<SynthAudioProcessorEditor*> (processor.createEditor()));
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable);
        editor->setVisible (true);
        pumpMessagesFor (200);
    }
    ~WindowedEditor() { closeEditor(); }

    // Closes the window as a host does, leaving the processor.
    void closeEditor()
    {
        if (editor == nullptr)
            return;
        editor->removeFromDesktop();
        editor.reset();
        pumpMessagesFor (20);
    }

    SynthAudioProcessor processor;
    std::unique_ptr<SynthAudioProcessorEditor> editor;
};

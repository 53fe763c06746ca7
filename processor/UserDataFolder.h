#pragma once

#include <juce_core/juce_core.h>

// The per-user folder for the plug-in's own files (user presets, UI settings):
// <application data>/Fennmoor/Tarnwick. The framework maps the application-data folder to
// ~/.config on Linux, so nothing is ever written directly into the home folder.
juce::File userDataFolder();

#pragma once

#include <juce_graphics/juce_graphics.h>

// The one sans-serif family of the editor, picked once per process: "Arial" when installed,
// else the metric-compatible "Liberation Sans", else the system's default sans. Typefaces
// resolve only through the default look-and-feel, which the editor never replaces, so every
// font the editor hands out names this family outright instead of relying on a
// look-and-feel's default typeface name.
const juce::String& editorFontFamily();

// A font of the editor's family.
juce::Font editorFont (float height, int styleFlags = juce::Font::plain);

// The font with the framework's default sans-serif placeholder replaced by the editor's
// family; fonts that name another family stay as they are.
juce::Font withEditorFamily (juce::Font font);

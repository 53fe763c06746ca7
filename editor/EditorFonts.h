#pragma once

#include <juce_graphics/juce_graphics.h>

// The one sans-serif family of the editor, picked once per process: "Arial" when installed,
// else the metric-compatible "Liberation Sans", else the system's default sans. Typefaces
// resolve only through the default look-and-feel, which the editor never replaces, so every
// font the editor hands out names this family outright instead of relying on a
// look-and-feel's default typeface name.
const juce::String& editorFontFamily();

// A font of the editor's family. It carries a typeface that draws characters the family
// lacks (Chinese, Japanese, Arabic, ...) with another installed family that has them, and
// Latin text exactly as the family alone. Keep it by changing height, scale or kerning; a
// change of style needs a new font from here.
juce::Font editorFont (float height, int styleFlags = juce::Font::plain);

// The families that draw what the editor's family lacks, in the order they are tried: known
// sans-serif families with wide coverage first, then every other installed family.
juce::StringArray editorFallbackFamilies();

// The font with the framework's default sans-serif placeholder, or a plain font of the
// editor's family, turned into an editor font of the same height, style, scale and kerning;
// fonts that name another family stay as they are.
juce::Font withEditorFamily (juce::Font font);

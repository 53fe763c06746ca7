#include "editor/EditorFonts.h"

namespace
{
juce::String pickFamily()
{
    const auto installed = juce::Font::findAllTypefaceNames();
    for (auto* family : { "Arial", "Liberation Sans" })
        if (installed.contains (family))
            return family;
    return juce::Font::getDefaultSansSerifFontName();
}
} // namespace

const juce::String& editorFontFamily()
{
    static const juce::String family = pickFamily();
    return family;
}

juce::Font editorFont (float height, int styleFlags) { return juce::Font (editorFontFamily(), height, styleFlags); }

juce::Font withEditorFamily (juce::Font font)
{
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
        font.setTypefaceName (editorFontFamily());
    return font;
}

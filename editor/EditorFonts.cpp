/*
 * Chooses the editor's font family and its fallback families once per process and builds fonts
 * that carry one shared FallbackTypeface per style, so glyphs the family lacks come from other
 * installed families. editorFontFamily and editorFallbackFamilies cache their results in function
 * statics. EditorTypefaces, a locked singleton, creates each style's typeface from those two on
 * first request. editorFont and withEditorFamily hand out fonts that carry it.
 */
#include "editor/EditorFonts.h"

#include "editor/FallbackTypeface.h"

#include <array>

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

// One fallback typeface per style (plain, bold, italic, bold italic) for the whole process.
// Released with the framework's other shared objects at shutdown, so no glyph outlives the
// leak checks.
class EditorTypefaces : private juce::DeletedAtShutdown
{
public:
    // Clearing the singleton pointer means a getInstance after shutdown deletion builds a new
    // object rather than returning the freed one.
    ~EditorTypefaces() override { clearSingletonInstance(); }

    juce::Typeface::Ptr forStyle (int styleFlags)
    {
        // Only bold and italic choose a slot, so underline shares the plain or styled typeface;
        // bold plus underlined uses slot 1, and editorFont applies the underline itself.
        const int style = styleFlags & (juce::Font::bold | juce::Font::italic);
        // The lock makes concurrent first requests for a style create its typeface only once.
        const juce::ScopedLock scoped (lock);
        auto& typeface = byStyle[(size_t) style];
        if (typeface == nullptr)
        {
            // The 10-pixel size only resolves the family's typeface and style name; editorFont
            // sets the real height.
            const juce::Font plain (editorFontFamily(), 10.0f, style);
            typeface = new FallbackTypeface (plain.getTypefacePtr(), editorFontFamily(), plain.getTypefaceStyle(),
                                             editorFallbackFamilies());
        }
        return typeface;
    }

    JUCE_DECLARE_SINGLETON (EditorTypefaces, false)

private:
    juce::CriticalSection lock;
    std::array<juce::Typeface::Ptr, 4> byStyle;
};

JUCE_IMPLEMENT_SINGLETON (EditorTypefaces)

} // namespace

const juce::String& editorFontFamily()
{
    static const juce::String family = pickFamily();
    return family;
}

juce::StringArray editorFallbackFamilies()
{
    static const juce::StringArray families = []
    {
        const auto installed = juce::Font::findAllTypefaceNames();
        juce::StringArray ordered;
        for (auto* family : { "DejaVu Sans", "Droid Sans Fallback", "Noto Sans", "Noto Sans Arabic" })
            if (installed.contains (family))
                ordered.add (family);
        // After the preferred families, installed families with "Sans" in their names come before
        // all others, each listed once.
        for (const bool sans : { true, false })
            for (const auto& family : installed)
                if (family.containsIgnoreCase ("Sans") == sans)
                    ordered.addIfNotAlreadyThere (family);
        // The editor's own family is removed so it is never tried as its own fallback.
        ordered.removeString (editorFontFamily());
        return ordered;
    }();
    return families;
}

juce::Font editorFont (float height, int styleFlags)
{
    juce::Font font (EditorTypefaces::getInstance()->forStyle (styleFlags));
    font.setHeight (height);
    font.setUnderline ((styleFlags & juce::Font::underlined) != 0);
    return font;
}

juce::Font withEditorFamily (juce::Font font)
{
    const auto& name = font.getTypefaceName();
    if (name != juce::Font::getDefaultSansSerifFontName() && name != editorFontFamily())
        return font;
    // A font already carrying a FallbackTypeface is returned as it is, so converting a font twice
    // changes nothing.
    if (name == editorFontFamily() && dynamic_cast<FallbackTypeface*> (font.getTypefacePtr().get()) != nullptr)
        return font;

    // The style flags carry over, so the result takes the typeface of the matching slot in
    // EditorTypefaces.
    auto editor = editorFont (font.getHeight(), font.getStyleFlags());
    editor.setHorizontalScale (font.getHorizontalScale());
    editor.setExtraKerningFactor (font.getExtraKerningFactor());
    return editor;
}

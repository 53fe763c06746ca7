#pragma once

#include <juce_graphics/juce_graphics.h>

#include <unordered_map>

// Which characters one typeface really draws. A face asked for a character it lacks draws its
// missing-glyph box instead (a FreeType face returns the box's outline under the character's
// own number), so a character counts as missing when the face gives glyph 0 for it, or when
// its outline and advance are exactly those of a noncharacter that no font maps. Answers are
// kept per character. Not thread-safe: the owner serialises calls.
class GlyphCoverage
{
public:
    explicit GlyphCoverage (juce::Typeface::Ptr face);

    bool covers (juce::juce_wchar character);

    const juce::Typeface::Ptr& typeface() const noexcept { return face; }

    // A code point that Unicode reserves as a noncharacter: no font has a glyph for it.
    static constexpr juce::juce_wchar neverMapped = 0xffff;

private:
    struct Drawn
    {
        int glyph = 0;
        float advance = 0.0f;
        juce::Path outline;
    };
    Drawn draw (juce::juce_wchar character) const;

    juce::Typeface::Ptr face;
    bool haveMissingGlyph = false;
    Drawn missingGlyph;
    std::unordered_map<juce::juce_wchar, bool> known;
};

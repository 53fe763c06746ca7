/*
 * Tests, per character and with cached answers, whether one face draws a real glyph rather than
 * its missing-glyph box.
 */
#include "editor/GlyphCoverage.h"

GlyphCoverage::GlyphCoverage (juce::Typeface::Ptr typeface)
    : face (std::move (typeface))
{
}

GlyphCoverage::Drawn GlyphCoverage::draw (juce::juce_wchar character) const
{
    Drawn drawn;
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face->getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
    // An empty layout keeps glyph 0, so covers counts the character as missing.
    if (glyphs.isEmpty() || offsets.size() < 2)
        return drawn;

    drawn.glyph = glyphs.getFirst();
    drawn.advance = offsets[1] - offsets[0];
    if (drawn.glyph != 0)
        face->getOutlineForGlyph (drawn.glyph, drawn.outline);
    return drawn;
}

bool GlyphCoverage::covers (juce::juce_wchar character)
{
    if (face == nullptr)
        return false;

    if (const auto found = known.find (character); found != known.end())
        return found->second;

    if (! haveMissingGlyph)
    {
        // The box is drawn once, on the first uncached query, and compared against every later
        // character.
        missingGlyph = draw (neverMapped);
        haveMissingGlyph = true;
    }

    const auto drawn = draw (character);
    const bool missing =
        drawn.glyph == 0 || (drawn.advance == missingGlyph.advance && drawn.outline == missingGlyph.outline);
    known.emplace (character, ! missing);
    return ! missing;
}

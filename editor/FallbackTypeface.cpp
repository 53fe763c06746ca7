/*
 * Characters are assigned to faces one by one, cached, and grouped into runs that each face
 * measures and lays out. Fallback glyph numbers carry their face index in the high bits, so
 * outline and edge-table requests can be routed back to the right face. Fallback faces are opened
 * lazily in list order. Every public entry point that touches faces holds the lock, since
 * measuring can open new faces.
 */
#include "editor/FallbackTypeface.h"

namespace
{
// Control characters keep the primary's own handling (line breaks, tabs).
bool isControl (juce::juce_wchar c) { return c < 0x20 || c == 0x7f; }
} // namespace

FallbackTypeface::FallbackTypeface (juce::Typeface::Ptr primaryFace, const juce::String& familyName,
                                    const juce::String& styleName, juce::StringArray fallbackFamilies)
    : juce::Typeface (familyName, styleName)
    , primary (std::move (primaryFace))
    , familiesToTry (std::move (fallbackFamilies))
{
    jassert (primary != nullptr);
    // Slot 0 is always the primary, which chooseFace and splitIntoRuns treat as the default.
    faces.push_back (std::make_unique<GlyphCoverage> (primary));
}

GlyphCoverage* FallbackTypeface::face (int index)
{
    // Opens listed families in order until slot index exists; each family leaves the list whether
    // or not it opens, so a missing family is tried only once.
    while ((int) faces.size() <= index && ! familiesToTry.isEmpty() && (int) faces.size() <= maxFaces)
    {
        const auto family = familiesToTry[0];
        familiesToTry.remove (0);
        // Opened outside the framework's typeface cache, so the editor's own faces stay cached.
        auto typeface = juce::Typeface::createSystemTypefaceFor (juce::Font (family, getStyle(), 10.0f));
        // A family the system lacks can come back as a substituted face under another name; the
        // name check skips it.
        if (typeface != nullptr && typeface->getName() == family)
            faces.push_back (std::make_unique<GlyphCoverage> (std::move (typeface)));
    }
    return juce::isPositiveAndBelow (index, (int) faces.size()) ? faces[(size_t) index].get() : nullptr;
}

int FallbackTypeface::chooseFace (juce::juce_wchar character)
{
    if (const auto found = faceOfCharacter.find (character); found != faceOfCharacter.end())
        return found->second;

    int chosen = 0;
    // Control characters and those the primary covers stay on face 0 without opening any fallback;
    // a character no face covers also stays on 0, so it draws the primary's box.
    if (! isControl (character) && ! faces[0]->covers (character))
    {
        for (int index = 1; auto* candidate = face (index); ++index)
        {
            if (candidate->covers (character))
            {
                chosen = index;
                break;
            }
        }
    }
    faceOfCharacter.emplace (character, chosen);
    return chosen;
}

std::vector<FallbackTypeface::Run> FallbackTypeface::splitIntoRuns (const juce::String& text)
{
    std::vector<Run> runs;
    bool onlyPrimary = true;
    auto start = text.getCharPointer();
    int runFace = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto here = p;
        const int f = chooseFace (p.getAndAdvance());
        onlyPrimary = onlyPrimary && f == 0;
        // A new run starts whenever the face changes; e.g. "ab" followed by a character only face
        // 2 has gives runs {0, "ab"} and {2, that character}.
        if (here == start)
        {
            runFace = f;
        }
        else if (f != runFace)
        {
            runs.push_back ({ runFace, juce::String (start, here) });
            start = here;
            runFace = f;
        }
    }
    // Text the primary draws entirely yields no runs, so callers hand it to the primary unchanged.
    if (onlyPrimary)
        return {};
    runs.push_back ({ runFace, juce::String (start, text.getCharPointer().findTerminatingNull()) });
    return runs;
}

juce::Typeface* FallbackTypeface::typefaceOfGlyph (int glyphNumber, int& faceGlyph)
{
    const int index = glyphNumber >> faceShift;
    // E.g. glyph 100 of face 2 is 2 << 24 | 100 = 33554532; shifting gives face 2 and masking
    // gives 100. Face 0 numbers pass through unmasked.
    faceGlyph = index == 0 ? glyphNumber : glyphNumber & ((1 << faceShift) - 1);
    return juce::isPositiveAndBelow (index, (int) faces.size()) ? faces[(size_t) index]->typeface().get() : nullptr;
}

// Metrics come from the primary alone, so fallback glyphs share its height and baseline.
float FallbackTypeface::getAscent() const { return primary->getAscent(); }
float FallbackTypeface::getDescent() const { return primary->getDescent(); }
float FallbackTypeface::getHeightToPointsFactor() const { return primary->getHeightToPointsFactor(); }
bool FallbackTypeface::isHinted() const { return primary->isHinted(); }

float FallbackTypeface::getStringWidth (const juce::String& text)
{
    const juce::ScopedLock scoped (lock);
    const auto runs = splitIntoRuns (text);
    if (runs.empty())
        return primary->getStringWidth (text);

    float width = 0.0f;
    for (const auto& run : runs)
        width += faces[(size_t) run.face]->typeface()->getStringWidth (run.text);
    return width;
}

void FallbackTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs,
                                          juce::Array<float>& xOffsets)
{
    const juce::ScopedLock scoped (lock);
    const auto runs = splitIntoRuns (text);
    if (runs.empty())
    {
        primary->getGlyphPositions (text, glyphs, xOffsets);
        return;
    }

    // xOffsets keeps one more entry than glyphs: a leading 0, then each glyph's right edge shifted
    // by the width of earlier runs.
    xOffsets.add (0.0f);
    float x = 0.0f;
    juce::Array<int> runGlyphs;
    juce::Array<float> runOffsets;
    for (const auto& run : runs)
    {
        runGlyphs.clearQuick();
        runOffsets.clearQuick();
        faces[(size_t) run.face]->typeface()->getGlyphPositions (run.text, runGlyphs, runOffsets);
        for (int i = 0; i < runGlyphs.size() && i + 1 < runOffsets.size(); ++i)
        {
            glyphs.add (run.face == 0 ? runGlyphs[i] : (run.face << faceShift) | runGlyphs[i]);
            xOffsets.add (x + runOffsets[i + 1]);
        }
        if (! runOffsets.isEmpty())
            x += runOffsets.getLast();
    }
}

bool FallbackTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    const juce::ScopedLock scoped (lock);
    int faceGlyph = 0;
    auto* typeface = typefaceOfGlyph (glyphNumber, faceGlyph);
    return typeface != nullptr && typeface->getOutlineForGlyph (faceGlyph, path);
}

juce::EdgeTable* FallbackTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform,
                                                         float fontHeight)
{
    const juce::ScopedLock scoped (lock);
    int faceGlyph = 0;
    auto* typeface = typefaceOfGlyph (glyphNumber, faceGlyph);
    return typeface != nullptr ? typeface->getEdgeTableForGlyph (faceGlyph, transform, fontHeight) : nullptr;
}

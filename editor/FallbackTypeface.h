#pragma once

#include "editor/GlyphCoverage.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <unordered_map>
#include <vector>

// A typeface that draws every character its primary face has with that face, exactly as the
// primary alone would, and each character the primary lacks with the first of an ordered list
// of installed families that has it (glyph by glyph, at the same height and baseline). A
// character no face has keeps the primary's missing-glyph box.
//
// The framework on Linux draws a missing character as the face's box and never falls back, so
// the editor's fonts carry this typeface (a font made from it keeps it while its height, scale
// or kerning change; a change of style resolves the family's plain face again).
//
// Glyph numbers: the primary's own numbers, and for fallback face k (1-based)
// k << faceShift | the face's number. Fallback faces are opened only when a character needs
// them; which face draws a character is remembered, so Latin text costs one lookup per
// character over the primary alone. Calls may come from any thread; they are serialised.
class FallbackTypeface : public juce::Typeface
{
public:
    FallbackTypeface (juce::Typeface::Ptr primaryFace, const juce::String& familyName, const juce::String& styleName,
                      juce::StringArray fallbackFamilies);

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform,
                                           float fontHeight) override;
    bool isHinted() const override;

    static constexpr int faceShift = 24;
    static constexpr int maxFaces = 127;

private:
    struct Run
    {
        int face;
        juce::String text;
    };
    // The text split into runs of characters drawn by one face; empty when the primary draws it all.
    std::vector<Run> splitIntoRuns (const juce::String& text);
    int chooseFace (juce::juce_wchar character);
    GlyphCoverage* face (int index);
    juce::Typeface* typefaceOfGlyph (int glyphNumber, int& faceGlyph);

    const juce::Typeface::Ptr primary; // its metrics are the font's
    juce::CriticalSection lock;
    std::vector<std::unique_ptr<GlyphCoverage>> faces; // [0] the primary, then fallbacks opened so far
    juce::StringArray familiesToTry; // not yet opened, in order
    std::unordered_map<juce::juce_wchar, int> faceOfCharacter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FallbackTypeface)
};

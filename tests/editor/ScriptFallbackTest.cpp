#include <gtest/gtest.h>

#include "PresetBarRig.h"
#include "editor/EditorFonts.h"
#include "editor/GlyphCoverage.h"
#include "support/SameImage.h"

#include <functional>

// Preset names in scripts the editor's family lacks are drawn glyph by glyph with an installed
// family that has them (the setup script installs one for Chinese and Japanese), and Latin
// text looks exactly as the family alone draws it.
namespace
{
const juce::String cjkName = juce::CharPointer_UTF8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e "
                                                     "\xe3\x83\x91\xe3\x83\x83\xe3\x83\x89"); // 日本語 パッド
const juce::String cyrillicName = juce::CharPointer_UTF8 ("\xd0\xa2\xd1\x91\xd0\xbf\xd0\xbb\xd1\x8b\xd0\xb9 "
                                                          "\xd0\xb1\xd0\xb0\xd1\x81"); // Тёплый бас
const juce::String arabicName =
    juce::CharPointer_UTF8 ("\xd8\xb5\xd9\x88\xd8\xaa \xd8\xaf\xd8\xa7\xd9\x81\xd8\xa6"); // صوت دافئ
const juce::String mixedName = juce::CharPointer_UTF8 ("Pad \xe9\x9f\xb3 \xd0\x97\xd0\xb2\xd1\x83\xd0\xba "
                                                       "\xd8\xb5\xd9\x88\xd8\xaa"); // Pad 音 Звук صوت

const juce::String namesInOtherScripts[] = { cjkName, cyrillicName, arabicName, mixedName };

juce::String withCharacterReplaced (const juce::String& text, int index, juce::juce_wchar replacement)
{
    return text.substring (0, index) + juce::String::charToString (replacement) + text.substring (index + 1);
}

// Images of one text on several surfaces, by surface name.
using Surfaces = std::vector<std::pair<const char*, juce::Image>>;

// A character that comes out as the missing-glyph box looks exactly like a noncharacter,
// which no font has: so a name whose character at i is swapped for one paints the same.
// Spaces are skipped: a space swapped for the box always paints differently.
void expectNoMissingGlyphBox (const juce::String& name, const std::function<Surfaces (const juce::String&)>& paint)
{
    const auto drawn = paint (name);
    for (int i = 0; i < name.length(); ++i)
    {
        if (juce::CharacterFunctions::isWhitespace (name[i]))
            continue;
        const auto boxed = paint (withCharacterReplaced (name, i, GlyphCoverage::neverMapped));
        for (size_t s = 0; s < drawn.size(); ++s)
            EXPECT_FALSE (sameImage (drawn[s].second, boxed[s].second))
                << drawn[s].first << ": character " << i << " (U+" << juce::String::toHexString ((int) name[i])
                << ") of \"" << name << "\" is drawn as the missing-glyph box";
    }
}

// Text drawn as the renderer draws it (glyph by glyph from edge tables), or filled as one path
// made of the glyphs' outlines.
juce::Image paintText (const juce::String& text, const juce::Font& font, bool asOutline = false)
{
    juce::Image image (juce::Image::ARGB, 360, 48, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::black);
    if (asOutline)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 4.0f, 36.0f);
        juce::Path outline;
        glyphs.createPath (outline);
        g.fillPath (outline);
        return image;
    }
    g.setFont (font);
    g.drawText (text, image.getBounds(), juce::Justification::centredLeft, false);
    return image;
}
} // namespace

TEST (ScriptFallback, LatinTextDrawsExactlyAsTheFamilyAlone)
{
    const char* texts[] = { "Cutoff", "Ladder 24 dB", "Bass & Minor", "Reso 0.71 / 1:2 (Caf\xc3\xa9) {x}",
                            "AVAWAY Ta To \xce\x93\xce\xb5\xce\xb9\xce\xac \xe2\x88\x9e \xc3\x85ngstr\xc3\xb6m" };
    for (const auto* text : texts)
    {
        const juce::String s = juce::CharPointer_UTF8 (text);
        for (const int style : { juce::Font::plain, juce::Font::bold })
        {
            for (const float height : { 10.0f, 15.0f, 17.0f, 22.5f })
            {
                const juce::Font family (editorFontFamily(), height, style);
                const auto editor = editorFont (height, style);
                EXPECT_EQ (editor.getStringWidthFloat (s), family.getStringWidthFloat (s)) << s << " at " << height;
                EXPECT_TRUE (sameImage (paintText (s, editor), paintText (s, family))) << s << " at " << height;
            }
        }
    }
}

TEST (ScriptFallback, NoCharacterOfOtherScriptsComesOutAsAnyInstalledFamilysBox)
{
    for (const bool asOutline : { false, true })
    {
        SCOPED_TRACE (asOutline ? "outlines" : "drawn text");
        // What the editor font would draw for a character if it took a face that lacks it:
        // that face's box.
        std::vector<std::pair<juce::String, juce::Image>> boxes;
        for (const auto& family : juce::Font::findAllTypefaceNames())
            boxes.emplace_back (family,
                                paintText (juce::String::charToString (GlyphCoverage::neverMapped),
                                           juce::Font (family, 40.0f, juce::Font::plain), asOutline));
        const auto blank = paintText ({}, editorFont (40.0f), asOutline);

        for (const auto& name : namesInOtherScripts)
        {
            for (const auto character : name)
            {
                if (juce::CharacterFunctions::isWhitespace (character) || character < 0x80)
                    continue;
                const auto hex = "U+" + juce::String::toHexString ((int) character);
                const auto drawn = paintText (juce::String::charToString (character), editorFont (40.0f), asOutline);
                EXPECT_FALSE (sameImage (drawn, blank)) << hex;
                for (const auto& [family, box] : boxes)
                    EXPECT_FALSE (sameImage (drawn, box))
                        << hex << " comes out as the box of " << family
                        << " (scripts/setup.sh installs a family for Chinese and Japanese)";
            }
        }
    }
}

TEST (ScriptFallback, PresetNamesInOtherScriptsShowInTheBarListStripAndNameField)
{
    for (const auto theme : { ThemeIds::dark, ThemeIds::veduvOzuze })
    {
        PresetBarRig rig ({}, theme);
        auto& e = rig.e();
        SCOPED_TRACE (testing::Message() << "theme " << theme);

        // Two user presets: one renamed to each text in turn, and another.
        const int named = rig.saveUser ("Named");
        const int other = rig.saveUser ("Other");
        rig.manager().showUserPresets = true;

        const auto snapshot = [] (juce::Component& c, juce::Rectangle<int> area)
        { return c.createComponentSnapshot (area, true, 1.0f); };
        // The named preset's row of the list: drawn bold while it is the current preset.
        const auto listRow = [&] (int currentIndex)
        {
            rig.restore (currentIndex);
            e.refreshPresetBox();
            e.showPresetDropdown();
            auto& list = e.presetPanel->getList();
            auto image = snapshot (list, list.getRowPosition (named - rig.numFactory(), true));
            e.closePresetDropdown (-1);
            return image;
        };
        const auto paint = [&] (const juce::String& text)
        {
            EXPECT_TRUE (rig.manager().updateUserPreset (rig.idOf (named), text));
            Surfaces surfaces;
            surfaces.emplace_back ("other row of the list", listRow (other));
            surfaces.emplace_back ("current row of the list", listRow (named));
            surfaces.emplace_back ("preset bar", snapshot (e.presetBox, e.presetBox.getLocalBounds()));

            e.showMessage ("Loaded preset: " + text, "action.preset");
            surfaces.emplace_back ("message strip", snapshot (e.messageStrip, e.messageStrip.getLocalBounds()));

            rig.dialog().open (text, true);
            auto& field = rig.dialog().nameEditor;
            surfaces.emplace_back ("name field", snapshot (field, field.getLocalBounds()));
            rig.dialog().setVisible (false);
            return surfaces;
        };

        for (const auto& name : namesInOtherScripts)
            expectNoMissingGlyphBox (name, paint);
    }
}

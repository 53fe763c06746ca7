#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>
#include <optional>
#include <string_view>

// The state chunk is host-supplied input: a project file may be old, damaged or crafted. These
// helpers read it with limits before the framework's XML parser (which recurses per element and
// has none of its own) gets to it, and clean the parameter entries before they reach the tree.

// Limits on a chunk's XML text. Our own chunk is about 10 kB with element depth 2.
struct StateChunkLimits
{
    int maxTextBytes = 1024 * 1024;
    int maxElementDepth = 4;
};

// The XML element of a chunk in the framework's XML-to-binary format (magic, 32-bit length,
// text; anything after the text is ignored). Nothing when the magic or the length is wrong, the
// text is not UTF-8, is too long, nests too deep, carries a DOCTYPE, or does not parse.
std::unique_ptr<juce::XmlElement> readStateChunkXml (const void* data, int sizeInBytes, StateChunkLimits limits = {});

// The deepest element nesting of XML text, counted over the raw characters without parsing
// (comments, CDATA, processing instructions and declarations are skipped).
int xmlElementDepth (std::string_view text);

// The value of a number written as text, when the whole text (blanks around it aside) is one
// number that a float can hold; nothing for empty text, words, "nan", "inf" or overflow.
std::optional<double> parseFiniteNumber (const juce::String& text);

// Makes a restored parameter tree safe to hand to the parameter state: keeps only "PARAM"
// children whose "id" names a parameter of the state and whose "value" is a finite number,
// keeps the first of several entries for one id, and adds an entry holding the default value
// for every parameter the tree lacks, so a restore leaves nothing behind from before.
void cleanRestoredParameterTree (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state);

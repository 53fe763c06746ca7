#pragma once

#include <juce_core/juce_core.h>
#include <string>
#include <unordered_map>

// Long help texts for the message strip, keyed by help key: parameter ids, the number-less
// LFO and envelope keys ("lfoRate"), action keys ("action.randomize") and option keys built by
// optionHelpKey ("modType.chorus"). The texts ship in the embedded "help.json"; the code holds
// none of them.
class HelpTextTable
{
public:
    // The table of the embedded "help.json"; empty when the resource is missing or malformed.
    HelpTextTable();

    // A table from the text of a help document (a JSON object of key to text). The member
    // "_comment" describes the file and is skipped.
    explicit HelpTextTable (const juce::String& jsonText);

    // The one table of the process, built on first use.
    static const HelpTextTable& getInstance();

    // The text of the key; on a miss, a key of the form e<digit>_<rest> (at least 4
    // characters) answers with the text of <rest>. Empty when there is none.
    juce::String lookup (juce::StringRef key) const;

    int size() const noexcept { return (int) texts.size(); }

private:
    void load (const juce::String& jsonText);
    const juce::String* find (juce::StringRef key) const;

    std::unordered_map<std::string, juce::String> texts;
};

// The help text of a key from the process's table, or empty. An empty key answers at once,
// without building the table.
juce::String lookupHelpText (juce::StringRef key);

// The help key of a combo-box option: prefix + "." + the option text in lower case with every
// space replaced by "-"; optionHelpKey ("lfoWave", "Sample & Hold") is "lfoWave.sample-&-hold".
juce::String optionHelpKey (const juce::String& prefix, const juce::String& optionText);

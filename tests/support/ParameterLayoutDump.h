#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The parameters a processor publishes, in host order, as a JSON document
// {"parameters": [{"id", "kind", "minimum", "maximum", "interval", "skew", "default", "choices"}]}:
// kind is "float", "int", "bool" or "choice"; the range and default are plain values; "choices"
// (choice parameters only) lists the item texts. The factory-bank generator checks its own
// parameter list against this dump (scripts/make_factory_bank.py --check-layout).
juce::String parameterLayoutJson (const juce::AudioProcessor& processor);

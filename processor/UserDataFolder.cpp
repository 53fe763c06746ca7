/*
 * Resolves the per-user folder under the platform's application-data location without creating it.
 */
#include "processor/UserDataFolder.h"

juce::File userDataFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Fennmoor")
        .getChildFile ("Tarnwick");
}

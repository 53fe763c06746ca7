#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>
#include <functional>

#include "processor/PresetDocument.h"

class SynthAudioProcessor;

// Where the user's presets live, how the file gets written and how new ids are drawn; tests
// point it elsewhere, make the disk fail and choose the ids.
struct UserPresetStorage
{
    juce::File file = defaultUserPresetFile();
    FileBytesWriter writer = writeFileBytes;
    // A candidate id for a new preset; empty means the system's random generator.
    std::function<juce::String()> drawId;
};

// The preset bank (factory presets, then the user's) and the current preset. A chosen preset is
// applied on the audio thread's terms: the processor fades out, and once it is ready the manager
// takes the block guard, writes the parameters, releases the guard and asks for the fade-in,
// retrying every 2 ms until then.
//
// The preset a saved state names is state but no parameter: when the player's doing changes it
// (a chosen preset applied, the current sound saved as a preset, the current preset deleted),
// the host is told through the processor; a state the host restores is not told back.
//
// Threads: everything runs on the message thread except setCurrentPresetId, getPresetIdForState
// and getStateLock, which the host's state calls may use from any thread. The bank, the pending
// preset and the current index are guarded by the state lock, which the audio thread never takes.
class PresetManager : public juce::Timer
{
public:
    explicit PresetManager (SynthAudioProcessor&, UserPresetStorage storage = {});
    ~PresetManager() override;

    static constexpr const char* defaultPresetId = "3fae9aea";
    static constexpr int retryIntervalMs = 2;
    // Ticks of the retry timer without a processed block after which the host counts as stalled
    // (about 100 ms); the preset is then applied under the guard without waiting for silence.
    static constexpr int stalledHostTicks = 50;

    // Makes a bank entry current and applies it through the fade handshake.
    void selectPreset (int index);
    // One step of the handshake; the retry timer calls it, tests may too.
    void timerCallback() override;
    // Writes a record into the parameters (only those that change) and resets the sound.
    void applyPreset (const juce::var& record);
    juce::var createPresetFromCurrentState() const;

    // User file operations. Each reports failure (-1 or false) and then leaves the bank and the
    // file as they were. A reload that cannot read the file keeps the user presets it had.
    int saveUserPreset (const juce::String& name);
    bool updateUserPreset (const juce::String& id, const juce::String& name);
    bool deleteUserPreset (const juce::String& id);
    void reloadUserPresets();

    // After a state restore: the preset the state came from becomes current without being
    // applied, and a preset waiting to be applied is dropped. Any thread.
    void setCurrentPresetId (const juce::String& id);

    // The id a saved state names: the current preset, or while a chosen preset is still
    // waiting to be applied, the one whose sound is loaded. Any thread.
    juce::String getPresetIdForState() const;

    // Held by the host's state calls so that a preset is never applied halfway through them.
    const juce::CriticalSection& getStateLock() const noexcept { return stateLock; }

    bool isPresetPending() const;

    juce::File getUserPresetFile() const { return storage.file; }
    // True when the user file exists but could not be read, the last time it was read. Saves,
    // overwrites and deletes then fail and leave it as it is: retrying cannot help until the
    // player repairs or moves it.
    bool isUserFileUnreadable() const noexcept { return userFileUnreadable; }
    void loadUserPresets();
    bool readUserPresetFile (juce::Array<juce::var>& records) const;
    bool writeUserPresetFile (const juce::Array<juce::var>& records);

    //==============================================================================
    std::atomic<bool> showUserPresets{ false };
    juce::var pendingPreset;
    SynthAudioProcessor& processor;
    juce::Array<juce::var> presets;
    juce::StringArray presetNames;
    juce::StringArray presetIds;
    int numFactoryPresets = 0;
    std::atomic<int> currentIndex{ -1 };

private:
    void appendRecords (const juce::Array<juce::var>& records);
    juce::String idAt (int index) const;
    bool isFactoryOrEmptyId (const juce::String& id) const;
    juce::String makeUnusedPresetId (const juce::Array<juce::var>& fileRecords) const;
    bool hostHasStalled();

    // Reads the user file, lets change edit its records, writes it and reloads the user part of
    // the bank, all under the inter-process lock so that another instance cannot interleave.
    bool changeUserFile (const std::function<bool (juce::Array<juce::var>&)>& change);

    UserPresetStorage storage;
    // The user file is read after every change and before the next: it parses only what changed.
    mutable PresetDocumentReader userFileReader;
    mutable bool userFileUnreadable = false;
    juce::CriticalSection stateLock;
    // A preset is waiting for the handshake. Kept apart from pendingPreset, which is void for a
    // bank entry that is not an object.
    bool presetPending = false;
    // While a preset is pending: the id of the preset whose sound is loaded.
    juce::String loadedPresetId;
    int ticksWithoutBlock = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};

#include "processor/PresetManager.h"
#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
// How long a user-file change waits for another instance (another host, the standalone app)
// to finish its own change before giving up and reporting failure.
constexpr int userFileLockTimeoutMs = 2000;
constexpr int maxIdAttempts = 256;

// One lock per user file, shared by every process that writes it.
juce::String userFileLockName (const juce::File& file)
{
    return "TarnwickUserPresets-" + juce::String::toHexString (file.getFullPathName().hashCode64());
}

bool anyRecordHasId (const juce::Array<juce::var>& records, const juce::String& id)
{
    for (const auto& record : records)
        if (presetRecordId (record) == id)
            return true;

    return false;
}

int indexOfRecordWithId (const juce::Array<juce::var>& records, const juce::String& id)
{
    for (int i = 0; i < records.size(); ++i)
        if (presetRecordId (records.getReference (i)) == id)
            return i;

    return -1;
}

class ScopedInterProcessLock
{
public:
    ScopedInterProcessLock (const juce::String& name, int timeoutMs)
        : lock (name)
        , entered (lock.enter (timeoutMs))
    {
    }
    ~ScopedInterProcessLock()
    {
        if (entered)
            lock.exit();
    }

    bool isLocked() const noexcept { return entered; }

private:
    juce::InterProcessLock lock;
    const bool entered;
};

// The preset id a saved state names is state the host keeps but no parameter: when an operation
// changes it, the host is told, or it might not count the project as changed. Declared before
// any state lock of the operation, so the host hears of it with the lock released.
class StateIdWatch
{
public:
    StateIdWatch (PresetManager& managerToWatch, SynthAudioProcessor& processorToTell)
        : manager (managerToWatch)
        , processor (processorToTell)
        , idBefore (managerToWatch.getPresetIdForState())
    {
    }
    ~StateIdWatch()
    {
        if (manager.getPresetIdForState() != idBefore)
            processor.notifyHostOfStateChange();
    }

private:
    PresetManager& manager;
    SynthAudioProcessor& processor;
    const juce::String idBefore;

    JUCE_DECLARE_NON_COPYABLE (StateIdWatch)
};
} // namespace

PresetManager::PresetManager (SynthAudioProcessor& processorToUse, UserPresetStorage storageToUse)
    : processor (processorToUse)
    , storage (std::move (storageToUse))
{
    appendRecords (readFactoryPresets());
    numFactoryPresets = presets.size();
    loadUserPresets();
}

PresetManager::~PresetManager() { stopTimer(); }

//==============================================================================
void PresetManager::selectPreset (int index)
{
    {
        const juce::ScopedLock lock (stateLock);

        if (index < 0 || index >= presets.size())
            return;

        if (! presetPending)
            loadedPresetId = idAt (currentIndex);

        currentIndex = index;
        pendingPreset = presets[index];
        presetPending = true;
        ticksWithoutBlock = 0;
    }

    processor.requestPresetFadeOut();
    timerCallback();

    if (isPresetPending())
        startTimer (retryIntervalMs);
}

void PresetManager::timerCallback()
{
    // A pending preset's id enters the state when the preset is applied.
    const StateIdWatch watch (*this, processor);
    const juce::ScopedLock lock (stateLock);

    if (! presetPending)
    {
        stopTimer();
        return;
    }

    if (! processor.isReadyForPresetChange() && ! hostHasStalled())
        return;

    int expected = 0;
    if (! processor.processGuard.compare_exchange_strong (expected, 1))
        return;

    // The audio thread skips its blocks while the guard is held, so no block ever runs with
    // half-written parameters.
    stopTimer();
    applyPreset (pendingPreset);
    pendingPreset = juce::var();
    presetPending = false;
    processor.requestPresetFadeIn();
    processor.processGuard.exchange (0);
}

// True once the host has stopped running blocks while a preset waits. Every block takes the
// fade-out request by exchange, so raising it on each tick both repairs a request that a
// re-prepare lost and shows, when it is still standing at the next tick, that no block ran.
bool PresetManager::hostHasStalled()
{
    if (processor.fadeOutRequested.exchange (true))
        ++ticksWithoutBlock;
    else
        ticksWithoutBlock = 0;

    return ticksWithoutBlock >= stalledHostTicks;
}

void PresetManager::applyPreset (const juce::var& record)
{
    auto* values = presetRecordParameters (record);

    if (values == nullptr)
        return;

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        if (ranged == nullptr)
            continue;

        const auto& id = ranged->getParameterID();
        auto value = ranged->getDefaultValue();

        if (values->hasProperty (id))
        {
            const auto normalised = ranged->convertTo0to1 ((float) (double) values->getProperty (id));
            if (std::isfinite (normalised))
                value = normalised;
        }

        if (value != ranged->getValue())
            ranged->setValueNotifyingHost (value);
    }

    processor.resetForPresetChange();
}

juce::var PresetManager::createPresetFromCurrentState() const { return createPresetRecord (processor.getParameters()); }

//==============================================================================
int PresetManager::saveUserPreset (const juce::String& name)
{
    const StateIdWatch watch (*this, processor);
    auto record = createPresetFromCurrentState();
    juce::String id;

    const auto saved = changeUserFile (
        [&] (juce::Array<juce::var>& records)
        {
            id = makeUnusedPresetId (records);

            if (id.isEmpty())
                return false;

            setUserPresetIdentity (record, id, name);
            records.add (record);
            return true;
        });

    if (! saved)
        return -1;

    const juce::ScopedLock lock (stateLock);
    const auto index = presetIds.indexOf (id);

    if (index >= 0)
        currentIndex = index;

    return index;
}

bool PresetManager::updateUserPreset (const juce::String& id, const juce::String& name)
{
    if (isFactoryOrEmptyId (id))
        return false;

    auto record = createPresetFromCurrentState();
    setUserPresetIdentity (record, id, name);

    return changeUserFile (
        [&] (juce::Array<juce::var>& records)
        {
            const auto index = indexOfRecordWithId (records, id);

            if (index < 0)
                return false;

            records.set (index, record);
            return true;
        });
}

bool PresetManager::deleteUserPreset (const juce::String& id)
{
    if (isFactoryOrEmptyId (id))
        return false;

    return changeUserFile (
        [&] (juce::Array<juce::var>& records)
        {
            const auto index = indexOfRecordWithId (records, id);

            if (index < 0)
                return false;

            records.remove (index);
            return true;
        });
}

bool PresetManager::changeUserFile (const std::function<bool (juce::Array<juce::var>&)>& change)
{
    const ScopedInterProcessLock fileLock (userFileLockName (storage.file), userFileLockTimeoutMs);

    if (! fileLock.isLocked())
        return false;

    juce::Array<juce::var> records;

    return readUserPresetFile (records) && change (records) && writeUserPresetFile (records);
}

void PresetManager::reloadUserPresets()
{
    juce::Array<juce::var> records;

    // A file that has become unreadable takes nothing away: the presets read from it before
    // stay in the bank, and the current one stays current.
    if (! readUserPresetFile (records))
        return;

    // The current preset may have gone from the file (deleted here or by another instance).
    const StateIdWatch watch (*this, processor);
    const juce::ScopedLock lock (stateLock);
    const auto current = idAt (currentIndex);

    const auto numUserPresets = presets.size() - numFactoryPresets;
    presets.removeRange (numFactoryPresets, numUserPresets);
    presetNames.removeRange (numFactoryPresets, numUserPresets);
    presetIds.removeRange (numFactoryPresets, numUserPresets);

    appendRecords (records);
    currentIndex = current.isEmpty() ? -1 : presetIds.indexOf (current);
}

void PresetManager::loadUserPresets()
{
    juce::Array<juce::var> records;

    if (readUserPresetFile (records))
        appendRecords (records);
}

bool PresetManager::readUserPresetFile (juce::Array<juce::var>& records) const
{
    const auto ok = userFileReader.readFile (storage.file, records);
    userFileUnreadable = ! ok;
    return ok;
}

bool PresetManager::writeUserPresetFile (const juce::Array<juce::var>& records)
{
    if (! writePresetFile (storage.file, records, storage.writer, &userFileReader))
        return false;

    reloadUserPresets();
    return true;
}

//==============================================================================
void PresetManager::setCurrentPresetId (const juce::String& id)
{
    stopTimer();

    const juce::ScopedLock lock (stateLock);

    if (presetPending)
    {
        pendingPreset = juce::var();
        presetPending = false;
        processor.requestPresetFadeIn(); // an interrupted fade-out comes back
    }

    const auto index = id.isEmpty() ? -1 : presetIds.indexOf (id);
    currentIndex = index;
    showUserPresets = index >= numFactoryPresets;
}

juce::String PresetManager::getPresetIdForState() const
{
    const juce::ScopedLock lock (stateLock);
    return presetPending ? loadedPresetId : idAt (currentIndex);
}

bool PresetManager::isPresetPending() const
{
    const juce::ScopedLock lock (stateLock);
    return presetPending;
}

//==============================================================================
void PresetManager::appendRecords (const juce::Array<juce::var>& records)
{
    const juce::ScopedLock lock (stateLock);

    for (const auto& record : records)
    {
        presets.add (record);
        presetNames.add (presetRecordName (record));
        presetIds.add (presetRecordId (record));
    }
}

juce::String PresetManager::idAt (int index) const
{
    return juce::isPositiveAndBelow (index, presetIds.size()) ? presetIds[index] : juce::String();
}

bool PresetManager::isFactoryOrEmptyId (const juce::String& id) const
{
    const juce::ScopedLock lock (stateLock);
    const auto index = presetIds.indexOf (id);
    return id.isEmpty() || (index >= 0 && index < numFactoryPresets);
}

// Ids are random; one that the bank or the file already holds is drawn again, so a lookup by
// id always finds the preset that was just saved.
juce::String PresetManager::makeUnusedPresetId (const juce::Array<juce::var>& fileRecords) const
{
    for (int attempt = 0; attempt < maxIdAttempts; ++attempt)
    {
        const auto id = storage.drawId ? storage.drawId() : makePresetId (juce::Random::getSystemRandom());

        if (id.isEmpty())
            continue;

        const juce::ScopedLock lock (stateLock);
        if (! presetIds.contains (id) && ! anyRecordHasId (fileRecords, id))
            return id;
    }

    return {};
}

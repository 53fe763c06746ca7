/*
 * Exercises how PresetManager keeps the user preset file. User presets come after the factory
 * bank, so a user preset's index is numFactory() plus its place in the file. Each test works on a
 * PresetRig whose file lives in a temporary folder. reopen stands in for loading the plug-in
 * again, with a given file, byte writer and id source. expectEveryChangeFails is the shared check
 * for refused changes: it takes a snapshot of the file and the list, tries save, update and
 * delete, and requires all three to fail with nothing changed.
 */
#include <gtest/gtest.h>
#include "PresetTestSupport.h"

#include <string>
#include <vector>

namespace
{
class PresetUserFile : public ::testing::Test
{
protected:
    PresetManager& manager() { return rig.manager(); }
    int numPresets() { return manager().presets.size(); }
    int numFactory() { return manager().numFactoryPresets; }

    // A user file holding two presets, written through the manager.
    void saveTwo()
    {
        rig.setPlain ("f1Cutoff", 400.0f);
        ASSERT_GE (manager().saveUserPreset ("First"), 0);
        rig.setPlain ("f1Cutoff", 800.0f);
        ASSERT_GE (manager().saveUserPreset ("Second"), 0);
    }

    // n counts from the first user preset, which sits right after the factory presets.
    juce::String userId (int n) { return manager().presetIds[numFactory() + n]; }

    // Every change the user can make, each expected to fail.
    void expectEveryChangeFails (const char* why)
    {
        // The snapshot covers the bytes, whether the file exists, the count and the names, so a
        // failed call that still touched disk or memory is caught.
        const auto bytes = rig.userFileBytes();
        const auto exists = rig.userFile.exists();
        const auto size = numPresets();
        const auto names = manager().presetNames;
        // With no user preset to aim at, update and delete get an id held by no preset, so they
        // still have something to refuse.
        const auto id = size > numFactory() ? userId (0) : juce::String ("0000abcd");

        EXPECT_EQ (manager().saveUserPreset ("New"), -1) << why;
        EXPECT_FALSE (manager().updateUserPreset (id, "Renamed")) << why;
        EXPECT_FALSE (manager().deleteUserPreset (id)) << why;

        EXPECT_EQ (rig.userFile.exists(), exists) << why;
        EXPECT_EQ (rig.userFileBytes(), bytes) << why << ": the file must be left as it was";
        EXPECT_EQ (numPresets(), size) << why;
        EXPECT_EQ (manager().presetNames, names) << why;
    }

    PresetRig rig;
};

juce::var parametersOf (const juce::var& record) { return record.getProperty ("parameters", {}); }
} // namespace

TEST_F (PresetUserFile, AMissingFileGivesTheFactoryBankAndTheFirstSaveCreatesIt)
{
    ASSERT_FALSE (rig.userFile.exists());
    // A missing file leaves only the factory bank, so the first user preset lands at index 125.
    EXPECT_EQ (numFactory(), 125);
    EXPECT_EQ (numPresets(), 125);
    EXPECT_FALSE (manager().isUserFileUnreadable()) << "a missing file is an empty one";

    rig.setPlain ("f1Cutoff", 700.0f);
    const auto index = manager().saveUserPreset ("My Bass");

    EXPECT_EQ (index, 125);
    EXPECT_EQ (manager().currentIndex.load(), index);
    EXPECT_EQ (manager().presetNames[index], "My Bass");
    // The saved entry holds the plain value the parameter reports after setPlain.
    EXPECT_EQ ((float) (double) parametersOf (manager().presets[index])["f1Cutoff"], rig.plain ("f1Cutoff"));
    EXPECT_EQ (manager().presets[index]["description"].toString(), "User preset");
    EXPECT_TRUE (rig.userFile.existsAsFile());
    // A backup is only written when an older file exists to copy.
    EXPECT_FALSE (presetBackupFile (rig.userFile).exists()) << "nothing to back up yet";
    EXPECT_EQ (rig.stateChunkPresetId(), manager().presetIds[index]);

    // Another instance reading the same file sees it.
    PresetRig other;
    // A second rig over the same path reads the file as a second plug-in instance would.
    other.reopen ({ rig.userFile, writeFileBytes, {} });
    EXPECT_EQ (other.manager().presetNames[125], "My Bass");
}

TEST_F (PresetUserFile, SavingTwiceWithOneNameGivesTwoPresetsAndKeepsTheOldFileAsBackup)
{
    ASSERT_GE (manager().saveUserPreset ("Same"), 0);
    const auto afterFirst = rig.userFileBytes();
    // A repeated name makes a new entry with its own id; it does not overwrite the first.
    ASSERT_GE (manager().saveUserPreset ("Same"), 0);

    ASSERT_EQ (numPresets(), numFactory() + 2);
    EXPECT_EQ (manager().presetNames[numFactory()], "Same");
    EXPECT_EQ (manager().presetNames[numFactory() + 1], "Same");
    EXPECT_NE (userId (0), userId (1));

    juce::MemoryBlock backup;
    ASSERT_TRUE (presetBackupFile (rig.userFile).loadFileAsData (backup));
    // The backup holds the file as it was before the latest save, here the state after the first
    // save.
    EXPECT_EQ (backup, afterFirst);
}

TEST_F (PresetUserFile, NewIdsNeverRepeatAnIdOfTheBankOrTheFile)
{
    ASSERT_TRUE (rig.userFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (
        rig.userFile.replaceWithText (R"({"presets": [{"id": "0000abcd", "name": "Old", "parameters": {}}]})"));

    // Offered first: a factory id, the file's id, an empty one, then a free one.
    auto draws = std::make_shared<juce::StringArray> (juce::StringArray{ "3fae9aea", "0000abcd", "", "0000abce" });
    UserPresetStorage storage{ rig.userFile, writeFileBytes, {} };
    storage.drawId = [draws]
    {
        auto id = (*draws)[0];
        draws->remove (0);
        return id;
    };
    rig.reopen (storage);

    const auto index = manager().saveUserPreset ("Fresh");
    ASSERT_GE (index, 0);
    EXPECT_EQ (manager().presetIds[index], "0000abce");
    // indexOf returns the first match, so getting index back means no earlier entry holds the same
    // id.
    EXPECT_EQ (manager().presetIds.indexOf ("0000abce"), index);
}

TEST_F (PresetUserFile, ACorruptFileLeavesTheFactoryBankAndRefusesEveryChange)
{
    // 200000 opening brackets nest far past any reasonable depth. The noise uses a fixed seed so
    // every run feeds the same bytes.
    std::string deep (200000, '[');
    juce::Random random (99);
    std::string noise (3000, '\0');
    for (auto& c : noise)
        c = (char) random.nextInt (256);

    const std::vector<std::pair<const char*, std::string>> cases = {
        { "truncated", R"({"presets": [{"id": "0000abcd", "name": "Cut", "parameters": {"f1Cutoff": 3)" },
        { "wrong shape", R"({"presets": {"id": "0000abcd"}})" },
        { "an array", "[]" },
        { "empty", "" },
        { "deep nesting", deep },
        { "random bytes", noise },
        { "nan literal", R"({"presets": [{"id": "0000abcd", "parameters": {"f1Cutoff": nan}}]})" },
    };

    for (const auto& [why, text] : cases)
    {
        ASSERT_TRUE (rig.userFile.getParentDirectory().createDirectory());
        rig.userFile.deleteFile();
        ASSERT_TRUE (rig.userFile.create()); // replaceWithData would delete an empty file
        // An empty case skips the write and leaves the zero-length file that create made.
        ASSERT_TRUE (text.empty() || rig.userFile.replaceWithData (text.data(), text.size()));
        rig.reopen ({ rig.userFile, writeFileBytes, {} });

        // Unlike a missing file, an unreadable one is flagged, and its presets are not added.
        EXPECT_EQ (numPresets(), numFactory()) << why;
        EXPECT_TRUE (manager().isUserFileUnreadable()) << why;
        expectEveryChangeFails (why);
        // No backup appears, because every change was refused before anything was written.
        EXPECT_FALSE (presetBackupFile (rig.userFile).exists()) << why;
    }
}

// The file is damaged while the plug-in runs (another program, a sync tool, a hand edit): the
// presets read from it before stay, the current one stays current, and the file is never
// written until it reads again.
TEST_F (PresetUserFile, AFileThatBecomesUnreadableKeepsItsPresetsAndIsNeverWritten)
{
    saveTwo();
    const auto good = rig.userFileBytes();
    const auto text = good.toString().toStdString();

    const std::pair<const char*, std::string> damages[] = {
        { "truncated", text.substr (0, text.size() / 2) },
        { "not JSON", "These are my presets:\nFirst, Second\n" },
    };

    for (const auto& [why, damaged] : damages)
    {
        // Each damage starts from the good file and a fresh reload, with the second user preset
        // made current.
        ASSERT_TRUE (rig.userFile.replaceWithData (good.getData(), good.getSize()));
        manager().reloadUserPresets();
        manager().setCurrentPresetId (userId (1));
        ASSERT_FALSE (manager().isUserFileUnreadable());

        juce::MemoryBlock backup;
        // The backup comes from the second save in saveTwo.
        ASSERT_TRUE (presetBackupFile (rig.userFile).loadFileAsData (backup));
        const auto names = manager().presetNames;
        const auto current = manager().currentIndex.load();

        ASSERT_TRUE (rig.userFile.replaceWithData (damaged.data(), damaged.size()));
        // Reloading the damaged file must keep the list and the current index read earlier.
        manager().reloadUserPresets();

        EXPECT_TRUE (manager().isUserFileUnreadable()) << why;
        EXPECT_EQ (manager().presetNames, names) << why;
        EXPECT_EQ (manager().currentIndex.load(), current) << why;
        expectEveryChangeFails (why);

        juce::MemoryBlock backupAfter;
        ASSERT_TRUE (presetBackupFile (rig.userFile).loadFileAsData (backupAfter));
        EXPECT_EQ (backupAfter, backup) << why << ": the backup of the good file stays";
    }

    // Repaired, the file reads and takes changes again.
    ASSERT_TRUE (rig.userFile.replaceWithData (good.getData(), good.getSize()));
    // The save succeeds without a reload first, so a change reads the repaired file itself. Its
    // two presets plus the new one make three.
    EXPECT_GE (manager().saveUserPreset ("Third"), 0);
    EXPECT_FALSE (manager().isUserFileUnreadable());
    EXPECT_EQ (numPresets(), numFactory() + 3);
}

TEST_F (PresetUserFile, NumbersAFloatCannotHoldAreDroppedFromUserPresets)
{
    ASSERT_TRUE (rig.userFile.getParentDirectory().createDirectory());
    // 1e999 is beyond a double's range and -1e40 is beyond a float's (about 3.4e38), while drive's
    // 0.5 is ordinary.
    ASSERT_TRUE (rig.userFile.replaceWithText (
        R"({"presets": [{"id": "0000abcd", "name": "Wild", "parameters": {"f1Cutoff": 1e999, "volume": -1e40, "drive": 0.5}}]})"));
    rig.reopen ({ rig.userFile, writeFileBytes, {} });
    ASSERT_EQ (numPresets(), numFactory() + 1);

    rig.manager().selectPreset (numFactory());
    EXPECT_TRUE (rig.everyParameterFinite());
    auto* cutoff = rig.processor.apvts.getParameter ("f1Cutoff");
    // The dropped cutoff takes its default when the preset is applied.
    EXPECT_EQ (cutoff->getValue(), cutoff->getDefaultValue());
}

TEST_F (PresetUserFile, AFolderThatCannotBeCreatedReportsFailure)
{
    // Tests may run as root, where permissions do not stop a write; a regular file standing
    // where a folder must go stops it for everyone.
    const auto blocker = rig.folder.getChildFile ("Fennmoor");
    ASSERT_TRUE (blocker.replaceWithText ("in the way"));
    // The user file path is built inside rig.folder, where the blocker stands.
    rig.reopen ({ userPresetFileIn (rig.folder), writeFileBytes, {} });

    expectEveryChangeFails ("parent is a file");
    EXPECT_EQ (blocker.loadFileAsString(), "in the way");
}

// A named fault and the writer that acts it out, swapped in for writeFileBytes.
struct DiskFault
{
    const char* name;
    FileBytesWriter writer;
};

TEST_F (PresetUserFile, AFailingDiskNeverCostsTheUserTheirFile)
{
    saveTwo();
    const auto good = rig.userFileBytes();

    const DiskFault faults[] = {
        // The disk fills up halfway and says so.
        { "full disk",
          [] (const juce::File& f, const juce::MemoryBlock& bytes)
          {
              // Half the bytes reach the disk, and the write reports failure.
              f.replaceWithData (bytes.getData(), bytes.getSize() / 2);
              return false;
          } },
        // A write that claims success but leaves the file short (a lost flush).
        { "short write",
          [] (const juce::File& f, const juce::MemoryBlock& bytes)
          { return f.replaceWithData (bytes.getData(), bytes.getSize() - 40); } },
        // Claims success, but the bytes on disk are not the ones asked for.
        { "changed bytes",
          [] (const juce::File& f, const juce::MemoryBlock& bytes)
          {
              juce::MemoryBlock copy (bytes);
              // XOR with 0x20 flips one bit of the middle byte, so the file on disk differs while
              // the write reports success.
              static_cast<char*> (copy.getData())[copy.getSize() / 2] ^= 0x20;
              return f.replaceWithData (copy.getData(), copy.getSize());
          } },
        // Nothing can be written at all.
        { "no space", [] (const juce::File&, const juce::MemoryBlock&) { return false; } },
    };

    // Each fault strikes the new file's write, or only the backup's (a temporary ".bak" file).
    for (const bool strikeBackup : { false, true })
    {
        for (const auto& fault : faults)
        {
            // Faults reach only writes to the ".bak" file, or only writes to any other file; every
            // other write goes through writeFileBytes.
            const auto writer =
                [strikeBackup, faulty = fault.writer] (const juce::File& f, const juce::MemoryBlock& bytes)
            { return f.hasFileExtension (".bak") == strikeBackup ? faulty (f, bytes) : writeFileBytes (f, bytes); };
            const auto why = juce::String (fault.name) + (strikeBackup ? " (backup)" : " (new file)");

            rig.reopen ({ rig.userFile, writer, {} });
            // Reopening reads the good file written by saveTwo, so both user presets are there
            // before each fault.
            ASSERT_EQ (numPresets(), numFactory() + 2) << why;
            expectEveryChangeFails (why.toRawUTF8());
            // The user file must equal its good bytes after all three refused changes, whichever
            // write failed.
            EXPECT_EQ (rig.userFileBytes(), good) << why;
        }
    }

    // Once the disk works again the file takes changes.
    rig.reopen ({ rig.userFile, writeFileBytes, {} });
    // With the normal writer the same file accepts a change again.
    EXPECT_TRUE (manager().deleteUserPreset (userId (0)));
}

TEST_F (PresetUserFile, UpdateAndDeleteRefuseFactoryEmptyAndUnknownIds)
{
    saveTwo();
    const auto bytes = rig.userFileBytes();

    // Two factory ids, an empty id and an id held by no preset must all be refused, with the file
    // and the count unchanged.
    for (const auto* id : { "3fae9aea", "fd971b4b", "", "0badf00d" })
    {
        EXPECT_FALSE (manager().updateUserPreset (id, "X")) << id;
        EXPECT_FALSE (manager().deleteUserPreset (id)) << id;
    }
    EXPECT_EQ (rig.userFileBytes(), bytes);
    EXPECT_EQ (numPresets(), numFactory() + 2);
}

TEST_F (PresetUserFile, UpdateOverwritesTheSoundAndNameInPlace)
{
    saveTwo();
    const auto first = userId (0), second = userId (1);
    manager().selectPreset (numFactory() + 1);

    rig.setPlain ("f1Cutoff", 1500.0f);
    // The first preset is updated while the second is current.
    ASSERT_TRUE (manager().updateUserPreset (first, "First, brighter"));

    // The update keeps both ids and their order; only the first entry's name and values change.
    EXPECT_EQ (userId (0), first);
    EXPECT_EQ (userId (1), second);
    EXPECT_EQ (manager().presetNames[numFactory()], "First, brighter");
    EXPECT_EQ ((float) (double) parametersOf (manager().presets[numFactory()])["f1Cutoff"], rig.plain ("f1Cutoff"));
    EXPECT_EQ (manager().currentIndex.load(), numFactory() + 1) << "the current preset stays current";
}

TEST_F (PresetUserFile, DeletingTheCurrentPresetLeavesNoneAndOthersKeepTheirPlace)
{
    saveTwo();
    const auto second = userId (1);

    manager().selectPreset (numFactory() + 1);
    ASSERT_TRUE (manager().deleteUserPreset (userId (0)));
    EXPECT_EQ (numPresets(), numFactory() + 1);
    // Deleting the entry before the current one shifts the current index down by one, from
    // numFactory() + 1 to numFactory().
    EXPECT_EQ (manager().currentIndex.load(), numFactory()) << "the current one moved up a place";
    EXPECT_EQ (userId (0), second);

    ASSERT_TRUE (manager().deleteUserPreset (second));
    EXPECT_EQ (numPresets(), numFactory());
    // Deleting the current preset leaves no current preset and no preset id in the saved state.
    EXPECT_EQ (manager().currentIndex.load(), -1);
    EXPECT_EQ (rig.stateChunkPresetId(), "");
}

// Two instances on one file: each change reads the file afresh, so neither loses the other's.
TEST_F (PresetUserFile, TwoInstancesOnOneFileKeepEachOthersPresets)
{
    PresetRig other;
    other.reopen ({ rig.userFile, writeFileBytes, {} });

    ASSERT_GE (manager().saveUserPreset ("From A"), 0);
    // B's save reads the file afresh, so it keeps A's preset, and A's reload then finds both.
    ASSERT_GE (other.manager().saveUserPreset ("From B"), 0);

    manager().reloadUserPresets();
    EXPECT_EQ (numPresets(), numFactory() + 2);
    EXPECT_TRUE (manager().presetNames.contains ("From A"));
    EXPECT_TRUE (manager().presetNames.contains ("From B"));
}

/*
 * Checks how ThemeManager reads and writes its theme setting in a properties file, which palette
 * each theme id gives, how listeners learn of changes, and when a component counts as on the red
 * metal surface. Each fixture test gets a fresh temporary folder. writeSetting and storedValue
 * open that file with the manager's own settings options, so they read and write the same format
 * the manager does. Most tests build a manager on that file; the red metal test instead switches
 * the shared instance and restores its theme afterwards.
 */
#include <gtest/gtest.h>
#include "editor/ThemeManager.h"
#include "processor/UserDataFolder.h"
#include "support/AssertionLogger.h"
#include "support/ScopedTempFolder.h"

#include <vector>

namespace
{
// Each test keeps its settings file in a fresh folder of its own.
class ThemeSettingsFile : public ::testing::Test
{
protected:
    // Writes through a separate PropertiesFile and saves at once, so a manager built afterwards
    // reads the value from disk.
    void writeSetting (const juce::String& key, const juce::var& value)
    {
        juce::PropertiesFile settings (file, ThemeManager::settingsOptions());
        settings.setValue (key, value);
        ASSERT_TRUE (settings.save());
    }

    juce::String storedValue (const juce::String& key)
    {
        juce::PropertiesFile settings (file, ThemeManager::settingsOptions());
        // <missing> marks an absent key, so it is never confused with a value the manager saved.
        return settings.getValue (key, "<missing>");
    }

    // Declared before folder and file, which are initialised from it in declaration order.
    ScopedTempFolder scratch{ "theme-settings" };
    const juce::File& folder = scratch.get();
    // Tests may point file into subfolders before building a manager.
    juce::File file = folder.getChildFile ("Tarnwick.ui.props");
};

struct CountingListener : ThemeManager::Listener
{
    void themeChanged() override { ++calls; }
    int calls = 0;
};

void expectOpaqueColours (const ThemePalette& p)
{
    // A listed colour that is not fully opaque is treated as unset.
    for (auto c :
         { p.c0, p.c1, p.c2, p.c3, p.c4, p.c5, p.c6, p.c7, p.c8, p.c10, p.c15, p.c16, p.c17, p.c18, p.c19, p.c21 })
        EXPECT_TRUE (c.isOpaque()) << p.name << " has an unset colour";
}
} // namespace

TEST_F (ThemeSettingsFile, WithoutAFileTheManagerStartsInThemeThreeAndWritesNothing)
{
    ThemeManager manager (file);

    // Without a file the default is theme 3 with the Dark Juice palette, and setTheme alone never
    // creates the file.
    EXPECT_EQ (manager.themeId, 3);
    EXPECT_EQ (manager.palette.name, "Dark Juice");
    EXPECT_FALSE (manager.developmentMode);
    manager.setTheme (2);
    EXPECT_FALSE (file.exists()) << "switching does not save";
}

TEST_F (ThemeSettingsFile, StoredThemeTextChoosesThemeAndPalette)
{
    struct Case
    {
        const char* stored;
        int themeId;
        const char* paletteName;
    };
    // 1 and 3 both give Dark Juice, and 2 gives Light. Any other text, including 0, 7, negative,
    // non-numeric or empty, falls back to theme 3.
    const Case cases[] = {
        { "2", 2, "Light" },      { "1", 1, "Dark Juice" },  { "3", 3, "Dark Juice" },   { "0", 3, "Dark Juice" },
        { "7", 3, "Dark Juice" }, { "-1", 3, "Dark Juice" }, { "abc", 3, "Dark Juice" }, { "", 3, "Dark Juice" },
    };
    for (const auto& c : cases)
    {
        writeSetting ("theme", juce::String (c.stored));
        ThemeManager manager (file);
        EXPECT_EQ (manager.themeId, c.themeId) << "stored \"" << c.stored << "\"";
        EXPECT_EQ (manager.palette.name, c.paletteName) << "stored \"" << c.stored << "\"";
    }
}

TEST_F (ThemeSettingsFile, MalformedFileGivesDefaults)
{
    // The file ends mid-attribute and cannot be parsed, so the manager falls back to theme 3 with
    // development mode off.
    ASSERT_TRUE (file.replaceWithText ("<PROPERTIES><VALUE name=\"theme\" val="));
    ThemeManager manager (file);
    EXPECT_EQ (manager.themeId, 3);
    EXPECT_FALSE (manager.developmentMode);
}

TEST_F (ThemeSettingsFile, SavingWritesTheThemeAndKeepsDevelopmentMode)
{
    writeSetting ("developmentMode", true);
    ThemeManager manager (file);
    ASSERT_TRUE (manager.developmentMode);

    manager.setTheme (2);
    // saveSettings writes both keys: the new theme as 2, and developmentMode as 1, the stored form
    // of the true it loaded.
    manager.saveSettings();

    EXPECT_EQ (storedValue ("theme"), "2");
    EXPECT_EQ (storedValue ("developmentMode"), "1");
    EXPECT_EQ (ThemeManager (file).themeId, 2);
}

TEST_F (ThemeSettingsFile, SavingCreatesMissingFolders)
{
    // Neither the Fennmoor folder nor the file exists yet; saving must create the folder and write
    // the defaults 3 and 0.
    file = folder.getChildFile ("Fennmoor").getChildFile ("Tarnwick.ui.props");
    ThemeManager manager (file);
    manager.saveSettings();
    EXPECT_EQ (storedValue ("theme"), "3");
    EXPECT_EQ (storedValue ("developmentMode"), "0");
}

TEST_F (ThemeSettingsFile, AnUnwritableFileLeavesTheThemeSwitched)
{
    // A plain file named blocker sits where the folder should be, so the save cannot create the
    // path; the switched theme still stays in memory.
    file = folder.getChildFile ("blocker").getChildFile ("Tarnwick.ui.props");
    ASSERT_TRUE (folder.getChildFile ("blocker").replaceWithText ("a file, not a folder"));
    ThemeManager manager (file);
    manager.setTheme (1);
    manager.saveSettings();
    EXPECT_EQ (manager.themeId, 1);
    EXPECT_FALSE (file.exists());
}

TEST (ThemeSettingsLocation, SettingsFileSitsBesideTheUserDataFolderInTheConfigFolder)
{
    const auto file = ThemeManager::defaultSettingsFile();
    // The settings file is a sibling of the user data folder, inside ~/.config/Fennmoor.
    EXPECT_EQ (file, userDataFolder().getParentDirectory().getChildFile ("Tarnwick.ui.props"));
    EXPECT_EQ (file.getParentDirectory().getFileName(), "Fennmoor");
    EXPECT_EQ (file.getParentDirectory().getParentDirectory(), juce::File ("~").getChildFile (".config"));
}

TEST (ThemePalettes, EveryColourIsSetAndThePalettesDiffer)
{
    const auto dark = makeDarkJuicePalette();
    const auto light = makeLightPalette();
    expectOpaqueColours (dark);
    expectOpaqueColours (light);
    EXPECT_EQ (dark.name, "Dark Juice");
    EXPECT_EQ (light.name, "Light");
    // c6 must differ between the two palettes, and within each palette it must differ from c2.
    EXPECT_NE (dark.c6, light.c6) << "text must contrast with each palette's panels";
    EXPECT_NE (dark.c2, dark.c6);
    EXPECT_NE (light.c2, light.c6);
}

TEST_F (ThemeSettingsFile, NotificationsFollowChangesOnly)
{
    struct Case
    {
        int from, to, expectedId, expectedCalls;
    };
    // Setting the current id again does not notify. An out-of-range id such as 5 or 0 is stored as
    // 3, and even from 3 it notifies once.
    const Case cases[] = {
        { 3, 3, 3, 0 }, { 3, 5, 3, 1 }, // an unknown id is stored as 3 again, and still notifies once
        { 3, 0, 3, 1 }, { 3, 2, 2, 1 }, { 2, 1, 1, 1 }, { 1, 1, 1, 0 },
    };
    for (const auto& c : cases)
    {
        ThemeManager manager (file);
        manager.setTheme (c.from);
        CountingListener listener;
        manager.addListener (&listener);
        manager.setTheme (c.to);
        EXPECT_EQ (manager.themeId, c.expectedId) << c.from << " -> " << c.to;
        EXPECT_EQ (listener.calls, c.expectedCalls) << c.from << " -> " << c.to;
        EXPECT_EQ (manager.palette.name, c.expectedId == 2 ? "Light" : "Dark Juice");
        manager.removeListener (&listener);
    }
}

TEST_F (ThemeSettingsFile, ListenerListIgnoresDuplicatesNullsAndStrangers)
{
    // Kept alive for the whole test, so an assertion raised by the null add is expected rather
    // than failing the test.
    ExpectedAssertions nullListener;
    ThemeManager manager (file);
    CountingListener listener, stranger;
    manager.addListener (&listener);
    manager.addListener (&listener);
    manager.addListener (nullptr);
    manager.removeListener (&stranger);
    manager.removeListener (nullptr);

    manager.setTheme (1);
    // The duplicate add leaves a single entry, so one change gives exactly one call.
    EXPECT_EQ (listener.calls, 1);

    manager.removeListener (&listener);
    manager.setTheme (2);
    EXPECT_EQ (listener.calls, 1);
}

TEST_F (ThemeSettingsFile, EveryListenerFollowsEvenWhenOneLeavesDuringTheCall)
{
    struct LeavingListener : ThemeManager::Listener
    {
        explicit LeavingListener (ThemeManager& m)
            : manager (m)
        {
        }
        void themeChanged() override
        {
            ++calls;
            // Removing itself from inside the callback must not make the manager skip the next
            // listener or call this one again.
            manager.removeListener (this);
        }
        ThemeManager& manager;
        int calls = 0;
    };

    ThemeManager manager (file);
    CountingListener first, last;
    LeavingListener leaving (manager);
    manager.addListener (&first);
    manager.addListener (&leaving);
    manager.addListener (&last);

    manager.setTheme (2);
    manager.setTheme (1);

    EXPECT_EQ (first.calls, 2);
    EXPECT_EQ (leaving.calls, 1);
    // last is still called on both changes, even though leaving removed itself during the first.
    EXPECT_EQ (last.calls, 2);
}

TEST (RedMetalSurface, OnlyThemeThreeTurnsThePropertyIntoRedMetal)
{
    // Uses the shared instance, so the test saves its theme here and restores it at the end.
    auto* themes = ThemeManager::getInstance();
    const int before = themes->themeId;

    juce::Component editor, page, knob, elsewhere;
    editor.addChildComponent (page);
    page.addChildComponent (knob);
    // The flag is set only on the top component: knob, two levels below, still counts, while
    // elsewhere has no flagged ancestor.
    editor.getProperties().set ("redMetalSurface", true);

    for (int theme : { 1, 2, 3 })
    {
        themes->setTheme (theme);
        const bool expected = theme == 3;
        EXPECT_EQ (isOnRedMetalSurface (&editor), expected) << "theme " << theme;
        EXPECT_EQ (isOnRedMetalSurface (&knob), expected) << "theme " << theme;
        EXPECT_FALSE (isOnRedMetalSurface (&elsewhere));
        EXPECT_FALSE (isOnRedMetalSurface (nullptr));
    }

    themes->setTheme (3);
    // With the flag false, theme 3 alone does not make a descendant count.
    editor.getProperties().set ("redMetalSurface", false);
    EXPECT_FALSE (isOnRedMetalSurface (&knob));
    themes->setTheme (before);
}

/*
 * Holds the process-wide theme, builds the palette that goes with it, and persists the choice and
 * the development-mode flag in a properties file. A manager reads its file once when it is built,
 * and saveSettings writes it back; between the two, only setTheme changes the theme, switching the
 * palette through applyTheme and then notifying listeners. Ids other than light or dark are stored
 * as theme 3, which shares the dark palette.
 */
#include "editor/ThemeManager.h"

#include "processor/UserDataFolder.h"

#include <array>

namespace
{
const char* const themeKey = "theme";
const char* const developmentModeKey = "developmentMode";

// The sixteen colours in field order: c0..c8, c10, c15..c19, c21.
ThemePalette makePalette (const char* name, const std::array<juce::uint32, 16>& argb)
{
    ThemePalette p;
    p.name = name;
    // The order of this table must match the order of the colour arrays passed in; both have
    // sixteen entries.
    juce::Colour* fields[] = { &p.c0, &p.c1,  &p.c2,  &p.c3,  &p.c4,  &p.c5,  &p.c6,  &p.c7,
                               &p.c8, &p.c10, &p.c15, &p.c16, &p.c17, &p.c18, &p.c19, &p.c21 };
    for (size_t i = 0; i < argb.size(); ++i)
        *fields[i] = juce::Colour (argb[i]);
    return p;
}
} // namespace

ThemePalette makeDarkJuicePalette()
{
    return makePalette ("Dark Juice",
                        { 0xff323e44, 0xff323e44, 0xff202036, 0xff3a3a5c, 0xff404060, 0xff555577, 0xffc8c8d8,
                          0xffc8c8d8, 0xff888898, 0xff00d4ff, 0xffe04848, 0xffffd84a, 0xff3a3a5c, 0xff555577,
                          0xff00d4ff, 0xff2a2a44 });
}

ThemePalette makeLightPalette()
{
    return makePalette ("Light",
                        { 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffa8b8d4, 0xffc8d8e8, 0xff1f3a5c,
                          0xff1f3a5c, 0xff6080a0, 0xff2070d0, 0xfff44336, 0xffff9800, 0xffffffff, 0xff7090b8,
                          0xff2070d0, 0xffe6ecf5 });
}

ThemeManager* ThemeManager::getInstance()
{
    // A function-local static, built on first use with the default settings file and destroyed at
    // program exit.
    static ThemeManager instance (defaultSettingsFile());
    return &instance;
}

ThemeManager::ThemeManager (const juce::File& file)
    : palette (makeDarkJuicePalette())
    , settingsFile (file)
{
    // A settings object lives only for one read or write; reading never creates the file.
    juce::PropertiesFile settings (settingsFile, settingsOptions());
    const int id = settings.getIntValue (themeKey, ThemeIds::veduvOzuze);
    // The members already hold theme 3 and its palette, so applyTheme is only needed for a
    // different stored id.
    if (id != themeId)
        applyTheme (id);
    developmentMode = settings.getBoolValue (developmentModeKey, false);
}

ThemeManager::~ThemeManager() { listeners.clear(); }

void ThemeManager::applyTheme (ThemeId id)
{
    themeId = id;
    // Only the light theme has its own palette; dark and theme 3 both use the dark palette and
    // differ only in themeId.
    if (id == ThemeIds::light)
    {
        palette = makeLightPalette();
        return;
    }
    // Any id other than 1 or 2 is stored as theme 3, so themeId always holds a known id.
    if (id != ThemeIds::dark)
        themeId = ThemeIds::veduvOzuze;
    palette = makeDarkJuicePalette();
}

void ThemeManager::setTheme (ThemeId id)
{
    if (id == themeId)
        return;
    applyTheme (id);
    // GCC 12 mistakes the list's safe-iteration bookkeeping for a dangling pointer.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdangling-pointer")
    listeners.call ([] (Listener& l) { l.themeChanged(); });
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

void ThemeManager::saveSettings()
{
    juce::PropertiesFile settings (settingsFile, settingsOptions());
    // Each write opens a fresh settings object over the file, so a change made outside this
    // manager is not overwritten by a stale cache.
    settings.setValue (themeKey, themeId);
    settings.setValue (developmentModeKey, developmentMode);
    settings.saveIfNeeded();
}

void ThemeManager::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);
}

void ThemeManager::removeListener (Listener* listener) { listeners.remove (listener); }

juce::PropertiesFile::Options ThemeManager::settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Tarnwick";
    options.filenameSuffix = ".ui.props";
    options.folderName = "Fennmoor";
    options.osxLibrarySubFolder = "Application Support";
    return options;
}

juce::File ThemeManager::defaultSettingsFile()
{
#if JUCE_LINUX || JUCE_BSD
    const auto options = settingsOptions();
    // On Linux and BSD the file sits in the parent of the user-data folder, named from the
    // application name and the ".ui.props" suffix.
    return userDataFolder().getParentDirectory().getChildFile (options.applicationName + options.filenameSuffix);
#else
    return settingsOptions().getDefaultFile();
#endif
}

bool isOnRedMetalSurface (const juce::Component* component)
{
    if (ThemeManager::getInstance()->themeId != ThemeIds::veduvOzuze)
        return false;
    // Walks up from the component through every parent, so setting the property on one container
    // covers all its children.
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (static_cast<bool> (c->getProperties().getWithDefault ("redMetalSurface", false)))
            return true;
    return false;
}

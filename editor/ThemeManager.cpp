#include "editor/ThemeManager.h"

#include "processor/UserDataFolder.h"

ThemePalette makeDarkJuicePalette()
{
    ThemePalette p;
    p.name = "Dark Juice";
    p.c0 = juce::Colour (0xff323e44);
    p.c1 = juce::Colour (0xff323e44);
    p.c2 = juce::Colour (0xff202036);
    p.c3 = juce::Colour (0xff3a3a5c);
    p.c4 = juce::Colour (0xff404060);
    p.c5 = juce::Colour (0xff555577);
    p.c6 = juce::Colour (0xffc8c8d8);
    p.c7 = juce::Colour (0xffc8c8d8);
    p.c8 = juce::Colour (0xff888898);
    p.c10 = juce::Colour (0xff00d4ff);
    p.c15 = juce::Colour (0xffe04848);
    p.c16 = juce::Colour (0xffffd84a);
    p.c17 = juce::Colour (0xff3a3a5c);
    p.c18 = juce::Colour (0xff555577);
    p.c19 = juce::Colour (0xff00d4ff);
    p.c21 = juce::Colour (0xff2a2a44);
    return p;
}

ThemePalette makeLightPalette()
{
    ThemePalette p;
    p.name = "Light";
    p.c0 = juce::Colour (0xffffffff);
    p.c1 = juce::Colour (0xffffffff);
    p.c2 = juce::Colour (0xffffffff);
    p.c3 = juce::Colour (0xffffffff);
    p.c4 = juce::Colour (0xffa8b8d4);
    p.c5 = juce::Colour (0xffc8d8e8);
    p.c6 = juce::Colour (0xff1f3a5c);
    p.c7 = juce::Colour (0xff1f3a5c);
    p.c8 = juce::Colour (0xff6080a0);
    p.c10 = juce::Colour (0xff2070d0);
    p.c15 = juce::Colour (0xfff44336);
    p.c16 = juce::Colour (0xffff9800);
    p.c17 = juce::Colour (0xffffffff);
    p.c18 = juce::Colour (0xff7090b8);
    p.c19 = juce::Colour (0xff2070d0);
    p.c21 = juce::Colour (0xffe6ecf5);
    return p;
}

namespace
{
const char* const themeKey = "theme";
const char* const developmentModeKey = "developmentMode";
} // namespace

ThemeManager* ThemeManager::getInstance()
{
    static ThemeManager instance (defaultSettingsFile());
    return &instance;
}

ThemeManager::ThemeManager (const juce::File& file)
    : palette (makeDarkJuicePalette()), settingsFile (file)
{
    // A settings object lives only for one read or write; reading never creates the file.
    juce::PropertiesFile settings (settingsFile, settingsOptions());
    const int id = settings.getIntValue (themeKey, ThemeIds::veduvOzuze);
    if (id != themeId)
        applyTheme (id);
    developmentMode = settings.getBoolValue (developmentModeKey, false);
}

ThemeManager::~ThemeManager()
{
    listeners.clear();
}

void ThemeManager::applyTheme (ThemeId id)
{
    themeId = id;
    if (id == ThemeIds::light)
    {
        palette = makeLightPalette();
        return;
    }
    if (id != ThemeIds::dark)
        themeId = ThemeIds::veduvOzuze;
    palette = makeDarkJuicePalette();
}

void ThemeManager::setTheme (ThemeId id)
{
    if (id == themeId)
        return;
    applyTheme (id);
    listeners.call ([] (Listener& l) { l.themeChanged(); });
}

void ThemeManager::saveSettings()
{
    juce::PropertiesFile settings (settingsFile, settingsOptions());
    settings.setValue (themeKey, themeId);
    settings.setValue (developmentModeKey, developmentMode);
    settings.saveIfNeeded();
}

void ThemeManager::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);
}

void ThemeManager::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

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
    return userDataFolder().getParentDirectory()
        .getChildFile (settingsOptions().applicationName + settingsOptions().filenameSuffix);
   #else
    return settingsOptions().getDefaultFile();
   #endif
}

bool isOnRedMetalSurface (const juce::Component* component)
{
    if (ThemeManager::getInstance()->themeId != ThemeIds::veduvOzuze)
        return false;
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (static_cast<bool> (c->getProperties().getWithDefault ("redMetalSurface", false)))
            return true;
    return false;
}

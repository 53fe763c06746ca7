#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

// 1 "Dark", 2 "Light", 3 "Veduv Ozuze" (the "Dark Juice" colours plus the red-metal and wood
// look). Any other id is never kept: it becomes 3 wherever an id is taken in.
using ThemeId = int;

namespace ThemeIds
{
constexpr ThemeId dark = 1;
constexpr ThemeId light = 2;
constexpr ThemeId veduvOzuze = 3;
} // namespace ThemeIds

// The colours every painting routine of the editor reads at paint time.
struct ThemePalette
{
    juce::String name; // "Dark Juice" or "Light"
    juce::Colour c0; // window background (editor and canvas without faceplate)
    juce::Colour c1; // page background, tab colours, effect-chain boxes
    juce::Colour c2; // panel fill: canvas panels, strip, dialogs, front tab
    juce::Colour c3; // control background: combos, buttons, toggles, menus, back tabs
    juce::Colour c4; // outlines; display centre lines and grid; tab outline in "Light"
    juce::Colour c5; // inactive display curves; tab outline in "Dark Juice"
    juce::Colour c6; // text everywhere
    juce::Colour c7; // combo-box arrow colour id
    juce::Colour c8; // secondary display text and lines
    juce::Colour c10; // accent
    juce::Colour c15; // danger
    juce::Colour c16; // second accent (filter 2 curve)
    juce::Colour c17; // slider track, rotary outline, flat knob body
    juce::Colour c18; // flat knob rim
    juce::Colour c19; // rotary fill
    juce::Colour c21; // highlight: popup item, selected dropdown row
};

ThemePalette makeDarkJuicePalette();
ThemePalette makeLightPalette();

// The one process-wide keeper of the current theme and its palette. It tells its listeners
// when the theme changes and reads and writes the choice in the per-user UI settings file
// (~/.config/Fennmoor/Tarnwick.ui.props on Linux). Message thread only.
class ThemeManager
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // Called after the palette has been switched.
        virtual void themeChanged() = 0;
    };

    // The instance of the process, built (and its settings read) on the first call.
    static ThemeManager* getInstance();

    // A manager over the given settings file, read at once. Lets tests keep their own file:
    // test processes run in parallel and share one home folder.
    explicit ThemeManager (const juce::File& settingsFile);
    ~ThemeManager();

    // Switches theme and palette and notifies every listener; the same id does nothing. An
    // unknown id gives theme 3. Does not save.
    void setTheme (ThemeId id);

    // Writes "theme" and "developmentMode" to the settings file now; a failed write is ignored.
    void saveSettings();

    // Null and listeners already registered are ignored; removing an absent one does nothing.
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    const juce::File& getSettingsFile() const noexcept { return settingsFile; }

    // The framework's options of the settings file (name, suffix, folder, XML, 3000 ms delay).
    static juce::PropertiesFile::Options settingsOptions();
    // Where the process's manager keeps its settings: beside the user-data folder on Linux
    // (the framework's own default there is a dot-folder in the home folder).
    static juce::File defaultSettingsFile();

    // Read directly by painting code; written only through setTheme and the settings file.
    ThemeId themeId = ThemeIds::veduvOzuze;
    ThemePalette palette;
    bool developmentMode = false;

private:
    void applyTheme (ThemeId id);

    juce::File settingsFile;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (ThemeManager)
};

// True when the current theme is 3 and the component or one of its parents carries the
// property "redMetalSurface" set true: such components draw in the red-metal and wood style.
bool isOnRedMetalSurface (const juce::Component* component);

// Opens the editor in a window and renders every page in every theme at the display scales
// 1, 1.5 and 2, the dropdown lists and the save-preset dialog in every theme, then the display
// panel of every page in every theme at scale 2, once silent and once while a note is held
// (blocks rendered on a thread of their own at the pace of real time), into PNG files, for
// people to look at. Exits non-zero when an image is blank (one colour only), when an area that
// shows text (the strip, the tab bar, the preset box, an open list, the dialog) has no ink, or
// when an image cannot be written.
//
//     tarnwick_screenshots <output folder>

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "BlockPacer.h"
#include "XErrorHandler.h"
#include "editor/HelpTexts.h"
#include "editor/PluginEditor.h"
#include "editor/SavePresetDialog.h"
#include "editor/ThemeManager.h"
#include "pages/OscTab.h"
#include "processor/ModTargetTable.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetManager.h"
#include "support/MessagePump.h"

namespace
{
bool isBlank (const juce::Image& image)
{
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            if (colours.insert (image.getPixelAt (x, y).getARGB()).second && colours.size() > 1)
                return false;
    return true;
}

// True when the area holds marks that stand out from its most common colour: text drawn in it.
bool hasInk (const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection (image.getBounds());
    std::map<juce::uint32, int> counts;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ++counts[image.getPixelAt (x, y).getARGB()];
    if (counts.empty())
        return false;
    const auto background =
        juce::Colour (std::max_element (counts.begin(), counts.end(),
                                        [] (const auto& a, const auto& b) { return a.second < b.second; })
                          ->first);
    int ink = 0;
    for (const auto& [argb, count] : counts)
        if (std::abs (juce::Colour (argb).getPerceivedBrightness() - background.getPerceivedBrightness()) > 0.2f)
            ink += count;
    return ink >= 20;
}

// Where components that show text lie in an image of the editor taken at the given scale.
std::vector<juce::Rectangle<int>> textAreas (SynthAudioProcessorEditor& editor,
                                             std::initializer_list<juce::Component*> components, float scale)
{
    std::vector<juce::Rectangle<int>> areas;
    for (auto* component : components)
        if (component != nullptr && component->isShowing())
            // Inset, so that an outline alone does not pass for text.
            areas.push_back ((editor.getLocalArea (component, component->getLocalBounds()).toFloat() * scale)
                                 .reduced (4.0f * scale)
                                 .toNearestInt());
    return areas;
}

void setParameter (SynthAudioProcessor& processor, const char* id, int plainValue)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) plainValue));
}

// Writes the image as a PNG; false (with a report) when it is blank, a text area in it has no
// ink, or it cannot be written.
bool writeScreenshot (const juce::Image& image, const juce::File& file,
                      const std::vector<juce::Rectangle<int>>& textAreasToCheck)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    if (isBlank (image) || ! out.openedOk() || ! png.writeImageToStream (image, out))
    {
        std::cerr << (isBlank (image) ? "blank image: " : "cannot write: ") << file.getFileName() << "\n";
        return false;
    }
    for (const auto& area : textAreasToCheck)
    {
        if (! hasInk (image, area))
        {
            std::cerr << "text area without ink at " << area.toString() << ": " << file.getFileName() << "\n";
            return false;
        }
    }
    return true;
}

// The editor at display scale 1.5 once the message loop has settled, as <prefix>-<what>-theme<n>.png.
// Returns 1 when the image is blank, the open list or dialog shows no text, or the image cannot
// be written, else 0.
int shootTheme (SynthAudioProcessorEditor& editor, const juce::File& folder, const juce::String& prefix,
                const char* what, int& written)
{
    pumpMessagesFor (150);
    const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.5f);
    const auto theme = ThemeManager::getInstance()->themeId;
    const auto name = prefix + "-" + what + "-theme" + juce::String (theme) + ".png";
    const auto shown = textAreas (
        editor,
        { editor.comboPanel.get(), editor.groupedPanel.get(), editor.presetPanel.get(), editor.savePresetDialog.get() },
        1.5f);
    if (shown.empty())
    {
        std::cerr << "no list or dialog open: " << name << "\n";
        return 1;
    }
    if (! writeScreenshot (image, folder.getChildFile (name), shown))
        return 1;
    ++written;
    return 0;
}

// An open combo list, a modulation-target list and the preset list, on the oscillator page, in
// the current theme. The combo and target boxes stand where a page would put them.
int renderDropdowns (SynthAudioProcessorEditor& editor, const juce::File& folder, int& written)
{
    editor.tabs.setCurrentTabIndex (tabIndexOf (MainPage::oscillators));
    PanelComboBox wave;
    wave.addItemList ({ "Sine", "Triangle", "Ramp Up", "Ramp Down", "Square", "Sample & Hold" }, 1);
    wave.setSelectedId (3, juce::dontSendNotification);
    wave.setBounds (120, 150, 110, 22);
    editor.canvas.addAndMakeVisible (wave);
    editor.registerComboHelp (&wave,
                              [] (const juce::String& item) {
                                  return HelpMessage{ "LFO Wave: " + item, optionHelpKey ("lfoWave", item) };
                              });
    juce::ComboBox target;
    fillModTargetComboBox (target);
    target.setSelectedId (12, juce::dontSendNotification);
    target.setBounds (640, 330, 120, 22);
    editor.canvas.addAndMakeVisible (target);

    int failures = 0;
    auto shoot = [&] (const char* kind, std::function<void()> open, std::function<void()> close)
    {
        open();
        failures += shootTheme (editor, folder, "dropdown", kind, written);
        close();
        pumpMessagesFor (50);
    };
    shoot (
        "combo",
        [&]
        {
            wave.showPopup();
            editor.comboPanel->getList().selectRow (4);
        },
        [&] { editor.closeComboDropdown (-1); });
    shoot (
        "grouped", [&] { editor.showGroupedDropdown (&target, "LFO 1 Target"); },
        [&] { editor.closeGroupedDropdown (-1); });
    shoot (
        "preset", [&] { editor.showPresetDropdown(); }, [&] { editor.closePresetDropdown (-1); });

    editor.canvas.removeChildComponent (&wave);
    editor.canvas.removeChildComponent (&target);
    return failures;
}

// The save-preset dialog over the oscillator page in the current theme: saving a new preset,
// editing a user preset, and the delete question.
int renderSaveDialog (SynthAudioProcessorEditor& editor, const juce::File& folder, int& written)
{
    editor.tabs.setCurrentTabIndex (tabIndexOf (MainPage::oscillators));
    auto& presets = *editor.processor.presetManager;
    auto& dialog = *editor.savePresetDialog;
    int failures = 0;
    auto shoot = [&] (const char* state) { failures += shootTheme (editor, folder, "save-dialog", state, written); };

    editor.presetBox.setSelectedId (presets.presetIds.indexOf (PresetManager::defaultPresetId) + 1,
                                    juce::sendNotificationSync);
    editor.saveButton.triggerClick();
    pumpMessagesFor (50);
    dialog.nameEditor.insertTextAtCaret ("Glass Choir");
    shoot ("save");
    dialog.cancelButton.triggerClick();

    const int user = presets.numFactoryPresets; // the one user preset
    editor.presetBox.setSelectedId (user + 1, juce::sendNotificationSync);
    editor.saveButton.triggerClick();
    pumpMessagesFor (50);
    shoot ("edit");
    dialog.deleteButton.triggerClick();
    shoot ("delete");
    dialog.cancelButton.triggerClick();
    pumpMessagesFor (50);
    return failures;
}

int renderAll (const juce::File& folder)
{
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    SynthAudioProcessor processor;
    // User presets of its own, in a folder thrown away afterwards, with one preset to edit.
    const auto presetFolder = juce::File::createTempFile ("tarnwick-screens");
    UserPresetStorage storage;
    storage.file = userPresetFileIn (presetFolder);
    processor.presetManager = std::make_unique<PresetManager> (processor, storage);
    auto& manager = *processor.presetManager;
    const int edited = manager.saveUserPreset ("Late Night Keys");
    bool saved = edited >= 0;
    // Names in scripts the interface family lacks, for the preset list (Japanese, Russian, Arabic).
    for (const auto* name : { "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xe3\x83\x91\xe3\x83\x83\xe3\x83\x89",
                              "\xd0\xa2\xd1\x91\xd0\xbf\xd0\xbb\xd1\x8b\xd0\xb9 \xd0\xb1\xd0\xb0\xd1\x81",
                              "\xd8\xb5\xd9\x88\xd8\xaa \xd8\xaf\xd8\xa7\xd9\x81\xd8\xa6" })
        saved = saved && manager.saveUserPreset (juce::CharPointer_UTF8 (name)) >= 0;
    if (! saved)
    {
        std::cerr << "cannot write the user presets to " << presetFolder.getFullPathName() << "\n";
        return 1;
    }
    manager.setCurrentPresetId (manager.presetIds[edited]);
    std::unique_ptr<SynthAudioProcessorEditor> editor (
        dynamic_cast<SynthAudioProcessorEditor*> (processor.createEditor()));
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable);
    editor->setVisible (true);
    pumpMessagesFor (300);

    // The oscillator page also with its third oscillator chosen, the filters page with both
    // routings that lay out differently, the FX page with the dials of two modulation types and
    // reverb modes, the EQ with every band on.
    struct Shot
    {
        MainPage page;
        const char* variant;
        int routing = 2; // parallel
        int oscillator = 1;
        int modType = 0; // Chorus
        int reverbMode = 0; // Hall
    };
    const int serial = 3, phaser = 2, gated = 6;
    using P = MainPage;
    const Shot shots[] = { { P::oscillators, "" },
                           { P::oscillators, "-osc3", 2, 3 },
                           { P::filters, "-parallel" },
                           { P::filters, "-serial", serial },
                           { P::effects, "" },
                           { P::effects, "-phaser-gated", 2, 1, phaser, gated },
                           { P::eq, "" },
                           { P::lfos, "" },
                           { P::envelopes, "" },
                           { P::settings, "" } };
    for (const auto* band : { "eqLowEnable", "eqMidEnable", "eqMid2Enable", "eqHighEnable" })
        setParameter (processor, band, 1);
    // The LFOs page with LFO 1 synced (Rate dial) and LFO 2 free (Speed knob), both aimed.
    setParameter (processor, "lfo2Sync", 0);
    setParameter (processor, "lfo1Target", 31);
    setParameter (processor, "lfo2Target", 1);
    setParameter (processor, "modEnv1Target", 23);

    auto& themes = *ThemeManager::getInstance();
    const auto startTheme = themes.themeId;
    // File names: the tab names in lower case.
    const auto pageName = [] (int page) { return juce::String (mainPageNames[(size_t) page]).toLowerCase(); };
    int failures = 0, written = 0;

    for (const auto theme : { ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze })
    {
        themes.setTheme (theme); // never saved: the user's choice stays as it was
        for (const auto& shot : shots)
        {
            const int page = tabIndexOf (shot.page);
            setParameter (processor, "filterRouting", shot.routing);
            setParameter (processor, "modType", shot.modType);
            setParameter (processor, "reverbMode", shot.reverbMode);
            editor->oscTab->pageSelector.setSelectedId (shot.oscillator, juce::sendNotificationSync);
            editor->tabs.setCurrentTabIndex (page);
            editor->showMessage ("Randomized everything.", "action.randomize");
            pumpMessagesFor (120);
            for (const float scale : { 1.0f, 1.5f, 2.0f })
            {
                const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, scale);
                const auto name = pageName (page) + shot.variant + "-theme" + juce::String (theme) + "-x"
                    + juce::String (scale, 1).replaceCharacter ('.', '_') + ".png";
                const auto text = textAreas (
                    *editor, { &editor->messageStrip, &editor->tabs.getTabbedButtonBar(), &editor->presetBox }, scale);
                if (writeScreenshot (image, folder.getChildFile (name), text))
                    ++written;
                else
                    ++failures;
            }
        }
        editor->oscTab->pageSelector.setSelectedId (1, juce::sendNotificationSync);
        failures += renderDropdowns (*editor, folder, written);
        failures += renderSaveDialog (*editor, folder, written);
    }

    // The display panel of every page, silent and with a held note.
    auto set = [&processor] (const char* id, float plainValue)
    {
        if (auto* parameter = processor.apvts.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    };
    set ("arpEnable", 0.0f);
    set ("lfo1Depth", 0.6f);
    set ("modEnv1Depth", 0.6f);
    set ("lfo1Mode", 1.0f); // "Retrigger": the LFO display follows the playing voice
    std::vector<juce::Image> displayImages;
    {
        BlockPacer pacer (processor);
        for (const bool held : { false, true })
        {
            if (held)
                processor.keyboardState.noteOn (1, 57, 0.8f);
            for (const auto theme : { ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze })
            {
                themes.setTheme (theme);
                for (int page = 0; page < numMainPages; ++page)
                {
                    editor->tabs.setCurrentTabIndex (page);
                    pumpMessagesFor (400); // the analyser needs a full window, the scales settle
                    auto& panel = editor->displayPanel;
                    const auto area = editor->getLocalArea (&panel, panel.getLocalBounds()).expanded (6);
                    const auto image = editor->createComponentSnapshot (area, true, 2.0f);
                    displayImages.push_back (image);
                    const auto name = "display-" + pageName (page) + "-theme" + juce::String (theme)
                        + (held ? "-note" : "-silent") + ".png";
                    if (writeScreenshot (image, folder.getChildFile (name), {}))
                        ++written;
                    else
                        ++failures;
                }
            }
        }
        processor.keyboardState.noteOff (1, 57, 0.0f);
    }

    // One sheet of all display images at scale 1: a row per theme and note state, a column per page.
    if (! displayImages.empty())
    {
        const auto w = displayImages.front().getWidth() / 2, h = displayImages.front().getHeight() / 2;
        juce::Image sheet (juce::Image::RGB, 7 * w, (int) (displayImages.size() / 7) * h, true);
        {
            juce::Graphics g (sheet);
            for (size_t i = 0; i < displayImages.size(); ++i)
                g.drawImage (displayImages[i],
                             juce::Rectangle<int> ((int) (i % 7) * w, (int) (i / 7) * h, w, h).toFloat());
        }
        const auto file = folder.getChildFile ("display-sheet.png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        if (! out.openedOk() || ! png.writeImageToStream (sheet, out))
            ++failures;
    }

    themes.setTheme (startTheme);
    editor->removeFromDesktop();
    editor.reset();
    processor.presetManager.reset();
    presetFolder.deleteRecursively();
    std::cout << "wrote " << written << " screenshots to " << folder.getFullPathName() << "\n";
    return failures == 0 ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: tarnwick_screenshots <output folder>\n";
        return 2;
    }
    if (! hasDisplay())
    {
        std::cerr << "tarnwick_screenshots needs an X display (run under xvfb-run)\n";
        return 1;
    }
    installTolerantXErrorHandler();
    juce::ScopedJuceInitialiser_GUI juceInit;
    return renderAll (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
}

// Opens the editor in a window and renders every page in every theme at the display scales
// 1, 1.5 and 2, and the dropdown lists and the save-preset dialog in every theme, into PNG
// files, for people to look at. Exits non-zero when an image is blank (one colour only) or
// cannot be written.
//
//     tarnwick_screenshots <output folder>

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <memory>
#include <set>

#include "XErrorHandler.h"
#include "editor/HelpTexts.h"
#include "editor/PluginEditor.h"
#include "editor/SavePresetDialog.h"
#include "editor/ThemeManager.h"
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

// Writes the image as a PNG; false (with a report) when it is blank or cannot be written.
bool writeScreenshot (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    if (isBlank (image) || ! out.openedOk() || ! png.writeImageToStream (image, out))
    {
        std::cerr << (isBlank (image) ? "blank image: " : "cannot write: ") << file.getFileName() << "\n";
        return false;
    }
    return true;
}

// The editor at display scale 1.5 once the message loop has settled, as <prefix>-<what>-theme<n>.png.
// Returns 1 when the image is blank or cannot be written, else 0.
int shootTheme (SynthAudioProcessorEditor& editor, const juce::File& folder, const juce::String& prefix,
                const char* what, int& written)
{
    pumpMessagesFor (150);
    const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.5f);
    const auto theme = ThemeManager::getInstance()->themeId;
    if (! writeScreenshot (image, folder.getChildFile (prefix + "-" + what + "-theme" + juce::String (theme) + ".png")))
        return 1;
    ++written;
    return 0;
}

// An open combo list, a modulation-target list and the preset list, on the oscillator page, in
// the current theme. The combo and target boxes stand where a page would put them.
int renderDropdowns (SynthAudioProcessorEditor& editor, const juce::File& folder, int& written)
{
    editor.tabs.setCurrentTabIndex (0);
    PanelComboBox wave;
    wave.addItemList ({ "Sine", "Triangle", "Ramp Up", "Ramp Down", "Square", "Sample & Hold" }, 1);
    wave.setSelectedId (3, juce::dontSendNotification);
    wave.setBounds (120, 150, 110, 22);
    editor.canvas.addAndMakeVisible (wave);
    editor.registerComboHelp (&wave, [] (const juce::String& item) {
        return HelpMessage { "LFO Wave: " + item, optionHelpKey ("lfoWave", item) };
    });
    juce::ComboBox target;
    fillModTargetComboBox (target);
    target.setSelectedId (12, juce::dontSendNotification);
    target.setBounds (640, 330, 120, 22);
    editor.canvas.addAndMakeVisible (target);

    int failures = 0;
    auto shoot = [&] (const char* kind, std::function<void()> open, std::function<void()> close) {
        open();
        failures += shootTheme (editor, folder, "dropdown", kind, written);
        close();
        pumpMessagesFor (50);
    };
    shoot ("combo", [&] { wave.showPopup(); editor.comboPanel->getList().selectRow (4); },
           [&] { editor.closeComboDropdown (-1); });
    shoot ("grouped", [&] { editor.showGroupedDropdown (&target, "LFO 1 Target"); },
           [&] { editor.closeGroupedDropdown (-1); });
    shoot ("preset", [&] { editor.showPresetDropdown(); }, [&] { editor.closePresetDropdown (-1); });

    editor.canvas.removeChildComponent (&wave);
    editor.canvas.removeChildComponent (&target);
    return failures;
}

// The save-preset dialog over the oscillator page in the current theme: saving a new preset,
// editing a user preset, and the delete question.
int renderSaveDialog (SynthAudioProcessorEditor& editor, const juce::File& folder, int& written)
{
    editor.tabs.setCurrentTabIndex (0);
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
    if (processor.presetManager->saveUserPreset ("Late Night Keys") < 0)
    {
        std::cerr << "cannot write a user preset to " << presetFolder.getFullPathName() << "\n";
        return 1;
    }
    std::unique_ptr<SynthAudioProcessorEditor> editor (dynamic_cast<SynthAudioProcessorEditor*> (processor.createEditor()));
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable);
    editor->setVisible (true);
    pumpMessagesFor (300);

    auto& themes = *ThemeManager::getInstance();
    const auto startTheme = themes.themeId;
    const char* pageNames[] = { "oscillators", "filters", "fx", "eq", "lfos", "envelopes", "settings" };
    int failures = 0, written = 0;

    for (const auto theme : { ThemeIds::dark, ThemeIds::light, ThemeIds::veduvOzuze })
    {
        themes.setTheme (theme); // never saved: the user's choice stays as it was
        for (int page = 0; page < 7; ++page)
        {
            editor->tabs.setCurrentTabIndex (page);
            editor->showMessage ("Randomized everything.", "action.randomize");
            pumpMessagesFor (120);
            for (const float scale : { 1.0f, 1.5f, 2.0f })
            {
                const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, scale);
                const auto name = juce::String (pageNames[page]) + "-theme" + juce::String (theme) + "-x"
                                  + juce::String (scale, 1).replaceCharacter ('.', '_') + ".png";
                if (writeScreenshot (image, folder.getChildFile (name)))
                    ++written;
                else
                    ++failures;
            }
        }
        failures += renderDropdowns (*editor, folder, written);
        failures += renderSaveDialog (*editor, folder, written);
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

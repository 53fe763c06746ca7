// Opens the editor in a window and renders every page in every theme at the display scales
// 1, 1.5 and 2 into PNG files, for people to look at. Exits non-zero when an image is blank
// (one colour only) or cannot be written.
//
//     tarnwick_screenshots <output folder>

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <memory>
#include <set>

#include "XErrorHandler.h"
#include "editor/PluginEditor.h"
#include "editor/ThemeManager.h"
#include "processor/PluginProcessor.h"

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
void pumpFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

bool isBlank (const juce::Image& image)
{
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            if (colours.insert (image.getPixelAt (x, y).getARGB()).second && colours.size() > 1)
                return false;
    return true;
}

int renderAll (const juce::File& folder)
{
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    SynthAudioProcessor processor;
    std::unique_ptr<SynthAudioProcessorEditor> editor (dynamic_cast<SynthAudioProcessorEditor*> (processor.createEditor()));
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable);
    editor->setVisible (true);
    pumpFor (300);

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
            pumpFor (120);
            for (const float scale : { 1.0f, 1.5f, 2.0f })
            {
                const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, scale);
                const auto name = juce::String (pageNames[page]) + "-theme" + juce::String (theme) + "-x"
                                  + juce::String (scale, 1).replaceCharacter ('.', '_') + ".png";
                const auto file = folder.getChildFile (name);
                file.deleteFile();
                juce::FileOutputStream out (file);
                juce::PNGImageFormat png;
                if (isBlank (image) || ! out.openedOk() || ! png.writeImageToStream (image, out))
                {
                    std::cerr << (isBlank (image) ? "blank image: " : "cannot write: ") << name << "\n";
                    ++failures;
                    continue;
                }
                ++written;
            }
        }
    }

    themes.setTheme (startTheme);
    editor->removeFromDesktop();
    editor.reset();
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

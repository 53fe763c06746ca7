// Message-thread cost of a growing library of user presets: opening the plug-in (the processor,
// whose preset manager reads the factory bank and the user file, and its editor, which fills the
// preset bar); opening the save dialog and the preset list (each reads the file again and
// refreshes the bar); and the dialog's "Save As", "Overwrite" and "Delete", each with everything
// the click runs: the file read, the checked write with its backup, the reload of the bank and
// the refresh of the preset bar. Wall time, which is what the player waits for, and CPU time.
//
// The user file lives under a temporary HOME made for the run and removed afterwards; the real
// home is never read or written.
//
// Usage: tarnwick_preset_file_bench [--sizes 10,100,1000] [--runs N] [--smoke]
// Prints figures; checks nothing.

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetDocument.h"
#include "processor/PresetManager.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <time.h>
#include <vector>

namespace
{
struct Options
{
    std::vector<int> sizes{ 10, 100, 1000 };
    int runs = 5;
};

Options parseOptions (int argc, char** argv)
{
    Options options;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        if (arg == "--smoke")
        {
            options.sizes = { 10 };
            options.runs = 1;
        }
        else if (arg == "--sizes" && i + 1 < argc)
        {
            options.sizes.clear();
            for (const auto& size : juce::StringArray::fromTokens (argv[++i], ",", ""))
                options.sizes.push_back (juce::jmax (0, size.getIntValue()));
        }
        else if (arg == "--runs" && i + 1 < argc)
        {
            options.runs = juce::jmax (1, juce::String (argv[++i]).getIntValue());
        }
        else
        {
            std::fprintf (stderr, "usage: %s [--sizes 10,100,1000] [--runs N] [--smoke]\n", argv[0]);
            std::exit (2);
        }
    }

    return options;
}

// A temporary folder that stands in for the home folder for the whole run. Set before the
// framework first asks where the user's application data lives.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("tarnwick-preset-bench-home", "", false);
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~TemporaryHome() { folder.deleteRecursively(); }

    const juce::File& get() const { return folder; }

private:
    juce::File folder;
};

// Names as players type them, some beyond ASCII.
juce::String presetName (int i)
{
    static const char* const words[] = { "Bass",  "Lead",         "Pad",   "Pluck",  "Keys",
                                         "Drone", "Glühwürmchen", "Ωmega", "日本語", "Café" };
    return juce::String (juce::CharPointer_UTF8 (words[i % 10])) + " " + juce::String (i);
}

// A user file of count presets with varied sounds, written directly, as the plug-in would.
void writeLibrary (SynthAudioProcessor& processor, const juce::File& file, int count)
{
    juce::Random random (count);
    juce::Array<juce::var> records;

    for (int i = 0; i < count; ++i)
    {
        for (auto* parameter : processor.getParameters())
            parameter->setValue (random.nextFloat());

        auto record = createPresetRecord (processor.getParameters());
        setUserPresetIdentity (record, makePresetId (random), presetName (i));
        records.add (record);
    }

    juce::DynamicObject::Ptr document (new juce::DynamicObject());
    document->setProperty ("presets", juce::var (records));
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    presetBackupFile (file).deleteFile();
    juce::FileOutputStream out (file);
    juce::JSON::writeToStream (out, juce::var (document.get()), false, 15);
}

// The thread's own CPU time: on a loaded machine the wall time also counts other processes.
double threadCpuMs()
{
    timespec t{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1e3 + (double) t.tv_nsec * 1e-6;
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures
{
    std::vector<double> wall, cpu;

    template <typename Work>
    void time (Work&& work)
    {
        const auto wallStart = juce::Time::getMillisecondCounterHiRes();
        const auto cpuStart = threadCpuMs();
        work();
        cpu.push_back (threadCpuMs() - cpuStart);
        wall.push_back (juce::Time::getMillisecondCounterHiRes() - wallStart);
    }
};

struct Opened
{
    std::unique_ptr<SynthAudioProcessor> processor;
    std::unique_ptr<SynthAudioProcessorEditor> editor;

    ~Opened()
    {
        editor.reset();
        processor.reset();
    }
};

void open (Opened& opened)
{
    opened.processor = std::make_unique<SynthAudioProcessor>();
    opened.editor.reset (dynamic_cast<SynthAudioProcessorEditor*> (opened.processor->createEditor()));
}

void printRow (const char* what, int presets, juce::int64 fileBytes, const Figures& figures)
{
    std::printf ("%-10s %8d %9.0f %12.1f %12.1f %12.1f\n", what, presets, (double) fileBytes / 1024.0,
                 median (figures.wall), *std::max_element (figures.wall.begin(), figures.wall.end()),
                 median (figures.cpu));
}

void measure (int presets, int runs, const juce::File& userFile)
{
    Figures startUp, openDialog, openList, save, overwrite, remove;

    {
        SynthAudioProcessor scratch;
        writeLibrary (scratch, userFile, presets);
    }
    const auto fileBytes = userFile.getSize();

    for (int run = 0; run < runs; ++run)
    {
        Opened opened;
        startUp.time ([&] { open (opened); });
    }

    Opened opened;
    open (opened);
    auto& editor = *opened.editor;
    auto& manager = *opened.processor->presetManager;
    using Dialog = SynthAudioProcessorEditor::SavePresetDialog;

    for (int run = 0; run < runs; ++run)
    {
        openDialog.time ([&] { editor.openSavePresetDialog(); });
        openList.time (
            [&]
            {
                editor.showPresetDropdown();
                editor.closePresetDropdown (-1);
            });

        bool saved = false, updated = false, deleted = false;
        save.time ([&] { saved = editor.handlePresetDialogAction (Dialog::saveAsNew, "Bench " + juce::String (run)); });

        editor.editingPresetId = manager.presetIds[manager.currentIndex.load()];
        overwrite.time ([&] { updated = editor.handlePresetDialogAction (Dialog::overwrite, "Bench renamed"); });
        remove.time ([&] { deleted = editor.handlePresetDialogAction (Dialog::deletePreset, "Bench renamed"); });

        if (! (saved && updated && deleted))
            std::printf ("!! an operation failed at %d presets\n", presets);
    }

    printRow ("start-up", presets, fileBytes, startUp);
    printRow ("dialog", presets, fileBytes, openDialog);
    printRow ("list", presets, fileBytes, openList);
    printRow ("save", presets, fileBytes, save);
    printRow ("overwrite", presets, fileBytes, overwrite);
    printRow ("delete", presets, fileBytes, remove);
    std::fflush (stdout);
}
} // namespace

int main (int argc, char** argv)
{
    const auto options = parseOptions (argc, argv);
    const TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;

    const auto userFile = defaultUserPresetFile();
    if (! userFile.isAChildOf (home.get()))
    {
        std::fprintf (stderr, "the user file %s is outside the temporary home\n",
                      userFile.getFullPathName().toRawUTF8());
        return 1;
    }

    {
        Opened warmUp; // process-wide tables and fonts are built once, before any figure
        open (warmUp);
    }

    std::printf ("Message-thread time per operation, ms: wall time (median and worst of %d) and the\n"
                 "thread's CPU time (median), which other load on the machine does not inflate\n",
                 options.runs);
    std::printf ("%-10s %8s %9s %12s %12s %12s\n", "operation", "presets", "file KB", "wall median", "wall worst",
                 "cpu median");

    for (const int presets : options.sizes)
        measure (presets, options.runs, userFile);

    return 0;
}

/*
 * Runs the benchmark: reads the command line into BenchOptions, builds the patches, then for each
 * selected patch times every combination of held-note count, sample rate and block size and prints
 * one row per scenario. Each scenario makes a fresh target through the factory, applies the
 * patch's settings in list order, prepares it, queues the note-ons and hands it to a
 * ScenarioPlayer. The player's render is called once for warm-up and then once per timed run on
 * the same buffer, MIDI and sample count. The median run time gives the speed and the cost per
 * voice-sample. Failures are counted into the exit code, and an optional second table lists the
 * costliest rows.
 */
#include "BenchRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include <sys/resource.h>

namespace
{
// The buffer's channel count and the RMS divisor both use this, so they agree.
constexpr int numChannels = 2;
constexpr float noteVelocity = 0.8f;

const char* usageText =
    "Options:\n"
    "  --smoke          one short scenario (INIT, 1 note, 48 kHz, 256-sample blocks, 20 blocks)\n"
    "  --quick          48 kHz and 256-sample blocks only\n"
    "  --bank           every factory preset, 16 notes, 48 kHz, 256-sample blocks, 3 runs of 0.5 s,\n"
    "                   then the worst five (options after it override these)\n"
    "  --patch TEXT     only patches whose name contains TEXT\n"
    "  --rate HZ        one sample rate instead of 44100, 48000 and 96000\n"
    "  --block N        one block size instead of 64, 256 and 1024\n"
    "  --notes N        one held-note count instead of 1 and 16\n"
    "  --runs N         timed runs per scenario, median reported (default 5)\n"
    "  --seconds S      audio seconds per timed run (default 1)\n";

// Figures of one render call: wall-clock seconds from steady_clock, covering table steps, clearing
// and the RMS pass as well as processing; the RMS over every channel and sample; and whether the
// sum of squares stayed finite.
struct RunResult
{
    double seconds = 0.0;
    double rms = 0.0;
    bool finite = true;
};

// ok stays false until runScenario reaches its end, so an early return carries only error.
// soundingVoices keeps -1 unless the target reports a count.
struct ScenarioResult
{
    bool ok = false;
    juce::String error;
    double medianSeconds = 0.0;
    double audioSeconds = 0.0;
    long long voiceSamples = 0;
    double rms = 0.0;
    bool finite = true;
    int soundingVoices = -1;
};

// Drives one target through one scenario, block by block, stepping the tables of a patch that
// cycles them.
class ScenarioPlayer
{
public:
    // The patch is held by reference and must outlive the player. The buffer is allocated once at
    // the block size and reused for every block.
    ScenarioPlayer (BenchTarget& targetToUse, const BenchPatch& patchToUse, double rate, int blockSize)
        : target (targetToUse)
        , patch (patchToUse)
        , sampleRate (rate)
        , buffer (numChannels, blockSize)
    {
        // Reserves MIDI storage before any event is added.
        midi.ensureSize (4096);
    }

    // Note-ons go to channel 1 at sample 0 and are sent with the next block only. No note-offs are
    // ever queued, so the notes stay held through the warm-up and every timed run.
    void startNotes (const std::vector<int>& notes)
    {
        for (auto note : notes)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, noteVelocity), 0);
    }

    RunResult render (int numBlocks)
    {
        RunResult result;
        double sumOfSquares = 0.0;
        const auto start = std::chrono::steady_clock::now();

        for (int b = 0; b < numBlocks; ++b)
        {
            // Tables change before the block is processed, so the new ones sound in that block;
            // changes can only land on block boundaries.
            stepTables();
            buffer.clear();
            target.process (buffer, midi);
            // Cleared after each block so the note-ons reach the target once rather than
            // retriggering on every block.
            midi.clear();
            renderedSamples += buffer.getNumSamples();

            // Cheap enough next to the render, and keeps the output from being optimised away.
            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    sumOfSquares += (double) buffer.getSample (ch, i) * buffer.getSample (ch, i);
        }

        result.seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        // The RMS divides by every value rendered in this call, e.g. 20 blocks of 256 samples in 2
        // channels give 10240. Zero blocks give an RMS of 0 instead of a division by zero.
        const auto count = (double) numBlocks * buffer.getNumSamples() * numChannels;
        result.finite = std::isfinite (sumOfSquares);
        result.rms = count > 0.0 ? std::sqrt (sumOfSquares / count) : 0.0;
        return result;
    }

private:
    void stepTables()
    {
        if (! patch.cyclesTables)
            return;

        // The step counts whole tableStepSeconds periods of audio rendered so far. At 48 kHz a
        // period is 1920 samples, so after eight 256-sample blocks (2048 samples) the step becomes
        // 1.
        const auto step = (int) std::floor ((double) renderedSamples / (sampleRate * BenchPatches::tableStepSeconds));
        // Parameters are set only when the step changes, not on every block.
        if (step == tableStep)
            return;

        tableStep = step;
        for (int k = 0; k < 3; ++k)
            target.setParameter ("osc" + juce::String (k + 1) + "Table", (float) BenchPatches::tableAt (k, step));
    }

    BenchTarget& target;
    const BenchPatch& patch;
    double sampleRate;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    // Kept across render calls, so table stepping carries on from the warm-up into the timed runs
    // instead of restarting with each run.
    long long renderedSamples = 0;
    // Starts at 0 to match the tables heaviestPatch sets with step 0.
    int tableStep = 0;
};

// A null target returns at once with whatever error the factory wrote.
ScenarioResult runScenario (const BenchOptions& options, const BenchPatch& patch, int numNotes, double rate,
                            int blockSize, const BenchTargetFactory& makeTarget)
{
    ScenarioResult result;
    auto target = makeTarget (result.error);
    if (target == nullptr)
        return result;

    for (const auto& setting : patch.settings)
    {
        // The factory bank is written for this layout, so an unknown id is a mistake either way.
        if (! target->setParameter (setting.id, setting.value))
        {
            result.error = "no parameter \"" + setting.id + "\"";
            return result;
        }
    }

    // Parameters are set before prepare, and the player is built only after it.
    target->prepare (rate, blockSize);
    ScenarioPlayer player (*target, patch, rate, blockSize);
    player.startNotes (BenchPatches::heldNotes (numNotes));

    // Blocks needed for a span of audio, rounded to nearest and at least one, e.g. 0.3 s at 48 kHz
    // in 256-sample blocks is 56.25, so 56 blocks.
    const auto blocksFor = [&] (double seconds)
    { return juce::jmax (1, (int) std::lround (seconds * rate / blockSize)); };
    // The warm-up also delivers the queued note-ons. With a fixed block count, as in --smoke, it
    // shrinks to a single block, which still starts the notes.
    if (options.blocksPerRun <= 0)
        player.render (blocksFor (options.warmUpSeconds));
    else
        player.render (1);

    // At 1 s, 48 kHz and 256-sample blocks, 187.5 rounds to 188 blocks per run.
    const int blocksPerRun = options.blocksPerRun > 0 ? options.blocksPerRun : blocksFor (options.runSeconds);
    std::vector<double> times;
    for (int run = 0; run < options.runs; ++run)
    {
        const auto r = player.render (blocksPerRun);
        times.push_back (r.seconds);
        // RMS is kept from the last run only, while finiteness must hold in every run.
        result.rms = r.rms;
        result.finite = result.finite && r.finite;
    }

    std::sort (times.begin(), times.end());
    const auto n = times.size();
    // Odd counts take the middle time and even counts average the two middle ones, e.g. sorted 1,
    // 2, 3, 4 gives 2.5.
    result.medianSeconds = n % 2 == 1 ? times[n / 2] : 0.5 * (times[n / 2 - 1] + times[n / 2]);
    // The audio actually rendered per run, from the rounded block count, e.g. 188 × 256 / 48000 ≈
    // 1.0027 s rather than exactly 1 s.
    result.audioSeconds = (double) blocksPerRun * blockSize / rate;
    // Counts every held note as a voice for the whole run, whatever the target really plays, e.g.
    // 188 × 256 × 16 = 770048.
    result.voiceSamples = (long long) blocksPerRun * blockSize * numNotes;
    // Read after the last timed run, so it reports the voices still sounding at that point.
    result.soundingVoices = target->soundingVoices();
    result.ok = true;
    return result;
}

double peakMemoryMegabytes()
{
    rusage usage{};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

// Accepts only text made of digits, '.', 'e', 'E', '+' and '-' whose value is finite and above
// zero. So '0' and '-5' are refused, and the option given them is reported as unknown or
// incomplete.
bool readNumber (const juce::String& text, double& value)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789.eE+-"))
        return false;
    value = trimmed.getDoubleValue();
    return std::isfinite (value) && value > 0.0;
}
} // namespace

// Arguments apply left to right, so a later option overrides what --bank or --smoke set, e.g.
// --bank --runs 7 keeps the bank setup with 7 runs. --help returns false with exit code 0. An
// unrecognised option or a refused value gives exit code 2.
bool parseBenchOptions (int argc, char** argv, BenchOptions& options, juce::String& message, int& exitCode)
{
    exitCode = 0;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        const bool hasValue = i + 1 < argc;
        double value = 0.0;

        if (arg == "--help" || arg == "-h")
        {
            message = usageText;
            return false;
        }
        if (arg == "--smoke")
        {
            options.sampleRates = { 48000.0 };
            options.blockSizes = { 256 };
            options.noteCounts = { 1 };
            // A substring filter matched without case, so any patch whose name contains the first
            // preset's name also runs.
            options.patchFilter = BenchPatches::presetNames[0];
            options.runs = 1;
            options.blocksPerRun = 20;
            continue;
        }
        if (arg == "--bank")
        {
            options.wholeBank = true;
            options.sampleRates = { 48000.0 };
            options.blockSizes = { 256 };
            options.noteCounts = { 16 };
            options.runs = 3;
            options.runSeconds = 0.5;
            options.worstCount = 5;
            continue;
        }
        if (arg == "--quick")
        {
            options.sampleRates = { 48000.0 };
            options.blockSizes = { 256 };
            continue;
        }
        if (arg == "--patch" && hasValue)
        {
            // The next argument is taken as it stands, even if it looks like an option.
            options.patchFilter = argv[++i];
            continue;
        }
        // The number is read before the option is matched. So a known option followed by a
        // non-number, and an unknown option followed by a number, both end in the error below.
        if (hasValue && readNumber (argv[i + 1], value))
        {
            if (arg == "--rate")
            {
                options.sampleRates = { value };
                ++i;
                continue;
            }
            if (arg == "--block")
            {
                // Fractions are cut off, e.g. --block 256.9 gives 256.
                options.blockSizes = { (int) value };
                ++i;
                continue;
            }
            // More than 16 notes is refused as if the option were unknown.
            if (arg == "--notes" && value <= 16)
            {
                options.noteCounts = { (int) value };
                ++i;
                continue;
            }
            if (arg == "--runs")
            {
                options.runs = (int) value;
                ++i;
                continue;
            }
            if (arg == "--seconds")
            {
                options.runSeconds = value;
                ++i;
                continue;
            }
        }

        message = "Unknown or incomplete option: " + arg + "\n" + usageText;
        exitCode = 2;
        return false;
    }
    // A fractional --runs below 1 truncates to 0 and is raised back to 1 here.
    options.runs = juce::jmax (1, options.runs);
    return true;
}

int runBenchmarks (const juce::String& title, const BenchOptions& options, const std::vector<BenchPatch>& patches,
                   const BenchTargetFactory& makeTarget)
{
    std::printf ("%s\n", title.toRawUTF8());
    std::printf ("median of %d run(s) of %s; speed = audio time / render time (x real time)\n\n", options.runs,
                 options.blocksPerRun > 0 ? (juce::String (options.blocksPerRun) + " blocks").toRawUTF8()
                                          : (juce::String (options.runSeconds) + " s").toRawUTF8());
    // Case-insensitive substring match; an empty filter selects every patch.
    const auto selected = [&] (const BenchPatch& patch)
    { return options.patchFilter.isEmpty() || patch.name.containsIgnoreCase (options.patchFilter); };

    // The name column is at least 18 wide and grows to the longest selected name, so the columns
    // line up in both tables.
    int nameWidth = 18;
    for (const auto& patch : patches)
        if (selected (patch))
            nameWidth = juce::jmax (nameWidth, patch.name.length());

    const auto printHeader = [nameWidth]
    {
        std::printf ("%-*s %5s %6s %7s %6s %12s %13s %9s\n", nameWidth, "patch", "notes", "voices", "rate", "block",
                     "speed (x RT)", "ns/voice-smp", "rms");
    };
    printHeader();

    struct Row
    {
        juce::String name;
        int notes;
        juce::String voices;
        double rate;
        int block;
        double speed;
        double nsPerVoiceSample;
        double rms;
    };
    const auto printRow = [nameWidth] (const Row& row)
    {
        std::printf ("%-*s %5d %6s %7.0f %6d %12.1f %13.1f %9.5f\n", nameWidth, row.name.toRawUTF8(), row.notes,
                     row.voices.toRawUTF8(), row.rate, row.block, row.speed, row.nsPerVoiceSample, row.rms);
        std::fflush (stdout);
    };
    // Only successful rows are kept, for the worst list at the end.
    std::vector<Row> rows;

    int failures = 0;
    for (const auto& patch : patches)
    {
        if (! selected (patch))
            continue;

        for (auto notes : options.noteCounts)
            for (auto rate : options.sampleRates)
                for (auto block : options.blockSizes)
                {
                    const auto r = runScenario (options, patch, notes, rate, block, makeTarget);
                    // A failed scenario prints its error, or the non-finite notice when it ran but
                    // produced NaN or infinity, and counts toward the exit code.
                    if (! r.ok || ! r.finite)
                    {
                        std::printf ("%-*s %5d  FAILED: %s\n", nameWidth, patch.name.toRawUTF8(), notes,
                                     r.ok ? "output not finite" : r.error.toRawUTF8());
                        ++failures;
                        continue;
                    }

                    // For example, 1.0027 s of audio in a 0.05 s median gives about 20.1 times
                    // real time; a zero median shows 0 instead of dividing by zero.
                    const auto speed = r.medianSeconds > 0.0 ? r.audioSeconds / r.medianSeconds : 0.0;
                    // For example, 0.05 s over 770048 voice-samples is about 64.9 ns.
                    const auto nsPerVoiceSample = r.medianSeconds * 1e9 / (double) r.voiceSamples;
                    const auto voices = r.soundingVoices >= 0 ? juce::String (r.soundingVoices) : juce::String ("-");
                    rows.push_back ({ patch.name, notes, voices, rate, block, speed, nsPerVoiceSample, r.rms });
                    printRow (rows.back());
                }
    }

    if (options.worstCount > 0 && ! rows.empty())
    {
        // Sorted in place from the most to the least costly. The per-scenario rows were printed
        // already, so their original order is no longer needed.
        std::sort (rows.begin(), rows.end(),
                   [] (const Row& a, const Row& b) { return a.nsPerVoiceSample > b.nsPerVoiceSample; });
        // Keeps at most worstCount rows; if there are fewer rows than that, all are listed.
        rows.resize (juce::jmin (rows.size(), (size_t) options.worstCount));
        std::printf ("\nworst %d by ns per voice-sample:\n", (int) rows.size());
        printHeader();
        for (const auto& row : rows)
            printRow (row);
    }

    // Peak memory covers the whole process up to this point, not one scenario.
    std::printf ("\npeak memory (max resident set): %.1f MB\n", peakMemoryMegabytes());
    return failures == 0 ? 0 : 1;
}

// --bank takes every record as a patch, without name checks and without the heaviest patch.
// Otherwise the named presets must exist, and a missing one ends the program with exit code 1. A
// parse that stops prints its message and returns its exit code: 0 after --help, 2 after a bad
// option.
int runBenchmarkProgram (int argc, char** argv, const juce::String& title, const juce::Array<juce::var>& presetRecords,
                         const BenchTargetFactory& makeTarget)
{
    BenchOptions options;
    juce::String message;
    int exitCode = 0;
    if (! parseBenchOptions (argc, argv, options, message, exitCode))
    {
        std::printf ("%s", message.toRawUTF8());
        return exitCode;
    }

    std::vector<BenchPatch> patches;
    if (options.wholeBank)
        patches = BenchPatches::bankPatches (presetRecords);
    else if (! BenchPatches::allPatches (presetRecords, patches, message))
    {
        std::printf ("%s\n", message.toRawUTF8());
        return 1;
    }

    return runBenchmarks (title, options, patches, makeTarget);
}

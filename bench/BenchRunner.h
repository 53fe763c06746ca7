#pragma once

#include "BenchPatches.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <memory>
#include <vector>

// What the benchmark drives: the processor in this process, or the built plug-in bundle loaded
// through a host. One target is made per scenario.
class BenchTarget
{
public:
    virtual ~BenchTarget() = default;

    // False when the plug-in has no parameter of that id.
    virtual bool setParameter (const juce::String& id, float plainValue) = 0;
    virtual void prepare (double sampleRate, int blockSize) = 0;
    virtual void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) = 0;
    // Voices sounding now, or -1 when the target cannot tell.
    virtual int soundingVoices() const { return -1; }
};

using BenchTargetFactory = std::function<std::unique_ptr<BenchTarget> (juce::String& error)>;

struct BenchOptions
{
    std::vector<double> sampleRates{ 44100.0, 48000.0, 96000.0 };
    std::vector<int> blockSizes{ 64, 256, 1024 };
    std::vector<int> noteCounts{ 1, 16 };
    int runs = 5; // the median is reported
    double runSeconds = 1.0; // audio rendered per timed run
    double warmUpSeconds = 0.3; // rendered before timing: attacks, reverb tails and caches settle
    int blocksPerRun = 0; // when above 0, replaces runSeconds (the smoke run)
    juce::String patchFilter; // only patches whose name contains this text
    bool wholeBank = false; // every factory preset instead of the named scenarios
    int worstCount = 0; // when above 0, the costliest scenarios are listed again at the end
};

// Reads the command line. False, with a message (usage on --help), when the program should
// stop; exitCode then tells how.
bool parseBenchOptions (int argc, char** argv, BenchOptions& options, juce::String& message, int& exitCode);

// Renders every scenario (patch x notes x sample rate x block size) and prints one line each
// plus the process's peak memory. Returns the process exit code.
int runBenchmarks (const juce::String& title, const BenchOptions& options, const std::vector<BenchPatch>& patches,
                   const BenchTargetFactory& makeTarget);

// The whole program: reads the command line, builds the patches from the factory bank's records
// and runs the scenarios. Returns the process exit code.
int runBenchmarkProgram (int argc, char** argv, const juce::String& title, const juce::Array<juce::var>& presetRecords,
                         const BenchTargetFactory& makeTarget);

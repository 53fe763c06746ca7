#include "ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
// Sample positions where sound starts after at least minGap samples of silence. Silence is judged
// by the sample-to-sample change: after a note, the output's DC blocker lets the note's small
// offset die away over a few hundred milliseconds, a smooth sub-audio curve that changes by less
// than a millionth per sample, where a note's first samples change by hundredths.
std::vector<int> onsets (const std::vector<float>& samples, int minGap)
{
    std::vector<int> result;
    int silentRun = minGap;
    for (int i = 0; i < (int) samples.size(); ++i)
    {
        const float previous = i > 0 ? samples[(size_t) i - 1] : 0.0f;
        if (std::abs (samples[(size_t) i] - previous) > 1.0e-5f)
        {
            if (silentRun >= minGap)
                result.push_back (i);
            silentRun = 0;
        }
        else
        {
            ++silentRun;
        }
    }
    return result;
}

struct ArpThroughProcessorCase
{
    const char* name;
    float rateIndex; // "1/1" .. "1/32"
    float gatePercent;
    float rhythm; // "Straight", "Swing", ...
    double sampleRate;
    std::vector<int> expectedOnsets;
};

class ArpeggiatorThroughProcessor : public ::testing::TestWithParam<ArpThroughProcessorCase>
{
};

// A held note with the arpeggiator on must sound as separate notes whose starts fall exactly on
// the step grid (no play head: 120 BPM).
TEST_P (ArpeggiatorThroughProcessor, NoteOnsetsFallOnTheStepGrid)
{
    const auto& c = GetParam();
    ProcessorHarness h (c.sampleRate, 256);
    h.useTestSound();
    h.set ("arpEnable", 1.0f);
    h.set ("arpLatch", 0.0f);
    h.set ("arpChord", 0.0f); // "Single Note"
    h.set ("arpMode", 1.0f); // "Up"
    h.set ("arpOctaves", 1.0f);
    h.set ("arpRate", c.rateIndex);
    h.set ("arpGate", c.gatePercent);
    h.set ("arpRhythm", c.rhythm);

    const auto rendered =
        h.run (c.expectedOnsets.back() + 2000, ProcessorHarness::midi ({ { ProcessorHarness::on (60), 0 } }));
    const auto found = onsets (rendered, 200);

    ASSERT_GE (found.size(), c.expectedOnsets.size()) << c.name;
    for (size_t i = 0; i < c.expectedOnsets.size(); ++i)
    {
        // The oscillator fades in from exactly 0, so the first audible sample may trail the
        // note-on by a sample or two.
        EXPECT_GE (found[i], c.expectedOnsets[i]) << c.name << " onset " << i;
        EXPECT_LE (found[i], c.expectedOnsets[i] + 2) << c.name << " onset " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Steps, ArpeggiatorThroughProcessor,
    ::testing::Values (
        ArpThroughProcessorCase{ "1/16 at 48 kHz", 4.0f, 50.0f, 0.0f, 48000.0, { 0, 6000, 12000, 18000 } },
        ArpThroughProcessorCase{ "1/8 at 48 kHz", 3.0f, 50.0f, 0.0f, 48000.0, { 0, 12000, 24000 } },
        ArpThroughProcessorCase{ "1/16 at 44.1 kHz", 4.0f, 25.0f, 0.0f, 44100.0, { 0, 5513, 11025, 16538 } },
        ArpThroughProcessorCase{ "1/16 swing at 48 kHz", 4.0f, 50.0f, 4.0f, 48000.0, { 0, 7200, 12000, 19200 } }),
    [] (const auto& testInfo)
    {
        auto name = juce::String (testInfo.param.name)
                        .retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        return name.toStdString();
    });
} // namespace

/*
 * Checks the spectrum analyser's band readings by feeding audio through a DisplayFifo and calling
 * analyseSpectrum once per display tick. Each test builds an AnalyserRig, pushes stereo sine or
 * noise blocks into its fifo, then reads getBands and getFilled. bandReadingBin maps a transform
 * bin to the band whose bin range covers it, so a tone placed on a known bin can be looked for in
 * the right band. Together the tests cover the settled level, the wait for a full window, the fall
 * on silent ticks, the floor above half the rate, bin rounding, allocation-free steps, reset and
 * drain.
 */
#include <gtest/gtest.h>
#include "editor/display/SpectrumAnalyser.h"
#include "processor/DisplayFifo.h"
#include "support/AllocationCounter.h"

#include <cmath>
#include <memory>

namespace
{
// Keeps a fifo, an analyser and a running sine phase together, so consecutive pushSine calls
// continue one unbroken tone across blocks.
struct AnalyserRig
{
    DisplayFifo fifo;
    std::unique_ptr<SpectrumAnalyser> analyser = std::make_unique<SpectrumAnalyser>();
    double phase = 0.0;

    // Enabled before any push, since every test pushes right after constructing the rig.
    AnalyserRig() { fifo.enabled = true; }

    void pushSine (double frequency, double fs, int frames)
    {
        juce::AudioBuffer<float> block (2, frames);
        for (int i = 0; i < frames; ++i)
        {
            const auto v = (float) std::sin (phase);
            // Wrapping with fmod keeps the phase in [0, 2pi), so sin keeps its precision over
            // thousands of frames. Both channels get the same value.
            phase = std::fmod (phase + juce::MathConstants<double>::twoPi * frequency / fs,
                               juce::MathConstants<double>::twoPi);
            block.setSample (0, i, v);
            block.setSample (1, i, v);
        }
        fifo.push (block);
    }

    void pushNoise (int frames)
    {
        // The generator is rebuilt with seed 7 on every call, so every noise block is the same
        // from call to call and from run to run.
        juce::Random random (7);
        juce::AudioBuffer<float> block (2, frames);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < frames; ++i)
                block.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
        fifo.push (block);
    }
};

// A linear search over all bands for the first whose inclusive [j0, j1] range holds bin. It
// returns -1 when no band covers the bin.
int bandReadingBin (int bin, double fs)
{
    for (int i = 0; i < SpectrumAnalyser::numBands; ++i)
    {
        const auto [j0, j1] = SpectrumAnalyser::bandBins (i, fs);
        if (j0 <= bin && bin <= j1)
            return i;
    }
    return -1;
}
} // namespace

TEST (SpectrumAnalyser, FullScaleSineOnABinCentreSettlesAtZeroDb)
{
    AnalyserRig rig;
    const double fs = 48000.0;
    // 85 * 48000 / 4096 = 996.09 Hz falls exactly on bin 85 of a 4096-point transform, so the band
    // that reads bin 85 is the one to check.
    const auto frequency = 85.0 * fs / 4096.0; // 996.1 Hz
    // Twelve ticks of 1600 frames (19200 frames in all) give the window time to fill and the band
    // time to settle.
    for (int tick = 0; tick < 12; ++tick)
    {
        rig.pushSine (frequency, fs, 1600);
        rig.analyser->analyseSpectrum (rig.fifo, fs);
    }
    const auto band = bandReadingBin (85, fs);
    ASSERT_GE (band, 0);
    EXPECT_NEAR (rig.analyser->getBands()[(size_t) band], 0.0f, 0.1f);
    // Far from the tone the bands stay low.
    EXPECT_LT (rig.analyser->getBands()[10], -40.0f);
}

TEST (SpectrumAnalyser, WaitsForAFullWindowThenFallsThreeDbPerSilentTick)
{
    AnalyserRig rig;
    const double fs = 48000.0;
    rig.pushSine (1000.0, fs, 4000);
    rig.analyser->analyseSpectrum (rig.fifo, fs);
    // 4000 frames are counted but fall short of a full window, so no reading is taken and every
    // band stays at the -90 dB floor.
    EXPECT_EQ (rig.analyser->getFilled(), 4000);
    for (const auto b : rig.analyser->getBands())
        ASSERT_EQ (b, -90.0f);

    rig.pushSine (1000.0, fs, 1600);
    rig.analyser->analyseSpectrum (rig.fifo, fs);
    const auto band = bandReadingBin (85, fs);
    const auto before = rig.analyser->getBands();
    // The first reading moves 70% of the way from -90 dB toward the settled 0 dB: -90 + 0.7 * 90 =
    // -27, which equals -90 * 0.3.
    ASSERT_NEAR (before[(size_t) band], -90.0f * 0.3f, 0.5f); // one rise step of 70%

    rig.analyser->analyseSpectrum (rig.fifo, fs); // nothing new arrived
    for (size_t i = 0; i < before.size(); ++i)
        ASSERT_FLOAT_EQ (rig.analyser->getBands()[i], std::max (before[i] - 3.0f, -90.0f));
}

TEST (SpectrumAnalyser, BandsAboveHalfTheRateStayAtTheFloor)
{
    AnalyserRig rig;
    // At 32 kHz half the rate is 16 kHz. Bands starting there or higher must read the floor, while
    // the noise lifts every lower band above -60 dB.
    const double fs = 32000.0;
    for (int tick = 0; tick < 4; ++tick)
    {
        rig.pushNoise (2000);
        rig.analyser->analyseSpectrum (rig.fifo, fs);
    }
    for (int i = 0; i < SpectrumAnalyser::numBands; ++i)
    {
        if (SpectrumAnalyser::bandLowEdge (i) >= 16000.0)
            EXPECT_EQ (rig.analyser->getBands()[(size_t) i], -90.0f) << i;
        else
            EXPECT_GT (rig.analyser->getBands()[(size_t) i], -60.0f) << i;
    }
}

TEST (SpectrumAnalyser, BandBinsAreRoundedAndClamped)
{
    // At 48 kHz bins are 11.72 Hz apart. Band 0 rounds to the single bin 2, and the top band ends
    // at bin 1707, about 20004 Hz.
    EXPECT_EQ (SpectrumAnalyser::bandBins (0, 48000.0), std::make_pair (2, 2));
    EXPECT_EQ (SpectrumAnalyser::bandBins (159, 48000.0).second, 1707);
    // At a low rate the top bands' bins run past the transform: held to the last bin.
    EXPECT_EQ (SpectrumAnalyser::bandBins (159, 22050.0), std::make_pair (2047, 2047));
    EXPECT_NEAR (SpectrumAnalyser::bandLowEdge (159), 20000.0, 1e-6);
}

TEST (SpectrumAnalyser, AStepAllocatesNothing)
{
    AnalyserRig rig;
    rig.pushSine (440.0, 48000.0, 9000);
    // The scope opens only after the push, so only the two analysis calls are counted. Those two
    // calls must also consume all 9000 frames.
    AllocationCounter::Scope scope;
    rig.analyser->analyseSpectrum (rig.fifo, 48000.0);
    rig.analyser->analyseSpectrum (rig.fifo, 48000.0);
    const auto count = scope.count();
    EXPECT_EQ (rig.fifo.fifo.getNumReady(), 0);
    // Builds that cannot count allocations stop here, after the fifo check has already run.
    SKIP_WITHOUT_ALLOCATION_COUNTING();
    EXPECT_EQ (count, 0u);
}

TEST (SpectrumAnalyser, ResetEmptiesTheRingsAndDrainDiscardsTheFifo)
{
    AnalyserRig rig;
    rig.pushSine (440.0, 48000.0, 5000);
    rig.analyser->analyseSpectrum (rig.fifo, 48000.0);
    rig.pushSine (440.0, 48000.0, 700);
    // drain empties the fifo without analysing it. reset then returns the filled count to 0 and
    // every band to the floor.
    SpectrumAnalyser::drain (rig.fifo);
    EXPECT_EQ (rig.fifo.fifo.getNumReady(), 0);
    rig.analyser->reset();
    EXPECT_EQ (rig.analyser->getFilled(), 0);
    for (const auto b : rig.analyser->getBands())
        ASSERT_EQ (b, -90.0f);
}

/*
 * Keeps a live spectrum of the display FIFO's stereo output. analyseSpectrum pulls every frame
 * that is ready in chunks, and store appends them to two circular rings. Once a full ring of
 * fftSize samples exists, transform unrolls each ring oldest sample first, windows it and takes
 * bin magnitudes. Each band reads its loudest bin, with the two channels averaged in power, turns
 * it into dB and eases towards it at separate rise and fall rates. store and transform share
 * writePos and filled, and reset restores the empty state.
 */
#include "editor/display/SpectrumAnalyser.h"

#include "processor/DisplayFifo.h"

#include <algorithm>
#include <cmath>

SpectrumAnalyser::SpectrumAnalyser() { reset(); }

void SpectrumAnalyser::reset() noexcept
{
    ringLeft.fill (0.0f);
    ringRight.fill (0.0f);
    writePos = 0;
    filled = 0;
    bands.fill (floorDb);
}

void SpectrumAnalyser::drain (DisplayFifo& fifo) noexcept
{
    const auto ready = fifo.fifo.getNumReady();
    if (ready > 0)
        fifo.fifo.finishedRead (ready);
}

double SpectrumAnalyser::bandLowEdge (int band) noexcept
{
    // Band 0 starts at 20 Hz and band numBands - 1 at 20 x 1000 = 20 kHz. For example, band 53
    // starts at 20 x 1000^(1/3) = 200 Hz.
    return 20.0 * std::pow (1000.0, band / (double) (numBands - 1));
}

std::pair<int, int> SpectrumAnalyser::bandBins (int band, double sampleRate) noexcept
{
    constexpr int lastBin = fftSize / 2 - 1;
    auto j0 = (int) std::lround (bandLowEdge (band) * fftSize / sampleRate);
    // Bin 0 (DC) is never read, and neither end passes the bin just below Nyquist. At 48 kHz, band
    // 0's 20 Hz x 4096 / 48000 = 1.7 rounds to bin 2.
    j0 = j0 <= 0 ? 1 : std::min (j0, lastBin);
    // The last band ends at 20 kHz, where the drawing's axis ends.
    const auto high = std::min (bandLowEdge (band + 1), 20000.0);
    auto j1 = std::min ((int) std::lround (high * fftSize / sampleRate), lastBin);
    // A band narrower than one bin still reads its start bin.
    return { j0, std::max (j1, j0) };
}

void SpectrumAnalyser::store (const float* left, const float* right, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        ringLeft[(size_t) writePos] = left[i];
        ringRight[(size_t) writePos] = right[i];
        writePos = (writePos + 1) % fftSize;
    }
    // filled stops at fftSize, and no transform runs before it gets there, so the zeros that reset
    // wrote never reach a spectrum.
    filled = std::min (filled + count, fftSize);
}

void SpectrumAnalyser::transform (const std::array<float, fftSize>& ring, std::array<float, 2 * fftSize>& work) noexcept
{
    // work is twice fftSize because the frequency-only transform needs that room. The zeroed upper
    // half is its scratch space.
    std::fill (work.begin(), work.end(), 0.0f);
    // Oldest sample first, so the window is centred on the middle of the span.
    const auto older = (size_t) (fftSize - writePos);
    std::copy (ring.begin() + writePos, ring.end(), work.begin());
    std::copy (ring.begin(), ring.begin() + writePos, work.begin() + (std::ptrdiff_t) older);
    window.multiplyWithWindowingTable (work.data(), (size_t) fftSize);
    fft.performFrequencyOnlyForwardTransform (work.data(), true);
}

void SpectrumAnalyser::analyseSpectrum (DisplayFifo& fifo, double sampleRate) noexcept
{
    // Only what is ready now: a writer that keeps going cannot hold the step in its loop.
    const auto ready = fifo.fifo.getNumReady();
    int taken = 0;
    while (taken < ready)
    {
        const auto n = fifo.pull (chunkLeft.data(), chunkRight.data(), std::min (pullChunk, ready - taken));
        if (n <= 0)
            break;
        store (chunkLeft.data(), chunkRight.data(), n);
        taken += n;
    }

    if (taken == 0)
    {
        // Nothing arrived, so the bands sink 3 dB per step towards the floor instead of freezing
        // on the last spectrum.
        for (auto& band : bands)
            band = std::max (band - silenceFallDb, floorDb);
        return;
    }

    // The negated comparison rejects zero, negative and NaN rates alike.
    if (filled < fftSize || ! (sampleRate > 0.0))
        return;

    transform (ringLeft, workLeft);
    transform (ringRight, workRight);

    // A full-scale sine on a bin centre reads 1024 through the unnormalised Hann window.
    constexpr float fullScaleMagnitude = 1024.0f;
    for (int i = 0; i < numBands; ++i)
    {
        auto target = floorDb;
        // A band that starts at or above Nyquist has no bins, so its target stays at the floor.
        if (sampleRate / 2.0 > bandLowEdge (i))
        {
            const auto [j0, j1] = bandBins (i, sampleRate);
            float m = 0.0f;
            for (int k = j0; k <= j1; ++k)
            {
                const auto l = workLeft[(size_t) k], r = workRight[(size_t) k];
                // RMS of the two channels' magnitudes, scaled so that a full-scale bin reads 1,
                // which is 0 dB.
                m = std::max (m, std::sqrt ((l * l + r * r) * 0.5f) / fullScaleMagnitude);
            }
            if (m > 0.0f)
                target = std::max (20.0f * std::log10 (m), floorDb);
        }

        auto& band = bands[(size_t) i];
        // One-pole easing. With a rise of 0.7, a band at -90 dB heading for -30 dB moves to -48 dB
        // in one step.
        band += (target - band) * (target > band ? riseCoefficient : fallCoefficient);
    }
}

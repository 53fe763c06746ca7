/*
 * Builds every table the oscillators read, once, when the bank is constructed: one aligned, zeroed
 * block holds each frame at each band-limit level, a second holds one full-band display row per
 * frame, and a Generator then fills both. The Generator writes the saw frame first, then every
 * frame of each slot-mapped table except Pulse and Sync. Each frame starts from a harmonic
 * amplitude spectrum, or for Wavefold from a time-domain wave taken through a forward transform.
 * Two levels come from each inverse transform, and level 0 sets the gain that every level and the
 * display row share. Each stored row repeats its first sample at the end, so a read of index + 1
 * stays inside the row.
 */
#include "engine/oscillator/WavetableBank.h"

#include "engine/oscillator/WavetableSpectra.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr double pi = 3.141592653589793238462643383279502884;
constexpr double sqrtHalf = 0.7071067811865476;
// 2^11 = 2048 points, one transform bin per cycle sample.
constexpr int fftOrder = 11;
constexpr std::size_t alignment = 32;
} // namespace

void WavetableBank::AlignedFree::operator() (float* p) const noexcept { std::free (p); }

WavetableBank::AlignedFloats WavetableBank::allocateZeroed (std::size_t count)
{
    // aligned_alloc takes a size that is a whole multiple of the alignment, so the byte count is
    // rounded up; 2049 floats (8196 bytes) become 8224 bytes, and the memset clears the padding
    // too.
    const std::size_t bytes = (count * sizeof (float) + alignment - 1) / alignment * alignment;
    auto* memory = static_cast<float*> (std::aligned_alloc (alignment, bytes));
    if (memory == nullptr)
        throw std::bad_alloc();
    std::memset (memory, 0, bytes);
    return AlignedFloats (memory);
}

// Fills the bank frame by frame: one amplitude spectrum (or time-domain wave) per morph frame,
// one inverse transform per band-limit level, every level scaled by the full-band gain.
class WavetableBank::Generator
{
public:
    explicit Generator (WavetableBank& target)
        : bank (target)
        , fft (fftOrder)
        , spectrum (WavetableBank::cycleLength)
        , wave (WavetableBank::cycleLength)
        , paired (WavetableBank::cycleLength)
        , timeDomain (WavetableBank::cycleLength)
        , amplitudes (WavetableBank::numHarmonics + 1)
    {
    }

    void generateAll()
    {
        generateSaw();

        for (int table = 1; table < (int) WavetableId::count; ++table)
        {
            const auto id = (WavetableId) table;
            if (id == WavetableId::pulse || id == WavetableId::sync)
                continue;

            // The index is table - 1 because table 0 is computed by the oscillator and has no slot
            // in the bank.
            const int slot = WavetableBank::slotMap[(std::size_t) table - 1];
            for (int k = 0; k < WavetableBank::framesPerSlot; ++k)
            {
                // k runs 0..16 over the 17 frames of a slot, so e steps from 0 to 1 in sixteenths.
                const double e = k / 16.0;
                const int frame = WavetableBank::frameIndex (slot, k);
                if (id == WavetableId::wavefold)
                    generateWavefoldFrame (frame, e);
                else
                    generateSpectralFrame (id, frame, e);
            }
        }
    }

private:
    using Complex = std::complex<float>;

    void generateSaw()
    {
        for (int n = 1; n <= WavetableBank::numHarmonics; ++n)
            amplitudes[(std::size_t) n] = 2.0 / (n * pi);
        setSpectrumFromAmplitudes (WavetableId::original); // any table without scattered phases
        fillLevels (WavetableBank::sawFrameIndex, false);
        copyLevelZeroToDisplay (WavetableBank::sawFrameIndex);
    }

    void generateSpectralFrame (WavetableId id, int frame, double e)
    {
        for (int n = 1; n <= WavetableBank::numHarmonics; ++n)
            amplitudes[(std::size_t) n] = WavetableSpectra::amplitude (id, n, e);
        setSpectrumFromAmplitudes (id);
        const float gain = fillLevels (frame, true);

        // Tables with a closed-form display draw from the formula instead of level 0, scaled by
        // the same gain as the stored levels.
        if (! WavetableSpectra::hasClosedFormDisplay (id))
        {
            copyLevelZeroToDisplay (frame);
            return;
        }

        float* row = bank.displayCycle (frame);
        for (int t = 0; t < WavetableBank::cycleLength; ++t)
            row[t] = (float) WavetableSpectra::closedFormDisplaySample (id, t / 2048.0, e) * gain;
        row[WavetableBank::cycleLength] = row[0];
    }

    void generateWavefoldFrame (int frame, double e)
    {
        for (int t = 0; t < WavetableBank::cycleLength; ++t)
            timeDomain[(std::size_t) t] = Complex ((float) WavetableSpectra::wavefoldSample (t, e), 0.0f);
        // The inverse flag is false, so this is the forward transform. timeDomain stays as it was
        // and later becomes the display row.
        fft.perform (timeDomain.data(), spectrum.data(), false);

        // Keep harmonics 1..1023 with their mirrored conjugates; the DC and the Nyquist bin go.
        spectrum[0] = {};
        spectrum[WavetableBank::cycleLength / 2] = {};
        for (int n = 1; n <= WavetableBank::numHarmonics; ++n)
            spectrum[(std::size_t) (WavetableBank::cycleLength - n)] = std::conj (spectrum[(std::size_t) n]);

        const float gain = fillLevels (frame, true);

        float* row = bank.displayCycle (frame);
        for (int t = 0; t < WavetableBank::cycleLength; ++t)
            row[t] = timeDomain[(std::size_t) t].real() * gain;
        row[WavetableBank::cycleLength] = row[0];
    }

    // Bin n holds A_n * 1024 * (sin phi, -cos phi) so that the scaled inverse gives A_n sin(x + phi).
    void setSpectrumFromAmplitudes (WavetableId id)
    {
        std::fill (spectrum.begin(), spectrum.end(), Complex{});
        for (int n = 1; n <= WavetableBank::numHarmonics; ++n)
        {
            const double phi = WavetableSpectra::phase (id, n);
            const float scaled = (float) (amplitudes[(std::size_t) n] * 1024.0);
            // At phase 0 the bin is written straight out; it equals the general formula at phi = 0
            // without calling sin and cos.
            const Complex bin = phi == 0.0
                ? Complex (0.0f, -scaled)
                : Complex (scaled * (float) std::sin (phi), scaled * (float) -std::cos (phi));
            spectrum[(std::size_t) n] = bin;
            // With the inverse scaled by 1/2048, bin n and its conjugate at 2048 - n together
            // contribute 2/2048 of the bin's real projection, hence the factor 1024.
            spectrum[(std::size_t) (WavetableBank::cycleLength - n)] = std::conj (bin);
        }
    }

    // The inverse of a conjugate-symmetric spectrum is real, so one complex transform carries
    // two levels: level l in the real part and level l + 1 in the imaginary part. The spectrum
    // buffer keeps the full band; each level takes harmonics 1..N_l of it. Returns the gain
    // applied to every level.
    float fillLevels (int frame, bool normalise)
    {
        float gain = 1.0f;
        for (int level = 0; level < WavetableBank::numLevels; level += 2)
        {
            const int upper = level + 1;
            const bool hasUpper = upper < WavetableBank::numLevels;
            const int lowLimit = WavetableBank::harmonicLimit (level);
            // Level 10 is last and has no partner. A limit of 0 sends no bin into the imaginary
            // part.
            const int highLimit = hasUpper ? WavetableBank::harmonicLimit (upper) : 0;

            std::fill (paired.begin(), paired.end(), Complex{});
            for (int n = 1; n <= lowLimit; ++n)
            {
                const auto m = (std::size_t) (WavetableBank::cycleLength - n);
                const auto bin = spectrum[(std::size_t) n], mirror = spectrum[m];
                const bool inUpper = n <= highLimit;
                // Adding i times a bin (and i times its mirror) puts harmonics 1..highLimit into
                // the imaginary output as well; harmonics above highLimit appear only in the real
                // part, the lower level.
                paired[(std::size_t) n] = inUpper ? bin + Complex (-bin.imag(), bin.real()) : bin;
                paired[m] = inUpper ? mirror + Complex (-mirror.imag(), mirror.real()) : mirror;
            }

            fft.perform (paired.data(), wave.data(), true);

            // The gain comes from level 0's real part, the full band of 1023 harmonics, on the
            // first pass. Every later level reuses it, so all levels of a frame share one scale.
            if (level == 0 && normalise)
                gain = fullBandGain();

            float* low = bank.cycle (frame, level);
            for (int t = 0; t < WavetableBank::cycleLength; ++t)
                low[t] = wave[(std::size_t) t].real() * gain;
            // This guard sample lets interpolation read index + 1 at the last index.
            low[WavetableBank::cycleLength] = low[0];

            if (! hasUpper)
                continue;
            float* high = bank.cycle (frame, upper);
            for (int t = 0; t < WavetableBank::cycleLength; ++t)
                high[t] = wave[(std::size_t) t].imag() * gain;
            high[WavetableBank::cycleLength] = high[0];
        }
        return gain;
    }

    // Loudness of the full-band wave: rms 0.7071 unless the peak would pass 2.
    float fullBandGain() const
    {
        double peak = 0.0;
        double sumOfSquares = 0.0;
        for (int t = 0; t < WavetableBank::cycleLength; ++t)
        {
            const double x = wave[(std::size_t) t].real();
            peak = std::max (peak, std::abs (x));
            sumOfSquares += x * x;
        }
        peak = std::max (peak, 1e-6);
        const double rms = std::sqrt (sumOfSquares / WavetableBank::cycleLength);
        // For example, rms 0.5 and peak 1 give min (2, 1.414) = 1.414. The 1e-6 floors keep the
        // gain finite for a silent wave.
        return (float) std::min (2.0 / peak, sqrtHalf / std::max (rms, 1e-6));
    }

    void copyLevelZeroToDisplay (int frame)
    {
        // This copies storedLength samples, guard sample included.
        std::memcpy (bank.displayCycle (frame), bank.cycle (frame, 0), sizeof (float) * WavetableBank::storedLength);
    }

    WavetableBank& bank;
    juce::dsp::FFT fft;
    std::vector<Complex> spectrum, wave, paired, timeDomain;
    std::vector<double> amplitudes;
};

WavetableBank::WavetableBank()
    : mainTable (allocateZeroed ((std::size_t) numFrames * numLevels * storedLength))
    , displayTable (allocateZeroed ((std::size_t) numFrames * storedLength))
{
    // The Generator fills every row before the constructor returns, so getInstance never hands out
    // a partly built bank.
    Generator (*this).generateAll();
}

const WavetableBank& WavetableBank::getInstance()
{
    // A function-local static is initialised once, and C++ makes that first call thread-safe.
    static const WavetableBank bank;
    return bank;
}

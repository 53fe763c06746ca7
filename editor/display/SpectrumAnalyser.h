#pragma once

#include <juce_dsp/juce_dsp.h>
#include <array>

class DisplayFifo;

// Live spectrum of the output for the effect and EQ views: the latest 4096 samples of both
// channels, windowed and transformed on every step, reduced to 160 log-spaced bands from
// 20 Hz to 20 kHz in dB (floor -90) that rise fast and fall slowly. Message thread only;
// nothing is allocated after construction.
class SpectrumAnalyser
{
public:
    static constexpr int fftOrder = 12;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int numBands = 160;
    static constexpr float floorDb = -90.0f;
    static constexpr float silenceFallDb = 3.0f;
    static constexpr float riseCoefficient = 0.7f;
    static constexpr float fallCoefficient = 0.16f;

    SpectrumAnalyser();

    // Empties the rings and sets every band to the floor.
    void reset() noexcept;

    // One analyser step: takes every frame ready in the FIFO and updates the bands.
    void analyseSpectrum (DisplayFifo& fifo, double sampleRate) noexcept;

    // Reads and discards everything ready in the FIFO.
    static void drain (DisplayFifo& fifo) noexcept;

    const std::array<float, numBands>& getBands() const noexcept { return bands; }
    int getFilled() const noexcept { return filled; }

    // Frequency edges of band i: 20 x 1000^(i / 159) .. 20 x 1000^((i + 1) / 159).
    static double bandLowEdge (int band) noexcept;
    // First and last transform bin read for a band at a sample rate.
    static std::pair<int, int> bandBins (int band, double sampleRate) noexcept;

private:
    void store (const float* left, const float* right, int count) noexcept;
    void transform (const std::array<float, fftSize>& ring, std::array<float, 2 * fftSize>& work) noexcept;

    static constexpr int pullChunk = 512;

    juce::dsp::FFT fft{ fftOrder };
    juce::dsp::WindowingFunction<float> window{ (size_t) fftSize, juce::dsp::WindowingFunction<float>::hann, false };
    std::array<float, fftSize> ringLeft{}, ringRight{};
    int writePos = 0;
    int filled = 0;
    std::array<float, 2 * fftSize> workLeft{}, workRight{};
    std::array<float, pullChunk> chunkLeft{}, chunkRight{};
    std::array<float, numBands> bands{};
};

#pragma once

#include "engine/ChoiceTypes.h"
#include "engine/math/SafeClamp.h"
#include "engine/filter/VoiceDrive.h"
#include "engine/filter/VoiceFilter.h"

// Everything a filter channel needs for one sample besides the settings: its envelope's value and
// the modulation of its targets (cutoff, resonance, feedback, type in VoiceFilterModulation; the
// envelope amount, drive amount and drive type offsets here, unscaled sums as the voice adds them).
struct FilterChannelInput
{
    float envelopeLevel = 0.0f;
    float envelopeAmountModulation = 0.0f;
    float driveModulation = 0.0f;
    float saturationModulation = 0.0f;
    VoiceFilterModulation filter;
};

struct FilterSectionInput
{
    FilterChannelInput channel1;
    FilterChannelInput channel2;
    float mixModulation = 0.0f; // parallel mix offset
};

// The voice's filter and drive block: filter 1 and drive 1, filter 2 and drive 2, run in one of
// the five routings. The filters and drives are public so the voice can set each one directly.
class VoiceFilterSection
{
public:
    VoiceFilter filter1, filter2;
    VoiceDrive drive1, drive2;

    // Sample-rate change (allocates: the comb buffers are resized).
    void setSampleRate (double sampleRate);
    // Note start and hard stop: every filter and rectify state cleared.
    void reset() noexcept;

    // Settings, each clamped to its working range.
    void setEnvelopeAmount1 (float amount) noexcept; // 0..1
    void setEnvelopeAmount2 (float amount) noexcept; // 0..1
    void setDrive1 (float amount) noexcept; // 0..1
    void setDrive2 (float amount) noexcept; // 0..1
    void setSaturation1 (int type) noexcept; // SaturationType 0..5
    void setSaturation2 (int type) noexcept; // SaturationType 0..5
    void setRouting (int routing) noexcept; // FilterRouting 0..4
    void setMix (float mix) noexcept; // 0..1, the parallel blend towards filter 2

    // Filters and drives one sample in the order the routing asks; "Off" returns x unchanged.
    // Defined below, inline in the voice loop: it only routes between the filters and drives.
    double process (double x, const FilterSectionInput& input) noexcept;

    // Modulated envelope amount, drive amount and drive type of one channel for one sample.
    struct ChannelValues
    {
        float envelopeAmount;
        float drive;
        int saturation;
    };

    // A run of up to VoiceFilter::maxRunLength samples, in three steps so that the filters of
    // several voices can render side by side in between: beginRun works out every sample's channel
    // values and plans the filters; then filter 1 renders, then filter 2 (renderFilters, or the
    // caller for several voices at once); finishRun applies the drives and the routing's mix.
    struct Run
    {
        int count = 0;
        bool uses1 = false, uses2 = false;
        int valuesStride = 1; // sample i takes values i x valuesStride (0: one set for the run)
        ChannelValues values1[VoiceFilter::maxRunLength];
        ChannelValues values2[VoiceFilter::maxRunLength];
        VoiceFilter::Run filter1, filter2;
        double second[VoiceFilter::maxRunLength]; // in parallel, filter 2's signal
    };
    // Each sample's input, or (input null, a block without modulation) the filter envelopes' levels
    // alone, every modulation sum being 0.
    struct RunInput
    {
        const FilterSectionInput* input = nullptr;
        const float* envelope1 = nullptr;
        const float* envelope2 = nullptr;
    };
    void beginRun (const double* x, const RunInput& input, int count, Run& run) noexcept;
    // Where filter 1 or filter 2 renders the run: x itself, or filter 2's own copy in parallel.
    double* filterSignal (int filter, double* x, Run& run) const noexcept
    {
        return filter == 2 && routing == FilterRouting::parallel ? run.second : x;
    }
    // Filter 1, then filter 2 (in series on filter 1's output, in parallel on its own copy).
    void renderFilters (double* x, Run& run) noexcept;
    // renderFilters for several sections (one per voice, runs of one length): the planned loops
    // of all filter 1s side by side, then those of all filter 2s.
    static void renderFiltersSideBySide (VoiceFilterSection* const* sections, Run* const* runs, double* const* x,
                                         int numSections) noexcept;
    static constexpr int maxSideBySide = 16;
    void finishRun (double* x, const RunInput& input, const Run& run) noexcept;

    FilterRouting getRouting() const noexcept { return routing; }

private:
    struct ChannelSettings
    {
        float envelopeAmount = 0.0f;
        float drive = 0.0f;
        int saturation = 0;
    };

    static ChannelValues resolve (const ChannelSettings& settings, const FilterChannelInput& input) noexcept;
    static double filterChannel (VoiceFilter& filter, double x, const ChannelValues& values,
                                 const FilterChannelInput& input) noexcept;
    static double driveChannel (VoiceDrive& drive, double x, const ChannelValues& values) noexcept;

    ChannelSettings settings1, settings2;
    FilterRouting routing = FilterRouting::filter1Only;
    float mix = 0.0f;
};

inline VoiceFilterSection::ChannelValues VoiceFilterSection::resolve (const ChannelSettings& settings,
                                                                      const FilterChannelInput& input) noexcept
{
    return { safeClamp (settings.envelopeAmount + input.envelopeAmountModulation, 0.0f, 1.0f),
             VoiceDrive::resolveAmount (settings.drive, input.driveModulation),
             VoiceDrive::resolveType (settings.saturation, input.saturationModulation) };
}

inline double VoiceFilterSection::filterChannel (VoiceFilter& filter, double x, const ChannelValues& values,
                                                 const FilterChannelInput& input) noexcept
{
    return filter.process (x, values.envelopeAmount, input.envelopeLevel, values.drive, input.filter);
}

inline double VoiceFilterSection::driveChannel (VoiceDrive& drive, double x, const ChannelValues& values) noexcept
{
    return VoiceDrive::isActive (values.drive) ? drive.process (x, values.drive, values.saturation) : x;
}

inline double VoiceFilterSection::process (double x, const FilterSectionInput& input) noexcept
{
    switch (routing)
    {
        case FilterRouting::filter1Only:
        {
            const auto values1 = resolve (settings1, input.channel1);
            return driveChannel (drive1, filterChannel (filter1, x, values1, input.channel1), values1);
        }
        case FilterRouting::filter2Only:
        {
            const auto values2 = resolve (settings2, input.channel2);
            return driveChannel (drive2, filterChannel (filter2, x, values2, input.channel2), values2);
        }
        case FilterRouting::parallel:
        {
            const auto values1 = resolve (settings1, input.channel1);
            const auto values2 = resolve (settings2, input.channel2);
            const double first = driveChannel (drive1, filterChannel (filter1, x, values1, input.channel1), values1);
            const double second = driveChannel (drive2, filterChannel (filter2, x, values2, input.channel2), values2);
            const double m = safeClamp (mix + input.mixModulation, 0.0f, 1.0f);
            return (1.0 - m) * first + m * second;
        }
        case FilterRouting::serial:
        {
            const auto values1 = resolve (settings1, input.channel1);
            const auto values2 = resolve (settings2, input.channel2);
            double y = filterChannel (filter1, x, values1, input.channel1);
            y = filterChannel (filter2, y, values2, input.channel2);
            y = driveChannel (drive1, y, values1);
            return driveChannel (drive2, y, values2);
        }
        case FilterRouting::off:
        case FilterRouting::count: break;
    }
    return x;
}

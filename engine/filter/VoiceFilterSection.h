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

    FilterRouting getRouting() const noexcept { return routing; }

private:
    struct ChannelSettings
    {
        float envelopeAmount = 0.0f;
        float drive = 0.0f;
        int saturation = 0;
    };

    // Modulated envelope amount, drive amount and drive type of one channel for this sample.
    struct ChannelValues
    {
        float envelopeAmount;
        float drive;
        int saturation;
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

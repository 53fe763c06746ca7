/*
 * Runs a voice's two filters and their drive stages in one of the routings, resolving each
 * channel's envelope amount, drive and saturation from its stored settings plus this sample's
 * modulation. Setters clamp the stored values, and resolve clamps again after modulation is added.
 * Parallel crossfades the two channels by a modulated mix; serial runs both filters before both
 * drives. Off passes the input through.
 */
#include "engine/VoiceFilterSection.h"

#include "engine/SafeClamp.h"

// Each filter and each drive gets the rate; the drives need it for their rectify smoothing.
void VoiceFilterSection::setSampleRate (double sampleRate)
{
    filter1.setSampleRate (sampleRate);
    filter2.setSampleRate (sampleRate);
    drive1.setSampleRate (sampleRate);
    drive2.setSampleRate (sampleRate);
}

void VoiceFilterSection::reset() noexcept
{
    filter1.reset();
    filter2.reset();
    drive1.reset();
    drive2.reset();
}

void VoiceFilterSection::setEnvelopeAmount1 (float amount) noexcept { settings1.envelopeAmount = safeClamp (amount, 0.0f, 1.0f); }
void VoiceFilterSection::setEnvelopeAmount2 (float amount) noexcept { settings2.envelopeAmount = safeClamp (amount, 0.0f, 1.0f); }
void VoiceFilterSection::setDrive1 (float amount) noexcept { settings1.drive = safeClamp (amount, 0.0f, 1.0f); }
void VoiceFilterSection::setDrive2 (float amount) noexcept { settings2.drive = safeClamp (amount, 0.0f, 1.0f); }
// Types are held to 0..5, the range VoiceDrive::process accepts.
void VoiceFilterSection::setSaturation1 (int type) noexcept { settings1.saturation = type < 0 ? 0 : (type > 5 ? 5 : type); }
void VoiceFilterSection::setSaturation2 (int type) noexcept { settings2.saturation = type < 0 ? 0 : (type > 5 ? 5 : type); }
void VoiceFilterSection::setMix (float newMix) noexcept { mix = safeClamp (newMix, 0.0f, 1.0f); }

void VoiceFilterSection::setRouting (int newRouting) noexcept
{
    // count marks the end of the enum, so values past it land on the last routing and negative
    // ones on the first.
    const int last = static_cast<int> (FilterRouting::count) - 1;
    routing = static_cast<FilterRouting> (newRouting < 0 ? 0 : (newRouting > last ? last : newRouting));
}

VoiceFilterSection::ChannelValues VoiceFilterSection::resolve (const ChannelSettings& settings,
                                                               const FilterChannelInput& input) noexcept
{
    // Each part is clamped after modulation: envelope amount 0.8 with +0.5 modulation resolves to
    // 1.0.
    return { safeClamp (settings.envelopeAmount + input.envelopeAmountModulation, 0.0f, 1.0f),
             VoiceDrive::resolveAmount (settings.drive, input.driveModulation),
             VoiceDrive::resolveType (settings.saturation, input.saturationModulation) };
}

double VoiceFilterSection::filterChannel (VoiceFilter& filter, double x, const ChannelValues& values,
                                          const FilterChannelInput& input) noexcept
{
    return filter.process (x, values.envelopeAmount, input.envelopeLevel, values.drive, input.filter);
}

double VoiceFilterSection::driveChannel (VoiceDrive& drive, double x, const ChannelValues& values) noexcept
{
    // Below VoiceDrive::minimumAmount the sample passes unchanged and process is not called, so
    // the drive's rectify state is neither updated nor cleared.
    return VoiceDrive::isActive (values.drive) ? drive.process (x, values.drive, values.saturation) : x;
}

double VoiceFilterSection::process (double x, const FilterSectionInput& input) noexcept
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
            // The mix modulation is added before clamping: mix 0.7 with +0.5 clamps to 1, leaving
            // only the second channel.
            const double m = safeClamp (mix + input.mixModulation, 0.0f, 1.0f);
            return (1.0 - m) * first + m * second;
        }
        case FilterRouting::serial:
        {
            const auto values1 = resolve (settings1, input.channel1);
            const auto values2 = resolve (settings2, input.channel2);
            // Both filters run first, then both drives, so drive1 shapes the output of filter2 as
            // well.
            double y = filterChannel (filter1, x, values1, input.channel1);
            y = filterChannel (filter2, y, values2, input.channel2);
            y = driveChannel (drive1, y, values1);
            return driveChannel (drive2, y, values2);
        }
        case FilterRouting::off:
        case FilterRouting::count:
            // Off and the count marker fall through to return the input untouched.
            break;
    }
    return x;
}

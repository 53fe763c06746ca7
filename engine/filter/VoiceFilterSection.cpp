#include "engine/filter/VoiceFilterSection.h"

#include "engine/math/SafeClamp.h"

#include <algorithm>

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

void VoiceFilterSection::setEnvelopeAmount1 (float amount) noexcept
{
    settings1.envelopeAmount = safeClamp (amount, 0.0f, 1.0f);
}
void VoiceFilterSection::setEnvelopeAmount2 (float amount) noexcept
{
    settings2.envelopeAmount = safeClamp (amount, 0.0f, 1.0f);
}
void VoiceFilterSection::setDrive1 (float amount) noexcept { settings1.drive = safeClamp (amount, 0.0f, 1.0f); }
void VoiceFilterSection::setDrive2 (float amount) noexcept { settings2.drive = safeClamp (amount, 0.0f, 1.0f); }
void VoiceFilterSection::setSaturation1 (int type) noexcept
{
    settings1.saturation = std::clamp (type, 0, VoiceDrive::lastType);
}
void VoiceFilterSection::setSaturation2 (int type) noexcept
{
    settings2.saturation = std::clamp (type, 0, VoiceDrive::lastType);
}
void VoiceFilterSection::setMix (float newMix) noexcept { mix = safeClamp (newMix, 0.0f, 1.0f); }

void VoiceFilterSection::setRouting (int newRouting) noexcept
{
    const int last = static_cast<int> (FilterRouting::count) - 1;
    routing = static_cast<FilterRouting> (newRouting < 0 ? 0 : (newRouting > last ? last : newRouting));
}

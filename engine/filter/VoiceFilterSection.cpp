/*
 * Runs the voice's two filter channels and their drives, either one sample at a time through
 * process or in runs. A run takes three calls in order. beginRun resolves each used channel's
 * modulated values and has its filter plan the run. renderFilters, or renderFiltersSideBySide for
 * several voices, renders every filter 1 before any filter 2. finishRun applies the drives and the
 * routing's mix. The Run carries the values, the filter plans and, in parallel, filter 2's copy of
 * the input from one call to the next, and each call reads the current routing.
 */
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

// Clears the filter and drive states only; the channel settings, mix and routing stay as set.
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
    // An out-of-range routing goes to the nearer end: -3 becomes 0, and 9 becomes the last routing
    // before count.
    routing = static_cast<FilterRouting> (newRouting < 0 ? 0 : (newRouting > last ? last : newRouting));
}

void VoiceFilterSection::beginRun (const double* x, const RunInput& runInput, int count, Run& run) noexcept
{
    // The clamped count bounds every fixed-size array in Run and in the filter plans, and every
    // later loop uses it.
    run.count = count = std::clamp (count, 0, VoiceFilter::maxRunLength);
    // Off uses neither filter, serial and parallel use both, and each single routing uses its own
    // filter.
    run.uses1 = routing != FilterRouting::filter2Only && routing != FilterRouting::off;
    run.uses2 = routing != FilterRouting::filter1Only && routing != FilterRouting::off;
    const auto* input = runInput.input;
    // A stride of 0 makes every sample read values[0], the one set resolved for the whole run.
    run.valuesStride = input != nullptr ? 1 : 0;

    // Scratch space shared by both channel plans: each fills it and hands it to filter.plan before
    // the other starts.
    VoiceFilterInput filterInput[VoiceFilter::maxRunLength];
    const auto plan = [&] (VoiceFilter& filter, const ChannelSettings& settings,
                           const FilterChannelInput FilterSectionInput::*channel, const float* envelope,
                           ChannelValues* values, VoiceFilter::Run& filterRun)
    {
        if (input == nullptr)
        {
            // Without modulation the channel's values hold for the whole run.
            values[0] = resolve (settings, FilterChannelInput{});
            filter.plan (values[0].envelopeAmount, values[0].drive, envelope, count, filterRun);
            return;
        }
        for (int i = 0; i < count; ++i)
        {
            // The member pointer selects channel1 or channel2 from each sample's section input.
            const auto& in = input[i].*channel;
            values[i] = resolve (settings, in);
            // The envelope amount and drive are the resolved, clamped values; the envelope level
            // and filter modulation pass through unchanged.
            filterInput[i] = { values[i].envelopeAmount, in.envelopeLevel, values[i].drive, in.filter };
        }
        filter.plan (filterInput, count, filterRun);
    };

    if (run.uses1)
        plan (filter1, settings1, &FilterSectionInput::channel1, runInput.envelope1, run.values1, run.filter1);
    if (run.uses2)
        plan (filter2, settings2, &FilterSectionInput::channel2, runInput.envelope2, run.values2, run.filter2);
    // Filter 2 must work on the dry input, so the copy is made before any filter renders x.
    if (routing == FilterRouting::parallel)
        std::copy (x, x + count, run.second);
}

void VoiceFilterSection::renderFilters (double* x, Run& run) noexcept
{
    VoiceFilterSection* self = this;
    Run* runs = &run;
    renderFiltersSideBySide (&self, &runs, &x, 1);
}

void VoiceFilterSection::renderFiltersSideBySide (VoiceFilterSection* const* sections, Run* const* runs,
                                                  double* const* x, int numSections) noexcept
{
    // Sections are handled in groups of at most maxSideBySide, the size of the pointer arrays
    // below.
    for (int first = 0; first < numSections; first += maxSideBySide)
    {
        const int n = std::min (maxSideBySide, numSections - first);
        // Every filter 1 renders before any filter 2, because in serial filter 2 reads filter 1's
        // output from x.
        for (int which = 1; which <= 2; ++which)
        {
            // Planned loops gathered by kind; a run that is not planned renders alone.
            VoiceFilter* filters[2][maxSideBySide];
            const VoiceFilter::Run* filterRuns[2][maxSideBySide];
            double* signals[2][maxSideBySide];
            int counts[2] = { 0, 0 };
            for (int v = first; v < first + n; ++v)
            {
                auto& section = *sections[v];
                auto& run = *runs[v];
                if (! (which == 1 ? run.uses1 : run.uses2))
                    continue;
                auto& filter = which == 1 ? section.filter1 : section.filter2;
                const auto& filterRun = which == 1 ? run.filter1 : run.filter2;
                double* signal = section.filterSignal (which, x[v], run);
                if (filterRun.loop == VoiceFilter::Loop::none)
                {
                    filter.render (signal, filterRun);
                    continue;
                }
                // runSideBySide picks its algorithm from the first run of each group of four, so
                // state-variable runs (kind 0) and TPT runs (kind 1) are kept in separate lists.
                const int kind = filterRun.loop == VoiceFilter::Loop::tpt ? 1 : 0;
                filters[kind][counts[kind]] = &filter;
                filterRuns[kind][counts[kind]] = &filterRun;
                signals[kind][counts[kind]] = signal;
                ++counts[kind];
            }
            for (int kind = 0; kind < 2; ++kind)
                VoiceFilter::runSideBySide (filters[kind], filterRuns[kind], signals[kind], counts[kind]);
        }
    }
}

void VoiceFilterSection::finishRun (double* x, const RunInput& runInput, const Run& run) noexcept
{
    // Unused channels were never resolved, and only the routing's cases below read their values.
    const int stride = run.valuesStride;
    for (int i = 0; i < run.count; ++i)
    {
        const auto& values1 = run.values1[i * stride];
        const auto& values2 = run.values2[i * stride];
        switch (routing)
        {
            case FilterRouting::filter1Only: x[i] = driveChannel (drive1, x[i], values1); break;
            case FilterRouting::filter2Only: x[i] = driveChannel (drive2, x[i], values2); break;
            case FilterRouting::parallel:
            {
                const double first = driveChannel (drive1, x[i], values1);
                const double second = driveChannel (drive2, run.second[i], values2);
                // For example, a mix of 0.8 with a modulation of 0.5 clamps to 1, which leaves
                // filter 2's driven signal alone.
                const float mixModulation = runInput.input != nullptr ? runInput.input[i].mixModulation : 0.0f;
                const double m = safeClamp (mix + mixModulation, 0.0f, 1.0f);
                x[i] = (1.0 - m) * first + m * second;
                break;
            }
            case FilterRouting::serial:
                // Both drives follow both filters, in the same order as the per-sample process.
                x[i] = driveChannel (drive2, driveChannel (drive1, x[i], values1), values2);
                break;
            // With the routing off no filter ran, so x passes through unchanged.
            case FilterRouting::off:
            case FilterRouting::count: break;
        }
    }
}

/*
 * Cuts one stable cycle out of the ScopeBuffer ring for drawing. computeScopeWindow reads the
 * rate, display frequency and write index, then copies the last two periods plus one sample,
 * stopping writerMargin short of the writer. It re-reads the write index to detect that the copy
 * was overrun. It then finds a rising zero crossing and stores the period ending there plus one
 * sample. sampleAt interpolates within that window, and nextScopeGain eases the drawn scale
 * towards the peak.
 */
#include "editor/display/ScopeWindow.h"

#include "engine/voice/ScopeBuffer.h"

#include <algorithm>
#include <cmath>

float ScopeWindow::sampleAt (double t) const noexcept
{
    const auto clamped = std::clamp (t, 0.0, (double) period);
    // t = period gives index = period with frac 0. The read of index + 1 then stays within the
    // period + 2 stored samples.
    const auto index = std::min ((int) clamped, period);
    const auto frac = (float) (clamped - index);
    return samples[(size_t) index] + (samples[(size_t) index + 1] - samples[(size_t) index]) * frac;
}

void computeScopeWindow (const ScopeBuffer& buffer, ScopeWindow& window,
                         std::array<float, 2 * ScopeWindow::maxPeriod + 1>& scratch) noexcept
{
    constexpr auto relaxed = std::memory_order_relaxed;
    window.status = ScopeWindow::Status::flat;

    const auto frequency = (double) buffer.displayFrequency.load (relaxed);
    const auto rate = buffer.sampleRate.load (relaxed);
    if (! (frequency > 0.0 && rate > 0.0))
        return;

    // For example, 48000 / 440 rounds to 109 samples, held to minPeriod..maxPeriod.
    const auto period = (int64_t) std::clamp (std::round (rate / frequency), (double) ScopeWindow::minPeriod,
                                              (double) ScopeWindow::maxPeriod);
    const auto end = (int64_t) buffer.writeIndex.load (relaxed) - ScopeWindow::writerMargin;
    if (end < 2 * period)
        return;

    // History from the oldest sample a trigger may need to one past the newest view sample.
    const auto start = end - 2 * period + 1;
    const auto count = (int) (2 * period + 1);
    for (int k = 0; k < count; ++k)
        scratch[(size_t) k] = buffer.ring[(size_t) ((uint64_t) (start + k) & ScopeBuffer::ringMask)].load (relaxed);

    // Slot of `start` is rewritten once the writer reaches start + ring size.
    const auto writtenAfter = (int64_t) buffer.writeIndex.load (relaxed);
    // The copy may already hold newer samples than the ones read, so it is rejected and the window
    // stays unusable.
    if (writtenAfter >= start + ScopeBuffer::ringSize)
    {
        window.status = ScopeWindow::Status::overwritten;
        return;
    }

    auto at = [&scratch, start] (int64_t i) { return scratch[(size_t) (i - start)]; };

    // Without a rising crossing in the newest period, the window simply ends at the newest sample.
    auto trigger = end;
    for (auto i = end; i > end - period; --i)
    {
        if (at (i - 1) < 0.0f && at (i) >= 0.0f)
        {
            trigger = i;
            break;
        }
    }

    float peak = 0.0f;
    for (auto i = trigger - period; i <= trigger; ++i)
        peak = std::max (peak, std::abs (at (i)));

    window.period = (int) period;
    window.peak = peak;
    window.startCount = (uint64_t) (trigger - period);
    for (int k = 0; k <= period + 1; ++k)
        window.samples[(size_t) k] = at (trigger - period + k);
    window.status = ScopeWindow::Status::valid;
}

float nextScopeGain (float gain, float peak, float halfHeight) noexcept
{
    const auto target = halfHeight * 0.85f / peak;
    // A gain of 0 or less snaps to the target; otherwise the gain closes 35% of the gap per call
    // in either direction.
    return gain <= 0.0f ? target : gain + (target - gain) * 0.35f;
}

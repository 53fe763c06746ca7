/*
 * Moves stereo output from the audio thread to the display through a juce::AbstractFifo over two
 * fixed sample vectors. push copies a block in while enabled, and pull copies ready frames out;
 * the two sides coordinate through the fifo's positions and the enabled flag.
 */
#include "DisplayFifo.h"

#include <algorithm>

DisplayFifo::DisplayFifo()
    : left (capacity, 0.0f)
    , right (capacity, 0.0f)
{
}

void DisplayFifo::push (const juce::AudioBuffer<float>& buffer) noexcept
{
    if (! enabled.load (std::memory_order_relaxed))
        return;

    const auto numChannels = buffer.getNumChannels();
    const auto n = std::min (fifo.getFreeSpace(), buffer.getNumSamples());
    if (n <= 0)
        return;

    const float* sourceLeft = numChannels > 0 ? buffer.getReadPointer (0) : nullptr;
    // A mono buffer feeds its one channel to both sides; a buffer with no channels writes silence
    // through the null source in copyRegion.
    const float* sourceRight = numChannels > 1 ? buffer.getReadPointer (1) : sourceLeft;

    auto copyRegion = [] (const float* source, int sourceOffset, float* dest, int count)
    {
        if (source != nullptr)
            std::copy_n (source + sourceOffset, count, dest);
        else
            std::fill_n (dest, count, 0.0f);
    };

    const auto scope = fifo.write (n);
    copyRegion (sourceLeft, 0, left.data() + scope.startIndex1, scope.blockSize1);
    copyRegion (sourceRight, 0, right.data() + scope.startIndex1, scope.blockSize1);
    // When a write wraps past the end, the second region continues from sample blockSize1 of the
    // source; writing 512 frames at position 16000 puts 384 there and 128 from index 0.
    copyRegion (sourceLeft, scope.blockSize1, left.data() + scope.startIndex2, scope.blockSize2);
    copyRegion (sourceRight, scope.blockSize1, right.data() + scope.startIndex2, scope.blockSize2);
}

int DisplayFifo::pull (float* leftOut, float* rightOut, int maxFrames) noexcept
{
    const auto n = std::min (fifo.getNumReady(), std::max (0, maxFrames));
    if (n <= 0)
        return 0;

    const auto scope = fifo.read (n);
    std::copy_n (left.data() + scope.startIndex1, scope.blockSize1, leftOut);
    std::copy_n (right.data() + scope.startIndex1, scope.blockSize1, rightOut);
    // The second region lands right after the first in the caller's arrays, so the frames read out
    // are contiguous.
    std::copy_n (left.data() + scope.startIndex2, scope.blockSize2, leftOut + scope.blockSize1);
    std::copy_n (right.data() + scope.startIndex2, scope.blockSize2, rightOut + scope.blockSize1);
    return n;
}

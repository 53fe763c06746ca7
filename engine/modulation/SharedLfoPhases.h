#pragma once

// The LFO clock of one processor block. Shared LFOs in every voice, the effect
// modulation and the display all read their phase from here, so they agree.
struct SharedLfoPhases
{
    static constexpr int numLfos = 4;

    // Phase of each LFO at the start of the block, in cycles; it grows without wrapping.
    double phase[numLfos]{};
    // Phase advance per sample, in cycles, for the current block.
    double increment[numLfos]{};

    // Phase in cycles of LFO `lfo` at sample `sampleInBlock` of the block.
    double cyclesAt (int lfo, int sampleInBlock) const noexcept
    {
        return phase[lfo] + (double) sampleInBlock * increment[lfo];
    }
};

#pragma once

#include <array>
#include <cstddef>
#include <memory>

// The process-wide set of band-limited single-cycle waves read by the oscillators, plus a
// full-band copy of every frame for drawing. Built once on first use, read-only afterwards,
// so the audio thread and the display read it without locks.
class WavetableBank
{
public:
    static constexpr int cycleLength = 2048;
    static constexpr int storedLength = cycleLength + 1; // sample 2048 repeats sample 0
    static constexpr int numLevels = 11;
    static constexpr int framesPerSlot = 17;
    static constexpr int numSlots = 11;
    static constexpr int numFrames = 171;
    static constexpr int sawSlot = 10;
    static constexpr int sawFrameIndex = sawSlot * framesPerSlot; // the only frame of the saw slot
    static constexpr int numHarmonics = 1023;

    // Bank slot of tables 1..12 ("Classic" .. "Wavefold"); "Pulse" and "Sync" read the plain saw.
    static constexpr std::array<int, 12> slotMap{ 0, 1, 2, 3, 4, 5, 6, 10, 10, 7, 8, 9 };

    static const WavetableBank& getInstance();

    // Highest harmonic held by a level: 1023, 512, 256, ..., 2, 1.
    static constexpr int harmonicLimit (int level) noexcept
    {
        return (1024 >> level) < numHarmonics ? (1024 >> level) : numHarmonics;
    }

    static constexpr int frameIndex (int slot, int frame) noexcept { return slot * framesPerSlot + frame; }

    // One stored cycle (storedLength samples) of a frame at a band-limit level.
    const float* getCycle (int frame, int level) const noexcept
    {
        return mainTable.get() + ((std::size_t) frame * numLevels + (std::size_t) level) * storedLength;
    }

    // The full-band cycle of a frame used for drawing (storedLength samples).
    const float* getDisplayCycle (int frame) const noexcept
    {
        return displayTable.get() + (std::size_t) frame * storedLength;
    }

    WavetableBank (const WavetableBank&) = delete;
    WavetableBank& operator= (const WavetableBank&) = delete;

private:
    WavetableBank();

    struct AlignedFree
    {
        void operator() (float* p) const noexcept;
    };
    using AlignedFloats = std::unique_ptr<float[], AlignedFree>;
    static AlignedFloats allocateZeroed (std::size_t count);

    float* cycle (int frame, int level) noexcept
    {
        return mainTable.get() + ((std::size_t) frame * numLevels + (std::size_t) level) * storedLength;
    }
    float* displayCycle (int frame) noexcept { return displayTable.get() + (std::size_t) frame * storedLength; }

    class Generator;
    friend class Generator;

    AlignedFloats mainTable;
    AlignedFloats displayTable;
};

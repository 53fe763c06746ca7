#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// A fixed-capacity list of MIDI notes, so building a pattern never allocates. The longest
// pattern ("Double Up" on all 128 notes) has 256 entries.
struct ArpNoteList
{
    static constexpr int capacity = 256;

    std::array<std::uint8_t, capacity> notes{};
    int size = 0;

    void clear() noexcept { size = 0; }
    void add (int note) noexcept
    {
        if (size < capacity)
            notes[(std::size_t) size++] = (std::uint8_t) note;
    }
    int operator[] (int index) const noexcept { return notes[(std::size_t) index]; }
    bool isEmpty() const noexcept { return size == 0; }
};

// Every held note with each chord offset in each octave, ascending and without repeats;
// notes outside 0..127 are dropped. chord and octaves are clamped to their ranges.
void expandArpChord (const std::array<bool, 128>& held, int chord, int octaves, ArpNoteList& result) noexcept;

// Orders the expanded notes for an ArpMode (1..12). "Random" and "Chord" keep the ascending list;
// "Off" (0) leaves the result empty because that mode plays no pattern.
void buildArpPattern (const ArpNoteList& expanded, int mode, ArpNoteList& result) noexcept;

/*
 * Turns a set of held notes into the ordered sequence an arpeggiator steps through. expandArpChord
 * spreads each held note over a chord's offsets and octaves into an ascending list without
 * repeats, and buildArpPattern reorders that list for a mode. Both functions clear their
 * fixed-capacity result before filling it.
 */
#include "processor/ArpPattern.h"
#include "processor/ArpTables.h"
#include "engine/ChoiceTypes.h"

#include <algorithm>

void expandArpChord (const std::array<bool, 128>& held, int chord, int octaves, ArpNoteList& result) noexcept
{
    const auto& shape = arpChordIntervals[std::clamp (chord, 0, arpNumChords - 1)];
    const auto numOctaves = std::clamp (octaves, 1, 5);

    // A 128-entry set, so overlapping chord notes from different held notes collapse into one
    // entry and the list comes out ascending without sorting. Example: held 60 and 64 with offsets
    // 0, 4, 7 over one octave give 60, 64, 67 and 64, 68, 71, which merge to 60, 64, 67, 68, 71.
    std::array<bool, 128> used{};

    for (int note = 0; note < 128; ++note)
    {
        if (! held[(size_t) note])
            continue;

        for (int i = 0; i < shape.numOffsets; ++i)
            for (int k = 0; k < numOctaves; ++k)
                if (const auto n = note + 12 * k + shape.offsets[i]; n >= 0 && n < 128)
                    used[(size_t) n] = true;
    }

    result.clear();
    for (int note = 0; note < 128; ++note)
        if (used[(size_t) note])
            result.add (note);
}

namespace
{
// L[0], L[n-1], L[1], L[n-2], ... until the ends meet.
void addOutsideIn (const ArpNoteList& l, ArpNoteList& result) noexcept
{
    // For five notes the indices are 0, 4, 1, 3, 2. The hi != lo check stops the middle note of an
    // odd-sized list from being added twice.
    for (int lo = 0, hi = l.size - 1; lo <= hi; ++lo, --hi)
    {
        result.add (l[lo]);
        if (hi != lo)
            result.add (l[hi]);
    }
}

// The first note alternating with each of the others, in order: a, b, a, c, a, d ...
void addAlternating (const ArpNoteList& l, bool fromTop, ArpNoteList& result) noexcept
{
    const auto at = [&] (int i) { return fromTop ? l[l.size - 1 - i] : l[i]; };

    // With fewer than two notes there is nothing to alternate against, so a single note is added
    // once and an empty list stays empty.
    if (l.size < 2)
    {
        for (int i = 0; i < l.size; ++i)
            result.add (at (i));
        return;
    }

    // With fromTop, index 0 is the highest note, so [60, 64, 67] gives 67, 64, 67, 60.
    for (int i = 1; i < l.size; ++i)
    {
        result.add (at (0));
        result.add (at (i));
    }
}
} // namespace

void buildArpPattern (const ArpNoteList& l, int mode, ArpNoteList& result) noexcept
{
    result.clear();
    const auto n = l.size;

    // When to is below from nothing is added, so an empty input leaves the result empty in every
    // mode.
    const auto addUp = [&] (int from, int to)
    {
        for (int i = from; i <= to; ++i)
            result.add (l[i]);
    };
    const auto addDown = [&] (int from, int to)
    {
        for (int i = from; i >= to; --i)
            result.add (l[i]);
    };

    switch ((ArpMode) mode)
    {
        case ArpMode::up:
        case ArpMode::random:
        case ArpMode::chord: addUp (0, n - 1); break;

        case ArpMode::down: addDown (n - 1, 0); break;

        case ArpMode::upDown:
            addUp (0, n - 1);
            // The turn-around notes are not repeated, so [a, b, c, d] gives a, b, c, d, c, b.
            if (n >= 3)
                addDown (n - 2, 1);
            break;

        case ArpMode::downUp:
            addDown (n - 1, 0);
            if (n >= 3)
                addUp (1, n - 2);
            break;

        case ArpMode::outsideIn: addOutsideIn (l, result); break;

        case ArpMode::insideOut:
            addOutsideIn (l, result);
            // Reverses the outside-in order, so [a, b, c, d, e] becomes c, d, b, e, a.
            std::reverse (result.notes.begin(), result.notes.begin() + result.size);
            break;

        case ArpMode::doubleUp:
            for (int i = 0; i < n; ++i)
            {
                result.add (l[i]);
                result.add (l[i]);
            }
            break;

        case ArpMode::doubleDown:
            for (int i = n - 1; i >= 0; --i)
            {
                result.add (l[i]);
                result.add (l[i]);
            }
            break;

        case ArpMode::bassAlternate: addAlternating (l, false, result); break;

        case ArpMode::topAlternate: addAlternating (l, true, result); break;

        // These modes, and any out-of-range value, leave the result empty because it was cleared
        // above.
        case ArpMode::off:
        case ArpMode::count:
        default: break;
    }
}

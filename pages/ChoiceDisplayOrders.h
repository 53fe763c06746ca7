#pragma once

#include <array>
#include <cstddef>

// Orders in which pages list the choices of a choice parameter, when that is not the choice
// order. Entry r of an order is the choice index shown in row r (row 0 at the top). A box
// bound with ChoiceIdAttachment carries item id = choice index + 1 whatever the row.

// Every lowpass kind first, then the other responses.
constexpr std::array<int, 12> filterTypeDisplayOrder{ 0, 1, 2, 3, 11, 8, 9, 10, 4, 5, 6, 7 };

// Delay divisions from short to long, per note value triplet, straight, dotted.
constexpr std::array<int, 12> delayTimeDisplayOrder{ 2, 0, 1, 5, 3, 4, 8, 6, 7, 9, 10, 11 };

// The LfoWave rows: the choice order, except that "Smooth Random" comes before "Drift".
constexpr std::array<int, 10> lfoWaveDisplayOrder{ 0, 1, 2, 3, 4, 5, 6, 8, 7, 9 };

// Arpeggiator modes: "Chord" right after "Off", the simple directions, the doubled and the
// outside/inside walks, the alternating ones, and "Random" last.
constexpr std::array<int, 13> arpModeDisplayOrder{ 0, 6, 1, 2, 3, 4, 9, 10, 7, 8, 11, 12, 5 };

// Arpeggiator rhythms: the even feels, the odd step counts, the named figures, then the accent
// patterns and the swing with rests.
constexpr std::array<int, 15> arpRhythmDisplayOrder{ 0, 4, 11, 12, 13, 14, 9, 6, 8, 7, 10, 1, 2, 3, 5 };

// Arpeggiator rates from the shortest step to the longest (the choices in reverse).
constexpr std::array<int, 6> arpRateDisplayOrder{ 5, 4, 3, 2, 1, 0 };

// The row that shows a choice index, or -1 when the order does not list it.
template <std::size_t N>
constexpr int rowOfIndex (const std::array<int, N>& order, int index) noexcept
{
    for (std::size_t row = 0; row < N; ++row)
        if (order[row] == index)
            return (int) row;
    return -1;
}

// The choice index shown in a row, or -1 for a row outside the order.
template <std::size_t N>
constexpr int indexOfRow (const std::array<int, N>& order, int row) noexcept
{
    return row >= 0 && (std::size_t) row < N ? order[(std::size_t) row] : -1;
}

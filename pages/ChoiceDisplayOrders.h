#pragma once

#include <array>
#include <cstddef>

// Orders in which pages list the choices of a choice parameter, when that is not the choice
// order. Entry r of an order is the choice index shown in row r (row 0 at the top). A box
// bound with ChoiceIdAttachment carries item id = choice index + 1 whatever the row.

// Every lowpass kind first, then the other responses.
constexpr std::array<int, 12> filterTypeDisplayOrder { 0, 1, 2, 3, 11, 8, 9, 10, 4, 5, 6, 7 };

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

// The words every layer speaks of the board in: a side, a square, and a value for each side.
#pragma once

#include <array>
#include <cstdint>

namespace gp {

// White's pieces have negative codes and Black's positive ones. The files and the tables write
// a side as the number it stands for: 1 White, 2 Black.
enum class Side : int { White = 1, Black = 2 };
// By arithmetic rather than a comparison, on an int: the search asks for it at every node.
constexpr Side opponent(Side side) { return static_cast<Side>(3 - static_cast<int>(side)); }
constexpr int side_number(Side side) { return static_cast<int>(side); }
constexpr bool is_side_number(int number) { return number == 1 || number == 2; }
// Only for a number is_side_number accepts.
constexpr Side side_from_number(int number) { return static_cast<Side>(number); }
inline constexpr std::array<Side, 2> kBothSides{Side::White, Side::Black};

// A square of the grid, (row, col); the board's squares count from 1, and (0, 0) is none.
struct Square {
  int row = 0;
  int col = 0;
  bool operator==(const Square&) const = default;
};

// One value for each side, White's first (the order the files write them in).
template <typename T>
struct BySide {
  std::array<T, 2> value{};

  constexpr T& operator[](Side side) { return value[side_number(side) - 1]; }
  constexpr const T& operator[](Side side) const { return value[side_number(side) - 1]; }
  constexpr auto begin() { return value.begin(); }
  constexpr auto end() { return value.end(); }
  constexpr auto begin() const { return value.begin(); }
  constexpr auto end() const { return value.end(); }
  bool operator==(const BySide&) const = default;
};

}  // namespace gp

// The table's key of a position: its codes, made square by square or gathered plane by plane,
// must tell apart any two positions on the same occupied squares, and a position of more
// squares than a key holds gets none.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "computer/transposition_table.h"
#include "rules/random.h"

namespace gp::test {
namespace {

using CodesOf = bool (*)(const KeyPlanes&, std::uint64_t&);
constexpr CodesOf kBothWays[] = {key_codes_by_loop, key_codes_by_gathering};

// A code 0..6 on each of `squares` random squares.
std::vector<std::pair<int, int>> random_codes(Random& random, int squares) {
  std::array<bool, kBoardSquares> taken{};
  std::vector<std::pair<int, int>> codes;
  while (static_cast<int>(codes.size()) < squares) {
    const int sq = random.random_int(kBoardSquares) - 1;
    if (taken[static_cast<std::size_t>(sq)]) continue;
    taken[static_cast<std::size_t>(sq)] = true;
    codes.emplace_back(sq, random.random_int(7) - 1);
  }
  return codes;
}

KeyPlanes planes_of(const std::vector<std::pair<int, int>>& codes) {
  KeyPlanes p;
  for (const auto& [sq, code] : codes) {
    p.occupied |= bit_of(sq);
    for (int k = 0; k < 3; ++k)
      if ((code >> k) & 1) p.plane[static_cast<std::size_t>(k)] |= bit_of(sq);
  }
  return p;
}

std::uint64_t codes_of(CodesOf way, const KeyPlanes& p) {
  std::uint64_t codes = 0;
  EXPECT_TRUE(way(p, codes));
  return codes;
}

// A position and the same one with one square's code changed: the same codes for the same
// planes, different ones for the changed square, whichever square and code it is.
TEST(PositionKey, EitherWayTheCodesTellPositionsOnTheSameSquaresApart) {
  Random random(2026);
  for (int n = 0; n < 2000; ++n) {
    const auto codes = random_codes(random, 1 + n % 21);
    auto changed = codes;
    auto& [sq, code] =
        changed[static_cast<std::size_t>(random.random_int(static_cast<int>(changed.size())) - 1)];
    code = (code + random.random_int(6)) % 7;
    for (CodesOf way : kBothWays) {
      EXPECT_EQ(codes_of(way, planes_of(codes)), codes_of(way, planes_of(codes)));
      EXPECT_NE(codes_of(way, planes_of(codes)), codes_of(way, planes_of(changed)))
          << "square " << sq << " code " << code;
    }
  }
}

TEST(PositionKey, TwentyOneSquaresAtMost) {
  Random random(7);
  std::uint64_t codes = 0;
  for (CodesOf way : kBothWays) {
    EXPECT_TRUE(way(planes_of(random_codes(random, 21)), codes));
    EXPECT_FALSE(way(planes_of(random_codes(random, 22)), codes));
  }
}

}  // namespace
}  // namespace gp::test

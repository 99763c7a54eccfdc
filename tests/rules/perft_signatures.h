// The move-tree counts (perft) of the kick-offs, pinned as signatures: any change to the rules
// or to the generator behind generate_moves that alters one of them fails a test.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace gp::test {

struct PerftSignature {
  int cols;
  const char* lineup;  // White's and Black's: A = 3 attackers, D = 3 defenders; S = soccer
  bool backward_shots_ok;
  std::array<std::uint64_t, 5> nodes;  // depths 1..4 (slot 0 unused)
};

// Black to move at every kick-off.
inline const PerftSignature kSignatures[] = {
    {5, "AA", false, {0, 48, 1901, 90675, 3877704}},
    {6, "AA", false, {0, 58, 2755, 158000, 8156456}},
    {7, "AA", false, {0, 68, 3769, 252149, 15179182}},
    {8, "AA", false, {0, 77, 4793, 361680, 24503016}},
    {5, "DD", false, {0, 45, 1792, 83816, 3650064}},
    {6, "DA", false, {0, 61, 2919, 170262, 8866112}},
    {7, "AD", false, {0, 61, 3380, 216652, 13136701}},
    {5, "S", false, {0, 43, 1482, 67072, 2737992}},
    {6, "S", false, {0, 53, 2246, 123748, 6173136}},
    {7, "S", false, {0, 63, 3170, 205422, 12041136}},
    {8, "S", false, {0, 72, 4114, 302361, 20044114}},
    {6, "AA", true, {0, 60, 2857, 169386, 8826105}},
};

inline std::string describe(const PerftSignature& s) {
  return std::to_string(s.cols) + " columns " + s.lineup +
         (s.backward_shots_ok ? " backward shots" : "");
}

}  // namespace gp::test

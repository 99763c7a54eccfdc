// What the analysis of a position needs from the rules: the legal moves of the side to move in
// a fixed order, the move-tree count (perft) with its split by first move, and the board as a
// short text. The analysis tool (tools/analyse) prints them; tests use the board text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/game_setup.h"
#include "rules/position.h"
#include "rules/rules.h"

namespace gp {

constexpr int kMaxPerftDepth = 10;

// The legal moves of the side to move at ply 0 (loaded), generated at ply 1 and sorted by
// (fr, fc, tr, tc, pr, pc), so that the list does not depend on the random move order.
std::vector<Move> sorted_legal_moves(Rules& rules);

// The number of move sequences of exactly `depth` plies (1..kMaxPerftDepth) from ply 0
// (loaded), sides alternating from side(0) of the ply stack, each move made and taken back on the
// ply stack. A side without moves ends its line without a leaf; a goal does not stop the count.
// Uses plies 1..depth.
std::uint64_t perft(Rules& rules, int depth);

struct DivideEntry {
  Move move;
  std::uint64_t count = 0;
};
// perft split by the first move, sorted by (fr, fc, tr, tc, pr, pc).
std::vector<DivideEntry> perft_divide(Rules& rules, int depth);

// The board as text, row 1 first, rows separated by "/": "." empty, "*" the puck, "#" blocked,
// A D G White's pieces, a d g Black's.
std::string board_text(const GameSetup& setup, const Position& position);
// Reads such a text into game_board and sets board_rows and board_cols (and the start square);
// false (both unchanged) unless it is a well-formed position of 8 rows and 5..8 columns.
bool parse_board_text(const std::string& text, GameSetup& setup, Position& game_board);

}  // namespace gp

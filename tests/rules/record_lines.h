// A game record written as the match loop writes it, for tests that read records back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/record_file.h"

namespace gp::test {

// The record lines of a game on 8 x 5 from the kick-off, the moves played as the match loop
// plays them; each entry of the result is one append. Each move adds seconds_per_move to the
// game's clock before its line is written.
inline std::vector<std::string> record_lines(const std::string& id, const std::vector<Move>& moves,
                                             bool white_at_bottom, int seconds_per_move = 0) {
  ReplayBoard board;
  board.setup.board_rows = 8;
  board.setup.board_cols = 5;
  board.start_new_game();
  RecordPlayers players;
  players.white_home_at_bottom = white_at_bottom;
  std::vector<std::string> lines{record_header(id, players, board.setup, board.record)};
  for (const Move& m : moves) {
    const Side side = board.record.side_to_move;
    const int move_no = board.record.move_no;
    EXPECT_TRUE(board.play(m));
    board.record.game_seconds += seconds_per_move;
    lines.push_back(
        record_move_line(id, board.orientation(white_at_bottom), move_no, side, m, board.record));
  }
  return lines;
}

}  // namespace gp::test

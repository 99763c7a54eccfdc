// Writes the positions the search benchmarks start from, as saved-game files in
// bench/positions: the kick-offs of 5 to 8 columns (8 columns in both hockey line-ups and in
// soccer) and 20 middle-game positions of seeded self-play on 8 columns. The files are kept in
// the repository; this program says how they were made and makes them again:
//   build/release/make_positions bench/positions
#include <cstdio>
#include <fstream>
#include <string>

#include "computer/search.h"
#include "computer/turn_state.h"
#include "rules/game_record.h"
#include "rules/game_setup.h"
#include "rules/random.h"
#include "rules/rules.h"
#include "rules/saved_game.h"

namespace gp {
namespace {

struct LineUp {
  const char* name;
  GameMode mode;
  int attackers;
  int defenders;
};
constexpr LineUp kLineUps[] = {{"hockey-3a2d", GameMode::kHockey, 3, 2},
                               {"hockey-2a3d", GameMode::kHockey, 2, 3},
                               {"soccer", GameMode::kSoccer, 3, 3}};

// One game: its set-up and record, the computer's turn and the rules over them.
struct Game {
  GameSetup setup;
  GameRecord record;
  TurnState turn;
  Random random{1};
  Rules rules{setup, random};
};

void set_up(Game& g, int cols, const LineUp& line_up) {
  g.setup = GameSetup{};
  g.record = GameRecord{};
  g.setup.board_rows = 8;
  g.setup.board_cols = cols;
  g.setup.game_mode = line_up.mode;
  g.setup.attacker_count = {line_up.attackers, line_up.attackers};
  g.setup.defender_count = {line_up.defenders, line_up.defenders};
  g.rules.setup_kickoff(g.record.game_board);
  g.rules.set_goal_rows();
  g.record.side_to_move = Side::Black;
  g.record.round_no = 1;
  g.record.move_no = 1;
}

bool save(const std::string& path, const Game& g) {
  std::ofstream out(path, std::ios::binary);
  out << write_saved_game(g.setup, g.record);
  return static_cast<bool>(out);
}

bool goal_scored(const Game& g) {
  const int puck_row = g.record.game_board.puck_square().row;
  return puck_row == g.setup.goal_row[Side::White] || puck_row == g.setup.goal_row[Side::Black];
}

// Plays `plies` moves from the kick-off: the first few at random, the rest chosen by a
// level-3 search, so that games of different seeds part early. False when the game ended.
bool self_play(Game& g, int plies) {
  Rules& rules = g.rules;
  GameRecord& record = g.record;
  constexpr int kRandomPlies = 4;
  NullSearchDisplay display;
  SearchControl control;
  for (int ply = 0; ply < plies; ++ply) {
    rules.load_position(record.game_board, record.side_to_move);
    rules.copy_position(1);
    const int count = rules.generate_moves(1);
    if (count == 0) return false;
    Move move = rules.plies().moves(1).move[1];  // the first of a shuffled order: a random move
    if (ply >= kRandomPlies) {
      g.turn.level = 3;
      g.turn.chosen_move = ChosenMove{};
      rules.load_position(record.game_board, record.side_to_move);
      GameSearch search(rules, g.turn, display, control);
      search.reset_results();
      search.search_best_move();
      if (!g.turn.chosen_move.move) return false;
      move = *g.turn.chosen_move.move;
      rules.load_position(record.game_board, record.side_to_move);
      rules.copy_position(1);
    }
    rules.make_move(1, record.side_to_move, move);
    record.game_board = rules.plies().board(1);
    record.side_to_move = opponent(record.side_to_move);
    if (record.side_to_move == Side::Black) ++record.round_no;
    ++record.move_no;
    if (goal_scored(g)) return false;
  }
  return true;
}

}  // namespace
}  // namespace gp

int main(int argc, char** argv) {
  using namespace gp;
  const std::string dir = argc > 1 ? argv[1] : "bench/positions";
  Game g;
  bool ok = true;
  for (int cols = 5; cols <= 8; ++cols) {
    for (const LineUp& line_up : kLineUps) {
      if (cols < 8 && line_up.mode != GameMode::kHockey) continue;
      if (cols < 8 && line_up.attackers != 3) continue;
      set_up(g, cols, line_up);
      ok &= save(dir + "/kickoff-" + std::to_string(cols) + "-" + line_up.name + ".tmp", g);
    }
  }
  constexpr int kMiddleGames = 20;
  std::uint64_t seed = 1;
  for (int n = 1; n <= kMiddleGames; ++seed) {
    const LineUp& line_up = kLineUps[n % 3];
    g.random.reseed(seed);
    set_up(g, 8, line_up);
    if (!self_play(g, 10 + n % 8)) continue;  // a goal: another seed
    char name[64];
    std::snprintf(name, sizeof name, "/middle-%02d.tmp", n);
    ok &= save(dir + name, g);
    ++n;
  }
  if (!ok) std::fprintf(stderr, "make_positions: cannot write to %s\n", dir.c_str());
  return ok ? 0 : 1;
}

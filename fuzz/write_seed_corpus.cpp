// Writes the fuzz targets' starting corpus with the game's own writers: saved games of every
// board size and mode, early and later in a game, tallies and settings as the game writes
// them, what terminals send for keys and clicks, and the tunes the game plays.
//   write_seed_corpus DIR   ->   DIR/<target>/<name>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "key_script.h"
#include "rules/analyse.h"
#include "rules/game.h"
#include "rules/record_file.h"
#include "rules/rules.h"
#include "rules/saved_game.h"
#include "shell/shared_state.h"
#include "shell/state_files.h"

namespace gp::fuzz {
namespace {

class CorpusWriter {
 public:
  explicit CorpusWriter(std::filesystem::path root) : root_(std::move(root)) {}
  void add(const std::string& target, const std::string& name, const std::string& content) {
    std::filesystem::create_directories(root_ / target);
    std::ofstream(root_ / target / name, std::ios::binary) << content;
    ++written_;
  }
  int written() const { return written_; }

 private:
  std::filesystem::path root_;
  int written_ = 0;
};

// A game on `cols` columns after `plies` random legal moves, with the clocks, the counters and
// a draw refused halfway, as a game left in the middle would be saved.
std::string game_after(int cols, GameMode mode, int attackers, int plies, std::uint64_t seed) {
  GameSetup setup;
  GameRecord record;
  Random random(seed);
  Rules rules(setup, random);
  Game game(rules, record);
  setup.game_mode = mode;
  setup.attacker_count = {attackers, 5 - attackers};
  setup.defender_count = {5 - attackers, attackers};
  setup.backward_shots_ok = plies % 2 == 1;
  setup.board_rows = 8;
  setup.board_cols = cols;
  rules.set_goal_rows();
  rules.setup_kickoff(record.game_board);
  record.side_to_move = Side::Black;
  record.round_side = Side::Black;
  for (int ply = 0; ply < plies; ++ply) {
    game.count_turn();
    game.load_position();
    rules.copy_position(1);
    const int count = rules.generate_moves(1);
    if (count == 0) break;
    const Move& m = rules.plies().moves(1).move[random.random_int(count)];
    game.commit_move(ChosenMove{m, 0});  // a generated move is legal
    record.side_to_move = opponent(record.side_to_move);
    if (ply == plies / 2 && plies > 4) {
      record.draw_pending = true;
      record.draw_side = side_number(record.side_to_move);
      record.draw_round = record.round_no + 10;
      record.draw_saved_count = {record.game_board.piece_count(Side::White),
                                 record.game_board.piece_count(Side::Black)};
    }
  }
  game.compute_position_status();
  record.game_seconds = 37.0 * plies + 0.5;
  record.side_seconds = {17.0 * plies, 20.0 * plies + 0.5};
  return write_saved_game(setup, record);
}

void add_saved_games(CorpusWriter& out) {
  for (int cols = 5; cols <= 8; ++cols)
    for (GameMode mode : {GameMode::kHockey, GameMode::kSoccer})
      for (int plies : {0, 7, 40}) {
        const int attackers = plies % 2 == 0 ? 3 : 2;
        const std::string name = "cols" + std::to_string(cols) +
                                 (mode == GameMode::kHockey ? "-hockey" : "-soccer") + "-plies" +
                                 std::to_string(plies);
        out.add("saved_game", name,
                game_after(cols, mode, attackers, plies, 100 + cols * 7 + plies));
      }
}

// An 8-row board of `cols` columns with `moves` played from the kick-off.
std::unique_ptr<ReplayBoard> board_after(int cols, const std::vector<Move>& moves) {
  auto board = std::make_unique<ReplayBoard>();
  board->setup.board_rows = 8;
  board->setup.board_cols = cols;
  board->start_new_game();
  for (const Move& m : moves) board->play(m);
  return board;
}

// Records of games of random legal moves, drawn both ways up, ended by a result or left saved;
// those drawn with White at the bottom take moves back twice on the way, the second time to the
// start, and play on from there.
void add_records(CorpusWriter& out) {
  for (int cols : {5, 8})
    for (bool bottom : {false, true}) {
      std::vector<Move> played;
      auto board = board_after(cols, played);
      Random pick(static_cast<std::uint64_t>(cols * 2 + (bottom ? 1 : 0)));
      RecordPlayers players;
      players.white_home_at_bottom = bottom;
      const std::string id = "seed-" + std::to_string(cols) + ".1";
      std::string text = record_header(id, players, board->setup, board->record);
      Side winner = Side::White;
      for (int ply = 0; ply < 30 && !board->over(winner); ++ply) {
        if (bottom && (ply == 12 || ply == 20)) {
          played.resize(ply == 12 ? 7 : 0);
          board = board_after(cols, played);
          text += record_takeback_line(id, static_cast<int>(played.size()), board->record);
        }
        board->game.load_position();
        const std::vector<Move> moves = sorted_legal_moves(board->rules);
        const Move m =
            moves[static_cast<std::size_t>(pick.random_int(static_cast<int>(moves.size())) - 1)];
        const Side side = board->record.side_to_move;
        const int move_no = board->record.move_no;
        board->play(m);
        played.push_back(m);
        text += record_move_line(id, board->orientation(bottom), move_no, side, m, board->record);
      }
      text += board->over(winner) ? record_result_line(id, side_number(winner), "RESULT")
                                  : record_saved_line(id, board->record);
      out.add("record_file", "cols" + std::to_string(cols) + (bottom ? "-bottom" : "-top"), text);
    }
}

void add_scores(CorpusWriter& out) {
  const std::array<int, 3> tallies[] = {{0, 0, 0}, {3, 5, 2}, {32767, 1, 32766}, {0, -4, 12}};
  int k = 0;
  for (const auto& tally : tallies) {
    SharedState s;
    s.match.match_score = tally;
    out.add("scores", "tally" + std::to_string(k++), scores_text(s));
  }
}

void add_settings(CorpusWriter& out) {
  struct Case {
    int white, black;
    float pause;
    int level;
    int white_colour, black_colour, tie_colour;
  } cases[] = {{1, 1, 1.0f, 1, 7, 4, 2},
               {2, 2, 0.1f, 9, 3, 5, 6},
               {1, 2, 9.9f, 4, 2, 7, 3},
               {2, 1, 2.7f, 7, 6, 2, 5}};
  int k = 0;
  for (const Case& c : cases) {
    SharedState s;
    s.players.player_type = {PlayerType{c.white}, PlayerType{c.black}};
    s.players.pause_secs = c.pause;
    s.turn.level = c.level;
    s.display.white_side_colour = c.white_colour;
    s.display.black_side_colour = c.black_colour;
    s.display.tie_colour = c.tie_colour;
    out.add("settings", "settings" + std::to_string(k++), settings_text(s));
  }
}

// What xterm, rxvt, the Linux console and tmux send, typed at a human's pace or all at once.
void add_key_scripts(CorpusWriter& out) {
  const std::vector<std::pair<std::string, std::vector<KeyBurst>>> scripts = {
      {"typed-move", {{0, "6"}, {120, "4"}, {90, "5"}, {200, "3"}, {100, "\r"}}},
      {"xterm-function-keys",
       {{0, "\x1bOP"},
        {30, "\x1bOQ"},
        {30, "\x1b[15~"},
        {30, "\x1b[17~"},
        {30, "\x1b[21~"},
        {30, "\x1b[24~"},
        {30, "\x1b[1;2P"}}},
      {"vt220-linux-keys",
       {{0, "\x1b[11~\x1b[12~"}, {10, "\x1b[[A\x1b[[E"}, {10, "\x1b[2~\x1b[3~"}}},
      {"arrows-and-keypad",
       {{0, "\x1b[A\x1b[B"}, {40, "\x1bOA\x1bOB"}, {40, "\x1bOp\x1bOM\x1bOk"}}},
      {"alt-digit-and-lone-esc",
       {{0,
         "\x1b"
         "1"},
        {20, "\x1b"},
        {80, "5"},
        {5,
         "\x1b"
         "0"}}},
      {"esc-split-across-reads", {{0, "\x1b["}, {20, "1"}, {20, "5~"}, {200, "\x1b"}, {30, "[B"}}},
      {"sgr-mouse-clicks",
       {{0, "\x1b[<0;41;13M"},
        {60, "\x1b[<0;41;13m"},
        {60, "\x1b[<2;80;25M"},
        {40, "\x1b[<64;3;3M"},
        {40, "\x1b[<35;9;9M"}}},
      {"x10-mouse-clicks",
       {{0, std::string("\x1b[M") + char(32) + char(33 + 40) + char(33 + 12)},
        {50, std::string("\x1b[M") + char(35) + char(33 + 40) + char(33 + 12)}}},
      {"utf8-and-control",
       {{0, "\xc3\xa9\xe2\x96\x88"}, {10, "\x03\x7f\n"}, {10, "\xf0\x9f"}, {300, "x"}}},
      // What no key is: strings, over-long and broken sequences, each whole or in pieces.
      {"osc-dcs-apc-strings",
       {{0, "\x1b]0;title\x07"},
        {10, "\x1b]52;c;aGk=\x1b\\"},
        {10, "\x1bP1$r0m\x1b"},
        {70, "\\x"},
        {10, "\x1b_Gi=1\x1b\\\x1b]2;cut"},
        {250, "y"}}},
      {"over-long-sequences",
       {{0, "\x1b[" + std::string(250, '1')},
        {60, std::string(200, ';') + "A"},
        {10, "\x1b[<0;" + std::string(240, '9') + ";5M6"},
        {10, "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20R"},
        {10, "\x1b[1;5555555555P\x1bO5555555555Pz"}}},
      {"broken-sequences",
       {{0, "\x1b[1;5\x1b[A"},
        {10, "\x1b[12\r"},
        {10, "\x1b[?5R\x1b[ A"},
        {10, "\x1b[1;5"},
        {300, "\x1b]"},
        {100, "x"}}},
  };
  for (const auto& [name, bursts] : scripts)
    out.add("input_decoder", name, write_key_script(bursts));
}

// The game's own tunes, and one line that uses every command of the notation.
void add_tunes(CorpusWriter& out) {
  const std::pair<const char*, const char*> tunes[] = {
      {"end-of-game", "MBMLT255L64O3C>C<C>C<C>C<C>C<C"},
      {"abort", "MBMLT255L64O3G#GF#FEDC"},
      {"farewell", "MBMLT180L16O3CEG>C"},
      {"every-command", "MFMNT120L4O2A4.B-8C+16 P8 N37 N0 MSO6G<F>E MLL1D2.. T32O0C"},
  };
  for (const auto& [name, music] : tunes) out.add("music", name, music);
}

}  // namespace
}  // namespace gp::fuzz

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  gp::fuzz::CorpusWriter out(argv[1]);
  gp::fuzz::add_saved_games(out);
  gp::fuzz::add_records(out);
  gp::fuzz::add_scores(out);
  gp::fuzz::add_settings(out);
  gp::fuzz::add_key_scripts(out);
  gp::fuzz::add_tunes(out);
  std::printf("wrote %d seed files under %s\n", out.written(), argv[1]);
  return 0;
}

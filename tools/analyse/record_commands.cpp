/*
 * Provides the replay, review and hint commands, and the helpers for records, searches and JSON
 * behind them. Replay and review read a whole record, choose one game and rebuild its positions by
 * playing its moves on a ReplayBoard; hint takes a single saved game and carries it over to such a
 * board. Review and hint both get the computer's choice from search_verdict. Review also searches
 * the position after each move and compares the two values, both seen from the side that moved.
 * The three commands check their words before reading the file, and print to out only once loading
 * and searching are done.
 */
#include "tools/analyse/record_commands.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "computer/analyse_search.h"
#include "platform/file_read.h"
#include "rules/analyse.h"
#include "rules/saved_game.h"
#include "tools/analyse/command_options.h"

namespace gp {

namespace {

// A record can hold many games, but not more than this.
constexpr std::size_t kRecordLimit = 64u << 20;

constexpr const char* kReplayUsage = "replay RECORD [--game N] [--move K] [--text]";
constexpr const char* kReviewUsage = "review RECORD --level L [--game N] [--threads N] [--text]";
constexpr const char* kHintUsage = "hint FILE LEVEL [--threads N] [--text]";

// Any other text in the tag counts as White at the top.
bool white_at_bottom(const RecordedGame& game) {
  return game.tag("Orientation") == "White at the bottom";
}

const char* side_name(Side side) { return side == Side::White ? "WHITE" : "BLACK"; }

// The game that --game names (1 = the first in the file), or nothing with the problem said.
const RecordedGame* chosen_game(const RecordContents& contents, const CommandOptions& options,
                                int& number, std::ostream& err) {
  // This has to come first: without a game the default number below would be 0, and 0 - 1 is no
  // valid index. Lines that could not be read do not fail the loading, so their count is given
  // here as the likely cause.
  if (contents.games.empty()) {
    report_problem(err, "the record holds no game (" + std::to_string(contents.skipped_lines) +
                            " lines did not read)");
    return nullptr;
  }
  std::string problem;
  // Without --game the last game is taken: of three games that is number 3, at index 2.
  const auto n = options.number("--game", 1, static_cast<int>(contents.games.size()),
                                static_cast<int>(contents.games.size()), problem);
  if (!n) {
    report_problem(err, problem);
    return nullptr;
  }
  number = *n;
  // The pointer leads into contents, which must outlive it and stay unchanged.
  return &contents.games[static_cast<std::size_t>(*n - 1)];
}

// A --seed after the command reseeds the random move orders as one before it does.
void apply_seed(const CommandOptions& options, AnalyseSession& s, std::string& problem) {
  // Without the option the generator keeps the state the session gave it. Only s.random changes;
  // s.seed still holds the earlier seed.
  if (options.values.count("--seed") == 0) return;
  const auto seed = options.number("--seed", 0, 2147483647, 1, problem);
  if (seed) s.random.reseed(static_cast<std::uint64_t>(*seed));
}

// ---- replay ----

int run_replay(AnalyseSession& s, std::ostream& out, std::ostream& err) {
  std::string problem;
  const CommandOptions options =
      parse_command_options(s.args, {"--game", "--move"}, {"--text"}, problem);
  if (!problem.empty() || options.words.size() != 1)
    return report_problem(
        err, (problem.empty() ? "" : problem + "; ") + "usage: gridpuck-analyse " + kReplayUsage);
  RecordContents contents;
  if (!load_record(s, options.words[0], contents, err)) return kUsageError;
  int number = 0;
  const RecordedGame* game = chosen_game(contents, options, number, err);
  if (game == nullptr) return kUsageError;
  // 0 is allowed and means the kick-off position; the default plays every move of the game. The
  // range depends on the game, so this is checked after loading.
  const auto moves = options.number("--move", 0, game->move_count(), game->move_count(), problem);
  if (!moves) return report_problem(err, problem);
  ReplayBoard board;
  if (!replay_game(*game, *moves, board, problem)) return report_problem(err, problem);
  if (!options.has("--text")) {
    // Nothing but the saved game goes to out, so the output can be redirected into a file and
    // loaded.
    out << write_saved_game(board.setup, board.record);
    return 0;
  }
  out << "game " << number << " after move " << *moves << " of " << game->move_count() << ": "
      << side_name(board.record.side_to_move) << " to move, move " << board.record.move_no
      << ", round " << board.record.round_no << "\n"
      << board_text(board.setup, board.record.game_board) << "\n";
  return 0;
}

// ---- hint ----

int run_hint(AnalyseSession& s, std::ostream& out, std::ostream& err) {
  std::string problem;
  const CommandOptions options =
      parse_command_options(s.args, {"--threads", "--seed"}, {"--text"}, problem);
  const auto threads = options.number("--threads", 1, 64, 1, problem);
  apply_seed(options, s, problem);
  if (!problem.empty() || options.words.size() != 2)
    return report_problem(
        err, (problem.empty() ? "" : problem + "; ") + "usage: gridpuck-analyse " + kHintUsage);
  // The level is a plain word, not an option. Putting it into a CommandOptions of its own gives it
  // the same range check and a message that begins with "LEVEL".
  CommandOptions level_option;
  level_option.values["LEVEL"] = options.words[1];
  const auto level =
      level_option.number("LEVEL", kLowestSearchLevel, kHighestSearchLevel, 0, problem);
  if (!level) return report_problem(err, problem);
  if (!load_analysed_game(s, options.words[0], err)) return kUsageError;
  ReplayBoard board;
  // The board has a generator of its own, so the session's seeded one must be copied in for --seed
  // to have an effect on the search.
  board.random = s.random;
  // The file was loaded into the session's set-up and record; the state text carries that position
  // over to the board.
  if (!board.load_state(state_text(s.setup, s.record)))
    return report_problem(err, options.words[0] + " is not a sound saved game");
  board.game.compute_position_status();
  const Side side = board.record.side_to_move;
  Side winner = Side::White;
  // A finished game is answered without a search, so this JSON has a winner but no value.
  if (board.over(winner)) {
    if (options.has("--text"))
      out << "the game is over: " << side_name(winner) << " has won\n";
    else
      out << "{\"level\": " << *level << ", \"side\": " << side_number(side)
          << ", \"over\": true, \"winner\": " << side_number(winner) << ", \"move\": null}\n";
    return 0;
  }
  const SearchVerdict verdict = search_verdict(board, *level, *threads);
  // Squares read differently depending on which side is at the bottom, so the hint is given both
  // ways and fits whichever view the player has.
  const BoardOrientation top = board.orientation(false);
  const BoardOrientation bottom = board.orientation(true);
  if (options.has("--text")) {
    if (!verdict.move) {
      out << side_name(side) << " has no move\n";
      return 0;
    }
    const Move m = *verdict.move;
    out << "hint for " << side_name(side) << " at level " << *level << ": type "
        << typed_move(top, m) << " (" << move_notation(top, m) << ") with White at the top, "
        << typed_move(bottom, m) << " (" << move_notation(bottom, m)
        << ") with White at the bottom; value " << verdict.value << "\n";
    return 0;
  }
  out << "{\"level\": " << *level << ", \"side\": " << side_number(side) << ", \"over\": false"
      << ", \"value\": " << verdict.value;
  // A null move with "over" false tells a side without a move apart from a game already won.
  if (!verdict.move) {
    out << ", \"move\": null}\n";
    return 0;
  }
  const Move m = *verdict.move;
  out << ", \"move\": [";
  print_squares(out, m);
  out << "], \"white_at_top\": {\"shown\": " << json_string(move_notation(top, m))
      << ", \"typed\": " << json_string(typed_move(top, m))
      << "}, \"white_at_bottom\": {\"shown\": " << json_string(move_notation(bottom, m))
      << ", \"typed\": " << json_string(typed_move(bottom, m)) << "}}\n";
  return 0;
}

// ---- review ----

struct ReviewedMove {
  // Points into the loaded record, which must stay alive until the review is printed.
  const RecordedMove* played = nullptr;
  int value_before = 0;
  int value_after = 0;
  std::optional<Move> best;
  // How far the value fell through the move, and 0 when it did not fall.
  int lost = 0;
  bool turning_point = false;
};

// The value of the position for its side to move, searched `depth` plies deep.
int value_at_depth(ReplayBoard& board, int depth, int threads) {
  // The position is loaded before the search and again after it, so that the caller goes on from
  // the recorded position and not from what the search left behind.
  board.game.load_position();
  const std::vector<SearchIteration> iterations =
      search_iterations(board.rules, std::max(kLowestSearchLevel, depth - 1),
                        SearchMode{.plain = false, .threads = threads});
  board.game.load_position();
  // The last value stands unless an iteration of exactly the wanted depth is found, which matters
  // when the level was raised above. With no iterations the value is 0.
  int value = iterations.empty() ? 0 : iterations.back().value;
  for (const SearchIteration& it : iterations)
    if (it.depth == depth) value = it.value;
  return value;
}

// The value of the position after a move for the side that made it, in the same tree as the
// value before it: the search of `level` looks level + 1 plies ahead of the move, so the
// position after it is searched `level` plies deep. Its value is then at most the value before,
// and equal when the move was one of the best.
int value_for_mover(ReplayBoard& board, int level, int threads, Side mover) {
  Side winner = Side::White;
  // A decided position gets the full win score without a search.
  if (board.over(winner)) return winner == mover ? WIN_SCORE : -WIN_SCORE;
  const int value = value_at_depth(board, level, threads);
  // The search speaks for the side to move. Once the turn has passed, the sign is turned: 40 for
  // Black after White's move is -40 for White. If the mover is still to move, it is kept.
  return board.record.side_to_move == mover ? value : -value;
}

// A loss below this is small beside a piece's worth of mobility, not a mistake to point out.
constexpr int kTurningPointLoss = 100;

// The moves that lost most: the three largest losses of kTurningPointLoss or more.
void flag_turning_points(std::vector<ReviewedMove>& moves) {
  // Pointers into moves, so that sorting leaves the moves themselves in game order.
  std::vector<ReviewedMove*> order;
  for (ReviewedMove& m : moves)
    if (m.lost >= kTurningPointLoss) order.push_back(&m);
  // The stable sort lets the earlier move win a tie: losses of 150, 90, 300, 150 and 150 flag the
  // third, first and fourth moves. The 90 is under the threshold and the last 150 is one too many.
  std::stable_sort(order.begin(), order.end(),
                   [](const ReviewedMove* a, const ReviewedMove* b) { return a->lost > b->lost; });
  for (std::size_t i = 0; i < order.size() && i < 3; ++i) order[i]->turning_point = true;
}

int run_review(AnalyseSession& s, std::ostream& out, std::ostream& err) {
  std::string problem;
  const CommandOptions options = parse_command_options(
      s.args, {"--game", "--level", "--threads", "--seed"}, {"--text"}, problem);
  const auto level = options.number("--level", kLowestSearchLevel, kHighestSearchLevel, 0, problem);
  const auto threads = options.number("--threads", 1, 64, 1, problem);
  apply_seed(options, s, problem);
  // --level has no real default: the 0 passed above is returned unchecked, so its absence must be
  // caught here.
  if (!problem.empty() || options.words.size() != 1 || options.values.count("--level") == 0)
    return report_problem(
        err, (problem.empty() ? "" : problem + "; ") + "usage: gridpuck-analyse " + kReviewUsage);
  RecordContents contents;
  if (!load_record(s, options.words[0], contents, err)) return kUsageError;
  int number = 0;
  const RecordedGame* game = chosen_game(contents, options, number, err);
  if (game == nullptr) return kUsageError;

  // The parts are joined into one list in order, so index k is also the number of moves to replay
  // to reach the position before that move.
  std::vector<const RecordedMove*> played;
  for (const RecordedPart& part : game->parts)
    for (const RecordedMove& m : part.moves) played.push_back(&m);
  std::vector<ReviewedMove> reviewed(played.size());
  for (std::size_t k = 0; k < played.size(); ++k) {
    // Each move gets a new board replayed from the start, so no position depends on what an
    // earlier search or move left. The work of replaying therefore grows with the square of the
    // game's length.
    ReplayBoard board;
    // The generator is handed in here and taken back after both searches, so its sequence runs on
    // through the game instead of starting again at every move.
    board.random = s.random;
    if (!replay_game(*game, static_cast<int>(k), board, problem))
      return report_problem(err, problem);
    ReviewedMove& r = reviewed[k];
    r.played = played[k];
    // Taken before the move is played, since the side to move may change with it.
    const Side mover = board.record.side_to_move;
    const SearchVerdict before = search_verdict(board, *level, *threads);
    r.value_before = before.value;
    r.best = before.move;
    board.play(played[k]->move);
    r.value_after = value_for_mover(board, *level, *threads, mover);
    s.random = board.random;
    // With 120 before and 20 after, 100 is lost, just enough for a turning point. With 20 before
    // and 35 after, the result is 0, not -15.
    r.lost = std::max(0, r.value_before - r.value_after);
  }
  flag_turning_points(reviewed);

  // A board at the kick-off, needed only for the set-up from which the two orientations are made.
  ReplayBoard start;
  replay_game(*game, 0, start, problem);
  // The first follows the way up noted in the record, the second has White at the top whatever the
  // record says; the text output shows both.
  const BoardOrientation board = start.orientation(white_at_bottom(*game));
  const BoardOrientation board_rows = start.orientation(false);
  if (options.has("--text")) {
    out << "game " << number << " (" << game->tag("White") << " against " << game->tag("Black")
        << ", " << game->tag("Board") << ", " << game->tag("Mode") << "), reviewed at level "
        << *level << "\n";
    for (const ReviewedMove& r : reviewed) {
      out << (r.turning_point ? "! " : "  ") << r.played->move_no << ". "
          << (r.played->side == Side::White ? "W " : "B ") << move_notation(board, r.played->move)
          << " (board " << move_notation(board_rows, r.played->move) << ")  value "
          << r.value_before << " -> " << r.value_after;
      // The best move is named only where it differs from the one played.
      if (r.best && !(same_squares(*r.best, r.played->move)))
        out << ", best " << move_notation(board, *r.best);
      if (r.lost > 0) out << ", lost " << r.lost;
      out << "\n";
    }
    out << "result: "
        << (game->winner ? result_code(*game->winner) + " " + game->result_text : "unfinished")
        << "\n";
    return 0;
  }
  out << "{\"game\": " << number << ", \"level\": " << *level
      << ", \"white_at_bottom\": " << (board.white_home_at_bottom ? "true" : "false")
      << ", \"result\": " << (game->winner ? json_string(result_code(*game->winner)) : "null")
      << ", \"moves\": [";
  for (std::size_t k = 0; k < reviewed.size(); ++k) {
    const ReviewedMove& r = reviewed[k];
    if (k > 0) out << ", ";
    out << "{\"move_no\": " << r.played->move_no << ", \"side\": " << side_number(r.played->side)
        << ", \"played\": ";
    print_move_json(out, board, r.played->move);
    out << ", \"best\": ";
    if (r.best)
      print_move_json(out, board, *r.best);
    else
      out << "null";
    out << ", \"value_before\": " << r.value_before << ", \"value_after\": " << r.value_after
        << ", \"lost\": " << r.lost
        << ", \"turning_point\": " << (r.turning_point ? "true" : "false") << "}";
  }
  out << "], \"turning_points\": [";
  const char* separator = "";
  for (std::size_t k = 0; k < reviewed.size(); ++k) {
    if (!reviewed[k].turning_point) continue;
    // Turning points are given as places in the moves list counted from 1, not as move_no: the
    // entry at index 2 is printed as 3.
    out << separator << k + 1;
    separator = ", ";
  }
  out << "]}\n";
  return 0;
}

}  // namespace

// Quotes and backslashes get a backslash in front, and control characters, line breaks included,
// are dropped, so the result stays on one line.
std::string json_string(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
    // letters would be dropped.
    if (static_cast<unsigned char>(c) < 0x20) continue;
    out += c;
  }
  return out + "\"";
}

// "board" holds the raw rows and columns, the same for either orientation; "shown" and "typed"
// follow the orientation passed in.
void print_move_json(std::ostream& out, const BoardOrientation& board, const Move& move) {
  out << "{\"board\": [";
  print_squares(out, move);
  out << "], \"shown\": " << json_string(move_notation(board, move))
      << ", \"typed\": " << json_string(typed_move(board, move)) << "}";
}

// Takes move and value from the last iteration. With no iterations the move stays empty and the
// value 0, so callers must test the move before using it. The position is loaded again afterwards,
// leaving the board ready for the caller to play the move.
SearchVerdict search_verdict(ReplayBoard& board, int level, int threads) {
  board.game.load_position();
  const std::vector<SearchIteration> iterations =
      search_iterations(board.rules, level, SearchMode{.plain = false, .threads = threads});
  SearchVerdict verdict;
  if (!iterations.empty()) {
    verdict.move = iterations.back().move;
    verdict.value = iterations.back().value;
  }
  board.game.load_position();
  return verdict;
}

bool load_record(AnalyseSession& session, const std::string& file, RecordContents& contents,
                 std::ostream& err) {
  std::string text;
  if (file == "-" && session.input != nullptr) {
    std::ostringstream all;
    all << session.input->rdbuf();
    text = all.str();
  } else {
    const FileRead read = read_bounded_file(file, kRecordLimit, FileKinds::kAnyReadable);
    if (!read.ok()) {
      report_problem(err, "cannot read " + file + ": " + read.reason);
      return false;
    }
    text = read.text;
  }
  // Lines that do not read are no failure here: the result is true even if no game was found, and
  // chosen_game reports that case.
  contents = read_record(text);
  return true;
}

// A command added here that reads its own options also needs its name in takes_own_options.
std::vector<AnalyseCommand> record_commands() {
  return {
      {"replay", kReplayUsage, run_replay,
       "  replay  the saved game (GRIDPUCK.TMP) after move K (default: the last) of\n"
       "          game N of the record (default: the last), for the game to resume;\n"
       "          --text: who is to move and the board instead\n"},
      {"review", kReviewUsage, run_review,
       "  review  {\"game\": N, \"level\": L, \"moves\": [{\"move_no\", \"side\", \"played\",\n"
       "          \"best\", \"value_before\", \"value_after\", \"lost\", \"turning_point\"}],\n"
       "          \"turning_points\": [...]}: every move measured by the search, values\n"
       "          for the side that moved; --text: one line a move, ! at a turning point\n"},
      {"hint", kHintUsage, run_hint,
       "  hint    {\"level\": L, \"side\": S, \"over\": false, \"value\": v, \"move\": [...],\n"
       "          \"white_at_top\": {\"shown\", \"typed\"}, \"white_at_bottom\": {...}}: the\n"
       "          computer's move; {..., \"over\": true, \"winner\": W, \"move\": null}\n"
       "          when the game is already won\n"},
  };
}

}  // namespace gp

/*
 * Plays the computer against itself and reports every game and a tally by level. run_match turns
 * the options into MatchSettings, and play_match_game plays one game on a board of its own and
 * hands back its moves. When a record is asked for, those moves are played again on a fresh board
 * to write the record lines, one whole game per append. Results gather in memory and are printed
 * after the last game, so a match that fails on the way prints none of them.
 */
#include "tools/analyse/match_command.h"

#include <map>
#include <memory>
#include <ostream>

#include "computer/analyse_search.h"
#include "platform/append_file.h"
#include "platform/system_clock.h"
#include "rules/record_file.h"
#include "tools/analyse/command_options.h"
#include "tools/analyse/record_commands.h"

namespace gp {

namespace {

constexpr const char* kUsage = "match --white L --black L [MATCH OPTIONS] [--text]";

// The levels of the game: White's and Black's as asked, or the other way round for every
// second game of an alternating match.
BySide<int> levels_of(const MatchSettings& settings, int number) {
  // Games count from 1, so odd games keep the levels as asked: with 3 for White and 5 for Black,
  // game 2 has White at 5 and Black at 3.
  if (settings.alternate && number % 2 == 0)
    return {settings.level[Side::Black], settings.level[Side::White]};
  return settings.level;
}

// Reads the set-up options; the problem is set for a bad one.
void read_setup(const CommandOptions& options, MatchSettings& m, std::string& problem) {
  const auto cols = options.number("--cols", 5, 8, 5, problem);
  // A refused value leaves the setting as it was; the problem set by number() makes the caller
  // stop before the set-up is used.
  if (cols) m.setup.board_cols = *cols;
  m.setup.board_rows = 8;
  const std::string mode = options.text("--mode", "hockey");
  if (mode != "hockey" && mode != "soccer") problem = "--mode is hockey or soccer";
  m.setup.game_mode = mode == "soccer" ? GameMode::kSoccer : GameMode::kHockey;
  // Soccer has two of each kind; hockey three attackers unless asked otherwise.
  for (Side side : kBothSides) {
    const std::string name = side == Side::White ? "--white-three" : "--black-three";
    const std::string three = options.text(name, "attackers");
    if (three != "attackers" && three != "defenders") problem = name + " is attackers or defenders";
    const bool hockey = m.setup.game_mode == GameMode::kHockey;
    // Hockey gives a side five pieces, 3 + 2 or 2 + 3, and soccer four, 2 + 2. In soccer the
    // --white-three and --black-three words are still checked but change nothing.
    m.setup.attacker_count[side] = hockey && three == "attackers" ? 3 : 2;
    m.setup.defender_count[side] = hockey && three == "defenders" ? 3 : 2;
  }
  m.setup.backward_shots_ok = options.has("--backward");
}

// The board must stand at the kick-off, before the first move is replayed. The date is the time of
// writing, which is after the game was played.
std::string record_header_for(const MatchSettings& settings, const MatchGame& game,
                              std::string_view id, int number, const ReplayBoard& board) {
  RecordPlayers players;
  players.game_no = number;
  players.date = local_date_time_text();
  for (Side side : kBothSides)
    players.player[side] = "computer level " + std::to_string(game.level[side]);
  (void)settings;
  return record_header(id, players, board.setup, board.record);
}

// One level's results over the match. A game between two different levels adds to two tallies.
struct Tally {
  int wins = 0;
  int losses = 0;
  int draws = 0;
};

void print_text(std::ostream& out, const MatchSettings& settings,
                const std::vector<MatchGame>& games, const std::map<int, Tally>& by_level) {
  for (std::size_t i = 0; i < games.size(); ++i) {
    const MatchGame& g = games[i];
    out << "game " << i + 1 << ": White level " << g.level[Side::White] << ", Black level "
        << g.level[Side::Black] << ": "
        << (g.winner == Side::White   ? "White wins"
            : g.winner == Side::Black ? "Black wins"
            : g.adjudicated           ? "draw (round limit)"
                                      : "draw")
        << " in " << g.rounds << " rounds\n";
  }
  out << "level  wins  losses  draws\n";
  // The map is ordered by level, so the rows come out from the lowest level up.
  for (const auto& [level, t] : by_level) {
    char line[64];
    std::snprintf(line, sizeof line, "%5d %5d %7d %6d\n", level, t.wins, t.losses, t.draws);
    out << line;
  }
  (void)settings;
}

int run_match(AnalyseSession& s, std::ostream& out, std::ostream& err) {
  std::string problem;
  const CommandOptions options =
      parse_command_options(s.args,
                            {"--white", "--black", "--games", "--cols", "--mode", "--white-three",
                             "--black-three", "--rounds", "--threads", "--seed", "--record"},
                            {"--backward", "--alternate", "--text"}, problem);
  MatchSettings m;
  // The fallback 0 only keeps the result non-empty; whether the level was really given is tested
  // below.
  const auto white = options.number("--white", kLowestSearchLevel, kHighestSearchLevel, 0, problem);
  const auto black = options.number("--black", kLowestSearchLevel, kHighestSearchLevel, 0, problem);
  const auto games = options.number("--games", 1, 10000, 2, problem);
  const auto rounds = options.number("--rounds", 1, 10000, 60, problem);
  const auto threads = options.number("--threads", 1, 64, 1, problem);
  // The tool's --seed before the command, unless the match is given its own.
  const auto seed =
      options.number("--seed", 0, 2147483647, static_cast<int>(s.seed % 2147483648u), problem);
  if (problem.empty()) read_setup(options, m, problem);
  if (problem.empty() && (options.values.count("--white") == 0 ||
                          options.values.count("--black") == 0 || !options.words.empty()))
    problem = "match needs --white and --black and no other words";
  if (!problem.empty()) return report_problem(err, problem + "; usage: gridpuck-analyse " + kUsage);
  // Reading the optionals is sound from here on, because each empty one has set the problem and
  // ended the command above.
  m.level = {*white, *black};
  m.games = *games;
  m.round_limit = *rounds;
  m.threads = *threads;
  m.seed = static_cast<std::uint64_t>(*seed);
  m.alternate = options.has("--alternate");
  m.record_file = options.text("--record", "");

  std::unique_ptr<AppendFile> record;
  if (!m.record_file.empty()) {
    std::string reason;
    // Opened before the first game, so that a file that cannot be opened ends the command before
    // any time goes into playing.
    record = open_disk_append_file(m.record_file, reason);
    if (!record) return report_problem(err, "cannot record to " + m.record_file + ": " + reason);
  }
  const std::string tag = "match-" + process_tag();

  std::vector<MatchGame> played;
  std::map<int, Tally> by_level;
  for (int number = 1; number <= m.games; ++number) {
    MatchGame g = play_match_game(m, number);
    if (record) {
      // The game is written whole once played: a match is not interrupted by a player.
      const std::string id = tag + "." + std::to_string(number);
      ReplayBoard board;
      board.setup = m.setup;
      board.start_new_game();
      std::string lines = record_header_for(m, g, id, number, board);
      for (const Move& move : g.moves) {
        // Side and move number are taken before play(), which moves the record on; the line itself
        // is given the record as it stands after the move.
        const Side side = board.record.side_to_move;
        const int move_no = board.record.move_no;
        board.play(move);
        lines += record_move_line(id, board.orientation(false), move_no, side, move, board.record);
      }
      lines += record_result_line(id, result_number(g.winner),
                                  g.adjudicated ? "DRAW BY THE ROUND LIMIT" : "GAME OVER");
      // A failed append ends the whole match; the games appended before it stay in the file.
      if (const FileOutcome o = record->append(lines); !o)
        return report_problem(err, "cannot append to " + m.record_file + ": " + o.reason);
    }
    for (Side side : kBothSides) {
      Tally& t = by_level[g.level[side]];
      // With equal levels the game is counted once, from White's side: if Black wins a game of 3
      // against 3, level 3 gets one loss and no win. This relies on kBothSides giving White first.
      if (g.level[Side::White] == g.level[Side::Black] && side == Side::Black)
        break;  // one entry a game
      if (!g.winner)
        ++t.draws;
      else if (g.winner == side)
        ++t.wins;
      else
        ++t.losses;
    }
    // The game is moved away here, so the record and the tally must be done with it before.
    played.push_back(std::move(g));
  }

  if (options.has("--text")) {
    print_text(out, m, played, by_level);
    return 0;
  }
  out << "{\"games\": [";
  for (std::size_t i = 0; i < played.size(); ++i) {
    const MatchGame& g = played[i];
    out << (i > 0 ? ", " : "") << "{\"white_level\": " << g.level[Side::White]
        << ", \"black_level\": " << g.level[Side::Black]
        << ", \"winner\": " << result_number(g.winner) << ", \"rounds\": " << g.rounds
        << ", \"moves\": " << g.moves.size()
        << ", \"adjudicated\": " << (g.adjudicated ? "true" : "false") << "}";
  }
  out << "], \"levels\": [";
  const char* separator = "";
  for (const auto& [level, t] : by_level) {
    out << separator << "{\"level\": " << level << ", \"wins\": " << t.wins
        << ", \"losses\": " << t.losses << ", \"draws\": " << t.draws << "}";
    separator = ", ";
  }
  out << "]}\n";
  return 0;
}

}  // namespace

// Plays until a side has won, the round limit is passed or the side to move has no move. The moves
// returned are those the board accepted, in order, so they can be replayed from the same set-up.
MatchGame play_match_game(const MatchSettings& settings, int number) {
  MatchGame g;
  g.level = levels_of(settings, number);
  ReplayBoard board;
  // Seeding comes before the new game starts. Game numbers from run_match stay far below the
  // multiplier, so different pairs of seed and number give different values: seed 1 gives 1000004
  // for game 1 and 1000005 for game 2, seed 2 begins at 2000007.
  board.random.reseed(settings.seed * 1000003u + static_cast<std::uint64_t>(number));
  board.setup = settings.setup;
  board.start_new_game();
  for (;;) {
    // Asked before the round limit, so a win by the last move allowed still counts as a win.
    if (Side winner = Side::White; board.over(winner)) {
      g.winner = winner;
      break;
    }
    // The limit's own round is played out: with 60, the game is stopped when round 61 is reached.
    if (board.record.round_no > settings.round_limit) {
      g.winner.reset();
      g.adjudicated = true;
      break;
    }
    const SearchVerdict verdict =
        search_verdict(board, g.level[board.record.side_to_move], settings.threads);
    // A side for which the search finds no move, or whose move the board refuses, loses the game.
    if (!verdict.move || !board.play(*verdict.move)) {
      g.winner = opponent(board.record.side_to_move);
      break;
    }
    g.moves.push_back(*verdict.move);
  }
  // A game stopped by the limit stands one round past it, so 61 is reported as 60.
  g.rounds = std::min(board.record.round_no, settings.round_limit);
  return g;
}

// The defaults named in the help text are set by the fallbacks in run_match and read_setup, so a
// change there has to be made here too.
AnalyseCommand match_command() {
  return AnalyseCommand{
      "match", kUsage, run_match,
      "  match   {\"games\": [{\"white_level\", \"black_level\", \"winner\", \"rounds\",\n"
      "          \"moves\", \"adjudicated\"}], \"levels\": [{\"level\", \"wins\", \"losses\",\n"
      "          \"draws\"}]}: the computer against itself (defaults: 2 games, 8 x 5,\n"
      "          hockey, three attackers, forward shots, 60 rounds, 1 thread, the\n"
      "          tool's --seed),\n"
      "          no draw offers. MATCH OPTIONS: --games N, --cols 5..8, --mode\n"
      "          hockey|soccer, --white-three attackers|defenders, --black-three\n"
      "          ..., --backward (backward shots), --rounds R (a draw after them),\n"
      "          --alternate (the levels change sides every game), --threads N,\n"
      "          --seed S, --record FILE (the games appended to a game record)\n"};
}

}  // namespace gp

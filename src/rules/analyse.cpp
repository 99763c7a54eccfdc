#include "rules/analyse.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "rules/notation.h"
#include "rules/saved_game.h"

namespace gp {

namespace {

constexpr const char* kProgram = "gridpuck-analyse";

// ---- Perft ----

bool goal_on_board(const Rules& rules, int ply) {
  const int puck_row = rules.ply_board[ply].cell[0][3];
  const auto& goal = rules.state().goal_row;
  return puck_row == goal[kWhite] || puck_row == goal[kBlack];
}

// Ply has been prepared; counts the sequences of `depth` moves from it.
std::uint64_t perft_at(Rules& rules, int ply, int depth) {
  const int count = rules.generate_moves(ply);
  if (depth <= 1) return static_cast<std::uint64_t>(count);
  const int side = rules.ply_side[ply];
  std::uint64_t total = 0;
  for (int i = 1; i <= count; ++i) {
    const Move move = rules.move_list[ply].move[i];
    rules.make_move(ply, side, move);
    if (!goal_on_board(rules, ply)) {
      rules.copy_position(ply + 1);
      total += perft_at(rules, ply + 1, depth - 1);
    }
    rules.unmake_move(ply, move);
  }
  return total;
}

// ---- Board text ----

char square_char(int code) {
  switch (code) {
    case kEmpty: return '.';
    case kPuck: return '*';
    case kBlocked: return '#';
    case -kAttacker: return 'A';
    case -kDefender: return 'D';
    case -kGoalie: return 'G';
    case kAttacker: return 'a';
    case kDefender: return 'd';
    case kGoalie: return 'g';
    default: return '?';
  }
}

std::optional<std::int16_t> square_code(char ch) {
  switch (ch) {
    case '.': return kEmpty;
    case '*': return kPuck;
    case '#': return kBlocked;
    case 'A': return -kAttacker;
    case 'D': return -kDefender;
    case 'G': return -kGoalie;
    case 'a': return kAttacker;
    case 'd': return kDefender;
    case 'g': return kGoalie;
    default: return std::nullopt;
  }
}

// ---- Command line ----

struct CommandLine {
  std::vector<std::string> words;  // command and its arguments
  int cols = 8;
  bool cols_given = false;
  std::string lineup;
  bool soccer = false;
  bool backward = false;
  int side = 0;  // 0: from the position
  std::string board;
  std::string saved;
  std::uint64_t seed = 1;
  bool divide = false;
  bool help = false;
};

struct UsageError {
  std::string message;
};

template <typename T>
std::optional<T> parse_number(const std::string& text) {
  T value{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<UsageError> parse_command_line(int argc, const char* const argv[],
                                             CommandLine& cl) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& to) -> bool {
      if (i + 1 >= argc) return false;
      to = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      cl.help = true;
    } else if (arg == "--divide") {
      cl.divide = true;
    } else if (arg == "--soccer") {
      cl.soccer = true;
    } else if (arg == "--backward") {
      cl.backward = true;
    } else if (arg == "--cols") {
      const auto n = value(v) ? parse_number<int>(v) : std::nullopt;
      if (!n || *n < 5 || *n > 8) return UsageError{"--cols needs a number from 5 to 8"};
      cl.cols = *n;
      cl.cols_given = true;
    } else if (arg == "--lineup") {
      if (!value(v) || v.size() != 2 || v.find_first_not_of("AD") != std::string::npos)
        return UsageError{"--lineup needs two letters A or D (White's, then Black's)"};
      cl.lineup = v;
    } else if (arg == "--side") {
      if (!value(v) || (v != "white" && v != "black"))
        return UsageError{"--side needs white or black"};
      cl.side = v == "white" ? kWhite : kBlack;
    } else if (arg == "--board") {
      if (!value(cl.board)) return UsageError{"--board needs a board text"};
    } else if (arg == "--saved") {
      if (!value(cl.saved)) return UsageError{"--saved needs a file name"};
    } else if (arg == "--seed") {
      const auto n = value(v) ? parse_number<std::uint64_t>(v) : std::nullopt;
      if (!n) return UsageError{"--seed needs a whole number of 0 or more"};
      cl.seed = *n;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError{"unknown option " + arg};
    } else {
      cl.words.push_back(arg);
    }
  }
  const bool kickoff_options = cl.cols_given || !cl.lineup.empty() || cl.soccer;
  if (!cl.saved.empty() && (!cl.board.empty() || kickoff_options))
    return UsageError{"--saved takes the whole game from the file"};
  if (!cl.board.empty() && kickoff_options)
    return UsageError{"--board sets the whole position; --cols, --lineup and --soccer do not apply"};
  if (cl.soccer && !cl.lineup.empty()) return UsageError{"--soccer and --lineup exclude each other"};
  return std::nullopt;
}

std::optional<std::string> read_whole_file(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return text.str();
}

void set_up_kickoff_options(const CommandLine& cl, SharedState& state) {
  state.board_rows = 8;
  state.board_cols = cl.cols;
  state.game_mode = cl.soccer ? 2 : 1;
  const std::string lineup = cl.lineup.empty() ? "AA" : cl.lineup;
  for (int side : {kWhite, kBlack}) {
    const bool three_attackers = cl.soccer || lineup[side - 1] == 'A';
    const bool three_defenders = cl.soccer || lineup[side - 1] == 'D';
    state.attacker_count[side] = three_attackers ? 3 : 2;
    state.defender_count[side] = three_defenders ? 3 : 2;
  }
}

std::optional<UsageError> set_up_session(const CommandLine& cl, AnalyseSession& session) {
  SharedState& state = session.state;
  session.random.reseed(cl.seed);
  session.divide = cl.divide;
  session.args.assign(cl.words.begin() + 1, cl.words.end());
  state.side_to_move = kBlack;  // Black moves first in a new game
  if (!cl.saved.empty()) {
    const auto text = read_whole_file(cl.saved);
    if (!text) return UsageError{"cannot read " + cl.saved};
    if (!read_saved_game(*text, state)) return UsageError{cl.saved + " is not a sound saved game"};
  } else if (!cl.board.empty()) {
    if (!parse_board_text(cl.board, state))
      return UsageError{"--board needs 8 rows of 5 to 8 squares with one puck and at most 7 "
                        "pieces a side"};
  } else {
    set_up_kickoff_options(cl, state);
    session.rules.setup_kickoff(state.game_board);
  }
  if (cl.backward) state.backward_shots_ok = true;
  if (cl.side != 0) state.side_to_move = cl.side;
  session.rules.set_goal_rows();
  session.rules.load_game_position();
  return std::nullopt;
}

// ---- Built-in commands ----

std::string side_name(int side) { return side == kWhite ? "white" : "black"; }

int wrong_arguments(std::ostream& err, const std::string& usage) {
  err << kProgram << ": usage: " << kProgram << " " << usage << "\n";
  return kUsageError;
}

int run_moves(AnalyseSession& s, std::ostream& out, std::ostream& err) {
  if (!s.args.empty()) return wrong_arguments(err, "moves [options]");
  s.rules.copy_position(1);
  const int count = s.rules.generate_moves(1);
  for (int i = 1; i <= count; ++i)
    out << move_squares_text(s.state, s.rules.move_list[1].move[i]) << "\n";
  out << "moves: " << count << "\n";
  return 0;
}

std::string result_text(const SharedState& state) {
  for (int side : {kWhite, kBlack})
    if (state.side_status[side] == WIN_SCORE) return side_name(side) + " has scored";
  const int to_move = state.side_to_move;
  if (state.side_mobility[to_move] == 0)
    return side_name(to_move) + " cannot move, " + side_name(opponent(to_move)) + " wins";
  return "game goes on";
}

int run_status(AnalyseSession& s, std::ostream& out, std::ostream& err) {
  if (!s.args.empty()) return wrong_arguments(err, "status [options]");
  s.rules.compute_position_status();
  const SharedState& st = s.state;
  out << "board: " << board_text(st, st.game_board) << "\n";
  out << "to move: " << side_name(st.side_to_move) << "\n";
  for (int side : {kWhite, kBlack})
    out << side_name(side) << ": mobility " << st.side_mobility[side] << " score "
        << st.side_status[side] << "\n";
  out << "result: " << result_text(st) << "\n";
  return 0;
}

int run_perft(AnalyseSession& s, std::ostream& out, std::ostream& err) {
  const std::string usage = "perft DEPTH [--divide] [options]";
  if (s.args.size() != 1) return wrong_arguments(err, usage);
  const auto depth = parse_number<int>(s.args[0]);
  if (!depth || *depth < 1 || *depth > kMaxPerftDepth) {
    err << kProgram << ": DEPTH must be from 1 to " << kMaxPerftDepth << "\n";
    return kUsageError;
  }
  std::uint64_t total = 0;
  if (s.divide) {
    for (const DivideEntry& e : perft_divide(s.rules, *depth)) {
      out << move_squares_text(s.state, e.move) << ": " << e.count << "\n";
      total += e.count;
    }
  } else {
    total = perft(s.rules, *depth);
  }
  out << "perft " << *depth << ": " << total << "\n";
  return 0;
}

std::vector<AnalyseCommand> built_in_commands() {
  return {
      {"moves", "moves                list the legal moves of the side to move", run_moves},
      {"status", "status               both sides' mobility and score, and the result",
       run_status},
      {"perft", "perft DEPTH          count the move tree to DEPTH (1..11) moves", run_perft},
  };
}

void print_help(std::ostream& out, std::span<const AnalyseCommand> commands) {
  out << "usage: " << kProgram << " COMMAND [ARGUMENTS] [OPTIONS]\n\ncommands:\n";
  for (const AnalyseCommand& c : commands) out << "  " << c.usage << "\n";
  out << "\noptions:\n"
         "  --cols N       board columns, 5 to 8 (default 8)\n"
         "  --lineup XY    White's (X) and Black's (Y) hockey line-up: A = 3 attackers,\n"
         "                 D = 3 defenders (default AA)\n"
         "  --soccer       soccer line-up: 3 attackers and 3 defenders a side\n"
         "  --backward     attackers may shoot backward\n"
         "  --side S       side to move, white or black (default black, or the saved game's)\n"
         "  --board TEXT   a position instead of the kick-off: 8 rows, row 1 first, separated\n"
         "                 by /; . empty, * puck, # blocked, A D G White, a d g Black\n"
         "  --saved FILE   a saved game (GRIDPUCK.TMP) instead of the kick-off\n"
         "  --seed N       random seed for the move orders (default 1)\n"
         "  --divide       perft: count for each first move\n"
         "  --help         this text\n";
}

}  // namespace

std::uint64_t perft(Rules& rules, int depth) {
  rules.copy_position(1);
  return perft_at(rules, 1, depth);
}

std::vector<DivideEntry> perft_divide(Rules& rules, int depth) {
  rules.copy_position(1);
  const int count = rules.generate_moves(1);
  const int side = rules.ply_side[1];
  std::vector<DivideEntry> entries;
  for (int i = 1; i <= count; ++i) {
    const Move move = rules.move_list[1].move[i];
    std::uint64_t n = 1;
    if (depth > 1) {
      rules.make_move(1, side, move);
      n = 0;
      if (!goal_on_board(rules, 1)) {
        rules.copy_position(2);
        n = perft_at(rules, 2, depth - 1);
      }
      rules.unmake_move(1, move);
    }
    entries.push_back({move, n});
  }
  return entries;
}

std::string board_text(const SharedState& state, const Position& position) {
  std::string text;
  for (int r = 1; r <= state.board_rows; ++r) {
    if (r > 1) text += '/';
    for (int c = 1; c <= state.board_cols; ++c) text += square_char(position.cell[r][c]);
  }
  return text;
}

bool parse_board_text(const std::string& text, SharedState& state) {
  std::vector<std::string> rows(1);
  for (char ch : text) {
    if (ch == '/') rows.emplace_back();
    else rows.back() += ch;
  }
  const int cols = static_cast<int>(rows.front().size());
  if (rows.size() != 8 || cols < 5 || cols > 8) return false;
  Position board{};
  for (int r = 1; r <= 8; ++r) {
    const std::string& row = rows[r - 1];
    if (static_cast<int>(row.size()) != cols) return false;
    for (int c = 1; c <= cols; ++c) {
      const auto code = square_code(row[c - 1]);
      if (!code) return false;
      board.cell[r][c] = *code;
      if (*code == kPuck) {
        board.cell[0][3] = static_cast<std::int16_t>(r);
        board.cell[0][4] = static_cast<std::int16_t>(c);
      }
      if (Rules::is_piece_code(*code)) ++board.cell[0][*code < 0 ? kWhite : kBlack];
    }
  }
  if (!is_well_formed_position(board, 8, cols)) return false;
  state.board_rows = 8;
  state.board_cols = cols;
  state.start_row = 8 / 2 + 1;
  state.start_col = cols / 2 + 1;
  state.game_board = board;
  return true;
}

int run_analyse(int argc, const char* const argv[], std::ostream& out, std::ostream& err,
                std::span<const AnalyseCommand> extra_commands) {
  std::vector<AnalyseCommand> commands = built_in_commands();
  commands.insert(commands.end(), extra_commands.begin(), extra_commands.end());

  CommandLine cl;
  if (const auto error = parse_command_line(argc, argv, cl)) {
    err << kProgram << ": " << error->message << " (try --help)\n";
    return kUsageError;
  }
  if (cl.help) {
    print_help(out, commands);
    return 0;
  }
  if (cl.words.empty()) {
    err << kProgram << ": no command given (try --help)\n";
    return kUsageError;
  }
  const AnalyseCommand* command = nullptr;
  for (const AnalyseCommand& c : commands)
    if (c.name == cl.words.front()) command = &c;
  if (command == nullptr) {
    err << kProgram << ": unknown command " << cl.words.front() << " (try --help)\n";
    return kUsageError;
  }
  AnalyseSession session;
  if (const auto error = set_up_session(cl, session)) {
    err << kProgram << ": " << error->message << "\n";
    return kUsageError;
  }
  return command->run(session, out, err);
}

}  // namespace gp

#include "rules/analyse.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <tuple>

#include "rules/saved_game.h"

namespace gp {

namespace {

constexpr const char* kProgram = "gridpuck-analyse";

// ---- Perft ----

// Ply has been prepared; counts the sequences of `depth` moves from it. The last ply needs
// only the generator's count.
std::uint64_t perft_at(Rules& rules, int ply, int depth) {
  const int count = rules.generate_moves(ply);
  if (depth <= 1) return static_cast<std::uint64_t>(count);
  const int side = rules.ply_side(ply);
  std::uint64_t total = 0;
  for (int i = 1; i <= count; ++i) {
    const Move move = rules.move_list(ply).move[i];
    rules.make_move(ply, side, move);
    rules.copy_position(ply + 1);
    total += perft_at(rules, ply + 1, depth - 1);
    rules.unmake_move(ply, move);
  }
  return total;
}

bool depth_fits_the_stack(int depth) { return depth >= 1 && depth < kPlyCount; }

auto move_key(const Move& m) {
  return std::tuple(m.from_row, m.from_col, m.to_row, m.to_col, m.puck_row, m.puck_col);
}

// The moves of the list in (fr, fc, tr, tc, pr, pc) order.
std::vector<Move> sorted_moves(const MoveList& list) {
  std::vector<Move> moves(list.move.begin() + 1, list.move.begin() + 1 + list.count);
  std::sort(moves.begin(), moves.end(),
            [](const Move& a, const Move& b) { return move_key(a) < move_key(b); });
  return moves;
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

// ---- JSON output ----

void print_squares(std::ostream& out, const Move& m) {
  out << m.from_row << "," << m.from_col << "," << m.to_row << "," << m.to_col << ","
      << m.puck_row << "," << m.puck_col;
}

template <typename T>
void print_pair(std::ostream& out, const std::array<T, 3>& by_side) {
  out << "[" << by_side[kWhite] << ", " << by_side[kBlack] << "]";
}

// ---- Command line ----

struct CommandLine {
  std::vector<std::string> words;  // the command and its arguments
  std::uint64_t seed = 1;
  bool divide = false;
  bool plain = false;
  int threads = 0;
  bool help = false;
};

template <typename T>
std::optional<T> parse_number(const std::string& text) {
  T value{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// The options may stand anywhere; --seed is meant to come before the command. The result is
// the problem with the command line, empty when there is none.
std::string parse_command_line(int argc, const char* const argv[], CommandLine& cl) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      cl.help = true;
    } else if (arg == "--divide") {
      cl.divide = true;
    } else if (arg == "--seed") {
      const auto n = i + 1 < argc ? parse_number<std::uint64_t>(argv[++i]) : std::nullopt;
      if (!n) return "--seed needs a whole number of 0 or more";
      cl.seed = *n;
    } else if (arg == "--plain") {
      cl.plain = true;
    } else if (arg == "--threads") {
      const auto n = i + 1 < argc ? parse_number<int>(argv[++i]) : std::nullopt;
      if (!n || *n < 1 || *n > 64) return "--threads needs a whole number from 1 to 64";
      cl.threads = *n;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "unknown option " + arg;
    } else {
      cl.words.push_back(arg);
    }
  }
  if (cl.help) return "";
  if (cl.words.empty()) return "no command given";
  if (cl.divide && cl.words.front() != "perft") return "--divide belongs to perft";
  if ((cl.plain || cl.threads > 0) && cl.words.front() != "search") {
    return "--plain and --threads belong to search";
  }
  return "";
}

std::optional<std::string> read_whole_file(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return text.str();
}

int report(std::ostream& err, const std::string& problem) {
  err << kProgram << ": " << problem << "\n";
  return kUsageError;
}

int wrong_arguments(std::ostream& err, const std::string& usage) {
  return report(err, "usage: " + std::string(kProgram) + " " + usage);
}

// ---- Built-in commands ----

constexpr const char* kMovesUsage = "moves FILE";
constexpr const char* kStatusUsage = "status FILE";
constexpr const char* kPerftUsage = "perft FILE DEPTH [--divide]";

int run_moves(AnalyseSession& s, std::ostream& out, std::ostream& err) {
  if (s.args.size() != 1) return wrong_arguments(err, kMovesUsage);
  if (!load_analysed_game(s, s.args[0], err)) return kUsageError;
  s.rules.copy_position(1);
  const int count = s.rules.generate_moves(1);
  out << "{\"side\": " << s.rules.ply_side(1) << ", \"count\": " << count << ", \"moves\": [";
  const char* separator = "";
  for (const Move& m : sorted_moves(s.rules.move_list(1))) {
    out << separator << "[";
    print_squares(out, m);
    out << "]";
    separator = ", ";
  }
  out << "]}\n";
  return 0;
}

int run_status(AnalyseSession& s, std::ostream& out, std::ostream& err) {
  if (s.args.size() != 1) return wrong_arguments(err, kStatusUsage);
  if (!load_analysed_game(s, s.args[0], err)) return kUsageError;
  s.game.compute_position_status();
  out << "{\"mobility\": ";
  print_pair(out, s.record.side_mobility);
  out << ", \"status\": ";
  print_pair(out, s.record.side_status);
  out << "}\n";
  return 0;
}

int run_perft(AnalyseSession& s, std::ostream& out, std::ostream& err) {
  if (s.args.size() != 2) return wrong_arguments(err, kPerftUsage);
  const auto depth = parse_number<int>(s.args[1]);
  if (!depth || *depth < 1 || *depth > kMaxPerftDepth)
    return report(err, "DEPTH must be a whole number from 1 to " + std::to_string(kMaxPerftDepth));
  if (!load_analysed_game(s, s.args[0], err)) return kUsageError;
  if (!s.divide) {
    out << "{\"depth\": " << *depth << ", \"nodes\": " << perft(s.rules, *depth) << "}\n";
    return 0;
  }
  const std::vector<DivideEntry> entries = perft_divide(s.rules, *depth);
  std::uint64_t total = 0;
  for (const DivideEntry& e : entries) total += e.count;
  out << "{\"depth\": " << *depth << ", \"nodes\": " << total << ", \"divide\": [";
  const char* separator = "";
  for (const DivideEntry& e : entries) {
    out << separator << "[";
    print_squares(out, e.move);
    out << "," << e.count << "]";
    separator = ", ";
  }
  out << "]}\n";
  return 0;
}

std::vector<AnalyseCommand> built_in_commands() {
  return {{"moves", kMovesUsage, run_moves},
          {"status", kStatusUsage, run_status},
          {"perft", kPerftUsage, run_perft}};
}

void print_help(std::ostream& out, std::span<const AnalyseCommand> commands) {
  out << "usage: " << kProgram << " [--seed N] COMMAND FILE [ARGUMENTS]\n"
      << "FILE is a saved game (GRIDPUCK.TMP); each command prints one JSON object.\n\n"
      << "commands:\n";
  for (const AnalyseCommand& c : commands) out << "  " << kProgram << " " << c.usage << "\n";
  out << "\n"
         "  moves   {\"side\": S, \"count\": N, \"moves\": [[fr,fc,tr,tc,pr,pc], ...]}: the legal\n"
         "          moves of the side to move, sorted; puck fields 0 for plain moves\n"
         "  status  {\"mobility\": [m1, m2], \"status\": [s1, s2]}: both sides' move counts and\n"
         "          scores, White first\n"
         "  perft   {\"depth\": D, \"nodes\": N}: move sequences of exactly DEPTH (1.."
      << kMaxPerftDepth
      << ") plies;\n"
         "          --divide adds \"divide\": [[fr,fc,tr,tc,pr,pc,n], ...] per first move\n";
  for (const AnalyseCommand& c : commands) out << c.help;
  out << "\noptions:\n"
         "  --seed N   seed of the random move orders, so that a run can be repeated (default 1)\n"
         "  --help     this text\n"
         "\nWrong arguments or a missing or damaged file: a message on standard error, exit 2.\n";
}

}  // namespace

bool load_analysed_game(AnalyseSession& session, const std::string& file, std::ostream& err) {
  const auto text = read_whole_file(file);
  if (!text) {
    report(err, "cannot read " + file);
    return false;
  }
  if (!read_saved_game(*text, session.setup, session.record)) {
    report(err, file + " is not a sound saved game");
    return false;
  }
  session.rules.set_goal_rows();
  session.game.load_position();
  return true;
}

std::uint64_t perft(Rules& rules, int depth) {
  if (!depth_fits_the_stack(depth)) return 0;
  rules.copy_position(1);
  return perft_at(rules, 1, depth);
}

std::vector<DivideEntry> perft_divide(Rules& rules, int depth) {
  std::vector<DivideEntry> entries;
  if (!depth_fits_the_stack(depth)) return entries;
  rules.copy_position(1);
  rules.generate_moves(1);
  const int side = rules.ply_side(1);
  for (const Move& move : sorted_moves(rules.move_list(1))) {
    std::uint64_t n = 1;
    if (depth > 1) {
      rules.make_move(1, side, move);
      rules.copy_position(2);
      n = perft_at(rules, 2, depth - 1);
      rules.unmake_move(1, move);
    }
    entries.push_back({move, n});
  }
  return entries;
}

std::string board_text(const GameSetup& setup, const Position& position) {
  std::string text;
  for (int r = 1; r <= setup.board_rows; ++r) {
    if (r > 1) text += '/';
    for (int c = 1; c <= setup.board_cols; ++c) text += square_char(position.cell[r][c]);
  }
  return text;
}

bool parse_board_text(const std::string& text, GameSetup& setup, Position& game_board) {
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
    }
  }
  count_pieces_in(board, 8, cols);
  if (!is_well_formed_position(board, 8, cols)) return false;
  setup.board_rows = 8;
  setup.board_cols = cols;
  setup.start_row = 8 / 2 + 1;
  setup.start_col = cols / 2 + 1;
  game_board = board;
  return true;
}

int run_analyse(int argc, const char* const argv[], std::ostream& out, std::ostream& err,
                std::span<const AnalyseCommand> extra_commands) {
  std::vector<AnalyseCommand> commands = built_in_commands();
  commands.insert(commands.end(), extra_commands.begin(), extra_commands.end());

  CommandLine cl;
  if (const std::string problem = parse_command_line(argc, argv, cl); !problem.empty())
    return report(err, problem + " (try --help)");
  if (cl.help) {
    print_help(out, commands);
    return 0;
  }
  const auto command = std::find_if(commands.begin(), commands.end(),
                                    [&](const AnalyseCommand& c) { return c.name == cl.words[0]; });
  if (command == commands.end())
    return report(err, "unknown command " + cl.words[0] + " (try --help)");

  AnalyseSession session;
  session.random.reseed(cl.seed);
  session.divide = cl.divide;
  session.plain = cl.plain;
  session.threads = cl.threads;
  session.args.assign(cl.words.begin() + 1, cl.words.end());
  // A command writes its JSON only when it succeeds, so a failure leaves standard output empty.
  std::ostringstream result;
  const int status = command->run(session, result, err);
  if (status == 0) out << result.str();
  return status;
}

}  // namespace gp

/*
 * Turns a command line into one run of a command on a saved game and returns the exit status. The
 * words and options are gathered in a CommandLine, the command is looked up by name among the
 * built-in ones and those the caller adds, and its function receives an AnalyseSession with the
 * arguments, seed and input stream. The built-in commands here check their arguments, fill the
 * session through load_analysed_game and only then use its rules or game. Problems go to the error
 * stream and end with kUsageError, while results are held back until the command has succeeded.
 */
#include "tools/analyse/analyse_tool.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iostream>
#include <optional>
#include <ostream>
#include <sstream>

#include "platform/command_line.h"
#include "platform/file_read.h"
#include "rules/analyse.h"
#include "rules/saved_game.h"
#include "tools/analyse/command_options.h"
#include "tools/analyse/match_command.h"
#include "tools/analyse/record_commands.h"
#include "tools/analyse/search_command.h"

namespace gp {

namespace {

constexpr const char* kProgram = "gridpuck-analyse";

// ---- JSON output ----

template <typename T>
void print_pair(std::ostream& out, const BySide<T>& by_side) {
  out << "[" << by_side[Side::White] << ", " << by_side[Side::Black] << "]";
}

// ---- Command line ----

struct CommandLine {
  std::vector<std::string> words;  // the command and its arguments
  std::uint64_t seed = 1;
  bool divide = false;
  bool plain = false;
  // 0 means that the option was not given. --threads accepts only 1 to 64, so the two cannot be
  // confused.
  int threads = 0;
  bool help = false;
  bool version = false;
};

// Accepts the text only if all of it is a number that fits T. "12x" stops at the x and is refused,
// as are empty text, a leading space or plus sign and a number too large. A minus sign is refused
// when T is unsigned, so --seed -1 is a fault.
template <typename T>
std::optional<T> parse_number(const std::string& text) {
  T value{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// The tool's options; the order is that of the enumeration below.
enum ToolOption : std::size_t { kHelp, kVersion, kSeed, kDivide, kPlain, kThreads };
// An option's place here is the index that take_option receives in spec, so this table and the
// enumeration must change together. The last field tells whether the option takes a value.
constexpr std::array<OptionSpec, 6> kToolOptions{{
    {"help", 'h', false},
    {"version", 'V', false},
    {"seed", 0, true},
    {"divide", 0, false},
    {"plain", 0, false},
    {"threads", 0, true},
}};

// Sets the option that was given; the result is its fault, empty when there is none.
std::string take_option(CommandLine& cl, const GivenOption& given) {
  switch (given.spec) {
    case kHelp:
      cl.help = true;
      break;
    case kVersion:
      cl.version = true;
      break;
    case kSeed:
      if (const auto n = parse_number<std::uint64_t>(given.value)) {
        cl.seed = *n;
      } else {
        return "--seed needs a whole number of 0 or more";
      }
      break;
    case kDivide:
      cl.divide = true;
      break;
    case kPlain:
      cl.plain = true;
      break;
    case kThreads:
      // The number is read only after the test that there is one, so text that is no number and a
      // number out of range get the same message.
      if (const auto n = parse_number<int>(given.value); n && *n >= 1 && *n <= 64) {
        cl.threads = *n;
      } else {
        return "--threads needs a whole number from 1 to 64";
      }
      break;
    default:
      break;
  }
  return "";
}

// The options may stand anywhere, as "--seed 3" or "--seed=3"; --seed is meant to come before
// the command. The result is the problem with the command line, empty when there is none.
// Where the command word stands: the first argument that is neither an option nor an option's
// value (argc when there is none).
int command_index(int argc, const char* const argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // What follows the marker is the command even if it starts with a dash. The result is argc
    // when nothing follows.
    if (arg == "--") return i + 1;
    // A lone "-" or an empty argument counts as a word, not as an option.
    if (arg.size() < 2 || arg[0] != '-') return i;
    // The value of "--seed 3" is a separate argument and must be stepped over, or 3 would pass for
    // the command; "--seed=3" is a single argument and needs no step. A new option with a value
    // has to be named here as well as in kToolOptions.
    const bool value_follows = arg == "--seed" || arg == "--threads";
    if (value_follows) ++i;
  }
  return argc;
}

std::string parse_command_line(int argc, const char* const argv[], CommandLine& cl) {
  // A command that reads its own options (replay, review, hint, match) is given every word
  // after it as it stands.
  const int command = command_index(argc, argv);
  // The bound is tested first because command_index returns argc when there is no command word.
  const bool own_options = command < argc && takes_own_options(argv[command]);
  // Limits the tool's own parser to the part up to and including the command. In "gridpuck-analyse
  // --seed 3 match X Y" the command is argument 3, so 4 arguments are parsed here and X and Y are
  // left for match.
  const int tool_argc = own_options ? command + 1 : argc;
  const ParsedCommandLine parsed = parse_options(tool_argc, argv, kToolOptions);
  if (!parsed.problem.empty()) return parsed.problem;
  for (const GivenOption& given : parsed.options) {
    if (std::string problem = take_option(cl, given); !problem.empty()) return problem;
  }
  cl.words = parsed.operands;
  // Adds the words held back from the parser, unchanged and in order. For other commands tool_argc
  // equals argc and nothing is added.
  for (int i = tool_argc; i < argc; ++i) cl.words.push_back(argv[i]);
  // Must come before the checks on the command, since --help and --version are valid without one.
  if (cl.help || cl.version) return "";
  if (cl.words.empty()) return "no command given";
  if (cl.divide && cl.words.front() != "perft") return "--divide belongs to perft";
  if ((cl.plain || cl.threads > 0) && cl.words.front() != "search") {
    return "--plain and --threads belong to search";
  }
  return "";
}

// A saved game is a few kilobytes, so reading stops a little past that: a device or an endless
// pipe given by mistake ends with a message instead of filling the memory.
FileRead read_bounded_stream(std::istream& in) {
  // The buffer is one byte larger than the limit. Filling that byte shows that the input is too
  // large, while an input of exactly the limit is still accepted.
  FileRead read{FileStatus::kRead, std::string(kStateFileLimit + 1, '\0'), {}};
  in.read(read.text.data(), static_cast<std::streamsize>(read.text.size()));
  // Input that ends before the buffer is full sets the fail and end flags, which is the normal
  // case here; only the bad flag means a real read error.
  if (in.bad()) return {FileStatus::kUnreadable, {}, "an input/output error"};
  // Cuts off the unused zero bytes, so that the text holds only what arrived.
  read.text.resize(static_cast<std::size_t>(in.gcount()));
  if (read.text.size() > kStateFileLimit) {
    read.text.resize(kStateFileLimit);
    read.status = FileStatus::kTooLarge;
    read.reason = "larger than " + std::to_string(kStateFileLimit) + " bytes";
  }
  return read;
}

int wrong_arguments(std::ostream& err, const std::string& usage) {
  return report_wrong_arguments(err, "wrong arguments", usage);
}

// ---- Built-in commands ----

constexpr const char* kMovesUsage = "moves FILE";
constexpr const char* kStatusUsage = "status FILE";
constexpr const char* kPerftUsage = "perft FILE DEPTH [--divide]";

int run_moves(AnalyseSession& s, std::ostream& out, std::ostream& err) {
  if (s.args.size() != 1) return wrong_arguments(err, kMovesUsage);
  if (!load_analysed_game(s, s.args[0], err)) return kUsageError;
  const std::vector<Move> moves = sorted_legal_moves(s.rules);
  out << "{\"side\": " << side_number(s.rules.plies().side(1)) << ", \"count\": " << moves.size()
      << ", \"moves\": [";
  // Empty before the first move and a comma afterwards, so the list has no comma at its end and no
  // moves at all give [].
  const char* separator = "";
  for (const Move& m : moves) {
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
  // Has to run before the output, which takes both pairs from the record.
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
  // The depth is checked before the file is loaded, so a wrong depth is reported without reading
  // anything.
  if (!depth || *depth < 1 || *depth > kMaxPerftDepth)
    return report_problem(
        err, "DEPTH must be a whole number from 1 to " + std::to_string(kMaxPerftDepth));
  if (!load_analysed_game(s, s.args[0], err)) return kUsageError;
  if (!s.divide) {
    out << "{\"depth\": " << *depth << ", \"nodes\": " << perft(s.rules, *depth) << "}\n";
    return 0;
  }
  const std::vector<DivideEntry> entries = perft_divide(s.rules, *depth);
  std::uint64_t total = 0;
  // The total is the sum of the entries, so the printed node count agrees with the list by
  // construction.
  for (const DivideEntry& e : entries) total += e.count;
  out << "{\"depth\": " << *depth << ", \"nodes\": " << total << ", \"divide\": [";
  const char* separator = "";
  for (const DivideEntry& e : entries) {
    out << separator << "[";
    print_squares(out, e.move);
    // print_squares writes the move's six numbers without brackets, which lets the count follow as
    // the seventh.
    out << "," << e.count << "]";
    separator = ", ";
  }
  out << "]}\n";
  return 0;
}

// The order here is also the order of the usage lines and help texts that print_help writes.
std::vector<AnalyseCommand> built_in_commands() {
  std::vector<AnalyseCommand> commands{{"moves", kMovesUsage, run_moves},
                                       {"status", kStatusUsage, run_status},
                                       {"perft", kPerftUsage, run_perft},
                                       search_command()};
  for (AnalyseCommand& c : record_commands()) commands.push_back(std::move(c));
  commands.push_back(match_command());
  return commands;
}

void print_help(std::ostream& out, std::span<const AnalyseCommand> commands) {
  out << "Usage: " << kProgram << " [OPTION]... COMMAND FILE [ARGUMENT]...\n"
      << "Moves, status, move-tree counts and searches of a saved GRIDPUCK game.\n"
         "FILE is a saved game (GRIDPUCK.TMP), - for standard input; each command\n"
         "prints one JSON object.\n\n"
         "Squares are [row, column] of the board: row 1 is White's home row, row 8\n"
         "Black's, whichever way the game drew the board; column 1 is the left one.\n"
         "A move is [fr,fc,tr,tc,pr,pc]: from, to and, for a shot, the puck's square\n"
         "(else 0,0). Side 1 is White, side 2 Black; pairs are White first.\n\n"
      << "Commands:\n";
  for (const AnalyseCommand& c : commands) out << "  " << kProgram << " " << c.usage << "\n";
  out << "\n"
         "  moves   {\"side\": S, \"count\": N, \"moves\": [[fr,fc,tr,tc,pr,pc], ...]}:\n"
         "          the legal moves of the side to move, sorted\n"
         "  status  {\"mobility\": [m1, m2], \"status\": [s1, s2]}: both sides' move\n"
         "          counts and scores\n"
         "  perft   {\"depth\": D, \"nodes\": N}: move sequences of exactly DEPTH\n"
         "          (1.."
      << kMaxPerftDepth
      << ") plies; --divide adds \"divide\": [[fr,fc,tr,tc,pr,pc,n], ...],\n"
         "          one entry per first move\n";
  // The text above explains moves, status and perft; the other commands bring their own
  // explanation in help.
  for (const AnalyseCommand& c : commands) out << c.help;
  out << "\nOptions (anywhere on the line; a value as --seed 3 or --seed=3):\n"
         "  --seed N       seed of the random move orders (default 1)\n"
         "  -h, --help     show this text and exit\n"
         "  -V, --version  show the version and exit\n"
         "  --             end of the options: what follows is a command or a file\n"
         "\nWrong arguments or a missing or damaged file: a message on standard error,\n"
         "exit 2; output that cannot be written: exit 1.\n";
}

}  // namespace

// Returns the exit status as well as printing, so that a command can report a problem and leave in
// a single return statement.
int report_problem(std::ostream& err, const std::string& problem) {
  err << kProgram << ": " << problem << "\n";
  return kUsageError;
}

int report_wrong_arguments(std::ostream& err, const std::string& problem,
                           const std::string& usage) {
  return report_problem(err, problem + " (Usage: " + kProgram + " " + usage + ")");
}

// Reads a saved game into the session. On failure it has already printed the message, so the
// caller only has to return kUsageError.
bool load_analysed_game(AnalyseSession& session, const std::string& file, std::ostream& err) {
  // "-" stands for standard input only if the session has a stream; without one it is treated as a
  // file name.
  const bool from_input = file == "-" && session.input != nullptr;
  const FileRead read = from_input
                            ? read_bounded_stream(*session.input)
                            : read_bounded_file(file, kStateFileLimit, FileKinds::kAnyReadable);
  const std::string name = from_input ? "standard input" : file;
  if (!read.ok()) {
    report_problem(err, "cannot read " + name + ": " + read.reason);
    return false;
  }
  if (!read_saved_game(read.text, session.setup, session.record)) {
    report_problem(err, name + " is not a sound saved game");
    return false;
  }
  // Neither call takes an argument: both work on the session's state, so they must follow the
  // successful read that fills it.
  session.rules.set_goal_rows();
  session.game.load_position();
  return true;
}

// Passes std::cin for a FILE of "-"; the overload below lets the caller supply another stream.
int run_analyse(int argc, const char* const argv[], std::ostream& out, std::ostream& err,
                std::span<const AnalyseCommand> extra_commands) {
  return run_analyse(argc, argv, std::cin, out, err, extra_commands);
}

int run_analyse(int argc, const char* const argv[], std::istream& in, std::ostream& out,
                std::ostream& err, std::span<const AnalyseCommand> extra_commands) {
  std::vector<AnalyseCommand> commands = built_in_commands();
  // The search below takes the first match, so a built-in command wins over an extra one of the
  // same name.
  commands.insert(commands.end(), extra_commands.begin(), extra_commands.end());

  CommandLine cl;
  // Problems are handled before help, so a faulty option next to --help gives the error message
  // and not the help text.
  if (const std::string problem = parse_command_line(argc, argv, cl); !problem.empty()) {
    err << try_help_text(kProgram, problem);
    return kUsageError;
  }
  if (cl.help) {
    print_help(out, commands);
    return 0;
  }
  if (cl.version) {
    out << program_version_text(kProgram);
    return 0;
  }
  // words[0] exists here: parse_command_line refuses an empty list unless help or version was
  // asked for, and both have returned by now.
  const auto command = std::find_if(commands.begin(), commands.end(),
                                    [&](const AnalyseCommand& c) { return c.name == cl.words[0]; });
  if (command == commands.end()) {
    err << try_help_text(kProgram, "unknown command " + printable_argument(cl.words[0]));
    return kUsageError;
  }

  AnalyseSession session;
  // The random source gets its seed before the command runs, so the same command line starts from
  // the same random sequence each time.
  session.random.reseed(cl.seed);
  session.seed = cl.seed;
  session.divide = cl.divide;
  session.plain = cl.plain;
  session.threads = cl.threads;
  session.input = &in;
  // Leaves out the command word, so args[0] is the first argument after it, the FILE of the
  // built-in moves, status and perft.
  session.args.assign(cl.words.begin() + 1, cl.words.end());
  // A command writes its JSON only when it succeeds, so a failure leaves standard output empty.
  std::ostringstream result;
  const int status = command->run(session, result, err);
  if (status == 0) out << result.str();
  return status;
}

}  // namespace gp

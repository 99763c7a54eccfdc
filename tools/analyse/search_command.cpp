/*
 * Runs the game's search on one saved position and writes the result as a single JSON object. The
 * command checks its two arguments, loads the game into the session, searches, and only then
 * prints, so a run that ends with a usage error leaves the output stream empty. The session
 * carries everything between these steps: arguments, options and rules. Messages go to the error
 * stream, which keeps the output parseable.
 */
#include "tools/analyse/search_command.h"

#include <charconv>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "computer/analyse_search.h"
#include "computer/fast_search.h"

namespace gp {

namespace {

constexpr const char* kUsage = "search FILE LEVEL [--plain] [--threads N]";

// from_chars skips no blanks and takes no plus sign, so " 5" and "+5" fail at once. "5x" yields 5
// but stops before the x, which the end-pointer test turns down; "12" parses whole and fails the
// range test.
std::optional<int> parse_level(const std::string& text) {
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
  if (value < kLowestSearchLevel || value > kHighestSearchLevel) return std::nullopt;
  return value;
}

void print_move(std::ostream& out, const std::optional<Move>& move) {
  if (!move) {
    out << "null";
    return;
  }
  out << "[";
  print_squares(out, *move);
  out << "]";
}

void print_json(std::ostream& out, int level, const std::vector<SearchIteration>& iterations) {
  out << "{\"level\": " << level << ", \"iterations\": [";
  // The separator goes before every entry but the first, so an empty list still gives valid JSON:
  // "iterations": [].
  for (std::size_t i = 0; i < iterations.size(); ++i) {
    const SearchIteration& it = iterations[i];
    if (i > 0) out << ", ";
    out << "{\"depth\": " << it.depth << ", \"value\": " << it.value << ", \"move\": ";
    print_move(out, it.move);
    out << ", \"evals\": " << it.evaluations << "}";
  }
  out << "]}\n";
}

}  // namespace

int run_search_command(AnalyseSession& session, std::ostream& out, std::ostream& err) {
  // Options are not counted here: they arrive as session.plain and session.threads, so args holds
  // just FILE and LEVEL.
  if (session.args.size() != 2)
    return report_wrong_arguments(err, "search needs FILE and LEVEL", kUsage);
  // Checked before the file is opened, so a bad level is reported without any loading.
  const auto level = parse_level(session.args[1]);
  if (!level)
    return report_wrong_arguments(err, "LEVEL must be a whole number from 1 to 9", kUsage);
  if (!load_analysed_game(session, session.args[0], err)) return kUsageError;
  // Without --threads the search takes the game's thread count; a bad setting is named, as
  // the game names it, and the run goes on with the default.
  if (!session.plain && session.threads == 0) {
    if (const std::string problem = search_thread_choice().problem; !problem.empty())
      err << "gridpuck-analyse: " << problem << "\n";
  }
  // A thread count of 0 is passed on unchanged and stands for no --threads given.
  const SearchMode mode{.plain = session.plain, .threads = session.threads};
  print_json(out, *level, search_iterations(session.rules, *level, mode));
  return 0;
}

AnalyseCommand search_command() {
  return AnalyseCommand{
      "search", kUsage, run_search_command,
      "  search  {\"level\": L, \"iterations\": [{\"depth\": d, \"value\": v,\n"
      "          \"move\": [...] or null, \"evals\": n}, ...]}: the game's search for\n"
      "          the side to move, values for that side; --plain: the plain reference\n"
      "          search; --threads N (1..64): threads of the accelerated one\n"
      "          (default: as the game, GRIDPUCK_THREADS)\n"
      "          The move is the one the computer would play if stopped there. The\n"
      "          first iteration (depth 1) sees none of the opponent's replies, so its\n"
      "          best move is taken only when it wins at once (value 32767, which\n"
      "          also ends the search): otherwise its move is null and the choice\n"
      "          begins at depth 2. A null move at the end means that no move was\n"
      "          found: the side has none, or every one loses by force (-32767).\n"};
}

}  // namespace gp

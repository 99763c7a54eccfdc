#include "computer/analyse_search.h"

#include <charconv>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "computer/search.h"

namespace gp {

namespace {

constexpr const char* kUsage = "search FILE LEVEL [--plain] [--threads N]";
constexpr int kLowestLevel = 1;
constexpr int kHighestLevel = 9;

struct IterationRecord {
  int depth = 0;
  int value = 0;
  std::optional<ChosenMove> move;
  std::uint64_t evals = 0;
};

// Remembers what every iteration ended with.
class IterationRecorder final : public SearchControl {
 public:
  explicit IterationRecorder(const ComputerTurn& turn) : turn_(turn) {}
  void iteration_done(const SearchState& search) override {
    IterationRecord record;
    record.depth = search.search_depth;
    record.value = search.ply_best[1];
    if (turn_.chosen_move.valid > 0) record.move = turn_.chosen_move;
    record.evals = search.evaluations;
    records.push_back(record);
  }
  std::vector<IterationRecord> records;

 private:
  const ComputerTurn& turn_;
};

std::optional<int> parse_level(const std::string& text) {
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
  if (value < kLowestLevel || value > kHighestLevel) return std::nullopt;
  return value;
}

void print_move(std::ostream& out, const std::optional<ChosenMove>& move) {
  if (!move) {
    out << "null";
    return;
  }
  out << "[" << move->from_row << "," << move->from_col << "," << move->to_row << ","
      << move->to_col << "," << move->puck_row << "," << move->puck_col << "]";
}

void print_json(std::ostream& out, int level, const std::vector<IterationRecord>& records) {
  out << "{\"level\": " << level << ", \"iterations\": [";
  for (std::size_t i = 0; i < records.size(); ++i) {
    const IterationRecord& r = records[i];
    if (i > 0) out << ", ";
    out << "{\"depth\": " << r.depth << ", \"value\": " << r.value << ", \"move\": ";
    print_move(out, r.move);
    out << ", \"evals\": " << r.evals << "}";
  }
  out << "]}\n";
}

int usage_error(std::ostream& err, const std::string& message) {
  err << "gridpuck-analyse: " << message << " (usage: gridpuck-analyse " << kUsage << ")\n";
  return kUsageError;
}

}  // namespace

int run_search_command(AnalyseSession& session, std::ostream& out, std::ostream& err) {
  if (session.args.size() != 2) return usage_error(err, "search needs FILE and LEVEL");
  const auto level = parse_level(session.args[1]);
  if (!level) return usage_error(err, "LEVEL must be a whole number from 1 to 9");
  if (!load_analysed_game(session, session.args[0], err)) return kUsageError;

  // The game's search, as the thinking driver runs it, with nothing shown and no keyboard.
  ComputerTurn turn;
  turn.level = *level;
  NullSearchDisplay display;
  IterationRecorder recorder(turn);
  GameSearch search(session.rules, turn, display, recorder,
                    SearchMode{.plain = session.plain, .threads = session.threads});
  search.reset_results();
  search.search_best_move();
  print_json(out, *level, recorder.records);
  return 0;
}

AnalyseCommand search_command() {
  return AnalyseCommand{
      "search", kUsage, run_search_command,
      "  search  {\"level\": L, \"iterations\": [{\"depth\": d, \"value\": v, \"move\": [...] or\n"
      "          null, \"evals\": n}, ...]}: the game's search for the side to move;\n"
      "          --plain runs the plain reference search, --threads N (1..64) sets the\n"
      "          threads of the accelerated one (default: as the game, GRIDPUCK_THREADS)\n"};
}

}  // namespace gp

#include "computer/fast_search.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "computer/fast_evaluation.h"
#include "computer/fast_search_worker.h"
#include "computer/helper_threads.h"
#include "computer/split_points.h"
#include "computer/transposition_table.h"
#include "platform/processor_cores.h"

namespace gp {

namespace {

constexpr int kNoIndex = kMaxMoves + 1;  // no best root move yet

}  // namespace

// Enough slots for the nodes of the deepest iteration without wasting time clearing a large
// table for a shallow search. Fixed from level 7 on, so the memory does not grow with the level.
int table_size_for(int max_depth) {
  if (max_depth <= 3) return 14;
  if (max_depth <= 5) return 17;
  if (max_depth <= 7) return 19;
  return 21;
}

namespace {

SearchMove search_move_of(const Position& board, const Move& m) {
  const int code = board.cell[m.from_row][m.from_col];
  const bool shot = m.puck_row != 0;
  return SearchMove{static_cast<std::uint8_t>(square_of(m.from_row, m.from_col)),
                    static_cast<std::uint8_t>(square_of(m.to_row, m.to_col)),
                    static_cast<std::uint8_t>(shot ? square_of(m.puck_row, m.puck_col) : kNoSquare),
                    static_cast<std::uint8_t>(std::abs(code))};
}

Move move_of(const PackedMove& p) {
  const bool shot = p.puck != kNoSquare;
  return Move{1,
              static_cast<std::int16_t>(row_of(p.from)),
              static_cast<std::int16_t>(col_of(p.from)),
              static_cast<std::int16_t>(row_of(p.to)),
              static_cast<std::int16_t>(col_of(p.to)),
              static_cast<std::int16_t>(shot ? row_of(p.puck) : 0),
              static_cast<std::int16_t>(shot ? col_of(p.puck) : 0)};
}

// The best root move of an iteration so far. A root move improves on it when its value is
// higher, or equal and the move was generated earlier: so the result is the first generated of
// the best moves, as in the plain search. A move that loses at once never counts. With it goes
// the line the best-move list shows below it. Only the calling thread, which searches the root
// moves, uses it.
class RootBest {
 public:
  // A value above the result improves on the best for the move generated at `index`.
  int threshold(int index) const {
    return (index_ != kNoIndex && index < index_) ? value_ - 1 : value_;
  }
  // An exact value of the root move generated at `index`, and the moves last found best
  // below it; true when it became the best.
  bool offer(int index, int value, const PlyMoves& line) {
    if (value <= threshold(index)) return false;
    value_ = value;
    index_ = index;
    line_ = line;
    ++version_;
    return true;
  }
  void reset() {
    value_ = -kWinScore;
    index_ = kNoIndex;
    ++version_;
  }
  struct Snapshot {
    int value;
    int index;
    int version;
    PlyMoves line;
  };
  Snapshot snapshot() const { return {value_, index_, version_, line_}; }

 private:
  int value_ = -kWinScore;
  int index_ = kNoIndex;
  int version_ = 0;
  PlyMoves line_{};
};

// The table a search uses: the game's kept one, or one of its own made in `own`.
TranspositionTable& table_of_search(const Rules& rules, const TurnState& turn,
                                    const FastSearchOptions& options,
                                    std::unique_ptr<TranspositionTable>& own) {
  const int level = search_level(turn);
  const int log2_slots =
      options.table_log2_slots > 0 ? options.table_log2_slots : table_size_for(level + 1);
  if (options.memory != nullptr) return options.memory->table_for(rules, level, log2_slots);
  own = std::make_unique<TranspositionTable>(log2_slots);
  return *own;
}

// Nodes with this many plies left or more share their moves with idle threads: at level 7 on
// two threads, in middle games, 3 took 7% longer, 5 3% and 6 13%.
constexpr int kDefaultSplitDepth = 4;

int split_depth_of(const FastSearchOptions& options) {
  return options.split_depth > 0 ? std::max(3, options.split_depth) : kDefaultSplitDepth;
}

// One search: the tables and threads it owns, the iterations and the root.
class SearchRun final : private SearchPollHook {
 public:
  SearchRun(Rules& rules, TurnState& turn, SearchDisplay& display, SearchControl& control,
            SearchState& search, const FastSearchOptions& options);
  // The helper threads are stopped and joined before the tables and root moves they use go,
  // also when the search is left by an exception.
  ~SearchRun() {
    stop_.store(true);
    helpers_.reset();
  }
  SearchRun(const SearchRun&) = delete;
  SearchRun& operator=(const SearchRun&) = delete;
  void run();

 private:
  struct RootMove {
    Move generated;
    SearchMove move{};
    int index = 0;  // 1-based, in generated order
  };

  void start_search();
  void run_iteration(int depth);
  void prepare_root(int depth);
  void search_root_moves();
  void help_below_the_root(int w);
  void search_root_move(const RootMove& root_move);
  bool poll_before(const RootMove& root_move);
  void poll() override;
  void adopt_new_best();
  void fill_best_line(const PlyMoves& line);
  std::uint64_t total_evaluations() const;
  void show_progress();
  bool stop_requested() const { return turn_.stop_requested(); }

  Rules& rules_;
  TurnState& turn_;
  SearchDisplay& display_;
  SearchControl& control_;
  SearchState& search_;
  BoardGeometry geometry_;
  FastEvaluation evaluation_;
  std::unique_ptr<TranspositionTable> own_table_;  // when the game keeps no table
  TranspositionTable& table_;
  std::atomic<bool> stop_{false};
  std::unique_ptr<SplitBoard> splits_;                      // with more than one thread
  std::vector<std::unique_ptr<FastSearchWorker>> workers_;  // [0] is the calling thread's
  std::vector<std::atomic<std::uint64_t>> helper_evaluations_;
  std::unique_ptr<HelperThreads> helpers_;

  // The iteration under way.
  int depth_ = 0;
  Side root_side_ = Side::White;
  BitPosition root_;
  std::vector<RootMove> root_moves_;  // in search order
  std::atomic<bool> root_moves_done_{false};
  RootBest best_;
  int adopted_version_ = 0;
  PackedMove previous_best_;
};

SearchRun::SearchRun(Rules& rules, TurnState& turn, SearchDisplay& display, SearchControl& control,
                     SearchState& search, const FastSearchOptions& options)
    : rules_(rules),
      turn_(turn),
      display_(display),
      control_(control),
      search_(search),
      geometry_(make_geometry(rules.setup())),
      evaluation_(geometry_),
      table_(table_of_search(rules, turn, options, own_table_)),
      helper_evaluations_(static_cast<std::size_t>(
          std::max(0, (options.threads > 0 ? options.threads : search_thread_count()) - 1))) {
  const int threads = static_cast<int>(helper_evaluations_.size()) + 1;
  const int split_depth = split_depth_of(options);
  if (threads > 1) splits_ = std::make_unique<SplitBoard>(threads);
  for (int i = 0; i < threads; ++i) {
    workers_.push_back(std::make_unique<FastSearchWorker>(evaluation_, table_, stop_));
    if (splits_) workers_.back()->share_nodes(*splits_, split_depth);
  }
  workers_[0]->set_poll_hook(this);
  if (splits_) {
    helpers_ = std::make_unique<HelperThreads>(
        threads - 1, [this](int helper) { help_below_the_root(helper + 1); });
  }
}

void SearchRun::run() {
  start_search();
  for (int depth = 1; depth <= search_.max_depth; ++depth) {
    search_.search_depth = depth;
    run_iteration(depth);
    show_progress();
    control_.iteration_done(search_);
    // A forced goal or loss is proven; or the player stopped the search.
    if (std::abs(search_.ply_best[1]) == kWinScore || stop_requested()) break;
  }
}

void SearchRun::start_search() {
  search_.trace_mode = 0;
  begin_search(rules_, turn_, search_, display_, control_);
}

void SearchRun::run_iteration(int depth) {
  for (Move& m : search_.report.best_line) m.tag = 0;
  search_.current_ply = 0;
  if (stop_requested()) return;
  prepare_root(depth);
  search_.ply_best[1] = -kWinScore;
  search_.ply_value[1] = -kWinScore;
  if (root_moves_.empty()) return;  // no move: the side to move has lost

  best_.reset();
  adopted_version_ = best_.snapshot().version;
  if (helpers_) {
    root_moves_done_.store(false);
    helpers_->start_round();
    search_root_moves();
    root_moves_done_.store(true);
    helpers_->wait_round();
  } else {
    search_root_moves();
  }
  adopt_new_best();
  const RootBest::Snapshot best = best_.snapshot();
  search_.ply_best[1] = best.value;
  search_.ply_value[1] = best.value;
  if (!stop_requested() && best.index != kNoIndex) {
    for (const RootMove& r : root_moves_)
      if (r.index == best.index) previous_best_ = r.move.packed();
  }
}

// Ply 1 is copied from ply 0 and its moves generated as the plain search does; the best move of
// the previous iteration is searched first, the rest in generated order.
void SearchRun::prepare_root(int depth) {
  depth_ = depth;
  rules_.copy_position(1);
  const int count = rules_.generate_moves(1);
  root_side_ = rules_.plies().side(1);
  search_.side_mobility[root_side_] = count;
  root_ = bit_position(rules_.plies().board(1), geometry_);
  root_moves_.clear();
  for (int i = 1; i <= count; ++i) {
    const Move& m = rules_.plies().moves(1).move[i];
    root_moves_.push_back(RootMove{m, search_move_of(rules_.plies().board(1), m), i});
  }
  const auto previous =
      std::find_if(root_moves_.begin(), root_moves_.end(),
                   [&](const RootMove& r) { return r.move.packed() == previous_best_; });
  if (previous != root_moves_.end()) std::rotate(root_moves_.begin(), previous, previous + 1);
}

// The calling thread searches the root moves one after the other, polling before each, and
// takes over at once what it finds. Searched side by side, root moves after the first would
// each get the window of the best one before them, which a later one often beats: in middle
// games that cost a third more evaluations and more on two threads, as much on four, against
// a few per cent for sharing the nodes below (split_points.h).
void SearchRun::search_root_moves() {
  for (const RootMove& root_move : root_moves_) {
    if (!poll_before(root_move)) return;
    search_root_move(root_move);
    adopt_new_best();
    if (stop_.load()) return;
  }
}

// A helper thread searches at the nodes below the root that the others share until the root
// moves are done; its evaluations show on the counter.
void SearchRun::help_below_the_root(int w) {
  FastSearchWorker& worker = *workers_[static_cast<std::size_t>(w)];
  worker.help_until([&] {
    helper_evaluations_[static_cast<std::size_t>(w - 1)].store(worker.evaluations(),
                                                               std::memory_order_relaxed);
    return stop_.load() || root_moves_done_.load();
  });
}

// Only whether the move beats the best matters: a null window above it first, and a second
// search with the window open above the best when it fails high (null_window_value). Before
// any best the whole window is searched at once (a null window would only show that the move
// does not lose at once); a leaf's value is exact whatever the window.
void SearchRun::search_root_move(const RootMove& root_move) {
  FastSearchWorker& worker = *workers_[0];
  const int threshold = best_.threshold(root_move.index);
  if (threshold >= kWinScore) return;  // nothing can beat a win generated earlier
  const BitPosition child = apply_move(root_, root_side_, root_move.move);
  const Side opp = opponent(root_side_);
  const int depth = depth_ - 1;
  const int value = threshold == -kWinScore || depth <= 0 || evaluation_.goal_scored(child)
                        ? -worker.child_value(child, opp, 2, depth, -kWinScore, -threshold)
                        : worker.null_window_value(child, opp, 2, depth, threshold, kWinScore, [&] {
                            return best_.threshold(root_move.index);
                          });
  if (!worker.stopped()) best_.offer(root_move.index, value, worker.last_best_moves());
}

// The calling thread polls before each root move it searches, as the plain search polls at the
// first move it tries; deeper down its worker polls every so many moves. False when the search
// is to stop. A move that cannot beat the best is not searched, and not polled for.
bool SearchRun::poll_before(const RootMove& root_move) {
  if (best_.threshold(root_move.index) >= kWinScore) return true;
  search_.ply_move_index[1] = root_move.index;
  poll();
  return !stop_.load();
}

void SearchRun::poll() {
  // After a stop nothing more is asked: the search only unwinds.
  if (stop_requested()) {
    stop_.store(true);
    return;
  }
  show_progress();
  control_.poll_interrupt();
  if (stop_requested()) stop_.store(true);
  adopt_new_best();
}

// The calling thread takes over what any thread found: the held move, the root score and the
// best-move list. At depth 1 only a winning move is adopted.
void SearchRun::adopt_new_best() {
  if (root_moves_.empty()) return;
  const RootBest::Snapshot best = best_.snapshot();
  if (best.version == adopted_version_ || best.index == kNoIndex) return;
  adopted_version_ = best.version;
  const auto found = std::find_if(root_moves_.begin(), root_moves_.end(),
                                  [&](const RootMove& r) { return r.index == best.index; });
  if (found == root_moves_.end()) return;
  search_.ply_best[1] = best.value;
  SearchReport& report = search_.report;
  report.best_line[1] = found->generated;
  if (depth_ == 1 && std::abs(best.value) != kWinScore) return;
  turn_.chosen_move = {found->generated, static_cast<std::int16_t>(best.value)};
  report.search_depth = depth_;
  report.root_score = best.value;
  fill_best_line(best.line);
  display_.show_best_line(report, root_side_);
}

// The lines after the first show, as the plain search does, the move last found best at each
// ply when the root move was valued.
void SearchRun::fill_best_line(const PlyMoves& line) {
  for (int p = 2; p < depth_ && p < kSearchPlies; ++p) {
    const PackedMove& move = line[static_cast<std::size_t>(p)];
    search_.report.best_line[p] = move.is_none() ? Move{} : move_of(move);
  }
}

std::uint64_t SearchRun::total_evaluations() const {
  std::uint64_t total = workers_[0]->evaluations();
  for (const auto& count : helper_evaluations_) total += count.load(std::memory_order_relaxed);
  return total;
}

void SearchRun::show_progress() {
  search_.evaluations = total_evaluations();
  search_.report.evaluations = search_.evaluations;
  display_.show_eval_count(search_.report);
}

}  // namespace

ThreadCountChoice choose_search_threads(const char* setting, int cores) {
  ThreadCountChoice choice;
  choice.threads = std::clamp(cores, 1, kDefaultThreadCap);
  if (setting == nullptr || *setting == '\0') return choice;
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(setting, &end, 10);
  if (end != setting && *end == '\0' && errno == 0 && n >= 1 && n <= kMaxSearchThreads) {
    choice.threads = static_cast<int>(n);
    return choice;
  }
  choice.problem = "GRIDPUCK_THREADS=\"" + std::string(setting) + "\" is not a number from 1 to " +
                   std::to_string(kMaxSearchThreads) + "; the computer uses " +
                   std::to_string(choice.threads) + " threads";
  return choice;
}

ThreadCountChoice search_thread_choice() {
  return choose_search_threads(std::getenv("GRIDPUCK_THREADS"), usable_processor_cores());
}

int search_thread_count() { return search_thread_choice().threads; }

SearchMemory::SearchMemory() = default;
SearchMemory::~SearchMemory() = default;

void SearchMemory::clear() {
  table_.reset();
  line_.reset();
  continue_generation_ = false;
}

TranspositionTable& SearchMemory::table_for(const Rules& rules, int level, int log2_slots) {
  const Board board{rules.setup(),
                    bit_position(rules.plies().board(0), make_geometry(rules.setup())).blocked,
                    level, log2_slots};
  const bool fresh = table_ == nullptr || !(board == board_);
  if (fresh) {
    table_.reset();  // the old one goes before the new one takes its memory
    table_ = std::make_unique<TranspositionTable>(log2_slots);
    board_ = board;
  }
  if (fresh || !continue_generation_) table_->begin_new_search();
  continue_generation_ = false;
  return *table_;
}

FastSearch::FastSearch(Rules& rules, TurnState& turn, SearchDisplay& display,
                       SearchControl& control, FastSearchOptions options)
    : rules_(rules), turn_(turn), display_(display), control_(control), options_(options) {}

std::size_t FastSearch::memory_bytes(int level, int threads) {
  return TranspositionTable::bytes_for(table_size_for(level + 1)) +
         static_cast<std::size_t>(threads) * FastSearchWorker::memory_bytes();
}

bool FastSearch::can_search(const Rules& rules) {
  const BoardGeometry geometry = make_geometry(rules.setup());
  const BitPosition b = bit_position(rules.plies().board(0), geometry);
  return bit_count(b.side_pieces(Side::White)) <= kMaxPieces &&
         bit_count(b.side_pieces(Side::Black)) <= kMaxPieces;
}

void FastSearch::search_best_move(SearchState& search) {
  SearchRun(rules_, turn_, display_, control_, search, options_).run();
}

}  // namespace gp

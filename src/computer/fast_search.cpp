#include "computer/fast_search.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "computer/fast_evaluation.h"
#include "computer/fast_search_worker.h"
#include "computer/helper_threads.h"
#include "computer/shared_work.h"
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

// The best root move of an iteration so far, shared by the threads. A root move improves on
// it when its value is higher, or equal and the move was generated earlier: so the result is
// the first generated of the best moves, as in the plain search. A move that loses at once
// never counts. With it goes the line the best-move list shows below it.
class RootBest {
 public:
  // A value above the result improves on the best for the move generated at `index`.
  int threshold(int index) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return threshold_locked(index);
  }
  // An exact value of the root move generated at `index`, and the moves last found best
  // below it; true when it became the best.
  bool offer(int index, int value, const PlyMoves& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (value <= threshold_locked(index)) return false;
    value_ = value;
    index_ = index;
    line_ = line;
    ++version_;
    return true;
  }
  void reset() {
    std::lock_guard<std::mutex> lock(mutex_);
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
  Snapshot snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {value_, index_, version_, line_};
  }

 private:
  int threshold_locked(int index) const {
    return (index_ != kNoIndex && index < index_) ? value_ - 1 : value_;
  }
  mutable std::mutex mutex_;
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

// Nodes with this many plies left or more share their moves with idle threads.
constexpr int kDefaultSplitDepth = 4;

int split_depth_of(const FastSearchOptions& options) {
  if (const char* env = std::getenv("GRIDPUCK_SPLIT_DEPTH")) return std::atoi(env);  // FIXME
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
  void search_root_moves(int w);
  void wait_for_work(int w);
  void search_root_move(FastSearchWorker& worker, const RootMove& root_move);
  void search_first_root_move(const RootMove& root_move);
  void search_split_replies(int w);
  void after_item(int w);
  void search_split_reply(FastSearchWorker& worker, const SearchMove& reply);
  template <typename ThresholdNow>
  int value_above(FastSearchWorker& worker, const BitPosition& child, Side child_side, int ply,
                  int depth, int threshold, ThresholdNow threshold_now);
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
  int first_shared_root_move_ = 0;    // the root moves from this one on are shared out
  std::unique_ptr<SharedWork> work_;
  RootBest best_;
  int adopted_version_ = 0;
  PackedMove previous_best_;

  // The position after the first root move, whose replies the threads share out: the best
  // reply's value so far, from the replying side's point of view.
  bool splitting_ = false;
  BitPosition split_position_;
  SearchMoveList split_replies_;
  std::mutex split_mutex_;
  int split_best_ = -kWinScore;
  PackedMove split_best_move_;
  PlyMoves split_best_line_{};  // the best reply at ply 2, what its searcher found below it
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
  if (threads > 1 && split_depth > 0) splits_ = std::make_unique<SplitBoard>(threads);
  for (int i = 0; i < threads; ++i) {
    workers_.push_back(std::make_unique<FastSearchWorker>(evaluation_, table_, stop_));
    if (splits_) workers_.back()->share_nodes(*splits_, split_depth);
  }
  workers_[0]->set_poll_hook(this);
  std::vector<std::atomic<bool>*> abandoned;
  for (auto& worker : workers_) abandoned.push_back(&worker->abandoned_flag());
  work_ =
      std::make_unique<SharedWork>(std::move(abandoned), splits_ ? SharedWork::WhenNoneLeft::kWait
                                                                 : SharedWork::WhenNoneLeft::kJoin);
  if (threads > 1) {
    helpers_ = std::make_unique<HelperThreads>(threads - 1, [this](int helper) {
      const int w = helper + 1;
      if (splitting_)
        search_split_replies(w);
      else
        search_root_moves(w);
    });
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
    // The first root move sets the window; the threads share out the replies to it, then the
    // other root moves.
    first_shared_root_move_ = 1;
    if (poll_before(root_moves_[0])) search_first_root_move(root_moves_[0]);
    work_->start(static_cast<int>(root_moves_.size()) - 1, false);
    helpers_->start_round();
    search_root_moves(0);
    helpers_->wait_round();
  } else {
    first_shared_root_move_ = 0;
    work_->start(static_cast<int>(root_moves_.size()), false);
    search_root_moves(0);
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

// Every thread takes root moves until none is left to start, then joins those still under
// way. The calling thread polls before each and shows what any thread found.
void SearchRun::search_root_moves(int w) {
  FastSearchWorker& worker = *workers_[static_cast<std::size_t>(w)];
  if (w != 0 && splits_ && std::getenv("GRIDPUCK_ROOT_ALONE")) {  // FIXME experiment
    worker.help_until([&] {
      after_item(w);
      return stop_.load() || work_->all_done();
    });
    return;
  }
  while (!stop_.load()) {
    const int item = work_->take(w);
    if (item == SharedWork::kNone) return;
    if (item == SharedWork::kWait) {
      wait_for_work(w);
      continue;
    }
    const RootMove& root_move =
        root_moves_[static_cast<std::size_t>(item + first_shared_root_move_)];
    if (w == 0 && !poll_before(root_move)) {
      work_->finish(w, item, false);
      return;
    }
    search_root_move(worker, root_move);
    work_->finish(w, item, !worker.stopped());
    after_item(w);
  }
}

// With nothing to start, a thread helps at the nodes the others share until an item is free
// or the round is over.
void SearchRun::wait_for_work(int w) {
  workers_[static_cast<std::size_t>(w)]->help_until([&] {
    after_item(w);
    return stop_.load() || work_->waiting_over();
  });
}

// The calling thread adopts a new best; a helper publishes its evaluation count, for the
// counter on the screen.
void SearchRun::after_item(int w) {
  if (w == 0) {
    adopt_new_best();
    return;
  }
  helper_evaluations_[static_cast<std::size_t>(w - 1)].store(
      workers_[static_cast<std::size_t>(w)]->evaluations(), std::memory_order_relaxed);
}

// Only whether the move beats the best matters: a null window above it first, and a second
// search with the window open above the best when it fails high (null_window_value).
void SearchRun::search_root_move(FastSearchWorker& worker, const RootMove& root_move) {
  const int threshold = best_.threshold(root_move.index);
  if (threshold >= kWinScore) return;  // nothing can beat a win generated earlier
  const BitPosition child = apply_move(root_, root_side_, root_move.move);
  const int value = value_above(worker, child, opponent(root_side_), 2, depth_ - 1, threshold,
                                [&] { return best_.threshold(root_move.index); });
  if (!worker.stopped()) best_.offer(root_move.index, value, worker.last_best_moves());
}

// The value of a root move or of a shared-out reply, for the side that makes it, when it is
// above `threshold` (the best so far, which `threshold_now()` reads afresh for the second
// search: another thread may have raised it meanwhile). Before any best the whole window is
// searched at once (a null window would only show that the move does not lose at once); a
// leaf's value is exact whatever the window.
template <typename ThresholdNow>
int SearchRun::value_above(FastSearchWorker& worker, const BitPosition& child, Side child_side,
                           int ply, int depth, int threshold, ThresholdNow threshold_now) {
  if (threshold == -kWinScore || depth <= 0 || evaluation_.goal_scored(child))
    return -worker.child_value(child, child_side, ply, depth, -kWinScore, -threshold);
  return worker.null_window_value(child, child_side, ply, depth, threshold, kWinScore,
                                  threshold_now);
}

// The first root move, searched with the whole window. The replies to it are shared out: the
// first reply (the table's move, or the best ordered) is searched with the whole window (by
// every thread at once, sharing the table), then every thread takes the next reply not
// searched yet, with a null window above the best reply so far and a second search when it
// fails high; so the best reply's value is exact, and the move's value is its negation.
void SearchRun::search_first_root_move(const RootMove& root_move) {
  FastSearchWorker& worker = *workers_[0];
  split_position_ = apply_move(root_, root_side_, root_move.move);
  const Side opp = opponent(root_side_);
  const int child_depth = depth_ - 1;
  if (child_depth <= 0 || evaluation_.goal_scored(split_position_)) {
    const int value =
        -worker.child_value(split_position_, opp, 2, child_depth, -kWinScore, kWinScore);
    if (!worker.stopped()) best_.offer(root_move.index, value, worker.last_best_moves());
    return;
  }
  PositionKey key;
  const bool keyed = make_position_key(split_position_, opp, key);
  const PackedMove table_move = keyed ? table_.probe(key, child_depth).move : PackedMove{};
  worker.order_moves(split_position_, opp, 2, table_move, split_replies_);
  split_best_ = -kWinScore;
  split_best_move_ = PackedMove{};
  split_best_line_ = worker.last_best_moves();
  if (split_replies_.count > 0) {
    work_->start(split_replies_.count, true);
    splitting_ = true;
    helpers_->start_round();
    search_split_replies(0);
    helpers_->wait_round();
    splitting_ = false;
  }
  if (stop_.load()) return;
  if (keyed) table_.store(key, child_depth, split_best_, Bound::kExact, split_best_move_);
  best_.offer(root_move.index, -split_best_, split_best_line_);
}

void SearchRun::search_split_replies(int w) {
  FastSearchWorker& worker = *workers_[static_cast<std::size_t>(w)];
  while (!stop_.load()) {
    const int item = work_->take(w);
    if (item == SharedWork::kNone) return;
    if (item == SharedWork::kWait) {
      wait_for_work(w);
      continue;
    }
    search_split_reply(worker, split_replies_.move[static_cast<std::size_t>(item)]);
    work_->finish(w, item, !worker.stopped());
    after_item(w);
  }
}

void SearchRun::search_split_reply(FastSearchWorker& worker, const SearchMove& reply) {
  const auto best_so_far = [&] {
    std::lock_guard<std::mutex> lock(split_mutex_);
    return split_best_;
  };
  const int best = best_so_far();
  if (best >= kWinScore) return;  // a win for the replying side cannot be beaten
  const BitPosition position = apply_move(split_position_, opponent(root_side_), reply);
  const int value = value_above(worker, position, root_side_, 3, depth_ - 2, best, best_so_far);
  if (worker.stopped()) return;
  std::lock_guard<std::mutex> lock(split_mutex_);
  if (value > split_best_) {
    split_best_ = value;
    split_best_move_ = reply.packed();
    split_best_line_ = worker.last_best_moves();
    split_best_line_[2] = split_best_move_;
  }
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

// The computer's game-tree search: iterative deepening from depth 1 to level + 1, each
// iteration a negamax alpha-beta search over the rules' ply stack with the full window at the
// root. Moves are tried in the shuffled order the generator delivers them; a move becomes best
// only when strictly better, so among equal values the first generated wins.
//
// The search never draws and never reads the keyboard: it reports through a SearchDisplay and
// asks a SearchControl whether to stop (the thinking driver implements that control).
#pragma once

#include <array>
#include <cstdint>

#include "computer/computer_turn.h"
#include "rules/position.h"
#include "rules/rules.h"

namespace gp {

// Per-ply search arrays cover plies 0..10; ply values go one further, to the leaves at ply 11.
constexpr int kSearchPlies = 11;
constexpr int kLostScore = -WIN_SCORE;

// What the progress display shows of a search: the level, the iteration, the root score, the
// best line and the count of leaf evaluations. Each search fills it in its own way.
struct SearchReport {
  int level = 0;
  int search_depth = 0;  // the best line has search_depth - 1 moves
  int root_score = 0;
  std::array<Move, kSearchPlies> best_line{};  // [k]: the move at ply k, k = 1 .. depth - 1
  std::uint64_t evaluations = 0;
};

// What the search knows while it runs; the driver reads the results, the display the report.
struct SearchState {
  int max_depth = 0;     // level + 1
  int search_depth = 0;  // depth of the current iteration
  int cur_ply = 0;       // ply of the node being searched; 0 between iterations
  std::array<int, kSearchPlies> ply_alpha{};
  std::array<int, kSearchPlies> ply_beta{};
  std::array<int, kSearchPlies> ply_best{};  // ply_best[1] is the root score
  std::array<int, kPlyCount> ply_value{};    // from the point of view of ply_side[p]
  std::array<int, kSearchPlies> ply_move_index{};
  std::array<Move, kSearchPlies> ply_best_move{};  // tag above 0 when recorded
  BySide<int> side_mobility{};                     // move counts of the position last examined
  std::uint64_t evaluations = 0;                   // leaf evaluations done in this search
  int poll_countdown = 0;                          // moves left before the next interrupt poll
  int trace_mode = 0;                              // debug_level as read at the latest node
  SearchReport report;
};

// What the search shows while it runs. Every trace operation is called only in trace mode.
class SearchDisplay {
 public:
  virtual ~SearchDisplay() = default;
  // Blanks the best-move lines of the side (at the start of every search).
  virtual void clear_best_move_area(Side side) = 0;
  // A root move was adopted: draw the best-move list of the side.
  virtual void show_best_line(const SearchReport& report, Side side) = 0;
  // After leaf evaluations.
  virtual void show_eval_count(const SearchReport& report) = 0;

  virtual void trace_draw_ply(const Position& board) = 0;
  // Before move index of ply p is applied; ok is the result of its re-validation.
  virtual void trace_show_move(int p, Side side, int index, int count, const Move& move,
                               bool ok) = 0;
  virtual void trace_dim_move(int p) = 0;
  virtual void trace_show_window(int p, int alpha, int beta) = 0;
  virtual void trace_show_status(int p, int value, int alpha, int beta, int best) = 0;
  // Waits for any key (trace mode 2 after every move, and after a failed re-validation).
  virtual void trace_wait() = 0;
};

class NullSearchDisplay final : public SearchDisplay {
 public:
  void clear_best_move_area(Side) override {}
  void show_best_line(const SearchReport&, Side) override {}
  void show_eval_count(const SearchReport&) override {}
  void trace_draw_ply(const Position&) override {}
  void trace_show_move(int, Side, int, int, const Move&, bool) override {}
  void trace_dim_move(int) override {}
  void trace_show_window(int, int, int) override {}
  void trace_show_status(int, int, int, int, int) override {}
  void trace_wait() override {}
};

// How the search is steered from outside.
class SearchControl {
 public:
  virtual ~SearchControl() = default;
  // At the start of a search: keys typed before it must not interrupt it.
  virtual void discard_keys() {}
  // At the first move tried and then every seventh; may set special_exit / special_code.
  virtual void poll_interrupt() {}
  // After every iteration that was run (also an interrupted one).
  virtual void iteration_done(const SearchState&) {}
};

// How the game's search runs: the accelerated value-exact search (the default, used whenever
// no trace is shown) or always the plain one, and with how many threads.
class SearchMemory;
struct SearchMode {
  bool plain = false;
  int threads = 0;                 // 0: as many as the machine offers, or GRIDPUCK_THREADS
  SearchMemory* memory = nullptr;  // what the game's searches keep (fast_search.h), if anything
};

class GameSearch {
 public:
  GameSearch(Rules& rules, ComputerTurn& turn, SearchDisplay& display, SearchControl& control,
             SearchMode mode = {});

  // The driver's preparation before every search: no move held, no best moves recorded.
  void reset_results();
  // The search of the game. Precondition: ply 0 loaded with the game position and
  // reset_results called. Results: chosen_move, ply_best[1], possibly a stop request.
  // The trace shows every node the plain search visits, so with a trace (debug level 1 or 2,
  // read when the search starts) the plain search runs; otherwise the accelerated one.
  void search_best_move();
  // The plain reference search, exactly as the game defines it; a faster search must give the
  // same values.
  void search_best_move_plain();

  const SearchState& state() const { return search_; }
  int root_score() const { return search_.ply_best[1]; }

 private:
  void note_expected_line(SearchMemory& memory) const;
  void start_search();
  void run_iteration();
  void search_node();
  bool is_leaf(int p) const;
  void evaluate_leaf_node(int p, Side side);
  void search_moves(int p, int move_count);
  bool poll_due();
  void play_move(int p, int i);
  void take_back_move(int p, int i);
  void record_best(int p, int i);
  void leave_node(int p);
  bool tracing() const { return search_.trace_mode > 0; }
  bool stop_requested() const { return turn_.special_exit; }

  Rules& rules_;
  ComputerTurn& turn_;
  SearchDisplay& display_;
  SearchControl& control_;
  SearchMode mode_;
  SearchState search_;
};

// The level the search runs at: the turn's level kept within 1..9, since depth level + 1 must
// leave room for the leaves in the ply arrays.
int search_level(const ComputerTurn& turn);

// What every search does first: the deepest iteration from the level, the best-move area
// cleared, the counters at 0, the keys typed before the search thrown away.
void begin_search(const Rules& rules, const ComputerTurn& turn, SearchState& search,
                  SearchDisplay& display, SearchControl& control);

}  // namespace gp

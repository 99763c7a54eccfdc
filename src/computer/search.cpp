#include "computer/search.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "computer/evaluation.h"
#include "computer/fast_search.h"

namespace gp {

namespace {

constexpr int kPollInterval = 6;  // poll, then six moves without, then poll again

}  // namespace

GameSearch::GameSearch(Rules& rules, TurnState& turn, SearchDisplay& display,
                       SearchControl& control, SearchMode mode)
    : rules_(rules), turn_(turn), display_(display), control_(control), mode_(mode) {}

void GameSearch::reset_results() {
  for (Move& move : search_.ply_best_move) move.tag = 0;
  turn_.chosen_move.move.reset();
}

void GameSearch::search_best_move() {
  if (mode_.plain || turn_.debug_level != 0 || !FastSearch::can_search(rules_)) {
    // A trace shows this search's own nodes: nothing is thought about in advance for it.
    if (mode_.memory != nullptr) mode_.memory->forget_line();
    search_best_move_plain();
    return;
  }
  FastSearchOptions options;
  options.threads = mode_.threads;
  options.memory = mode_.memory;
  FastSearch(rules_, turn_, display_, control_, options).search_best_move(search_);
  if (mode_.memory != nullptr) note_expected_line(*mode_.memory);
}

// The search's line from the root: its move and the reply it expects, when it saw that far.
void GameSearch::note_expected_line(SearchMemory& memory) const {
  const SearchReport& report = search_.report;
  if (report.search_depth < 3 || report.best_line[1].tag == 0 || report.best_line[2].tag == 0) {
    memory.forget_line();
    return;
  }
  memory.note_line(SearchMemory::ExpectedLine{rules_.plies().board(0), rules_.plies().side(0),
                                              report.best_line[1], report.best_line[2]});
}

void GameSearch::search_best_move_plain() {
  start_search();
  for (int depth = 1; depth <= search_.max_depth; ++depth) {
    search_.search_depth = depth;
    run_iteration();
    control_.iteration_done(search_);
    // A forced goal or loss is proven; or the player stopped the search, after which every
    // further iteration would return at once.
    if (std::abs(search_.ply_best[1]) == kWinScore || stop_requested()) break;
  }
}

int search_level(const TurnState& turn) {
  constexpr int kLowestLevel = 1;
  constexpr int kHighestLevel = kSearchPlies - 2;
  return std::clamp(turn.level, kLowestLevel, kHighestLevel);
}

void begin_search(const Rules& rules, const TurnState& turn, SearchState& search,
                  SearchDisplay& display, SearchControl& control) {
  search.max_depth = search_level(turn) + 1;
  display.clear_best_move_area(rules.plies().side(1));
  search.evaluations = 0;
  search.report.evaluations = 0;
  search.report.level = search.max_depth - 1;
  search.poll_countdown = 0;
  control.discard_keys();
}

void GameSearch::start_search() { begin_search(rules_, turn_, search_, display_, control_); }

void GameSearch::run_iteration() {
  for (int p = 0; p < kSearchPlies; ++p) {
    search_.ply_best_move[p].tag = 0;
    search_.ply_alpha[p] = -kWinScore;
    search_.ply_beta[p] = kWinScore;
  }
  search_.current_ply = 0;
  search_node();
  assert(search_.current_ply == 0);
}

// One node at ply p = current_ply + 1. Written recursively; the per-ply arrays stay as the display
// reads them.
void GameSearch::search_node() {
  if (stop_requested()) return;
  search_.trace_mode = turn_.debug_level;
  const int p = search_.current_ply + 1;
  search_.current_ply = p;
  rules_.copy_position(p);
  if (tracing()) display_.trace_draw_ply(rules_.plies().board(p));
  const Side side = rules_.plies().side(p);
  const int move_count = rules_.generate_moves(p);
  search_.side_mobility[side] = move_count;
  if (is_leaf(p))
    evaluate_leaf_node(p, side);
  else
    search_moves(p, move_count);
  leave_node(p);
}

// Below the root a goal already scored ends the line: in the game it ends the game at once,
// so the other side must not get the chance to shoot the puck back out of the goal row.
bool GameSearch::is_leaf(int p) const {
  if (p > search_.search_depth) return true;
  if (p == 1) return false;
  const GameSetup& setup = rules_.setup();
  const int puck_row = rules_.plies().board(p).puck_square().row;
  return puck_row == setup.goal_row[Side::White] || puck_row == setup.goal_row[Side::Black];
}

void GameSearch::evaluate_leaf_node(int p, Side side) {
  // The evaluation needs the mobility of both sides in this position.
  const Side other = opponent(side);
  search_.side_mobility[other] = rules_.generate_moves_as(p, other);
  search_.ply_value[p] = evaluate_leaf(rules_, p, search_.side_mobility);
  ++search_.evaluations;
  search_.report.evaluations = search_.evaluations;
  display_.show_eval_count(search_.report);
}

void GameSearch::search_moves(int p, int move_count) {
  search_.ply_beta[p] = -search_.ply_alpha[p - 1];
  search_.ply_alpha[p] = -search_.ply_beta[p - 1];
  search_.ply_best[p] = kLostScore;
  if (move_count == 0) {
    search_.ply_value[p] = kLostScore;  // no move: the side to move has lost
    return;
  }
  for (int i = 1; i <= move_count; ++i) {
    search_.ply_move_index[p] = i;
    if (poll_due()) control_.poll_interrupt();
    if (stop_requested()) return;
    play_move(p, i);
    if (tracing()) display_.trace_show_window(p, search_.ply_alpha[p], search_.ply_beta[p]);
    search_node();
    search_.ply_value[p] = -search_.ply_value[p + 1];
    take_back_move(p, i);
    // After a stop the child's value may be stale: leave before comparing it.
    if (stop_requested()) return;
    if (search_.ply_value[p] > search_.ply_best[p]) {
      search_.ply_best[p] = search_.ply_value[p];
      record_best(p, i);
    }
    if (tracing())
      display_.trace_show_status(p, search_.ply_value[p], search_.ply_alpha[p], search_.ply_beta[p],
                                 search_.ply_best[p]);
    if (search_.ply_best[p] >= search_.ply_beta[p]) break;  // cut-off
    search_.ply_alpha[p] = std::max(search_.ply_alpha[p], search_.ply_best[p]);
  }
  search_.ply_value[p] = search_.ply_best[p];
}

// The first move tried in a search polls, then every seventh, counted across all plies.
bool GameSearch::poll_due() {
  if (--search_.poll_countdown >= 0) return false;
  search_.poll_countdown = kPollInterval;
  return true;
}

void GameSearch::play_move(int p, int i) {
  const Move& move = rules_.plies().moves(p).move[i];
  const Side side = rules_.plies().side(p);
  // The generator applied the same test to the same position, so it passes.
  const bool ok = rules_.board_rules(p).is_legal_move(side, move);
  if (tracing()) display_.trace_show_move(p, side, i, rules_.plies().moves(p).count, move, ok);
  if (!ok) {
    if (tracing()) display_.trace_wait();
    return;
  }
  rules_.make_move(p, side, move);
  if (tracing()) {
    display_.trace_draw_ply(rules_.plies().board(p));
    if (search_.trace_mode == 2) display_.trace_wait();
  }
}

void GameSearch::take_back_move(int p, int i) {
  if (tracing()) display_.trace_dim_move(p);
  rules_.unmake_move(p, rules_.plies().moves(p).move[i]);
  if (tracing()) display_.trace_draw_ply(rules_.plies().board(p));
}

void GameSearch::record_best(int p, int i) {
  const Move& move = rules_.plies().moves(p).move[i];
  search_.ply_best_move[p] = move;
  if (p != 1) return;
  // At depth 1 only a winning root move is adopted; from depth 2 on every new best one.
  if (search_.search_depth == 1 && std::abs(search_.ply_best[1]) != kWinScore) return;
  turn_.chosen_move = {move, static_cast<std::int16_t>(search_.ply_best[1])};
  SearchReport& report = search_.report;
  report.search_depth = search_.search_depth;
  report.root_score = search_.ply_best[1];
  report.best_line = search_.ply_best_move;
  display_.show_best_line(report, rules_.plies().side(1));
}

void GameSearch::leave_node(int p) {
  search_.current_ply = p - 1;
  if (tracing()) display_.trace_draw_ply(rules_.plies().board(p - 1));
}

}  // namespace gp

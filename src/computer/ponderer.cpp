/*
 * Searches the position after an expected reply and later tells whether that reply came. start()
 * checks the conditions, lets prepare() build the position and runs search() on a thread or at
 * once. stop() sets a flag that the search's poll turns into a stop code, then joins the thread.
 * The search uses rules_, turn_ and options_ while it runs, so start() calls stop() before it
 * changes them.
 */
#include "computer/ponderer.h"

#include <cstring>

namespace gp {

bool pondering_allowed(const char* setting) {
  return setting == nullptr || std::strcmp(setting, "0") != 0;
}

Ponderer::~Ponderer() { stop(); }

void Ponderer::set_mode(Mode mode) {
  if (mode == Mode::kOff) stop();
  mode_ = mode;
}

void Ponderer::StopPoll::poll_interrupt() {
  if (!stop_.load()) return;
  turn_.stop = StopCode::kRestartTurn;
}

bool Ponderer::start(const Rules& game_rules, const Position& board, Side human_side,
                     const TurnState& turn, const SearchMode& mode) {
  stop();
  pondering_ = false;
  const SearchMemory* memory = mode.memory;
  if (mode_ == Mode::kOff || mode.plain || memory == nullptr || turn.debug_level != 0 ||
      !memory->expected_line() || !prepare(game_rules, board, human_side, *memory->expected_line()))
    return false;

  // A fresh turn state keeps the stop code of an earlier search from carrying over into this one.
  turn_ = TurnState{};
  turn_.level = turn.level;
  options_ = FastSearchOptions{};
  options_.threads = mode.threads;
  options_.memory = mode.memory;
  stop_.store(false);
  completed_.store(false);
  pondering_ = true;
  ++counts_.started;
  if (mode_ == Mode::kAtOnce)
    search();
  else
    thread_ = std::thread([this] { search(); });
  return true;
}

// The ply stack of the own rules ends with the pondered position at ply 0, the computer to
// move; false when the line does not lead from `board` to a position worth searching.
bool Ponderer::prepare(const Rules& game_rules, const Position& board, Side human_side,
                       const SearchMemory::ExpectedLine& line) {
  setup_ = game_rules.setup();
  const Side computer = opponent(human_side);
  if (line.side != computer) return false;
  // The line is replayed from the root of the finished search: the computer's move on the copy at
  // ply 1, the human's reply on the copy at ply 2.
  rules_.load_position(line.root, computer);
  rules_.copy_position(1);
  if (!rules_.board_rules(1).is_legal_move(computer, line.move)) return false;
  rules_.make_move(1, computer, line.move);
  // The computer played another move than its search's (the first legal one, say).
  if (!same_board_area(rules_.plies().board(1), board, setup_.board_rows, setup_.board_cols))
    return false;
  rules_.copy_position(2);
  if (!rules_.board_rules(2).is_legal_move(human_side, line.reply)) return false;
  rules_.make_move(2, human_side, line.reply);
  Position after_reply{};
  copy_board_area(after_reply, rules_.plies().board(2), setup_.board_rows, setup_.board_cols);
  // A goal ends the game: there is nothing to think about.
  const int puck_row = after_reply.puck_square().row;
  if (puck_row == setup_.goal_row[Side::White] || puck_row == setup_.goal_row[Side::Black])
    return false;
  rules_.load_position(after_reply, computer);
  if (!FastSearch::can_search(rules_)) return false;
  pondered_ = after_reply;
  reply_ = line.reply;
  pondered_side_ = computer;
  return true;
}

void Ponderer::search() {
  FastSearch(rules_, turn_, display_, control_, options_).search_best_move(state_);
  completed_.store(!turn_.stop_requested());
}

void Ponderer::stop() {
  // In at-once mode this returns here, since no thread was started; after a join it does too, so
  // one search is not counted twice as stopped early.
  if (!thread_.joinable()) return;
  stop_.store(true);
  thread_.join();
  // Read after the join, when the flag is final: a search that ended by itself just before the
  // stop is not counted.
  if (!completed_.load()) ++counts_.stopped_early;
}

void Ponderer::drop() {
  stop();
  pondering_ = false;
}

bool Ponderer::finish(bool moved, const Position& board, Side side) {
  stop();
  if (!pondering_ || !moved) {
    pondering_ = false;
    return false;
  }
  pondering_ = false;
  // Positions are compared, not moves, so a different move that leads to the same board is a hit
  // too.
  const bool hit = side == pondered_side_ &&
                   same_board_area(board, pondered_, setup_.board_rows, setup_.board_cols);
  if (hit) {
    ++counts_.hits;
    // The memory is not null here: pondering_ is set only after start() has checked it.
    options_.memory->continue_in_next_search();
  } else {
    ++counts_.misses;
  }
  return hit;
}

}  // namespace gp

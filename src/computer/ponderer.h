// Thinking on the opponent's time. While a human enters a move against the computer, the
// computer searches the position after the reply its last search expected, on threads of its
// own, into the game's kept table (SearchMemory). When the human plays that reply, the
// computer's own search of its turn is a search started afresh, with the same random root
// order and so the same values and the same move as without the pondering, but on a table
// that already holds what the pondering found: it goes through the iterations the pondering
// finished at the price of table look-ups and carries on from there. Any other move, and any
// stop, only ends the pondering; the table keeps what it found.
//
// The pondering never touches the game's rules, random numbers or screen: it searches a copy
// of the board with random numbers of its own, whose order only decides which entries the
// table gets first.
#pragma once

#include <atomic>
#include <thread>

#include "computer/computer_turn.h"
#include "computer/fast_search.h"
#include "computer/search.h"
#include "rules/game_setup.h"
#include "rules/random.h"
#include "rules/rules.h"

namespace gp {

// Whether a GRIDPUCK_PONDER setting (null when unset) lets the computer think on the
// opponent's time: anything but "0" does.
bool pondering_allowed(const char* setting);

class Ponderer {
 public:
  enum class Mode {
    kOff,
    kBackground,  // on threads of its own, until stopped
    kAtOnce,      // start() runs the whole search before it returns (tests on a virtual clock)
  };
  struct Counts {
    int started = 0;
    int stopped_early = 0;  // stopped while the search still ran
    int hits = 0;           // the human played the expected reply
    int misses = 0;         // the human played another move
  };

  explicit Ponderer(Mode mode = Mode::kOff) : mode_(mode) {}
  // Stops and joins the search.
  ~Ponderer();
  Ponderer(const Ponderer&) = delete;
  Ponderer& operator=(const Ponderer&) = delete;

  void set_mode(Mode mode);
  Mode mode() const { return mode_; }

  // Starts thinking about the position after the expected reply when the memory knows the
  // line that led to `board` (the game's position, `human_side` to move) and the search the
  // computer would run is the fast one: `turn` has no trace, `mode` is not the plain one.
  // The computer searches at turn's level with mode's threads and memory. True when started.
  bool start(const Rules& game_rules, const Position& board, Side human_side,
             const ComputerTurn& turn, const SearchMode& mode);
  // Ends the search at once (the threads unwind within a few thousand nodes) and joins it.
  // Safe to call at any time.
  void stop();
  bool running() const { return thread_.joinable(); }
  // Stops the search and forgets the position: what it was started for no longer holds (the
  // level or a player changed), so the human's move counts neither as a hit nor as a miss.
  void drop();
  // The reply the pondering expects (while a position is pondered).
  const Move& expected_reply() const { return reply_; }

  // After the human's move: whether `board` with `side` to move is the position pondered. On
  // a hit the memory's next search continues the pondered one. Stops the search first; with
  // `moved` false (no move was made) it only stops.
  bool finish(bool moved, const Position& board, Side side);

  // What the pondering came to so far in this run.
  const Counts& counts() const { return counts_; }
  // Whether the search pondered last ran to its end.
  bool completed() const { return completed_.load(); }

 private:
  // Stops the pondered search from the other thread at its next poll.
  class StopPoll final : public SearchControl {
   public:
    StopPoll(ComputerTurn& turn, const std::atomic<bool>& stop) : turn_(turn), stop_(stop) {}
    void poll_interrupt() override;

   private:
    ComputerTurn& turn_;
    const std::atomic<bool>& stop_;
  };

  bool prepare(const Rules& game_rules, const Position& board, Side human_side,
               const SearchMemory::ExpectedLine& line);
  void search();

  Mode mode_;
  GameSetup setup_;
  Random random_;
  Rules rules_{setup_, random_};
  ComputerTurn turn_;
  SearchState state_;
  NullSearchDisplay display_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> completed_{false};
  StopPoll control_{turn_, stop_};
  FastSearchOptions options_;
  std::thread thread_;
  Position pondered_{};
  Move reply_{};
  Side pondered_side_ = Side::White;
  bool pondering_ = false;  // a position was pondered since the last finish()
  Counts counts_;
};

}  // namespace gp

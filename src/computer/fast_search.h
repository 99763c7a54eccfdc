// The accelerated search that the game runs when no trace is shown. It gives what the plain
// search gives: after each completed iteration the root score ply_best[1] is the plain value
// of that depth, and the move held is the one the plain search would hold (at depth 1 only a
// winning move; none when every root move loses; otherwise the first root move, in the
// order the generator delivered them, of those with the best value). It also keeps the plain
// search's interfaces: the interrupt poll, the EVALS counter (counting the leaves actually
// examined, also those settled by bounds without counting their moves) and the best-move
// list, whose lines after the first show the move last found best at each ply.
//
// The root moves come from the rules' generator, so the choice among equal moves stays as
// varied as in the plain search. Below the root the search runs on bitboards with move
// ordering and a transposition table (fast_search_worker.h). The calling thread searches the
// root moves one after the other, the best one found so far setting the window for the next.
// With more than one thread, a node below the root whose first move is searched shares its
// other moves with the threads that have nothing to do (split_points.h). Only the calling
// thread polls, writes chosen_move and talks to the display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "computer/search.h"
#include "rules/rules.h"

namespace gp {

constexpr int kMaxSearchThreads = 64;
// The default's limit. On 15 cores every thread up to 15 still made the search faster (README);
// beyond that it was not measured.
constexpr int kDefaultThreadCap = 16;

// The thread count for a GRIDPUCK_THREADS setting (null when unset) on a machine whose process
// may use `cores` cores: the setting when it is a number from 1 to kMaxSearchThreads,
// otherwise the default, the cores up to kDefaultThreadCap (hardware threads sharing a core
// count once: they do not pay). A setting that is present but not such a number gets the
// default and a one-line `problem` to show; an empty one counts as unset.
struct ThreadCountChoice {
  int threads = 1;
  std::string problem;  // empty when the setting was fine or absent
};
ThreadCountChoice choose_search_threads(const char* setting, int cores);

// The choice for this process: GRIDPUCK_THREADS and the cores it may run on.
ThreadCountChoice search_thread_choice();
int search_thread_count();

class TranspositionTable;

// What the computer's searches of one game keep from one move to the next: the shared table,
// so that each search starts from what the previous ones found (the new root was seen two
// plies down). Its values hold in any later search of the same board and rules: a stored value
// depends only on the position, the side to move and the remaining depth, and is taken only at
// that depth. The table is made afresh when the board (its size, blocked squares, goal rows),
// the rules or the level differ from the previous search's, and forgotten by clear().
class SearchMemory {
 public:
  SearchMemory();
  ~SearchMemory();
  SearchMemory(const SearchMemory&) = delete;
  SearchMemory& operator=(const SearchMemory&) = delete;

  // Forgets everything: the shell calls it for a new game, a resumed one and a taken-back
  // move.
  void clear();

  // The line the computer's last search expected: its move from `root` (with `side` to move)
  // and the opponent's reply. Kept so that the computer can think about the position after
  // that reply while the opponent enters a move (ponderer.h).
  struct ExpectedLine {
    Position root;
    Side side = Side::White;
    Move move;
    Move reply;
  };
  void note_line(const ExpectedLine& line) { line_ = line; }
  void forget_line() { line_.reset(); }
  const std::optional<ExpectedLine>& expected_line() const { return line_; }

  // The next search of this table goes on from a search of the same position made while the
  // opponent thought: its entries count as the next search's own, so none gives way early.
  void continue_in_next_search() { continue_generation_ = true; }

  // The table for a search of `rules`' ply 0 position at `level` with 2^log2_slots slots: the
  // kept one when it suits, otherwise a new empty one. Marks the start of a new search.
  TranspositionTable& table_for(const Rules& rules, int level, int log2_slots);

 private:
  struct Board {
    GameSetup setup;
    std::uint64_t blocked = 0;
    int level = 0;
    int log2_slots = 0;
    bool operator==(const Board&) const = default;
  };
  std::unique_ptr<TranspositionTable> table_;
  Board board_;
  std::optional<ExpectedLine> line_;
  bool continue_generation_ = false;
};

struct FastSearchOptions {
  int threads = 0;                 // 0: search_thread_count()
  int table_log2_slots = 0;        // 0: chosen from the level (table_size_for)
  SearchMemory* memory = nullptr;  // the game's kept table; null: a table of this search alone
  // With more than one thread, the nodes with at least this many plies left (3 or more) share
  // their moves with idle threads once their first move is searched; 0: the default.
  int split_depth = 0;
};

// The shared table's size (log2 of its slots) for a search of `max_depth` plies.
int table_size_for(int max_depth);

class FastSearch {
 public:
  FastSearch(Rules& rules, TurnState& turn, SearchDisplay& display, SearchControl& control,
             FastSearchOptions options = {});

  // Whether the position at ply 0 is one this search takes: at most kMaxPieces pieces a side,
  // as every line-up has (the plain search, whose piece lists hold no more, is the one for any
  // other).
  static bool can_search(const Rules& rules);

  // The memory a search at `level` with `threads` threads takes for its tables and workers:
  // the shared table (64 MiB from level 7 on, less below) and about a third of a MiB a thread.
  static std::size_t memory_bytes(int level, int threads);

  // Same preconditions and results as GameSearch::search_best_move_plain, written into
  // `search` (the searching side's SearchState).
  void search_best_move(SearchState& search);

 private:
  Rules& rules_;
  TurnState& turn_;
  SearchDisplay& display_;
  SearchControl& control_;
  FastSearchOptions options_;
};

}  // namespace gp

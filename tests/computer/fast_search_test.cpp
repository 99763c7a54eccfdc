// The accelerated search against the plain one: after every iteration the same root score and
// the same held move, with one thread and with several; and the plain search's rules for
// depth 1, lost positions, stops and the progress display.
#include "computer/fast_search.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "computer/ponderer.h"
#include "computer/search.h"
#include "computer_fixture.h"
#include "rules/bitboard_samples.h"

namespace gp::test {
namespace {

struct Iteration {
  int depth = 0;
  int value = 0;
  ChosenMove chosen;
};

std::string text_of(const ChosenMove& chosen) {
  if (!chosen.move) return "none";
  const Move& m = *chosen.move;
  return std::to_string(m.from_row) + "," + std::to_string(m.from_col) + "->" +
         std::to_string(m.to_row) + "," + std::to_string(m.to_col) + " [" +
         std::to_string(m.puck_row) + "," + std::to_string(m.puck_col) + "] " +
         std::to_string(chosen.value);
}

// Records every iteration and then reseeds the random source, so that both searches generate
// the next iteration's root moves in the same order.
struct ReseedingControl final : SearchControl {
  ReseedingControl(ComputerRecords& s, Random& r) : state(s), random(r) {}
  ComputerRecords& state;
  Random& random;
  std::vector<Iteration> iterations;
  int polls = 0;
  int stop_at_poll = 0;  // 0: never

  int throw_at_poll = 0;  // 0: never; else the poll throws, as leaving the program does
  std::function<void()> on_poll;

  void poll_interrupt() override {
    ++polls;
    if (on_poll) on_poll();
    if (polls == throw_at_poll) throw std::runtime_error("left the program");
    if (polls == stop_at_poll) state.turn.stop = StopCode::kRestartTurn;
  }
  void iteration_done(const SearchState& s) override {
    iterations.push_back({s.search_depth, s.ply_best[1], state.turn.chosen_move});
    random.reseed(7000 + static_cast<std::uint64_t>(s.search_depth));
  }
};

struct Runner : ComputerFixture {
  RecordingDisplay display;
  ReseedingControl control{state, random};
  // The small searches of these tests share their nodes from the least depth on, so that
  // their threads meet at shared nodes as often as they can.
  int split_depth = 3;

  void prepare(int level) {
    state.turn.level = level;
    state.turn.stop = StopCode::kNone;
    state.turn.chosen_move = ChosenMove{};
    random.reseed(7000);
    game.load_position();
  }
  std::vector<Iteration> plain(int level) {
    prepare(level);
    GameSearch search(rules, state.turn, display, control);
    search.reset_results();
    search.search_best_move_plain();
    return control.iterations;
  }
  std::vector<Iteration> fast(int level, int threads, SearchState* out = nullptr,
                              SearchMemory* memory = nullptr) {
    prepare(level);
    SearchState search;
    FastSearchOptions options;
    options.threads = threads;
    options.memory = memory;
    options.split_depth = split_depth;
    FastSearch(rules, state.turn, display, control, options).search_best_move(search);
    if (out) *out = search;
    return control.iterations;
  }
  // The game's search, which also tells the memory the line it expects.
  std::vector<Iteration> game_search(int level, int threads, SearchMemory& memory,
                                     SearchState* out = nullptr) {
    prepare(level);
    GameSearch search(rules, state.turn, display, control,
                      SearchMode{.threads = threads, .memory = &memory});
    search.reset_results();
    search.search_best_move();
    if (out) *out = search.state();
    return control.iterations;
  }
  void play(const ChosenMove& move) {
    ASSERT_TRUE(move.move && game.is_legal(*move.move));
    game.commit_move(move);
    state.game.side_to_move = opponent(state.game.side_to_move);
  }
};

void set_position(Runner& r, const Position& p, int cols, Side side) {
  SampleOptions o;
  o.cols = cols;
  use_sample_board(r.state.setup, o);
  r.state.game.game_board = p;
  r.state.game.side_to_move = side;
  r.game.load_position();
}

void expect_same_iterations(const std::vector<Iteration>& plain, const std::vector<Iteration>& fast,
                            const std::string& where) {
  ASSERT_EQ(fast.size(), plain.size()) << where;
  for (std::size_t k = 0; k < plain.size(); ++k) {
    EXPECT_EQ(fast[k].depth, plain[k].depth) << where;
    EXPECT_EQ(fast[k].value, plain[k].value) << where << " depth " << plain[k].depth;
    EXPECT_TRUE(fast[k].chosen == plain[k].chosen)
        << where << " depth " << plain[k].depth << ": fast " << text_of(fast[k].chosen)
        << ", plain " << text_of(plain[k].chosen);
  }
}

// The thread counts every comparison runs with: one thread, the root shared out among two and
// three, and more threads than most root moves have replies worth sharing.
constexpr int kThreadCounts[] = {1, 2, 3, 8};

// Each comparison runs cold, on a table of its own, and warm, on the table that the searches
// before it left: of the same board with the other side to move first, then with the other
// thread counts.
void compare_cold_and_warm(const std::vector<Iteration>& expected, int level,
                           const std::function<void(Runner&, Side side)>& set_up, Side side,
                           const std::string& where) {
  SearchMemory memory;
  {
    Runner other_side;
    set_up(other_side, opponent(side));
    other_side.fast(level, 2, nullptr, &memory);
  }
  for (int threads : kThreadCounts) {
    for (SearchMemory* kept : {static_cast<SearchMemory*>(nullptr), &memory}) {
      Runner fast;
      set_up(fast, side);
      expect_same_iterations(
          expected, fast.fast(level, threads, nullptr, kept),
          where + " threads " + std::to_string(threads) + (kept ? " warm" : " cold"));
    }
  }
}

// Positions of a few pieces, where the plain search to depth 3 or 4 is quick.
void compare_on_random_positions(int level, int count, int pieces, std::uint64_t seed) {
  // pieces or pieces + 1 a side, goalies included
  Random positions(seed);
  for (int n = 0; n < count; ++n) {
    SampleOptions o;
    o.cols = 5 + n % 4;
    o.pieces_per_side = pieces + n % 2;
    o.blocked_squares = n % 5 == 4 ? 2 : 0;
    const Position p = random_position(positions, o);
    const Side side = n % 2 == 0 ? Side::Black : Side::White;
    Runner plain;
    set_position(plain, p, o.cols, side);
    plain.state.setup.backward_shots_ok = n % 3 == 0;
    const std::vector<Iteration> expected = plain.plain(level);
    const auto set_up = [&](Runner& fast, Side to_move) {
      set_position(fast, p, o.cols, to_move);
      fast.state.setup.backward_shots_ok = n % 3 == 0;
    };
    compare_cold_and_warm(
        expected, level, set_up, side,
        board_text(plain.state.setup, p) + " side " + std::to_string(side_number(side)));
  }
}

TEST(FastSearch, SameValuesAndMovesAsThePlainSearchToDepthThree) {
  compare_on_random_positions(2, 16, 3, 11);  // 3 or 4 pieces a side
}

TEST(FastSearch, SameValuesAndMovesAsThePlainSearchToDepthFour) {
  compare_on_random_positions(3, 4, 2, 12);  // 2 or 3 pieces a side
}

TEST(FastSearch, SameValuesAndMovesFromTheKickOff) {
  Runner plain;
  plain.set_kickoff(5);
  const std::vector<Iteration> expected = plain.plain(3);  // depths 1 to 4
  const auto set_up = [](Runner& fast, Side side) {
    fast.set_kickoff(5);
    fast.state.game.side_to_move = side;
    fast.game.load_position();
  };
  compare_cold_and_warm(expected, 3, set_up, Side::Black, "kick-off, 5 columns");
}

// Positions with a goal to be had, or a goal that could be undone below the root.
TEST(FastSearch, SameValuesAndMovesAroundGoals) {
  const char* const positions[] = {
      "G..../...../..*../..a../...../A..../...../....g",  // Black scores in one
      "G..../...../...../...../.DA../..*../...../..g..",  // Black loses in two
      "...G./d..a./...../...../....A/.*.../D..../.g...",  // a goal below the root ends the line
      "G..../...../..*../...../...../...../A..../gADAD",  // Black cannot move
  };
  for (const char* text : positions) {
    for (Side side : {Side::Black, Side::White}) {
      Runner plain;
      plain.set_board(text, side);
      const std::vector<Iteration> expected = plain.plain(2);
      const auto set_up = [&](Runner& fast, Side to_move) { fast.set_board(text, to_move); };
      compare_cold_and_warm(expected, 2, set_up, side, text);
    }
  }
}

// Deeper searches, where the threads share many nodes below the root, also at the depth the
// game uses (the default): every iteration gives what one thread gives, whose values are the
// plain search's (above).
TEST(FastSearch, SharedNodesGiveTheValuesOfOneThread) {
  struct Case {
    int cols;
    int level;
  };
  for (const Case c : {Case{5, 5}, Case{6, 5}, Case{8, 4}}) {
    Runner one;
    one.set_kickoff(c.cols);
    const std::vector<Iteration> expected = one.fast(c.level, 1);
    for (int threads : {2, 3, 8}) {
      for (int split_depth : {3, 0}) {
        Runner shared;
        shared.set_kickoff(c.cols);
        shared.split_depth = split_depth;
        expect_same_iterations(expected, shared.fast(c.level, threads),
                               std::to_string(c.cols) + " columns, threads " +
                                   std::to_string(threads) + ", split depth " +
                                   std::to_string(split_depth));
      }
    }
  }
}

// Issue: the list was filled from the table's expected line, which stopped at the first ply
// the table had no move for, so its deepest line nearly always read "0,0->0,0 [". Now, as in
// the plain search, every ply shows the move last found best there.
TEST(FastSearch, TheBestMoveListShowsAMoveAtEveryPly) {
  const auto is_a_move = [](const Move& m) {
    return m.tag > 0 && m.from_row >= 1 && m.to_row >= 1 && m.from_col >= 1 && m.to_col >= 1 &&
           !(m.from_row == m.to_row && m.from_col == m.to_col);
  };
  for (int cols : {5, 8}) {
    for (int threads : kThreadCounts) {
      Runner r;
      r.set_kickoff(cols);
      r.fast(4, threads);
      const std::string where =
          std::to_string(cols) + " columns, threads " + std::to_string(threads);
      ASSERT_FALSE(r.display.best_line_reports.empty()) << where;
      for (const SearchReport& report : r.display.best_line_reports) {
        for (int p = 1; p < report.search_depth; ++p)
          EXPECT_TRUE(is_a_move(report.best_line[p]))
              << where << ", depth " << report.search_depth << ", ply " << p;
      }
    }
  }
}

// The computer playing itself, each search on the table that the searches of the game before
// it left, one of them stopped at a poll just before: at every depth the values and moves of a
// search started cold and of the plain search. The game then goes on with the move found.
TEST(FastSearch, AGameOnTheKeptTableGivesTheValuesOfFreshSearches) {
  constexpr int kLevel = 3;
  constexpr int kMoves = 10;
  Runner plain, cold, warm;
  for (Runner* r : {&plain, &cold, &warm}) r->set_kickoff(5);
  SearchMemory memory;
  const auto search = [](Runner& r, const std::function<std::vector<Iteration>()>& run) {
    r.control.iterations.clear();
    r.control.polls = 0;
    return run();
  };
  for (int move = 1; move <= kMoves; ++move) {
    const std::string where = "move " + std::to_string(move);
    const std::vector<Iteration> expected = search(plain, [&] { return plain.plain(kLevel); });
    expect_same_iterations(expected, search(cold, [&] { return cold.fast(kLevel, 2); }),
                           where + " cold");
    // A stopped search leaves only what it finished in the table.
    warm.control.stop_at_poll = 1 + move * 7 % 23;
    search(warm, [&] { return warm.fast(kLevel, 1 + move % 3, nullptr, &memory); });
    warm.control.stop_at_poll = 0;
    const int threads = 1 + (move + 1) % 3;
    expect_same_iterations(
        expected, search(warm, [&] { return warm.fast(kLevel, threads, nullptr, &memory); }),
        where + " warm, threads " + std::to_string(threads));
    const ChosenMove chosen = plain.state.turn.chosen_move;
    ASSERT_TRUE(chosen.move) << where;
    for (Runner* r : {&plain, &cold, &warm}) {
      r->game.commit_move(chosen);
      r->state.game.side_to_move = opponent(r->state.game.side_to_move);
    }
    if (std::abs(chosen.value) == kWinScore) break;
  }
}

// The kept table is made afresh for another level or board, and forgotten by clear(): the
// search then does the evaluations of one on a table of its own (one thread does the same work
// on the same table), and on the kept one far fewer.
TEST(FastSearch, TheKeptTableServesOneBoardAndLevel) {
  SearchMemory memory;
  const auto evaluations = [](int cols, int level, SearchMemory* kept) {
    Runner r;
    r.set_kickoff(cols);
    SearchState s;
    r.fast(level, 1, &s, kept);
    return s.evaluations;
  };
  const std::uint64_t cold = evaluations(5, 3, nullptr);
  EXPECT_EQ(evaluations(5, 3, &memory), cold);
  EXPECT_LT(evaluations(5, 3, &memory), cold / 4);
  memory.clear();
  EXPECT_EQ(evaluations(5, 3, &memory), cold);
  EXPECT_EQ(evaluations(5, 2, &memory), evaluations(5, 2, nullptr));  // another level
  EXPECT_EQ(evaluations(5, 3, &memory), cold);
  EXPECT_EQ(evaluations(6, 3, &memory), evaluations(6, 3, nullptr));  // another board
}

TEST(FastSearch, AWinInOneIsAdoptedAtDepthOneAndEndsTheSearch) {
  Runner r;
  r.set_board("G..../...../..*../..a../...../A..../...../....g");
  const std::vector<Iteration> its = r.fast(5, 1);
  ASSERT_EQ(its.size(), 1u);
  EXPECT_EQ(its[0].value, kWinScore);
  EXPECT_TRUE(r.state.turn.chosen_move.move);
  EXPECT_EQ(r.state.turn.chosen_move.move->puck_row, 1);
  EXPECT_EQ(r.display.best_lines, 1);
}

TEST(FastSearch, ASideWithoutMovesHasLostAndNothingIsPolled) {
  Runner r;
  r.set_board("G..../...../..*../...../...../...../A..../gADAD");
  const std::vector<Iteration> its = r.fast(3, 2);
  ASSERT_EQ(its.size(), 1u);
  EXPECT_EQ(its[0].value, -kWinScore);
  EXPECT_FALSE(r.state.turn.chosen_move.move);
  EXPECT_EQ(r.control.polls, 0);
}

// A stop at any poll ends the search after that iteration; depth 1 adopts nothing without a
// win, so a stop during depth 1 leaves no move.
TEST(FastSearch, AStopRequestEndsTheSearchAtAnyPoll) {
  for (int threads : {1, 2, 8}) {
    for (int stop_at : {1, 2, 3, 10, 40, 100}) {
      Runner r;
      r.set_kickoff(6);
      r.control.stop_at_poll = stop_at;
      SearchState s;
      const std::vector<Iteration> its = r.fast(4, threads, &s);
      EXPECT_EQ(s.current_ply, 0);
      EXPECT_EQ(r.rules.plies().board(1), r.rules.plies().board(0));
      ASSERT_TRUE(r.state.turn.stop_requested()) << stop_at;
      ASSERT_FALSE(its.empty());
      if (its.back().depth == 1) {
        EXPECT_FALSE(r.state.turn.chosen_move.move) << stop_at;
      }
      // The held move is the last adopted: of this iteration, whose score it then carries, or
      // of an earlier one when this one had not finished a root move yet.
      if (r.state.turn.chosen_move.move.has_value() && s.ply_best[1] != -kWinScore) {
        EXPECT_EQ(r.state.turn.chosen_move.value, s.ply_best[1]) << stop_at;
      }
    }
  }
}

// Leaving the program from inside the search (an exception thrown by a poll) stops and joins
// the helper threads before anything they use is gone.
TEST(FastSearch, LeavingBySomeExceptionStopsTheHelpersFirst) {
  for (int throw_at : {1, 5, 30, 100, 300}) {
    Runner r;
    r.set_kickoff(8);
    r.control.throw_at_poll = throw_at;
    EXPECT_THROW(r.fast(6, 3), std::runtime_error) << throw_at;
  }
}

TEST(FastSearch, TheCounterShowsTheEvaluationsDone) {
  Runner r;
  r.set_kickoff(6);
  SearchState s;
  r.fast(3, 2, &s);
  EXPECT_GT(s.evaluations, 0u);
  EXPECT_EQ(r.display.last_evaluations, s.evaluations);
  EXPECT_EQ(r.display.clears, 1);
  EXPECT_EQ(s.max_depth, 4);
  EXPECT_EQ(s.search_depth, 4);
}

// The tables are made when a search starts, and from level 7 on they are the same size: what
// the process holds while a level-9 search runs is what it holds at level 7.
TEST(FastSearch, TheMemoryDoesNotGrowWithTheLevel) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  EXPECT_EQ(FastSearch::memory_bytes(9, 2), FastSearch::memory_bytes(7, 2));
  EXPECT_LE(FastSearch::memory_bytes(9, 2), 65 * kMiB);
  EXPECT_LE(FastSearch::memory_bytes(9, kMaxSearchThreads), 90 * kMiB);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' allocators do not report what is held";
#else
  std::map<int, std::size_t> held;  // by level, while its search runs
  for (int level : {5, 7, 9}) {
    Runner r;
    r.set_kickoff(8);
    r.control.on_poll = [&] {
      const struct mallinfo2 info = mallinfo2();
      held[level] = info.hblkhd + info.uordblks;
      r.state.turn.stop = StopCode::kRestartTurn;
    };
    r.fast(level, 2);
  }
  EXPECT_GE(held[7], held[5] + FastSearch::memory_bytes(7, 2) / 2);  // the measure sees the table
  EXPECT_LE(held[9], held[7] + kMiB);
#endif
}

TEST(FastSearch, TheThreadCountIsTheSettingOrTheCoresUpToTheCap) {
  EXPECT_EQ(choose_search_threads(nullptr, 2).threads, 2);
  EXPECT_EQ(choose_search_threads(nullptr, 15).threads, 15);
  EXPECT_EQ(choose_search_threads(nullptr, 48).threads, kDefaultThreadCap);
  EXPECT_EQ(choose_search_threads(nullptr, 0).threads, 1);
  EXPECT_EQ(choose_search_threads("", 4).threads, 4);
  EXPECT_TRUE(choose_search_threads("", 4).problem.empty());
  for (const char* good : {"1", "3", "15", "64"}) {
    const ThreadCountChoice choice = choose_search_threads(good, 2);
    EXPECT_EQ(choice.threads, std::stoi(good));
    EXPECT_TRUE(choice.problem.empty()) << good;
  }
  for (const char* bad : {"0", "65", "-2", "two", "3x", "100000", "99999999999999999999"}) {
    const ThreadCountChoice choice = choose_search_threads(bad, 4);
    EXPECT_EQ(choice.threads, 4) << bad;
    EXPECT_EQ(choice.problem, "GRIDPUCK_THREADS=\"" + std::string(bad) +
                                  "\" is not a number from 1 to 64; the computer uses 4 threads");
  }
}

TEST(FastSearch, TheThreadCountFollowsTheEnvironment) {
  const char* saved = std::getenv("GRIDPUCK_THREADS");
  const std::string kept = saved ? saved : "";
  setenv("GRIDPUCK_THREADS", "3", 1);
  EXPECT_EQ(search_thread_count(), 3);
  unsetenv("GRIDPUCK_THREADS");
  const int machine = search_thread_count();
  EXPECT_GE(machine, 1);
  EXPECT_LE(machine, kDefaultThreadCap);
  setenv("GRIDPUCK_THREADS", "two", 1);
  EXPECT_EQ(search_thread_count(), machine);
  EXPECT_FALSE(search_thread_choice().problem.empty());
  if (saved)
    setenv("GRIDPUCK_THREADS", kept.c_str(), 1);
  else
    unsetenv("GRIDPUCK_THREADS");
}

// A move of the human's other than `not_this`: the first of the root moves the plain search
// of the position generated last.
ChosenMove another_move(Runner& plain, const ChosenMove& not_this) {
  const MoveList& moves = plain.rules.plies().moves(1);
  ChosenMove other;
  for (int i = 1; i <= moves.count; ++i) {
    other.move = moves.move[i];
    other.value = not_this.value;
    if (!(other == not_this)) return other;
  }
  return not_this;
}

ChosenMove chosen_of(const Move& move) {
  ChosenMove chosen;
  chosen.move = move;
  return chosen;
}

// The computer (White) against a scripted human (Black) who plays the reply the computer
// expected, now and then another move, and the plain search's move when nothing was
// expected. While the human thinks, the computer thinks about the expected position: to the
// end, or stopped after a moment. The computer's search after it gives at every depth the
// plain search's values and moves, with each thread count, and the pondering leaves the
// game's random numbers as they were.
TEST(FastSearch, AGameWithPonderingGivesTheValuesOfFreshSearches) {
  constexpr int kLevel = 3;
  constexpr int kMoves = 14;
  Runner plain, game;
  for (Runner* r : {&plain, &game}) r->set_kickoff(5);
  SearchMemory memory;
  Ponderer ponderer;
  int computer_moves = 0;
  for (int move = 1; move <= kMoves; ++move) {
    const std::string where = "move " + std::to_string(move);
    const Side side = game.state.game.side_to_move;
    plain.control.iterations.clear();
    game.control.iterations.clear();
    const std::vector<Iteration> expected = plain.plain(kLevel);
    ChosenMove chosen = plain.state.turn.chosen_move;
    ASSERT_TRUE(chosen.move) << where;
    if (side == Side::White) {
      const int threads = kThreadCounts[computer_moves++ % 4];
      expect_same_iterations(expected, game.game_search(kLevel, threads, memory),
                             where + " threads " + std::to_string(threads));
    } else {
      const bool at_once = move % 4 == 0;
      ponderer.set_mode(at_once ? Ponderer::Mode::kAtOnce : Ponderer::Mode::kBackground);
      const std::uint64_t random_before = game.random.state();
      ponderer.start(game.rules, game.state.game.game_board, side, game.state.turn,
                     SearchMode{.threads = kThreadCounts[move % 4], .memory = &memory});
      if (!at_once) std::this_thread::sleep_for(std::chrono::milliseconds(move % 3));
      EXPECT_EQ(game.random.state(), random_before) << where;
      if (memory.expected_line()) chosen = chosen_of(memory.expected_line()->reply);
      if (move % 6 == 3) chosen = another_move(plain, chosen);
    }
    for (Runner* r : {&plain, &game}) r->play(chosen);
    if (side == Side::Black) {
      const std::uint64_t random_before = game.random.state();
      ponderer.finish(true, game.state.game.game_board, Side::White);
      EXPECT_EQ(game.random.state(), random_before) << where;
    }
    if (const int puck_row = game.state.game.game_board.puck_square().row;
        puck_row == 1 || puck_row == 8)
      break;  // a goal
  }
  EXPECT_GE(ponderer.counts().hits, 3);
  EXPECT_GE(ponderer.counts().misses, 1);
}

// A pondering that ran to its end on the expected position leaves the computer's search little
// to do, and the same values and move as one started cold.
TEST(FastSearch, ATakenOverPonderingLeavesLittleToSearch) {
  constexpr int kLevel = 4;
  Runner game, cold;
  for (Runner* r : {&game, &cold}) r->set_kickoff(6);
  SearchMemory memory;
  game.game_search(kLevel, 2, memory);
  const ChosenMove computer_move = game.state.turn.chosen_move;
  ASSERT_TRUE(memory.expected_line());
  const ChosenMove reply = chosen_of(memory.expected_line()->reply);
  for (Runner* r : {&game, &cold}) r->play(computer_move);

  Ponderer ponderer(Ponderer::Mode::kAtOnce);
  ASSERT_TRUE(ponderer.start(game.rules, game.state.game.game_board, Side::White, game.state.turn,
                             SearchMode{.threads = 2, .memory = &memory}));
  EXPECT_TRUE(ponderer.completed());
  for (Runner* r : {&game, &cold}) r->play(reply);
  EXPECT_TRUE(ponderer.finish(true, game.state.game.game_board, Side::Black));

  game.control.iterations.clear();
  SearchState taken_over, fresh;
  const std::vector<Iteration> warm = game.game_search(kLevel, 2, memory, &taken_over);
  expect_same_iterations(cold.fast(kLevel, 1, &fresh), warm, "taken over");
  EXPECT_LT(taken_over.evaluations * 4, fresh.evaluations);
}

// The pondering starts only on the line the computer's last search expected, from the
// position its move led to, and never for the plain search or a trace.
TEST(FastSearch, PonderingStartsOnlyOnTheExpectedLine) {
  Runner game;
  game.set_kickoff(5);
  SearchMemory memory;
  Ponderer ponderer(Ponderer::Mode::kAtOnce);
  const auto start = [&](SearchMode mode, int debug_level = 0) {
    TurnState turn = game.state.turn;
    turn.debug_level = debug_level;
    return ponderer.start(game.rules, game.state.game.game_board, Side::White, turn, mode);
  };
  EXPECT_FALSE(start(SearchMode{.memory = &memory}));  // nothing expected yet
  game.game_search(3, 1, memory);
  ASSERT_TRUE(memory.expected_line());
  const Position before = game.state.game.game_board;
  EXPECT_FALSE(start(SearchMode{.memory = &memory}));  // the computer has not moved yet
  game.play(game.state.turn.chosen_move);
  EXPECT_FALSE(start(SearchMode{.plain = true, .memory = &memory}));
  EXPECT_FALSE(start(SearchMode{.memory = &memory}, 1));
  EXPECT_FALSE(start(SearchMode{.memory = nullptr}));
  ponderer.set_mode(Ponderer::Mode::kOff);
  EXPECT_FALSE(start(SearchMode{.memory = &memory}));
  ponderer.set_mode(Ponderer::Mode::kAtOnce);
  EXPECT_TRUE(start(SearchMode{.memory = &memory}));
  EXPECT_FALSE(ponderer.finish(false, game.state.game.game_board, Side::Black));
  EXPECT_EQ(ponderer.counts().hits + ponderer.counts().misses, 0);
  memory.clear();
  EXPECT_FALSE(start(SearchMode{.memory = &memory}));
  EXPECT_FALSE(before == game.state.game.game_board);
  EXPECT_TRUE(pondering_allowed(nullptr));
  EXPECT_TRUE(pondering_allowed("1"));
  EXPECT_FALSE(pondering_allowed("0"));
}

// Stopping a pondering under way ends it at once, and a later one starts afresh.
TEST(FastSearch, AStoppedPonderingEndsAtOnce) {
  Runner game;
  game.set_kickoff(8);
  SearchMemory memory;
  game.game_search(3, 2, memory);
  game.play(game.state.turn.chosen_move);
  game.state.turn.level = 9;  // far more than the test waits for
  Ponderer ponderer(Ponderer::Mode::kBackground);
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(ponderer.start(game.rules, game.state.game.game_board, Side::White, game.state.turn,
                               SearchMode{.threads = 3, .memory = &memory}));
    EXPECT_TRUE(ponderer.running());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ponderer.stop();
    EXPECT_FALSE(ponderer.running());
    EXPECT_FALSE(ponderer.completed());
  }
  EXPECT_EQ(ponderer.counts().stopped_early, 3);
}

// The fast search's own signature, on one thread (several share the work out differently from
// run to run): the evaluations it does on a fixed set of searches. Its values are checked
// above; this number pins how it gets them, so that a change to its ordering, tables or
// bounds shows, and one made on purpose updates it here.
constexpr std::uint64_t kFastSearchSignature = 962409;

TEST(FastSearch, TheEvaluationCountOfTheKickOffSearchesIsPinned) {
  std::uint64_t total = 0;
  for (int cols = 5; cols <= 8; ++cols) {
    Runner r;
    r.set_kickoff(cols);
    SearchState s;
    r.fast(4, 1, &s);
    total += s.evaluations;
  }
  EXPECT_EQ(total, kFastSearchSignature);
}

}  // namespace
}  // namespace gp::test

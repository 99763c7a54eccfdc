// The search's signature: a fixed set of positions searched at fixed levels with a seeded
// random source gives a fixed total of leaf evaluations. A change that alters the search (or
// the generator's visiting order, or the evaluation) by accident changes the total; a change
// that alters it on purpose updates the number here and says so in its commit message.
#include <gtest/gtest.h>

#include <cstdint>

#include "computer/search.h"
#include "computer_fixture.h"

namespace gp::test {
namespace {

constexpr std::uint64_t kSearchSignature = 33113;

struct SignatureCase {
  const char* board;  // nullptr: the kick-off of `cols` columns
  int cols;
  Side side;
  int level;
};

const SignatureCase kCases[] = {
    {nullptr, 5, Side::Black, 2},
    {nullptr, 6, Side::Black, 1},
    {nullptr, 7, Side::Black, 1},
    {nullptr, 8, Side::Black, 1},
    {"..G../.A.../...../..*d./...../..D../...a./g....", 5, Side::Black, 2},
    {"G...../..A.../...*../...d../.D..../....../..a.../...g..", 6, Side::White, 2},
    {"...G./d..a./...../...../....A/.*.../D..../.g...", 5, Side::Black, 2},
};

std::uint64_t evaluations_of(const SignatureCase& c, std::uint64_t seed) {
  ComputerFixture f;
  if (c.board) {
    f.set_board(c.board, c.side);
  } else {
    f.set_kickoff(c.cols);
  }
  f.random.reseed(seed);
  f.game.load_position();
  f.state.turn.level = c.level;
  NullSearchDisplay display;
  SearchControl control;
  GameSearch search(f.rules, f.state.turn, display, control);
  search.reset_results();
  search.search_best_move_plain();  // the signature is the plain single-thread search's
  return search.state().evaluations;
}

TEST(SearchSignature, TheTotalEvaluationCountOfTheBenchPositionsIsPinned) {
  std::uint64_t total = 0;
  std::uint64_t seed = 1;
  for (const SignatureCase& c : kCases) total += evaluations_of(c, seed++);
  EXPECT_EQ(total, kSearchSignature);
}

}  // namespace
}  // namespace gp::test

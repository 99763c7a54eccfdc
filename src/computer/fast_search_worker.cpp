#include "computer/fast_search_worker.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "computer/fast_frontier.h"

namespace gp {

namespace {

constexpr int kPollEveryMoves = 1024;        // moves tried between two polls of the main thread
constexpr int kPassedOver = -kWinScore - 1;  // below every value

Bound bound_of(int value, int alpha, int beta) {
  if (value <= alpha) return Bound::kUpper;
  if (value >= beta) return Bound::kLower;
  return Bound::kExact;
}

// A stored value decides the node when it is exact or a bound outside the window.
bool decides(const TableProbe& probe, int alpha, int beta) {
  if (!probe.has_value) return false;
  switch (probe.bound) {
    case Bound::kExact:
      return true;
    case Bound::kLower:
      return probe.value >= beta;
    case Bound::kUpper:
      return probe.value <= alpha;
    default:
      return false;
  }
}

}  // namespace

BitPosition apply_move(const BitPosition& b, Side side, const SearchMove& move) {
  BitPosition next = b;
  const Bitboard from = bit_of(move.from);
  const Bitboard to = bit_of(move.to);
  next.by_kind[side][move.kind] ^= from | to;
  next.by_kind[side][0] ^= from | to;
  next.occupied = (b.occupied & ~from) | to;
  if (move.puck != kNoSquare) {
    // The shooter takes the puck's square and the puck goes on, perhaps back onto the square
    // the shooter has just left.
    next.puck = bit_of(move.puck);
    next.puck_square = move.puck;
    next.occupied |= next.puck;
  }
  return next;
}

void list_moves(const BitboardMoves& moves, const BitPosition& b, Side side, SearchMoveList& list) {
  MoveListFiller filler(list);
  for (int kind : {kAttacker, kDefender, kGoalie}) {
    for (Bitboard pieces = b.by_kind[side][kind]; pieces; pieces &= pieces - 1) {
      const int from = lowest_square(pieces);
      const auto f = static_cast<std::uint8_t>(from);
      const auto k = static_cast<std::uint8_t>(kind);
      for (Bitboard t = moves.targets(b, kind, from); t; t &= t - 1)
        filler.add(SearchMove{f, static_cast<std::uint8_t>(lowest_square(t)), kNoSquare, k});
      if (kind == kGoalie) continue;
      const auto puck = static_cast<std::uint8_t>(b.puck_square);
      for (Bitboard s = moves.shots(b, side, kind, from); s; s &= s - 1)
        filler.add(SearchMove{f, puck, static_cast<std::uint8_t>(lowest_square(s)), k});
    }
  }
  filler.finish();
}

FastSearchWorker::FastSearchWorker(const FastEvaluation& evaluation, TranspositionTable& table,
                                   const std::atomic<bool>& stop)
    : evaluation_(evaluation),
      table_(table),
      own_tables_{TranspositionTable(kOwnTableLog2Slots, TranspositionTable::Sharing::kOneThread),
                  TranspositionTable(kOwnTableLog2Slots, TranspositionTable::Sharing::kOneThread)},
      stop_(stop),
      ordering_(evaluation.moves()) {}

int FastSearchWorker::child_value(const BitPosition& b, Side side, int ply, int depth, int alpha,
                                  int beta) {
  if (depth <= 0 || evaluation_.goal_scored(b)) return leaf(b, side);
  return search(b, side, ply, depth, alpha, beta);
}

int FastSearchWorker::leaf(const BitPosition& b, Side side) {
  ++evaluations_;
  return evaluation_.leaf_value(b, side);
}

void FastSearchWorker::count_node() {
  ++nodes_;
  if (poll_hook_ != nullptr && nodes_ % kPollEveryMoves == 0) poll_hook_->poll();
}

int FastSearchWorker::search(const BitPosition& b, Side side, int ply, int depth, int alpha,
                             int beta) {
  // The last two plies' results go into this thread's own small tables, one a ply, which stay
  // in the cache and need no guarding; the deeper ones into the table all threads share.
  TranspositionTable& table = table_for(depth);
  const std::uint64_t hash = position_hash(b, side);
  table.prefetch(hash);
  PositionKey key;
  const bool keyed = make_position_key(b, side, hash, key);
  TableProbe probe;
  if (keyed) {
    probe = table.probe(key, depth);
    if (decides(probe, alpha, beta)) {
      note_best_move(ply, depth, probe.move);
      return probe.value;
    }
  }
  Node node{b, side, ply, depth, alpha, beta};
  if (depth == 1) {
    search_frontier(node, probe.move);
  } else if (!search_inner(node, probe.move)) {
    if (keyed) table.store(key, depth, -kWinScore, Bound::kExact, PackedMove{});
    return -kWinScore;  // no move: the side to move has lost
  }
  if (stopped()) return 0;
  if (keyed) store(table, key, node);
  note_best_move(ply, depth, node.best_move);
  return node.best;
}

// A node with moves left to search below its children. The table's move and the killer moves
// are tried before the others are listed, which a cut-off then spares. False when the side
// has no move.
bool FastSearchWorker::search_inner(Node& node, PackedMove table_move_found) {
  FrontMoves front = ordering_.front_moves(node.ply, table_move_found);
  SearchMove move{};
  while (ordering_.next_front_move(node.position, node.side, front, move))
    if (try_move(node, move, front.tried_count == 1) || stopped()) return true;
  SearchMoveList list;
  list_moves(evaluation_.moves(), node.position, node.side, list);
  if (list.count == 0) return false;
  if (node.depth >= kTranspositionCutDepth && cut_by_a_stored_child(node, list, front)) return true;
  search_sorted_moves(node, list, front);
  return true;
}

// Pieces never capture, so many children of a node have been searched before by another
// order of moves. When one is in the table at its depth with a value that refutes the
// opponent there (an upper bound of at most -beta), the node cuts off with it unsearched.
bool FastSearchWorker::cut_by_a_stored_child(Node& node, const SearchMoveList& list,
                                             const FrontMoves& front) {
  const Side opp = opponent(node.side);
  const int depth = node.depth - 1;
  const TranspositionTable& table = table_for(depth);
  for (int i = 0; i < list.count; ++i) {
    const SearchMove& move = list.move[i];
    if (front.was_tried(move.packed())) continue;
    const BitPosition child = apply_move(node.position, node.side, move);
    if (evaluation_.goal_scored(child)) continue;
    const std::uint64_t hash = position_hash(child, opp);
    table.prefetch(hash);
    PositionKey key;
    if (!make_position_key(child, opp, hash, key)) continue;
    const TableProbe probe = table.probe(key, depth);
    if (probe.has_value && probe.bound != Bound::kLower && probe.value <= -node.beta)
      return take_child_value(node, move, -probe.value);
  }
  return false;
}

void FastSearchWorker::order_moves(const BitPosition& b, Side side, int ply, PackedMove table_move,
                                   SearchMoveList& list) const {
  SearchMoveList listed;
  list_moves(evaluation_.moves(), b, side, listed);
  ordering_.order(b, side, ply, table_move, listed, list);
}

// A node whose children are all leaves. Most children lie hundreds of points from the
// window (an open line is worth 500), so each is first bounded without counting moves: a child
// that cannot reach above alpha is passed over (its bound goes into the node's bound when the
// node fails low) and one that cannot fall below beta cuts off; only the others are counted.
//
// The table's move and the killer moves come first and mostly cut off: they are valued on
// their own. Only when none does are the node's counts made, from which the other children
// are valued, in listed order (sorting would cost more than it saves). A side without moves
// gets the lost score.
GP_POPCOUNT_CLONES void FastSearchWorker::search_frontier(Node& node, PackedMove table_move) {
  FrontMoves front = ordering_.front_moves(node.ply, table_move);
  int passed_over = -kWinScore;  // the highest bound of the children passed over
  SearchMove move{};
  while (ordering_.next_front_move(node.position, node.side, front, move)) {
    const BitPosition child = apply_move(node.position, node.side, move);
    int lower = 0, upper = 0;
    const bool bounded = evaluation_.leaf_bounds(child, opponent(node.side), lower, upper);
    int value = 0;
    if (!bounds_decide(node, bounded, -upper, -lower, passed_over, value))
      value = -evaluation_.leaf_value(child, opponent(node.side));
    if (value != kPassedOver && take_child_value(node, move, value)) return;
  }

  const FrontierNode frontier(evaluation_, node.position, node.side);
  // When even the best quiet move cannot reach above alpha, the quiet moves are passed over
  // together.
  const int quiet_bound = frontier.quiet_moves_upper_bound();
  const bool quiet_passed = quiet_bound <= node.alpha;
  if (quiet_passed) passed_over = std::max(passed_over, quiet_bound);
  SearchMoveList list;
  frontier.list_moves(list, quiet_passed);
  for (int i = 0; i < list.count; ++i) {
    const SearchMove& listed = list.move[i];
    if (front.was_tried(listed.packed())) continue;
    int lower = 0, upper = 0;
    const bool bounded = frontier.value_bounds_after(listed, lower, upper);
    int value = 0;
    if (!bounds_decide(node, bounded, lower, upper, passed_over, value))
      value = -(bounded ? frontier.bounded_leaf_value_after(listed, lower)
                        : frontier.leaf_value_after(listed));
    if (value != kPassedOver && take_child_value(node, listed, value)) return;
  }
  if (node.best <= node.original_alpha) node.best = std::max(node.best, passed_over);
}

// One leaf child of a frontier node, with bounds on its value when `bounded`. True when the
// bounds decide: `value` is then kPassedOver (the child cannot reach above alpha; its bound
// goes into passed_over) or the lower bound (at least beta, a cut-off).
inline bool FastSearchWorker::bounds_decide(Node& node, bool bounded, int lower, int upper,
                                            int& passed_over, int& value) {
  count_node();
  ++evaluations_;
  if (!bounded) return false;
  if (upper <= node.alpha) {
    passed_over = std::max(passed_over, upper);
    value = kPassedOver;
    return true;
  }
  value = lower;
  return lower >= node.beta;
}

// The value of a child (or a lower bound of at least beta); true on a cut-off.
inline bool FastSearchWorker::take_child_value(Node& node, const SearchMove& move, int value) {
  if (value <= node.best) return false;
  node.best = value;
  node.best_move = move.packed();
  if (value > node.alpha) node.alpha = value;
  if (value < node.beta) return false;
  ordering_.note_cut_off(move, node.side, node.ply, node.depth);
  return true;
}

// The opponent's reply that the node's moves are valued against (the first killer one ply down
// that is legal here and scores no goal), and the position after it with the node's side to
// move again, counted once. The leaf after a move and the reply is the leaf after the reply
// and the move when the move is no shot, the two end on different squares and each is still
// legal after the other.
struct FastSearchWorker::CommonReply {
  bool looked = false;
  bool usable = false;
  SearchMove reply{};
  ReplyLine line{};
  BitPosition after{};
  std::optional<FrontierNode> frontier;
};

// The moves not tried yet, by their history of cut-offs.
bool FastSearchWorker::search_sorted_moves(Node& node, SearchMoveList& list,
                                           const FrontMoves& front) {
  MoveOrdering::RankedMoves ranked(ordering_, node.side, list, front);
  // Two plies above the leaves, a node that has tried this many moves without a cut-off
  // probably fails low: its other moves are first valued against a common reply, all at once
  // before the rest are ranked, and only those it does not settle are searched. A move
  // settled is worth at most alpha, and alpha only rises: settling it earlier than its turn
  // changes nothing. One not settled is tried again when alpha has risen by its turn.
  constexpr int kTriedBeforeCommonReply = 2;
  const bool two_above_leaves = node.depth == 2;
  CommonReply common;
  int settled_at_alpha = node.alpha;
  bool all_tested = false;
  for (int k = 0; k < ranked.count(); ++k) {
    if (two_above_leaves && !all_tested && front.tried_count + k >= kTriedBeforeCommonReply) {
      settled_at_alpha = node.alpha;
      ranked.drop_settled(
          k, [&](const SearchMove& m) { return settled_by_common_reply(node, common, m); });
      all_tested = true;
      if (k == ranked.count()) break;
    }
    if (may_split(node) && (k > 0 || front.tried_count > 0)) return search_split(node, ranked, k);
    const SearchMove& move = ranked.next(k);
    if (all_tested && node.alpha > settled_at_alpha && settled_by_common_reply(node, common, move))
      continue;
    if (try_move(node, move, k == 0 && front.tried_count == 0)) return true;
    if (stopped()) return false;
  }
  return false;
}

GP_POPCOUNT_CLONES void FastSearchWorker::look_for_common_reply(const Node& node,
                                                                CommonReply& common) const {
  common.looked = true;
  const Side opp = opponent(node.side);
  for (const PackedMove& killer : ordering_.replies_below(node.ply)) {
    // A goal would end the line at the reply: no leaf to count after it.
    if (killer.is_none() || (killer.puck != kNoSquare && evaluation_.goal_scored_at(killer.puck)) ||
        !ordering_.legal_here(node.position, opp, killer, common.reply))
      continue;
    common.line = reply_line(evaluation_.moves().attacks(), common.reply);
    common.after = apply_move(node.position, opp, common.reply);
    common.frontier.emplace(evaluation_, common.after, node.side);
    common.usable = true;
    return;
  }
}

// Whether the common reply settles `move` of a node two plies above the leaves: the leaf after
// the move and the reply is worth at most alpha to the node's side, so the child would fail
// high for the opponent and the move cannot raise alpha. Its value is then that leaf's, an
// upper bound as the child's search would have given. False leaves the move to be searched.
GP_POPCOUNT_CLONES bool FastSearchWorker::settled_by_common_reply(Node& node, CommonReply& common,
                                                                  const SearchMove& move) {
  if (!common.looked) look_for_common_reply(node, common);
  const SearchMove& reply = common.reply;
  if (!common.usable || move.puck != kNoSquare || move.to == reply.to || move.to == reply.puck ||
      !stay_legal_together(evaluation_.moves().attacks(), move, common.line))
    return false;
  count_node();
  ++evaluations_;
  const FrontierNode& frontier = *common.frontier;
  int lower = 0, upper = 0;
  int value = 0;  // of the leaf, for the node's side to move
  const bool bounded = frontier.value_bounds_after(move, lower, upper);
  if (bounded && upper <= node.alpha) {
    value = upper;
  } else {
    if (bounded && lower > node.alpha) return false;  // the reply does not refute the move
    const int for_opponent =
        bounded ? frontier.bounded_leaf_value_after(move, lower) : frontier.leaf_value_after(move);
    // With the opponent out of moves the leaf's value depends on whose turn it is: search.
    if (for_opponent == -kWinScore) return false;
    value = -for_opponent;
    if (value > node.alpha) return false;
  }
  take_child_value(node, move, value);
  return true;
}

// Searches one move of the node; true on a cut-off. Every move but the first gets a null
// window first, and a second search when it fails high inside the window.
bool FastSearchWorker::try_move(Node& node, const SearchMove& move, bool first) {
  count_node();
  const BitPosition child = apply_move(node.position, node.side, move);
  const Side opp = opponent(node.side);
  const int depth = node.depth - 1;
  int value;
  if (depth == 0 || evaluation_.goal_scored(child)) {
    value = -leaf(child, opp);
  } else if (first) {
    value = -search(child, opp, node.ply + 1, depth, -node.beta, -node.alpha);
  } else {
    value = null_window_value(child, opp, node.ply + 1, depth, node.alpha, node.beta,
                              [&] { return node.alpha; });
  }
  return !stopped() && take_child_value(node, move, value);
}

void FastSearchWorker::store(TranspositionTable& table, const PositionKey& key, const Node& node) {
  table.store(key, node.depth, node.best, bound_of(node.best, node.original_alpha, node.beta),
              node.best_move);
}

}  // namespace gp

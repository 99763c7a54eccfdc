#include "computer/fast_search_worker.h"

#include <algorithm>
#include <utility>

#include "computer/fast_frontier.h"

namespace gp {

namespace {

constexpr int kPollEveryMoves = 1024;  // moves tried between two polls of the main thread
constexpr int kTableMoveScore = 1 << 30;
constexpr int kFirstKillerScore = 1 << 29;
constexpr int kSecondKillerScore = (1 << 29) - 1;
constexpr std::uint32_t kHistoryCap = 1u << 28;

void add_to(SearchMoveList& list, const SearchMove& move) {
  if (list.count < MAX_MOVES)
    list.move[list.count++] = move;
  else
    list.move[MAX_MOVES - 1] = move;  // the generator's overflow rule
}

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

BitPosition apply_move(const BitPosition& b, int side, const SearchMove& move) {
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

void list_moves(const BitboardMoves& moves, const BitPosition& b, int side,
                SearchMoveList& list) {
  list.count = 0;
  for (int kind : {kAttacker, kDefender, kGoalie}) {
    for (Bitboard pieces = b.by_kind[side][kind]; pieces; pieces &= pieces - 1) {
      const int from = lowest_square(pieces);
      const auto f = static_cast<std::uint8_t>(from);
      const auto k = static_cast<std::uint8_t>(kind);
      for (Bitboard t = moves.targets(b, kind, from); t; t &= t - 1)
        add_to(list, SearchMove{f, static_cast<std::uint8_t>(lowest_square(t)), kNoSquare, k});
      if (kind == kGoalie) continue;
      const auto puck = static_cast<std::uint8_t>(b.puck_square);
      for (Bitboard s = moves.shots(b, side, kind, from); s; s &= s - 1)
        add_to(list, SearchMove{f, puck, static_cast<std::uint8_t>(lowest_square(s)), k});
    }
  }
}

FastSearchWorker::FastSearchWorker(const FastEvaluation& evaluation, TranspositionTable& table,
                                   const std::atomic<bool>& stop)
    : evaluation_(evaluation), table_(table), stop_(stop) {}

int FastSearchWorker::child_value(const BitPosition& b, int side, int ply, int depth, int alpha,
                                  int beta) {
  if (depth <= 0 || evaluation_.goal_scored(b)) return leaf(b, side);
  return search(b, side, ply, depth, alpha, beta);
}

int FastSearchWorker::leaf(const BitPosition& b, int side) {
  ++evaluations_;
  return evaluation_.leaf_value(b, side);
}

void FastSearchWorker::count_node() {
  ++nodes_;
  if (poll_hook_ != nullptr && nodes_ % kPollEveryMoves == 0) poll_hook_->poll();
}

int FastSearchWorker::search(const BitPosition& b, int side, int ply, int depth, int alpha,
                             int beta) {
  PositionKey key;
  const bool keyed = make_position_key(b, side, key);
  TableProbe probe;
  if (keyed) {
    probe = table_.probe(key, depth);
    if (decides(probe, alpha, beta)) return probe.value;
  }
  Node node{b, side, ply, depth, alpha, beta};
  if (depth == 1) {
    search_frontier(node, probe.move);
  } else if (!search_inner(node, probe.move)) {
    if (keyed) table_.store(key, depth, -WIN_SCORE, Bound::kExact, PackedMove{});
    return -WIN_SCORE;  // no move: the side to move has lost
  }
  if (stopped()) return 0;
  if (keyed) store(key, node);
  return node.best;
}

// A node with moves left to search below its children. The table's move is legal here (the
// key is the whole position): it is tried before the others are listed, which a cut-off then
// spares. False when the side has no move.
bool FastSearchWorker::search_inner(Node& node, PackedMove table_move_found) {
  if (!table_move_found.is_none() &&
      try_move(node, table_move(node.position, node.side, table_move_found), true))
    return true;
  SearchMoveList list;
  list_moves(evaluation_.moves(), node.position, node.side, list);
  if (list.count == 0) return false;
  search_sorted_moves(node, list, table_move_found);
  return true;
}

// A node whose children are all leaves: their values come from the node's own counts, and
// sorting would cost more than it saves, so the table's move and the killer moves go first and
// the rest follow in listed order. A side without moves gets the lost score.
GP_POPCOUNT_CLONES void FastSearchWorker::search_frontier(Node& node, PackedMove table_move) {
  const FrontierNode frontier(evaluation_, node.position, node.side);
  SearchMoveList list;
  frontier.list_moves(list);
  const Killers& killers = killers_[std::min(node.ply, kMaxPly)];
  int front = 0;
  for (const PackedMove wanted : {table_move, killers.first, killers.second}) {
    for (int i = front; i < list.count; ++i) {
      if (list.move[i].packed() == wanted) {
        std::swap(list.move[front++], list.move[i]);
        break;
      }
    }
  }
  for (int i = 0; i < list.count; ++i) {
    count_node();
    ++evaluations_;
    const int value = -frontier.leaf_value_after(list.move[i]);
    if (value <= node.best) continue;
    node.best = value;
    node.best_move = list.move[i].packed();
    if (value >= node.beta) {
      note_cut_off(list.move[i], node.side, node.ply, node.depth);
      return;
    }
  }
}

// Deeper nodes: killer moves, then the rest by their history of cut-offs.
bool FastSearchWorker::search_sorted_moves(Node& node, SearchMoveList& list,
                                           PackedMove table_move) {
  std::array<int, MAX_MOVES> score;
  order_moves(list, node.side, node.ply, table_move, score);
  std::array<std::uint8_t, MAX_MOVES> order;
  int count = 0;
  for (int i = 0; i < list.count; ++i)
    if (!(list.move[i].packed() == table_move)) order[count++] = static_cast<std::uint8_t>(i);
  // Insertion sort: the lists are short, and equal scores keep their listed order.
  for (int k = 1; k < count; ++k) {
    const std::uint8_t moving = order[k];
    int j = k;
    for (; j > 0 && score[order[j - 1]] < score[moving]; --j) order[j] = order[j - 1];
    order[j] = moving;
  }
  for (int k = 0; k < count; ++k) {
    if (try_move(node, list.move[order[k]], k == 0 && table_move.is_none())) return true;
    if (stopped()) return false;
  }
  return false;
}

// Searches one move of the node; true on a cut-off. Every move but the first gets a null
// window first, and a second search when it fails high inside the window.
bool FastSearchWorker::try_move(Node& node, const SearchMove& move, bool first) {
  count_node();
  const BitPosition child = apply_move(node.position, node.side, move);
  const int opp = opponent(node.side);
  const int depth = node.depth - 1;
  int value;
  if (depth == 0 || evaluation_.goal_scored(child)) {
    value = -leaf(child, opp);
  } else if (first) {
    value = -search(child, opp, node.ply + 1, depth, -node.beta, -node.alpha);
  } else {
    value = -search(child, opp, node.ply + 1, depth, -node.alpha - 1, -node.alpha);
    if (value > node.alpha && value < node.beta && !stopped())
      value = -search(child, opp, node.ply + 1, depth, -node.beta, -node.alpha);
  }
  if (stopped() || value <= node.best) return false;
  node.best = value;
  node.best_move = move.packed();
  if (value > node.alpha) node.alpha = value;
  if (value < node.beta) return false;
  note_cut_off(move, node.side, node.ply, node.depth);
  return true;
}

SearchMove FastSearchWorker::table_move(const BitPosition& b, int side, PackedMove move) const {
  int kind = kAttacker;
  while (kind < kGoalie && !has_square(b.by_kind[side][kind], move.from)) ++kind;
  return SearchMove{move.from, move.to, move.puck, static_cast<std::uint8_t>(kind)};
}

void FastSearchWorker::store(const PositionKey& key, const Node& node) {
  table_.store(key, node.depth, node.best, bound_of(node.best, node.original_alpha, node.beta),
               node.best_move);
}

void FastSearchWorker::order_moves(SearchMoveList& list, int side, int ply,
                                   PackedMove table_move,
                                   std::array<int, MAX_MOVES>& score) const {
  const Killers& killers = killers_[std::min(ply, kMaxPly)];
  const auto& history = history_[side];
  for (int i = 0; i < list.count; ++i) {
    const SearchMove& m = list.move[i];
    const PackedMove p = m.packed();
    if (p == table_move)
      score[i] = kTableMoveScore;
    else if (p == killers.first)
      score[i] = kFirstKillerScore;
    else if (p == killers.second)
      score[i] = kSecondKillerScore;
    else
      score[i] = static_cast<int>(history[m.from][m.to]);
  }
}

void FastSearchWorker::note_cut_off(const SearchMove& move, int side, int ply, int depth) {
  Killers& killers = killers_[std::min(ply, kMaxPly)];
  const PackedMove p = move.packed();
  if (!(p == killers.first)) {
    killers.second = killers.first;
    killers.first = p;
  }
  std::uint32_t& h = history_[side][move.from][move.to];
  h = std::min(kHistoryCap, h + static_cast<std::uint32_t>(depth * depth));
}

}  // namespace gp

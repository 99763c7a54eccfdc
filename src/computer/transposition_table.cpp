#include "computer/transposition_table.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define GP_KEY_BY_GATHERING 1
#endif

namespace gp {

namespace {

constexpr int kMaxKeySquares = 21;  // 21 codes of 3 bits below the side bit
constexpr std::uint64_t kSideBit = std::uint64_t{1} << 63;

#if GP_KEY_BY_GATHERING
// Each plane's bits on the occupied squares gathered into 21 bits, by the processor's bit
// gather instruction: a few instructions for what the loop does square by square.
__attribute__((target("bmi2,popcnt"))) bool gather_key_codes(const KeyPlanes& p,
                                                             std::uint64_t& codes) {
  if (__builtin_popcountll(p.occupied) > kMaxKeySquares) return false;
  codes = _pext_u64(p.plane[0], p.occupied) | _pext_u64(p.plane[1], p.occupied) << 21 |
          _pext_u64(p.plane[2], p.occupied) << 42;
  return true;
}

// AMD's processors before family 19h have the gather instruction but run it in microcode, far
// slower than the loop.
bool gathering_pays() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("bmi2") && !__builtin_cpu_is("amdfam15h") &&
         !__builtin_cpu_is("amdfam17h");
}
#endif

}  // namespace

KeyPlanes key_planes(const BitPosition& b) {
  // Codes 0..6: White attacker, defender, goalie, Black attacker, defender, goalie, puck; as
  // three bit planes, so that one square's code is three bit tests.
  const auto& w = b.by_kind[Side::White];
  const auto& k = b.by_kind[Side::Black];
  return KeyPlanes{b.occupied & ~b.blocked,
                   {w[kDefender] | k[kAttacker] | k[kGoalie], w[kGoalie] | k[kAttacker] | b.puck,
                    k[kDefender] | k[kGoalie] | b.puck}};
}

bool key_codes_by_loop(const KeyPlanes& p, std::uint64_t& codes) {
  // The squares are counted on the way: this runs outside the search's code that may use the
  // processor's bit count, and a bit count without it costs more than the loop.
  codes = 0;
  int squares = 0;
  for (Bitboard rest = p.occupied; rest; rest &= rest - 1) {
    if (++squares > kMaxKeySquares) return false;
    const int sq = lowest_square(rest);
    codes = (codes << 3) | ((p.plane[0] >> sq) & 1) | (((p.plane[1] >> sq) & 1) << 1) |
            (((p.plane[2] >> sq) & 1) << 2);
  }
  return true;
}

bool key_codes_by_gathering(const KeyPlanes& p, std::uint64_t& codes) {
#if GP_KEY_BY_GATHERING
  static const bool pays = gathering_pays();
  if (pays) return gather_key_codes(p, codes);
#endif
  return key_codes_by_loop(p, codes);
}

bool make_position_key(const BitPosition& b, Side side, std::uint64_t hash, PositionKey& key) {
  const KeyPlanes planes = key_planes(b);
  std::uint64_t codes = 0;
  if (!key_codes_by_gathering(planes, codes)) return false;
  key.occupied = planes.occupied;
  key.hash = hash;
  key.codes = codes | (side == Side::Black ? kSideBit : 0);
  return true;
}

struct TranspositionTable::Content {
  int value = 0;
  int depth = 0;
  Bound bound = Bound::kNone;
  PackedMove move;
  std::uint8_t generation = 0;

  std::uint64_t pack() const {
    return static_cast<std::uint16_t>(value) |
           static_cast<std::uint64_t>(static_cast<std::uint8_t>(depth)) << 16 |
           static_cast<std::uint64_t>(bound) << 24 | static_cast<std::uint64_t>(move.from) << 32 |
           static_cast<std::uint64_t>(move.to) << 40 | static_cast<std::uint64_t>(move.puck) << 48 |
           static_cast<std::uint64_t>(generation) << 56;
  }
  static Content unpack(std::uint64_t d) {
    Content c;
    c.value = static_cast<std::int16_t>(d & 0xFFFF);
    c.depth = static_cast<int>((d >> 16) & 0xFF);
    c.bound = static_cast<Bound>((d >> 24) & 0xFF);
    c.move = PackedMove{static_cast<std::uint8_t>(d >> 32), static_cast<std::uint8_t>(d >> 40),
                        static_cast<std::uint8_t>(d >> 48)};
    c.generation = static_cast<std::uint8_t>(d >> 56);
    return c;
  }
};

TranspositionTable::TranspositionTable(int log2_slots, Sharing sharing)
    : shared_(sharing == Sharing::kShared) {
  const int log2_buckets = log2_slots > 1 ? log2_slots - 1 : 1;
  const std::uint64_t count = std::uint64_t{1} << log2_buckets;
  buckets_ = std::make_unique<Bucket[]>(count);
  bucket_mask_ = count - 1;
}

TranspositionTable::~TranspositionTable() = default;

std::size_t TranspositionTable::bytes_for(int log2_slots) {
  const int log2_buckets = log2_slots > 1 ? log2_slots - 1 : 1;
  return (std::size_t{1} << log2_buckets) * sizeof(Bucket);
}

// In a shared table the sequence counter guards the slot; a table of one thread's own skips it.
// The choice is made once, at the top, so that each kind of table runs straight-line code.
template <bool kGuarded>
bool TranspositionTable::read_slot_as(const Slot& slot, const PositionKey& key, Content& out) {
  std::uint32_t before = 0;
  if constexpr (kGuarded) {
    before = slot.sequence.load(std::memory_order_acquire);
    if (before & 1) return false;
  }
  const std::uint64_t occupied = slot.occupied.load(std::memory_order_relaxed);
  const std::uint64_t codes = slot.codes.load(std::memory_order_relaxed);
  const std::uint64_t data = slot.data.load(std::memory_order_relaxed);
  if constexpr (kGuarded) {
    std::atomic_thread_fence(std::memory_order_acquire);
    if (slot.sequence.load(std::memory_order_relaxed) != before) return false;
  }
  if (occupied != key.occupied || codes != key.codes) return false;
  out = Content::unpack(data);
  return out.bound != Bound::kNone;
}

template <bool kGuarded>
void TranspositionTable::write_slot_as(Slot& slot, const PositionKey& key, const Content& content) {
  std::uint32_t sequence = 0;
  if constexpr (kGuarded) {
    sequence = slot.sequence.load(std::memory_order_relaxed);
    if (sequence & 1) return;  // another thread is writing it
    if (!slot.sequence.compare_exchange_strong(sequence, sequence + 1, std::memory_order_acquire))
      return;
  }
  slot.occupied.store(key.occupied, std::memory_order_relaxed);
  slot.codes.store(key.codes, std::memory_order_relaxed);
  slot.data.store(content.pack(), std::memory_order_relaxed);
  if constexpr (kGuarded) slot.sequence.store(sequence + 2, std::memory_order_release);
}

bool TranspositionTable::read_slot(const Slot& slot, const PositionKey& key, Content& out) const {
  return shared_ ? read_slot_as<true>(slot, key, out) : read_slot_as<false>(slot, key, out);
}

void TranspositionTable::write_slot(Slot& slot, const PositionKey& key, const Content& content) {
  if (shared_)
    write_slot_as<true>(slot, key, content);
  else
    write_slot_as<false>(slot, key, content);
}

TableProbe TranspositionTable::probe(const PositionKey& key, int depth) const {
  const Bucket& bucket = bucket_for(key.hash);
  TableProbe result;
  int move_depth = -1;
  for (const Slot& slot : bucket.slot) {
    Content c;
    if (!read_slot(slot, key, c)) continue;
    if (c.depth == depth) {
      result.has_value = true;
      result.value = c.value;
      result.bound = c.bound;
      result.move = c.move;
      move_depth = 1000;
    } else if (c.depth > move_depth && !c.move.is_none()) {
      result.move = c.move;
      move_depth = c.depth;
    }
  }
  return result;
}

void TranspositionTable::store(const PositionKey& key, int depth, int value, Bound bound,
                               PackedMove move) {
  Bucket& bucket = bucket_for(key.hash);
  Content fresh{value, depth, bound, move, generation_};
  // The same position at the same depth is overwritten where it stands; otherwise the first
  // slot takes results at least as deep as its own or any result when its own is from an
  // earlier search, and the second slot takes the rest.
  for (Slot& slot : bucket.slot) {
    Content c;
    if (read_slot(slot, key, c) && c.depth == depth) {
      if (move.is_none()) fresh.move = c.move;
      write_slot(slot, key, fresh);
      return;
    }
  }
  Content first;
  const bool first_used = [&] {
    const std::uint64_t d = bucket.slot[0].data.load(std::memory_order_relaxed);
    first = Content::unpack(d);
    return first.bound != Bound::kNone;
  }();
  if (!first_used || depth >= first.depth || first.generation != generation_)
    write_slot(bucket.slot[0], key, fresh);
  else
    write_slot(bucket.slot[1], key, fresh);
}

}  // namespace gp

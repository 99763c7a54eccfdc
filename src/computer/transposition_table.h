// A table of search results shared by the search threads. An entry holds the result of one
// node searched to one remaining depth: a value with its bound type and the best move found.
// The search takes a stored value only at exactly the same remaining depth; an entry of another
// depth still lends its move to the move ordering.
//
// The key is the whole position, not a hash of it: the occupied squares and the code of each,
// and the side to move. Blocked squares are left out because no move changes them; the table
// therefore belongs to one search (one board and one set of options), which also fixes every
// rule option the values depend on.
//
// The table may outlive one search: the searches of one game share it (SearchMemory in
// fast_search.h). A value stays true from one search to the next, since it depends only on the
// position, the side to move and the remaining depth; what changes is which entries are worth
// keeping, so each entry carries the number of the search that wrote it (its generation), and
// a deep entry of an earlier search gives way to any entry of the current one.
//
// Each slot is guarded by a sequence counter, so a reader never takes half of one entry and
// half of another written at the same time by another thread; a write that finds the slot
// busy is dropped.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "rules/bitboard.h"

namespace gp {

struct PositionKey {
  std::uint64_t occupied = 0;  // pieces and puck
  std::uint64_t codes = 0;     // 3 bits per occupied square in square order; bit 63 the side
  std::uint64_t hash = 0;      // position_hash: where the table files the position
  bool operator==(const PositionKey&) const = default;
};

// A mix of the position's bitboards that picks its place in a table: a few multiplications,
// so that the place can be fetched from memory while the key's codes are worked out square by
// square.
inline std::uint64_t position_hash(const BitPosition& b, Side side) {
  const auto& w = b.by_kind[Side::White];
  const auto& k = b.by_kind[Side::Black];
  std::uint64_t h = (w[kAttacker] * 0x9E3779B97F4A7C15ULL) ^
                    (w[kDefender] * 0xC2B2AE3D27D4EB4FULL) ^ (w[kGoalie] * 0x165667B19E3779F9ULL) ^
                    (k[kAttacker] * 0xD6E8FEB86659FD93ULL) ^
                    (k[kDefender] * 0xFF51AFD7ED558CCDULL) ^ (k[kGoalie] * 0xC4CEB9FE1A85EC53ULL) ^
                    (b.puck * 0x94D049BB133111EBULL) ^ static_cast<std::uint64_t>(side);
  h ^= h >> 29;
  return h * 0xBF58476D1CE4E5B9ULL;
}

// What a key describes: the occupied squares but the blocked ones, and three bit planes whose
// bits on a square make its code (0..6: White attacker, defender, goalie, Black attacker,
// defender, goalie, puck).
struct KeyPlanes {
  Bitboard occupied = 0;
  std::array<Bitboard, 3> plane{};
};
KeyPlanes key_planes(const BitPosition& b);
// The codes of a key: one code for each occupied square, at most 21 (false beyond). By the
// loop, square by square; or gathered plane by plane where the processor does that fast (else
// by the loop). The two lay the codes out differently, each one to one; a process uses one.
bool key_codes_by_loop(const KeyPlanes& planes, std::uint64_t& codes);
bool key_codes_by_gathering(const KeyPlanes& planes, std::uint64_t& codes);

// The key of a position with `side` to move; false when the position holds more pieces than
// a key can describe (no position of a line-up does). `hash` is the position's position_hash.
bool make_position_key(const BitPosition& b, Side side, std::uint64_t hash, PositionKey& key);
inline bool make_position_key(const BitPosition& b, Side side, PositionKey& key) {
  return make_position_key(b, side, position_hash(b, side), key);
}

// A move as the search keeps it: the piece's square, its destination and, for a shot, the
// puck's destination (kNoSquare otherwise). from == to marks "no move".
struct PackedMove {
  std::uint8_t from = 0;
  std::uint8_t to = 0;
  std::uint8_t puck = kNoSquare;
  bool is_none() const { return from == to; }
  bool operator==(const PackedMove&) const = default;
};

enum class Bound : std::uint8_t {
  kNone = 0,
  kUpper = 1,  // the value is at most the stored one
  kLower = 2,  // the value is at least the stored one
  kExact = 3,
};

struct TableProbe {
  bool has_value = false;  // an entry of exactly the asked depth
  int value = 0;
  Bound bound = Bound::kNone;
  PackedMove move;  // from the entry of the asked depth, else from any entry of the position
};

class TranspositionTable {
 public:
  enum class Sharing { kShared, kOneThread };

  // 2^log2_slots slots of 32 bytes. A table of one thread's own skips the guarding of its
  // slots against writes from other threads.
  explicit TranspositionTable(int log2_slots, Sharing sharing = Sharing::kShared);
  ~TranspositionTable();

  // What a table of 2^log2_slots slots takes.
  static std::size_t bytes_for(int log2_slots);

  // Starts fetching the place of a position with this position_hash, ahead of its probe.
  void prefetch(std::uint64_t hash) const { __builtin_prefetch(&bucket_for(hash)); }
  TableProbe probe(const PositionKey& key, int depth) const;
  void store(const PositionKey& key, int depth, int value, Bound bound, PackedMove move);

  // Called between searches, while no thread uses the table: the entries written from now on
  // belong to a new generation.
  void begin_new_search() { ++generation_; }

 private:
  // One slot: a sequence counter (odd while a write is under way) and three words.
  struct Slot {
    std::atomic<std::uint32_t> sequence{0};
    std::atomic<std::uint64_t> occupied{0};
    std::atomic<std::uint64_t> codes{0};
    std::atomic<std::uint64_t> data{0};
  };
  // Two slots on one cache line: the first kept for the deeper result, the second for the
  // latest.
  struct alignas(64) Bucket {
    Slot slot[2];
  };
  struct Content;
  bool read_slot(const Slot& slot, const PositionKey& key, Content& out) const;
  void write_slot(Slot& slot, const PositionKey& key, const Content& content);
  template <bool kGuarded>
  static bool read_slot_as(const Slot& slot, const PositionKey& key, Content& out);
  template <bool kGuarded>
  static void write_slot_as(Slot& slot, const PositionKey& key, const Content& content);
  Bucket& bucket_for(std::uint64_t hash) const { return buckets_[(hash >> 20) & bucket_mask_]; }

  std::unique_ptr<Bucket[]> buckets_;
  std::uint64_t bucket_mask_ = 0;
  bool shared_ = true;
  std::uint8_t generation_ = 0;
};

}  // namespace gp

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
// Each slot is guarded by a sequence counter, so a reader never takes half of one entry and
// half of another written at the same time by another thread; a write that finds the slot
// busy is dropped.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "rules/bitboard.h"

namespace gp {

struct PositionKey {
  std::uint64_t occupied = 0;  // pieces and puck
  std::uint64_t codes = 0;     // 3 bits per occupied square in square order; bit 63 the side
  bool operator==(const PositionKey&) const = default;
};

// The key of a position with `side` to move; false when the position holds more pieces than
// a key can describe (no position of a line-up does).
bool make_position_key(const BitPosition& b, int side, PositionKey& key);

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

  TableProbe probe(const PositionKey& key, int depth) const;
  void store(const PositionKey& key, int depth, int value, Bound bound, PackedMove move);

 private:
  struct Slot;
  struct Bucket;
  struct Content;
  bool read_slot(const Slot& slot, const PositionKey& key, Content& out) const;
  void write_slot(Slot& slot, const PositionKey& key, const Content& content);
  template <bool kGuarded>
  static bool read_slot_as(const Slot& slot, const PositionKey& key, Content& out);
  template <bool kGuarded>
  static void write_slot_as(Slot& slot, const PositionKey& key, const Content& content);
  Bucket& bucket_for(const PositionKey& key) const;

  std::unique_ptr<Bucket[]> buckets_;
  std::uint64_t bucket_mask_ = 0;
  bool shared_ = true;
};

}  // namespace gp

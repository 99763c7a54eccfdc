#include "rules/bitboard.h"

#include <cstdlib>

namespace gp {

namespace {

struct Step {
  int dr;
  int dc;
};
constexpr std::array<Step, 4> kRookSteps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
constexpr std::array<Step, 4> kBishopSteps{{{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};

bool inside_word(int r, int c) { return r >= 0 && r < 8 && c >= 0 && c < 8; }

Bitboard slide(int square, Bitboard blockers, const std::array<Step, 4>& steps) {
  Bitboard reached = 0;
  for (const Step& s : steps) {
    int r = square / 8 + s.dr, c = square % 8 + s.dc;
    while (inside_word(r, c)) {
      const int sq = r * 8 + c;
      reached |= bit_of(sq);
      if (has_square(blockers, sq)) break;
      r += s.dr;
      c += s.dc;
    }
  }
  return reached;
}

// The squares whose occupancy can change a slide: every square of each line except the last,
// which the slide reaches whatever stands there.
Bitboard relevant_squares(int square, const std::array<Step, 4>& steps) {
  Bitboard mask = 0;
  for (const Step& s : steps) {
    int r = square / 8 + s.dr, c = square % 8 + s.dc;
    while (inside_word(r + s.dr, c + s.dc)) {
      mask |= bit_of(r * 8 + c);
      r += s.dr;
      c += s.dc;
    }
  }
  return mask;
}

// Multipliers that map every relevant occupancy of a square to its own table slot (found
// once by a seeded random search and checked by the tests against the ray walk).
constexpr std::array<Bitboard, kBoardSquares> kRookMultipliers{
    0x3080004000802010ULL, 0x0c40029005c02004ULL, 0x4080100259200080ULL, 0x1100042009021000ULL,
    0x2100030010080004ULL, 0x1200860044001810ULL, 0x0400080110008402ULL, 0x2200008040240102ULL,
    0x0000800020804004ULL, 0x0184804000200480ULL, 0x0848801004200080ULL, 0x1001001001002008ULL,
    0x8001000408001100ULL, 0x0101000802040100ULL, 0x4285001401000200ULL, 0x008180010020c080ULL,
    0x0000228000400080ULL, 0x0810004000402000ULL, 0x0010008020008018ULL, 0x1400090021021000ULL,
    0x820a808004000802ULL, 0x0404008002008004ULL, 0x0202008080020100ULL, 0x094402000c025181ULL,
    0x0280400080008020ULL, 0x0200200040401000ULL, 0x0404482200108200ULL, 0x00081022000a0040ULL,
    0x1000040080800800ULL, 0x0182000200058810ULL, 0x0000827400481021ULL, 0x0000008200091064ULL,
    0x0040004020800089ULL, 0x648e024102002082ULL, 0x0000200080801000ULL, 0x001200419200200aULL,
    0x0430080080800400ULL, 0x0000040080800200ULL, 0x002201100400d802ULL, 0x5800404082000401ULL,
    0x0000400080008020ULL, 0x0140028020018044ULL, 0x4004801204420020ULL, 0x080210030021000aULL,
    0x2204000408008080ULL, 0x020a000804020010ULL, 0x0100010002008080ULL, 0x2000440040820001ULL,
    0x0000408000210100ULL, 0x4000810028420200ULL, 0x0a8020010043b100ULL, 0x0100201000090100ULL,
    0x0001021048004500ULL, 0x0002020080040080ULL, 0x0048080102100400ULL, 0x00410000a2084100ULL,
    0x0040110222004682ULL, 0x0802002100408012ULL, 0x0420040820401101ULL, 0x8040200805001001ULL,
    0x0045000218001035ULL, 0x840a001001080482ULL, 0x0800420081300804ULL, 0x0400008100402412ULL,
};
constexpr std::array<Bitboard, kBoardSquares> kBishopMultipliers{
    0x0002200800808083ULL, 0x082401020e120004ULL, 0x001000a208400000ULL, 0x4024052600949040ULL,
    0x0002021100000101ULL, 0x00220802080c0000ULL, 0x000c014108210908ULL, 0x024a049080901001ULL,
    0x0043c20411020210ULL, 0x002020213a248100ULL, 0x09224942040d0183ULL, 0x01000c4220802000ULL,
    0x0041820211000400ULL, 0x3000320802080800ULL, 0x030084010402a000ULL, 0x0210004c04040200ULL,
    0x0010014430220820ULL, 0x0002042008010904ULL, 0x08a0403008404040ULL, 0x0260202202004000ULL,
    0x2004005211200800ULL, 0x08048060c8044000ULL, 0x004b003209012040ULL, 0x0460802042009004ULL,
    0x2002080ec0110440ULL, 0x0018022004948800ULL, 0x0008404008060040ULL, 0x1821080001004300ULL,
    0x0001020044008401ULL, 0x4010004040241008ULL, 0x0004040000a08404ULL, 0x000cb10082004200ULL,
    0x6001100800112000ULL, 0x06181110a4148400ULL, 0x0004002480480204ULL, 0x1200400808608200ULL,
    0x00a8020400001010ULL, 0xc220040020010090ULL, 0x00018a0080440c10ULL, 0x8002020040002401ULL,
    0x180101109030c040ULL, 0x8010884108801000ULL, 0x0013420050048100ULL, 0x010021a018008101ULL,
    0x8040080904440401ULL, 0x1042240804200a00ULL, 0x404802e082018400ULL, 0x0010008200480089ULL,
    0x0004008404201228ULL, 0x090042280402000aULL, 0x0248108888210800ULL, 0x0005800e05042404ULL,
    0x08000808a1010030ULL, 0x0208a02202060a10ULL, 0x00c0481901461048ULL, 0x00221042418104a0ULL,
    0x88084400808820c2ULL, 0x0000408448421040ULL, 0x0880200242009038ULL, 0x0c41020080208800ULL,
    0x0000880520a24410ULL, 0x00001041c4080a21ULL, 0x0000295810108200ULL, 0x0011201a00460020ULL,
};

template <typename Magic>
void fill_slider_table(std::array<Magic, kBoardSquares>& magics, std::vector<Bitboard>& table,
                       const std::array<Bitboard, kBoardSquares>& multipliers,
                       const std::array<Step, 4>& steps) {
  for (int sq = 0; sq < kBoardSquares; ++sq) {
    Magic& m = magics[sq];
    m.mask = relevant_squares(sq, steps);
    m.multiplier = multipliers[sq];
    const int relevant = bit_count(m.mask);
    m.shift = static_cast<unsigned>(64 - relevant);
    m.offset = static_cast<unsigned>(table.size());
    table.resize(table.size() + (std::size_t{1} << relevant));
    // Every subset of the mask, by the carry-rippler enumeration.
    Bitboard subset = 0;
    do {
      table[m.offset + ((subset * m.multiplier) >> m.shift)] = slide(sq, subset, steps);
      subset = (subset - m.mask) & m.mask;
    } while (subset != 0);
  }
}

}  // namespace

Bitboard rook_attacks_by_rays(int square, Bitboard blockers) {
  return slide(square, blockers, kRookSteps);
}

Bitboard bishop_attacks_by_rays(int square, Bitboard blockers) {
  return slide(square, blockers, kBishopSteps);
}

AttackTables::AttackTables() {
  fill_slider_table(rook_magic_, rook_table_, kRookMultipliers, kRookSteps);
  fill_slider_table(bishop_magic_, bishop_table_, kBishopMultipliers, kBishopSteps);
  for (int sq = 0; sq < kBoardSquares; ++sq) {
    // A king step is a one-square slide in any of the eight directions.
    king_[sq] = (slide(sq, ~Bitboard{0}, kRookSteps) | slide(sq, ~Bitboard{0}, kBishopSteps));
  }
}

const AttackTables& AttackTables::instance() {
  static const AttackTables tables;
  return tables;
}

BoardGeometry make_geometry(int rows, int cols, bool backward_shots_ok) {
  BoardGeometry g;
  g.rows = rows;
  g.cols = cols;
  g.backward_shots_ok = backward_shots_ok;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) g.row_mask[r] |= bit_of(square_of(r, c));
    g.board |= g.row_mask[r];
  }
  g.off_board = ~g.board;
  for (int r = 1; r <= rows; ++r) {
    Bitboard above = 0, below = 0;  // rows strictly above / below r
    for (int q = r + 1; q <= rows; ++q) above |= g.row_mask[q];
    for (int q = 1; q < r; ++q) below |= g.row_mask[q];
    // White plays towards higher rows, Black towards lower ones.
    g.defender_shot_rows[kWhite][r] = above;
    g.defender_shot_rows[kBlack][r] = below;
    g.attacker_shot_rows[kWhite][r] = backward_shots_ok ? g.board : g.board & ~below;
    g.attacker_shot_rows[kBlack][r] = backward_shots_ok ? g.board : g.board & ~above;
  }
  g.goal_row = {0, rows, 1};
  g.start_row = rows / 2 + 1;
  g.start_col = cols / 2 + 1;
  return g;
}

BoardGeometry make_geometry(const SharedState& state) {
  BoardGeometry g = make_geometry(state.board_rows, state.board_cols, state.backward_shots_ok);
  g.goal_row = state.goal_row;
  g.start_row = state.start_row;
  g.start_col = state.start_col;
  return g;
}

BitPosition bit_position(const Position& position, const BoardGeometry& geometry) {
  BitPosition b;
  for (int r = 1; r <= geometry.rows; ++r) {
    for (int c = 1; c <= geometry.cols; ++c) {
      const int code = position.cell[r][c];
      if (code == kEmpty) continue;
      const int sq = square_of(r, c);
      b.occupied |= bit_of(sq);
      const int kind = std::abs(code);
      if (kind == kPuck) {  // the legality test knows the puck by its magnitude
        b.puck |= bit_of(sq);
      } else if (kind >= kAttacker && kind <= kGoalie) {
        const int side = code < 0 ? kWhite : kBlack;
        b.by_kind[side][kind] |= bit_of(sq);
        b.by_kind[side][0] |= bit_of(sq);
      } else {
        b.blocked |= bit_of(sq);  // Blocked, or any code that is neither piece nor puck
      }
    }
  }
  b.puck_square = b.puck ? lowest_square(b.puck) : kNoSquare;
  return b;
}

}  // namespace gp

/*
 * Draws the board as text cells and asks which way up it should be shown. draw_board recounts the
 * pieces, paints each square through draw_square, lays the last-move marks over the finished
 * squares and then prints the two counts. Positions and square colours stay in board coordinates
 * throughout; the orientation enters only when a board row is turned into a screen row. The
 * helpers split one square into its background colour, its piece colour and its three middle
 * characters, and unknown codes are filtered out before a glyph is looked up.
 */
#include "screen/board_view.h"

#include <string>

#include "screen/mouse.h"
#include "screen/prompts.h"
#include "screen/screen_layer.h"

namespace gp {

namespace {

constexpr std::uint8_t kBlock = glyph::kFullBlock;
constexpr std::uint8_t kTripleBar = 240;
constexpr std::uint8_t kBottomTee = 193;
constexpr std::uint8_t kTopLeft = 218;
constexpr std::uint8_t kTopRight = 191;
constexpr std::uint8_t kBottomLeft = 192;
constexpr std::uint8_t kBottomRight = 217;
constexpr std::uint8_t kHorizontal = 196;

struct Colour {
  int fg = 7;
  int bg = 0;
};

// Dark squares (row + column even) are solid black, light ones solid white, by board
// coordinates, so the pattern does not flip with the orientation.
Colour square_colour(const Canvas& canvas, int board_row, int col) {
  // The edges are full blocks, which show only the foreground, so fg 0 makes a dark square: row 1,
  // column 1 sums to 2 and is black.
  if ((board_row + col) % 2 == 0) return {0, 7};
  return {7, canvas.display().back_colour};
}

// The colour of the three middle characters, or nothing for a code the board never holds.
bool piece_colour(const Canvas& canvas, int code, int board_row, Colour square, Colour& out) {
  const bool colour = canvas.display().colour_display;
  if (code == kEmpty) {
    out = square;
  } else if (code >= -kGoalie && code <= -kAttacker) {
    // Negative codes are White's and positive ones Black's. The puck and blocked codes are
    // positive too, but lie above kGoalie, so they fall through to their own branches.
    out = {colour ? canvas.display().white_side_colour : 15, 0};
  } else if (code >= kAttacker && code <= kGoalie) {
    out = {colour ? canvas.display().black_side_colour : 7, 0};
  } else if (code == kPuck) {
    // The puck takes colour 27 instead of 3 on the first or last board row, the two goal rows.
    const bool on_home_row = board_row == 1 || board_row == canvas.board_orientation().board_rows;
    out = colour ? Colour{on_home_row ? 16 + 11 : 3, 0} : Colour{7, 0};
  } else if (code == kBlocked) {
    out = colour ? Colour{15, 1} : Colour{0, 7};
  } else {
    return false;
  }
  return true;
}

// The three middle characters of a square's upper (line 0) or lower (line 1) text row.
std::string piece_glyph(const Canvas& canvas, int code, int line) {
  auto text = [](std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    return std::string{static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
  };
  if (code == kEmpty) return text(kBlock, kBlock, kBlock);
  if (code == kPuck) {
    return line == 0 ? text(kTopLeft, kHorizontal, kTopRight)
                     : text(kBottomLeft, kHorizontal, kBottomRight);
  }
  if (code == kBlocked) return "XXX";
  const int kind = code < 0 ? -code : code;
  // The code must lie within -3..3 here, or the index would leave the string; draw_square ensures
  // that through is_drawable. Code -2 gives kind 2, the letter D.
  const std::uint8_t letter = static_cast<std::uint8_t>("?ADG"[kind]);
  // Without colour the sides differ only in brightness, 15 against 7, so the alternative set also
  // gives White different characters around the letter.
  if (code < 0 && !canvas.display().colour_display && canvas.display().alt_mono_glyphs) {
    return text(kBottomTee, letter, kTopLeft);
  }
  return text(kTripleBar, letter, kTripleBar);
}

bool is_drawable(int code) {
  return code == kEmpty || code == kPuck || code == kBlocked ||
         (code >= -kGoalie && code <= kGoalie);
}

// Writes into the position it is given, which is why draw_board takes a non-const one and callers
// with a const board pass a copy.
void count_pieces_into_header(const Canvas& canvas, Position& position) {
  int white = 0;
  int black = 0;
  for (int r = 1; r <= canvas.board_orientation().board_rows && r < kGridSize; ++r) {
    for (int c = 1; c <= canvas.board_orientation().board_cols && c < kGridSize; ++c) {
      const int code = position.cell[r][c];
      if (code < 0) ++white;
      if (code > 0 && code != kPuck && code != kBlocked) ++black;
    }
  }
  position.set_piece_count(Side::White, white);
  position.set_piece_count(Side::Black, black);
}

// The assisted mode's marks of a side's last move: the edges of its from square, its to square
// and the puck's destination become dots, diamonds and rings in the side's bright colour.
constexpr std::uint8_t kFromMark = 250;
constexpr std::uint8_t kToMark = 4;
constexpr std::uint8_t kPuckMark = 9;

// Only the first and fifth columns of the square are written, so the piece in the middle three
// survives. Display row 3, column 2 has its top at row 9 and its edges at columns 34 and 38.
void mark_square(Canvas& canvas, int board_row, int col, std::uint8_t mark, int colour) {
  if (board_row < 1 || board_row > canvas.board_orientation().board_rows || col < 1 ||
      col > canvas.board_orientation().board_cols)
    return;
  TextScreen& screen = canvas.screen();
  const int top = square_screen_row(display_row(canvas.board_orientation(), board_row));
  const int left = square_screen_col(col);
  screen.color(colour, 0);
  for (int line = 0; line < 2; ++line) {
    screen.locate(top + line, left);
    screen.put_char(mark);
    screen.locate(top + line, left + 4);
    screen.put_char(mark);
  }
}

// The playing area is the game board's (the header's counts may not be recounted yet).
bool is_game_position(const Canvas& canvas, const Position& game, const Position& position) {
  for (int r = 1; r <= canvas.board_orientation().board_rows && r < kGridSize; ++r) {
    for (int c = 1; c <= canvas.board_orientation().board_cols && c < kGridSize; ++c) {
      if (position.cell[r][c] != game.cell[r][c]) return false;
    }
  }
  return true;
}

void mark_last_moves(Canvas& canvas, const MoveMarks& marks) {
  const Side newer = marks.newest_side;
  // The older move is drawn first, so the newer one wins on a shared square. Within a move the
  // puck's mark comes last and wins likewise.
  for (Side side : {opponent(newer), newer}) {
    if (!marks.last_move[side]) continue;
    const Move& m = *marks.last_move[side];
    const DisplaySettings& d = canvas.display();
    // Adding 8 turns a side colour of 0..7 into its bright form, such as 4 into 12. In monochrome
    // both sides' marks use 15.
    const int colour = d.colour_display
                           ? (side == Side::White ? d.white_side_colour : d.black_side_colour) + 8
                           : 15;
    mark_square(canvas, m.from_row, m.from_col, kFromMark, colour);
    mark_square(canvas, m.to_row, m.to_col, kToMark, colour);
    mark_square(canvas, m.puck_row, m.puck_col, kPuckMark, colour);
  }
}

}  // namespace

void draw_square(Canvas& canvas, const Position& position, int board_row, int col) {
  // This guards the array bounds, not the board size: a square beyond a narrower board but inside
  // the grid is still drawn.
  if (board_row < 1 || board_row >= kGridSize || col < 1 || col >= kGridSize) return;
  TextScreen& screen = canvas.screen();
  const int code = position.cell[board_row][col];
  const int top = square_screen_row(display_row(canvas.board_orientation(), board_row));
  const int left = square_screen_col(col);
  const Colour square = square_colour(canvas, board_row, col);
  Colour piece;
  // piece is filled only when this is true; otherwise it keeps its defaults and is not used.
  const bool drawable = is_drawable(code) && piece_colour(canvas, code, board_row, square, piece);
  for (int line = 0; line < 2; ++line) {
    screen.locate(top + line, left);
    screen.color(square.fg, square.bg);
    screen.put_char(kBlock);
    if (drawable) {
      screen.color(piece.fg, piece.bg);
      screen.print(piece_glyph(canvas, code, line));
    } else {
      // Normally the left block and three glyphs bring the cursor to the fifth column; with
      // nothing printed, it must be moved there explicitly.
      screen.locate(top + line, left + 4);  // unknown codes leave the middle as it was
    }
    screen.color(square.fg, square.bg);
    screen.put_char(kBlock);
  }
}

void draw_board(Canvas& canvas, const AssistState& assist, const Position& game_board,
                Position& position) {
  TextScreen& screen = canvas.screen();
  // Must come before the counts are printed below, since those read the header.
  count_pieces_into_header(canvas, position);
  for (int r = 1; r <= canvas.board_orientation().board_rows; ++r) {
    for (int c = 1; c <= canvas.board_orientation().board_cols; ++c)
      draw_square(canvas, position, r, c);
  }
  // Only the game's own position carries the marks, not a board that a search trace shows.
  if (assist.on && is_game_position(canvas, game_board, position))
    mark_last_moves(canvas, assist.marks);
  set_side_colour(canvas, Side::White, 0);
  screen.locate(square_screen_row(1), 26);
  print_using(canvas.screen(), "##", {static_cast<double>(position.piece_count(Side::White))});
  set_side_colour(canvas, Side::Black, 0);
  // With 8 rows this is text row 18. Neither count moves when the orientation changes.
  screen.locate(2 * canvas.board_orientation().board_rows + 2, 26);
  print_using(canvas.screen(), "##", {static_cast<double>(position.piece_count(Side::Black))});
  select_normal_colour(canvas);
}

void ask_board_orientation(Canvas& canvas, Input& input, DisplaySettings& display) {
  TextScreen& screen = canvas.screen();
  const Palette& pal = canvas.palette();
  constexpr int kRow = 6;
  display.white_home_at_bottom = false;
  clear_row(canvas, kRow);
  screen.color(pal.cyan + pal.bright, display.back_colour);
  screen.locate(kRow, 1);
  screen.print("WHITE HOME ROW AT BOTTOM (1) OR TOP (2) OF SCREEN? ");
  // Taken right after the prompt, at column 52, so the answer can be echoed there and a click can
  // be matched to the prompt.
  const ScreenPos answer_at{screen.cursor_row(), screen.cursor_col()};
  narrate_question(canvas);
  // Keys typed before the question appeared must not answer it.
  input.discard_keys();
  Key answer;
  // The empty key starts the loop, and anything but 1 or 2 keeps it going.
  while (!answer.is_digit_between(1, 2)) {
    answer = input.poll_key();
    mouse_show(input);
    mouse_poll(canvas, input);
    if (input.mouse().mouse_buttons != 0) {
      mouse_wait_release(canvas, input);
      mouse_hide(input);
      pick_prompt_char(canvas, input, answer, kRow, answer_at.col, 1, 2);
    } else if (answer.empty()) {
      // Yields only when there is neither a key nor a button, so waiting does not spin and input
      // is handled at once.
      input.idle();
    }
  }
  screen.color(pal.yellow, display.back_colour);
  screen.locate(answer_at.row, answer_at.col);
  screen.print(answer.text());
  display.white_home_at_bottom = answer.is('1');
  // Each pass shows the pointer, so an answer by key leaves it visible until here.
  mouse_hide(input);
  // Keeps the echoed answer readable for up to half a second before the row is cleared.
  pause_or_key(canvas, input, 0.5f);
  clear_row(canvas, kRow);
}

}  // namespace gp

#include "screen/computer_screen.h"

#include <algorithm>
#include <memory>

#include "computer/computer_player.h"
#include "screen/board_view.h"
#include "screen/notation.h"
#include "screen/prompts.h"
#include "screen/screen_layer.h"

namespace gp {

namespace {

constexpr int kBestMoveLines = 9;
constexpr int kDetailWidth = 10;  // the best-move lines below the first
constexpr int kTraceColumns = 25;
constexpr int kTraceWindowColumn = 28;
constexpr int kTraceStatusRow = 2;
constexpr int kNoMoveRow = 4;
constexpr int kLastColumn = TextScreen::kCols;
// The last column of the widest EVALS count: "EVALS:%" and the twenty digits of a 64-bit count.
constexpr int kWidestEvalCountEnd = 6 + 1 + 20;

// Blanks from the cursor to the end of its row, in the current colours.
void blank_rest_of_row(TextScreen& screen) {
  const int row = screen.cursor_row();
  const int count = kLastColumn + 1 - screen.cursor_col();
  if (count > 0) screen.print(std::string(count, ' '));
  if (screen.cursor_row() != row) screen.locate(row, kLastColumn);
}

// A row field through display_row, a column field as it is; 0 or less shows as 0.
int shown_row(const BoardOrientation& shown, int row) {
  return row > 0 ? display_row(shown, row) : 0;
}
int shown_col(int col) { return col > 0 ? col : 0; }

// A number without a leading blank, "-" before the digits when negative.
std::string signed_text(int value) { return std::to_string(value); }

// The hint's search answers Esc and a confirmed quit, and keeps the function keys working.
class HintControl final : public SearchControl {
 public:
  // The game's turn says whether a quit was confirmed; the hint's own turn takes the stop.
  HintControl(Input& input, const TurnState& game_turn, TurnState& turn)
      : input_(input), game_turn_(game_turn), turn_(turn) {}

  void poll_interrupt() override {
    if (game_turn_.quit_requested) {  // F1 confirmed meanwhile: the entry ends next
      turn_.stop = StopCode::kQuit;
      return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now < next_poll_) return;
    next_poll_ = now + ConsoleComputerUi::kDefaultPollInterval;
    if (input_.poll_key() == key::kEsc) {
      turn_.stop = StopCode::kRestartTurn;
    }
  }

 private:
  Input& input_;
  const TurnState& game_turn_;
  TurnState& turn_;
  std::chrono::steady_clock::time_point next_poll_ = std::chrono::steady_clock::time_point::min();
};

}  // namespace

int ply_trace_row(int p) { return std::clamp(p + 4, 6, 22); }

std::string best_move_fields_text(const BoardOrientation& shown, const Move& move) {
  return std::to_string(shown_row(shown, move.from_row)) + "," +
         std::to_string(shown_col(move.from_col)) + "->" +
         std::to_string(shown_row(shown, move.to_row)) + "," +
         std::to_string(shown_col(move.to_col)) + " [" +
         std::to_string(shown_row(shown, move.puck_row)) + "," +
         std::to_string(shown_col(move.puck_col)) + "]";
}

// ---- The search progress display ----

void ScreenSearchDisplay::clear_best_move_area(Side side) {
  TextScreen& screen = canvas_.screen();
  for (int k = 1; k <= kBestMoveLines; ++k) {
    place_side_detail(canvas_, k, side);
    select_normal_colour(canvas_);
    if (k == 1)
      blank_rest_of_row(screen);
    else
      screen.print(std::string(kDetailWidth, ' '));
  }
}

void ScreenSearchDisplay::show_best_line(const SearchReport& report, Side side) {
  TextScreen& screen = canvas_.screen();
  for (int k = 1; k <= report.search_depth - 1; ++k) {
    place_side_detail(canvas_, k, side);
    set_side_colour(canvas_, side, 1);
    if (k == 1)
      print_using(canvas_.screen(), "BEST MOVE (#): ", {static_cast<double>(report.level)});
    std::string text = best_move_fields_text(canvas_.board_orientation(), report.best_line[k]);
    if (k == 1) {
      const int gain =
          report.root_score + game_.side_status[opponent(side)] - game_.side_status[side];
      text += " (" + signed_text(gain) + ")";
      const int room = kLastColumn + 1 - screen.cursor_col();
      text.resize(std::min<std::size_t>(text.size(), std::max(room, 0)));
    } else {
      text.resize(std::min<std::size_t>(text.size(), kDetailWidth));
    }
    const int row = screen.cursor_row();
    screen.print(text);
    select_normal_colour(canvas_);
    if (k == 1) {
      if (screen.cursor_row() == row) blank_rest_of_row(screen);
    } else {
      screen.print(std::string(kDetailWidth - text.size(), ' '));
    }
  }
}

// The count goes on past what a single-precision counter could hold (2^24): the deep levels
// evaluate billions of positions. A count wider than nine columns comes after a percent sign,
// so the field grows to the right, at most to kWidestEvalCountEnd; the side's messages start
// further right.
void ScreenSearchDisplay::show_eval_count(const SearchReport& report) {
  // Called after every evaluation: write the cells directly, the platform flushes them later.
  TextScreen& screen = canvas_.screen();
  const int row = side_line_position(canvas_.board_orientation(), game_.side_to_move).row;
  screen.locate(row, 1);
  select_normal_colour(canvas_);
  print_using(canvas_.screen(), "EVALS:#########", {static_cast<double>(report.evaluations)});
  // A wider count of an earlier search leaves digits after this one, which would read as
  // part of it: blank them.
  const int end = screen.cursor_col();
  if (end <= kWidestEvalCountEnd && screen.cell(row, end).ch != ' ')
    screen.print(std::string(static_cast<std::size_t>(kWidestEvalCountEnd + 1 - end), ' '));
}

void ScreenSearchDisplay::trace_draw_ply(const Position& board) {
  Position shown = board;  // draw_board recounts the header of the copy
  draw_board(canvas_, assist_, game_.game_board, shown);
}

void ScreenSearchDisplay::trace_show_move(int p, Side side, int index, int count, const Move& move,
                                          bool ok) {
  TextScreen& screen = canvas_.screen();
  const BoardOrientation shown = canvas_.board_orientation();
  const Palette& palette = canvas_.palette();
  screen.locate(ply_trace_row(p), 1);
  const int colour =
      side == Side::White ? palette.white + palette.bright : palette.red + palette.bright;
  screen.color(colour, canvas_.display().back_colour);
  screen.print(side == Side::White ? "W" : "B");
  print_using(canvas_.screen(), "## ##/##",
              {static_cast<double>(p), static_cast<double>(index), static_cast<double>(count)});
  print_using(
      canvas_.screen(), " # # -> # # [# #]",
      {static_cast<double>(shown_row(shown, move.from_row)), static_cast<double>(move.from_col),
       static_cast<double>(shown_row(shown, move.to_row)), static_cast<double>(move.to_col),
       static_cast<double>(shown_row(shown, move.puck_row)), static_cast<double>(move.puck_col)});
  screen.print(ok ? "T" : "F");
  select_normal_colour(canvas_);
}

void ScreenSearchDisplay::trace_dim_move(int p) {
  TextScreen& screen = canvas_.screen();
  const int row = ply_trace_row(p);
  for (int col = 1; col <= kTraceColumns; ++col) {
    Cell cell = screen.cell(row, col);
    if (cell.ch == ' ') continue;
    if ((cell.attr & 15) >= 9) cell.attr = static_cast<std::uint8_t>(cell.attr - 8);
    screen.set_cell(row, col, cell);
  }
}

void ScreenSearchDisplay::trace_show_window(int p, int alpha, int beta) {
  TextScreen& screen = canvas_.screen();
  screen.locate(ply_trace_row(p), kTraceWindowColumn);
  screen.color(canvas_.palette().cyan, canvas_.display().back_colour);
  print_using(canvas_.screen(), "###### ######",
              {static_cast<double>(alpha), static_cast<double>(beta)});
  select_normal_colour(canvas_);
}

void ScreenSearchDisplay::trace_show_status(int p, int value, int alpha, int beta, int best) {
  TextScreen& screen = canvas_.screen();
  const Palette& palette = canvas_.palette();
  screen.locate(kTraceStatusRow, 1);
  screen.color(palette.white + palette.bright, canvas_.display().back_colour);
  print_using(canvas_.screen(), "L:## Q:###### ",
              {static_cast<double>(p), static_cast<double>(value)});
  print_using(canvas_.screen(), "LO:###### HI:###### BEST:######",
              {static_cast<double>(alpha), static_cast<double>(beta), static_cast<double>(best)});
  select_normal_colour(canvas_);
}

void ScreenSearchDisplay::trace_wait() { gp::wait_any_key(input_); }

// ---- The console side of the driver and the draw offers ----

ConsoleComputerUi::ConsoleComputerUi(Console& console)
    : console_(console),
      canvas_(console.canvas()),
      input_(console.input()),
      display_(canvas_, input_, console.assist(), console.game()),
      game_view_(canvas_, input_, console.assist(), console.players(), console.game()) {}

void ConsoleComputerUi::show_side_message(Side side, std::string_view text, int style) {
  gp::show_side_message(canvas_, side, text, style);
}

void ConsoleComputerUi::clear_side_message(Side side) { gp::clear_side_message(canvas_, side); }

void ConsoleComputerUi::clear_row(int row) { gp::clear_row(canvas_, row); }

void ConsoleComputerUi::show_question(int row, std::string_view text) {
  const Palette& palette = canvas_.palette();
  canvas_.screen().locate(row, 1);
  canvas_.screen().color(palette.green + palette.bright, console_.display().back_colour);
  canvas_.screen().print(text);
}

void ConsoleComputerUi::show_no_move_found() {
  gp::clear_row(canvas_, kNoMoveRow);
  canvas_.screen().locate(kNoMoveRow, 1);
  canvas_.screen().print("NO MOVE FOUND");
}

void ConsoleComputerUi::draw_board(const Position& board) {
  Position shown = board;
  gp::draw_board(canvas_, console_.assist(), console_.game().game_board, shown);
}

void ConsoleComputerUi::show_draw_countdown() { gp::show_draw_countdown(canvas_, console_.game()); }

char ConsoleComputerUi::read_yes_no() {
  return gp::read_yes_no(canvas_, input_, console_.game().side_to_move);
}

char ConsoleComputerUi::ask_abort_game() {
  return gp::ask_abort_game(canvas_, input_, console_.game().side_to_move);
}

void ConsoleComputerUi::wait_any_key() { gp::wait_any_key(input_); }

void ConsoleComputerUi::pause_or_key(float seconds) { gp::pause_or_key(canvas_, input_, seconds); }

// A steady-clock read costs no system call; the keyboard is read only when it says so.
bool ConsoleComputerUi::input_check_due() {
  if (poll_interval_.count() <= 0) return true;
  const auto now = std::chrono::steady_clock::now();
  if (now < next_poll_) return false;
  next_poll_ = now + poll_interval_;
  return true;
}

Key ConsoleComputerUi::poll_key() { return input_.poll_key(); }

void ConsoleComputerUi::discard_keys() { input_.discard_keys(); }

void ConsoleComputerUi::idle() { input_.idle(); }

double ConsoleComputerUi::time_of_day() { return input_.time_of_day(); }

void ConsoleComputerUi::beep(double freq, double ticks) { input_.speaker().beep(freq, ticks); }

void ConsoleComputerUi::play(std::string_view music) { input_.speaker().play(music); }

bool ConsoleComputerUi::sound_on() const { return console_.display().sound_on; }

void ConsoleComputerUi::wait_tunes() { input_.speaker().wait_tunes(); }

// ---- Entry points ----

bool run_computer_player(Console& console, Game& game, SearchMode mode, double think_seconds) {
  ConsoleComputerUi ui(console);
  ComputerPlayer player(game, console.turn(), console.players(), ui, mode, think_seconds);
  return player.play_one_move();
}

void draw_offer(Console& console, Game& game) {
  ConsoleComputerUi ui(console);
  DrawOffers(game, console.turn(), console.players(), ui).draw_offer();
}

std::optional<Move> search_hint(Input& input, const TurnState& game_turn, const Game& game) {
  GameSetup setup = game.rules().setup();
  Random random(1);
  const auto rules = std::make_unique<Rules>(setup, random);
  TurnState turn;
  turn.level = game_turn.level;
  NullSearchDisplay display;
  HintControl control(input, game_turn, turn);
  GameSearch search(*rules, turn, display, control);
  rules->load_position(game.record().game_board, game.record().side_to_move);
  search.reset_results();
  search.search_best_move();
  if (turn.stop_requested()) return std::nullopt;
  return turn.chosen_move.move;
}

void ask_allow_draw_offers(Console& console, Game& game) {
  ConsoleComputerUi ui(console);
  DrawOffers(game, console.turn(), console.players(), ui).ask_allow_draw_offers();
}

}  // namespace gp

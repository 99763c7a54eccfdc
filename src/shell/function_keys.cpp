/*
 * Binds the function keys, the clock tick and stops from outside to changes in the shared state,
 * and repaints the status items they touch. The handlers run from inside input polls, in the
 * middle of whatever the program is doing, so those that paint save the cursor and colours and put
 * them back. A quit is first noted in quit_requested; with no game clock running it then ends the
 * program through an exception, otherwise the flag stays set for the game to act on. Keys whose
 * handler must not be entered again are disabled while it runs.
 */
#include "shell/function_keys.h"

#include <algorithm>
#include <array>
#include <utility>

#include "rules/number_text.h"
#include "screen/events.h"
#include "screen/mouse.h"
#include "screen/screen_layer.h"
#include "shell/status_lines.h"

namespace gp {

namespace {

constexpr int kBoxTop = 11;
constexpr int kBoxBottom = 13;
constexpr int kBoxLeft = 35;
constexpr int kBoxRight = 45;
constexpr unsigned char kShadeBlock = 177;
constexpr float kMinPause = 0.1f;
constexpr float kMaxPause = 9.9f;

// The cells under the quit box, row by row.
using BoxCells = std::array<Cell, (kBoxBottom - kBoxTop + 1) * (kBoxRight - kBoxLeft + 1)>;

// Three rows by eleven columns make 33 cells; restore_box walks them in the same order, so the two
// loops must stay alike.
BoxCells save_box(const TextScreen& screen) {
  BoxCells cells{};
  std::size_t i = 0;
  for (int row = kBoxTop; row <= kBoxBottom; ++row)
    for (int col = kBoxLeft; col <= kBoxRight; ++col) cells[i++] = screen.cell(row, col);
  return cells;
}

void restore_box(TextScreen& screen, const BoxCells& cells) {
  std::size_t i = 0;
  for (int row = kBoxTop; row <= kBoxBottom; ++row)
    for (int col = kBoxLeft; col <= kBoxRight; ++col) screen.set_cell(row, col, cells[i++]);
}

// Side colours cycle through 2..7 and never equal the other side's.
int next_colour(int colour, int other) {
  // With own colour 7 and the other side on 2, the step goes to 8, wraps to 2, meets the other
  // colour and ends at 3. Six colours against one taken means the loop always ends.
  do {
    ++colour;
    if (colour > 7) colour = 2;
    if (colour < 2) colour = 7;
  } while (colour == other);
  return colour;
}

// Runs a painter with the interrupted activity's cursor and colours kept.
template <typename Paint>
void paint_kept(Canvas& canvas, Paint paint) {
  save_cursor_state(canvas);
  paint();
  restore_cursor_state(canvas);
}

}  // namespace

// The exception unwinds through the handler and the poll that called it, so nothing after the call
// runs.
void request_shutdown() { throw ShutdownRequest{}; }

FunctionKeys::FunctionKeys(ShellConsole& console, Viewer viewer)
    : console_(console),
      canvas_(console.canvas()),
      input_(console.input()),
      viewer_(std::move(viewer)) {}

void FunctionKeys::set_match_started() {
  match_started_ = true;
  // Before a match Ctrl-C counts as a stop; from here on it does not. watch_outside_stop derives
  // the same setting from match_started_, so the two calls may come in either order.
  input_.events().set_ctrl_c_stops(false);
}

// The handlers hold this object's address, so it must stay in place for as long as events can call
// them.
void FunctionKeys::install_handlers() {
  Events& events = input_.events();
  events.set_handler(key::kF1, [this] { confirm_quit(); });
  events.set_handler(key::kF2, [this] { toggle_sound(); });
  events.set_handler(key::kF3, [this] { toggle_player(Side::White); });
  events.set_handler(key::kF4, [this] { toggle_player(Side::Black); });
  events.set_handler(key::kF5, [this] { open_instructions(); });
  events.set_handler(key::kF6, [this] { next_side_colour(Side::White); });
  events.set_handler(key::kF7, [this] { change_level(-1); });
  events.set_handler(key::kF8, [this] { change_level(+1); });
  events.set_handler(key::kF9, [this] { next_side_colour(Side::Black); });
  events.set_handler(key::kF10, [this] { next_border_colour(); });
  events.set_handler(key::kUp, [this] { change_pause(+0.1f); });
  events.set_handler(key::kDown, [this] { change_pause(-0.1f); });
  // Left and Right have no handler: while enabled they are swallowed.
  events.set_clock_handler([this] { clock_tick(); });
}

void FunctionKeys::watch_outside_stop() {
  Events& events = input_.events();
  events.set_outside_stop_handler([this](OutsideStop stop) { on_outside_stop(stop); });
  events.set_ctrl_c_stops(!match_started_);
}

void FunctionKeys::confirm_quit() {
  Events& events = input_.events();
  TextScreen& screen = canvas_.screen();
  SharedState& s = console_.state();
  // The wait below polls for keys, and polling runs handlers: with F1 still enabled a second box
  // could open over the first and save its cells as the background.
  events.disable_key(key::kF1);
  input_.speaker().beep(1900, 1);
  save_cursor_state(canvas_);

  const BoxCells under_box = save_box(screen);
  screen.color(15, s.display.colour_display ? 4 : 0);
  for (int row = kBoxTop; row <= kBoxBottom; ++row) {
    screen.locate(row, kBoxLeft);
    for (int col = kBoxLeft; col <= kBoxRight; ++col) screen.put_char(kShadeBlock);
  }
  screen.locate(12, 37);
  input_.speaker().wait_tunes();
  input_.speaker().beep(2000, 1);
  input_.speaker().wait_tunes();
  if (s.display.colour_display) {
    screen.color(31, 4);
  } else {
    screen.color(16, 7);
  }
  screen.print("QUIT?  ");
  // The seven characters from column 37 leave the cursor at 44; one step back puts the answer on
  // the last blank, at 43, inside the box.
  screen.locate(screen.cursor_row(), screen.cursor_col() - 1);
  canvas_.narrate("QUIT?");

  Key key = wait_for_quit_answer();
  if (key == key::kCtrlD) {
    // Ctrl-D steps the debug level through 0, 1, 2 and back to 0, then closes the box as a "no".
    s.turn.debug_level = (s.turn.debug_level + 1) % 3;
    key = Key('N');
  }
  if (key.is('Y') || key.is('Q') || key == key::kEsc) {
    screen.print("Y");
    show_quit_label();
    // Set before the call below, which throws when no game clock runs; the box then stays on the
    // screen and F1 stays disabled.
    s.turn.quit_requested = true;
    quit_now_if_no_game();
  } else {
    screen.print("N");
  }
  restore_box(screen, under_box);
  restore_cursor_state(canvas_);
  events.enable_key(key::kF1);
}

Key FunctionKeys::wait_for_quit_answer() {
  // Keys typed before the box appeared must not answer it.
  input_.discard_keys();
  // Tells on_outside_stop, which can run inside the poll below, to leave the decision to this
  // loop.
  quit_box_open_ = true;
  Key key;
  for (;;) {
    key = input_.poll_key();
    // A stop from outside is the box's "Y", as is a quit already under way: nobody need answer.
    if (input_.quitting()) {
      key = Key('Y');
      break;
    }
    if (!key.empty()) break;
    input_.idle();
  }
  quit_box_open_ = false;
  // Upper case lets "y" and "q" pass the caller's comparisons.
  return key.upper_case();
}

void FunctionKeys::show_quit_label() {
  SharedState& s = console_.state();
  canvas_.screen().color(31, s.display.back_colour);
  canvas_.screen().locate(1, 77);
  canvas_.screen().print("QUIT");
}

void FunctionKeys::quit_now_if_no_game() {
  const SharedState& s = console_.state();
  // Once the terminal has gone nobody can answer a question any more, so a game in progress
  // is saved at once instead of at the next turn (except while the computer thinks: its
  // search stops at its next quit poll).
  if (!s.run.clock_running || (s.display.hung_up && !computer_thinking_)) request_shutdown();
}

// For the places where a quit may have been held back; without a request it does nothing.
void FunctionKeys::act_on_pending_quit() {
  if (console_.turn().quit_requested) quit_now_if_no_game();
}

void FunctionKeys::on_outside_stop(OutsideStop stop) {
  SharedState& s = console_.state();
  // The flags are set before any of the exits below, so every path leaves the quit recorded, and
  // quit_now_if_no_game sees a hang-up at once.
  s.turn.quit_requested = true;
  if (stop == OutsideStop::kHangUp) s.display.hung_up = true;
  console_.platform().log().write(
      "shell", stop == OutsideStop::kHangUp ? "hang-up: quitting" : "stop signal: quitting");
  // Before the match there is no game to look after, so the program ends at once.
  if (!match_started_) request_shutdown();
  if (quit_box_open_) return;  // the open quit box takes it as its answer
  // Nothing is painted on a terminal that has gone.
  if (!s.display.hung_up) paint_kept(canvas_, [this] { show_quit_label(); });
  // While F1 is disabled (the end of a game until its saved game is gone, the start of a game
  // before the questions, shut-down) the quit waits for act_on_pending_quit.
  if (!input_.events().key_enabled(key::kF1)) return;
  quit_now_if_no_game();
}

void FunctionKeys::toggle_sound() {
  SharedState& s = console_.state();
  s.display.sound_on = !s.display.sound_on;
  paint_kept(canvas_, [this] { paint_sound_key(canvas_); });
}

void FunctionKeys::toggle_player(Side side) {
  SharedState& s = console_.state();
  // The way back from the computer is always kKeyboard, whatever type the side had before.
  s.players.player_type[side] =
      s.players.played_by_computer(side) ? PlayerType::kKeyboard : PlayerType::kComputer;
  paint_kept(canvas_, [this] { paint_player_keys(canvas_, console_.players()); });
}

void FunctionKeys::open_instructions() {
  Events& events = input_.events();
  events.disable_key(key::kF5);
  // Read before mouse_hide, so that the mouse cursor comes back only if it was there.
  const bool mouse_was_shown = input_.mouse().mouse_shown;
  mouse_hide(input_);
  save_cursor_state(canvas_);
  // The viewer may be empty, and F5 then shows nothing.
  if (viewer_) viewer_(console_, console_.state().run.viewer_ready);
  restore_cursor_state(canvas_);
  if (mouse_was_shown) mouse_show(input_);
  events.enable_key(key::kF5);
}

void FunctionKeys::next_side_colour(Side side) {
  SharedState& s = console_.state();
  if (!s.display.colour_display) return;
  Events& events = input_.events();
  // Keeps the other colour and player keys out until both side colours, the tie colour and the
  // painted items agree again.
  for (const Key e : {key::kF6, key::kF9, key::kF3, key::kF4}) events.disable_key(e);
  int& own = side == Side::White ? s.display.white_side_colour : s.display.black_side_colour;
  const int other = side == Side::White ? s.display.black_side_colour : s.display.white_side_colour;
  own = next_colour(own, other);
  // Runs only if the new side colour hit the tie colour, and draws until it differs from both
  // sides. This comes before the painting, which would otherwise show the clash.
  while (s.display.tie_colour == s.display.white_side_colour ||
         s.display.tie_colour == s.display.black_side_colour) {
    s.display.tie_colour = console_.random().random_int(6) + 1;
  }
  paint_kept(canvas_, [this, side] {
    if (side == Side::White) {
      paint_white_colour_key(canvas_, console_.display());
    } else {
      paint_black_colour_key(canvas_, console_.display());
    }
    paint_match_line(canvas_, console_.state().match);
    paint_player_keys(canvas_, console_.players());
  });
  for (const Key e : {key::kF4, key::kF3, key::kF9, key::kF6}) events.enable_key(e);
}

void FunctionKeys::change_level(int delta) {
  SharedState& s = console_.state();
  // At either end the key changes nothing. std::clamp needs max_level to be at least 1.
  s.turn.level = std::clamp(s.turn.level + delta, 1, s.run.max_level);
  paint_kept(canvas_,
             [this] { paint_level_key(canvas_, console_.turn(), console_.state().run.max_level); });
}

void FunctionKeys::next_border_colour() {
  SharedState& s = console_.state();
  if (!s.display.colour_display) {
    s.display.border_colour = 0;
    return;
  }
  ++s.display.border_colour;
  // After 7 comes 0 again, and a value below the range also restarts there.
  if (s.display.border_colour > 7 || s.display.border_colour < 0) s.display.border_colour = 0;
  canvas_.screen().set_border(s.display.border_colour);
}

void FunctionKeys::change_pause(float delta) {
  SharedState& s = console_.state();
  // Steps of 0.1 stop at the limits: up from 9.9 stays 9.9, and down from 0.1 stays 0.1.
  s.players.pause_secs = std::clamp(s.players.pause_secs + delta, kMinPause, kMaxPause);
  paint_kept(canvas_, [this] { paint_pause(canvas_, console_.players()); });
}

void FunctionKeys::clock_tick() {
  SharedState& s = console_.state();
  paint_kept(canvas_, [this, &s] {
    paint_time_of_day(canvas_, console_.platform().clock());
    // Leaves only the lambda, so paint_kept still restores the cursor. The time of day is painted
    // even with no game running.
    if (!s.run.clock_running) return;
    const Side side = s.game.side_to_move == Side::White ? Side::White : Side::Black;
    // Each tick counts as one second, added alike to the game, the side to move and its current
    // move.
    s.game.game_seconds = held_clock(s.game.game_seconds + 1);
    s.game.side_seconds[side] = held_clock(s.game.side_seconds[side] + 1);
    s.match.move_seconds[side] = held_clock(s.match.move_seconds[side] + 1);
    paint_game_clock(canvas_, console_.game());
    paint_side_clocks(canvas_, console_.state());
  });
}

}  // namespace gp

#include "screen/move_entry.h"

#include <cstdlib>
#include <string>

#include "rules/move_refusal.h"
#include "screen/computer_screen.h"
#include "screen/mouse.h"
#include "screen/notation.h"
#include "screen/prompts.h"
#include "screen/screen_layer.h"

namespace gp {

namespace {

constexpr int kEchoColour = 15;  // bright white on back_colour
constexpr std::string_view kAbortTune = "MBMLT255L64O3G#GF#FEDC";
constexpr float kRefusalSeconds = 1.5f;  // how long the assisted mode shows why

// How the reading of one square ended.
enum class ReadEnd {
  kSquare,     // a square (board row, column), possibly (0, 0) or (-1, -1)
  kStop,       // the side is no longer a keyboard side, or a quit was requested
  kAbortGame,  // "!" answered with "Y": leave at once
  kTakeBack,   // U in the assisted mode: the shell takes moves back
};

struct SquareRead {
  ReadEnd end = ReadEnd::kSquare;
  int row = 0;
  int col = 0;
};

// What one pass from the prompt to the legality test came to.
enum class Attempt { kRestart, kCommitted, kGameOver, kAbandoned };

class MoveEntry {
 public:
  MoveEntry(Console& console, Game& game, GameView& view, const DrawOfferFn& draw_offer,
            const std::function<void()>& on_wait)
      : console_(console),
        canvas_(console.canvas()),
        input_(console.input()),
        screen_(canvas_.screen()),
        game_(game),
        record_(game.record()),
        rules_(game.rules()),
        view_(view),
        draw_offer_(draw_offer),
        on_wait_(on_wait) {}

  bool run() {
    game_.load_position();
    rules_.copy_position(1);
    puck_ = rules_.plies().board(1).puck_square();
    for (;;) {
      switch (attempt()) {
        case Attempt::kRestart:
          continue;
        case Attempt::kCommitted:
        case Attempt::kGameOver:
          return true;
        case Attempt::kAbandoned:
          return false;
      }
    }
  }

 private:
  Side side() const { return record_.side_to_move; }

  Attempt attempt() {
    std::optional<Move>& chosen = console_.turn().chosen_move.move;
    chosen.reset();
    show_prompt();
    input_.speaker().beep(100, 0.5);  // also the only sign that a move was rejected
    input_.speaker().wait_tunes();
    input_.discard_keys();

    int last_stage = 3;
    for (int stage = 1; stage <= last_stage; ++stage) {
      if (stage == 2) echo("-");
      if (stage == 3) echo(" PUCK: ");
      stage_start_col_ = echo_col_;

      const SquareRead read = read_square();
      if (read.end != ReadEnd::kSquare) return Attempt::kAbandoned;
      if (record_.game_over) return Attempt::kGameOver;
      if (!on_board(rules_.setup(), read.row, read.col))
        return Attempt::kRestart;  // Esc or a dialogue

      if (stage == 1) {
        if (!own_piece_at(rules_, 1, side(), read.row, read.col)) {
          refuse(piece_refusal(rules_, 1, side(), {read.row, read.col}));
          return Attempt::kRestart;
        }
        chosen = Move{};
        chosen->from_row = static_cast<std::int16_t>(read.row);
        chosen->from_col = static_cast<std::int16_t>(read.col);
      } else if (stage == 2) {
        chosen->to_row = static_cast<std::int16_t>(read.row);
        chosen->to_col = static_cast<std::int16_t>(read.col);
        // Assisted, a destination that no puck square can make legal is refused at once.
        if (assisted()) {
          const MoveRefusal early =
              destination_refusal(rules_, 1, side(), chosen->from(), chosen->to());
          if (early != MoveRefusal::kNone) {
            chosen.reset();
            refuse(early);
            return Attempt::kRestart;
          }
        }
        if (!shot_possible(*chosen)) {
          last_stage = 2;
          chosen->puck_row = 0;
          chosen->puck_col = 0;
        }
      } else {
        chosen->puck_row = static_cast<std::int16_t>(read.row);
        chosen->puck_col = static_cast<std::int16_t>(read.col);
      }
    }

    if (!rules_.board_rules(1).is_legal_move(side(), *chosen)) {
      const Move refused = *chosen;
      chosen.reset();
      refuse(move_refusal(rules_, 1, side(), refused));
      return Attempt::kRestart;
    }
    input_.speaker().beep(console_.random().random_int(4) * 8 + 49, 0.5);
    input_.speaker().wait_tunes();
    commit_with_position_value();
    return Attempt::kCommitted;
  }

  // "YOUR MOVE? " in the side's bright colour, the rest of the line blank.
  void show_prompt() {
    clear_side_message(canvas_, side());
    const ScreenPos at = side_line_position(canvas_.board_orientation(), side());
    prompt_row_ = at.row;
    screen_.locate(at.row, at.col);
    set_side_colour(canvas_, side(), 1);
    screen_.print("YOUR MOVE? ");
    echo_col_ = screen_.cursor_col();
    select_normal_colour(canvas_);
    screen_.print(std::string(static_cast<std::size_t>(81 - echo_col_), ' '));
    if (!hint_.empty()) {
      // At the end of the line, clear of the longest move typed.
      screen_.locate(prompt_row_, 81 - static_cast<int>(hint_.size()));
      set_side_colour(canvas_, side(), 0);
      screen_.print(hint_);
      select_normal_colour(canvas_);
    }
    screen_.locate(prompt_row_, echo_col_);  // the terminal's cursor shows where typing goes
    if (canvas_.narrating()) canvas_.narrate(side_name(side()) + ": YOUR MOVE?");
  }

  bool assisted() const { return console_.assist().on; }

  // Why the move was refused: narrated always, and in the assisted mode shown on the side's
  // line for a moment before the prompt comes back.
  void refuse(MoveRefusal refusal) {
    const std::string text(refusal_text(refusal));
    if (canvas_.narrating()) canvas_.narrate(side_name(side()) + " MOVE REFUSED: " + text);
    if (!assisted()) return;
    show_side_message(canvas_, side(), text, 1);
    pause_or_key(canvas_, input_, kRefusalSeconds);
  }

  // H: the computer's move at the current level, kept at the end of the prompt line.
  void give_hint() {
    show_side_message(canvas_, side(), "HINT: THINKING (ESC STOPS)", 1);
    const std::optional<Move> hint = search_hint(input_, console_.turn(), game_);
    hint_ = hint ? "HINT: " + typed_move_text(canvas_.board_orientation(), *hint) : "HINT STOPPED";
    if (canvas_.narrating()) canvas_.narrate(side_name(side()) + " " + hint_);
  }

  // Prints at the echo column in bright white and moves the echo column on.
  void echo(std::string_view text) {
    screen_.color(kEchoColour, console_.display().back_colour);
    screen_.locate(prompt_row_, echo_col_);
    screen_.print(text);
    echo_col_ += static_cast<int>(text.size());
  }

  // A step onto the puck's square from one king step away by a piece that is not the goalie.
  bool shot_possible(const Move& m) const {
    if (Square{m.to_row, m.to_col} != puck_) return false;
    if (!is_adjacent(m.from_row, m.from_col, m.to_row, m.to_col)) return false;
    return std::abs(rules_.plies().board(1).cell[m.from_row][m.from_col]) != kGoalie;
  }

  // The human's move carries no search score: the value shown is the position's alone.
  void commit_with_position_value() {
    show_played_move(view_, game_.commit_move(ChosenMove{console_.turn().chosen_move.move, 0}),
                     false, rules_.random());
  }

  SquareRead read_square() {
    typed_.clear();
    const SquareRead read = poll_for_square();
    mouse_hide(input_);
    return read;
  }

  SquareRead poll_for_square() {
    for (;;) {
      if (console_.players().played_by_computer(side()) || console_.turn().quit_requested)
        return {ReadEnd::kStop};
      if (std::optional<SquareRead> clicked = poll_click()) return *clicked;
      const Key key = input_.poll_key().upper_case();
      if (on_wait_) on_wait_();
      if (key.empty()) {
        input_.idle();
        continue;
      }
      if (std::optional<SquareRead> done = handle_key(key)) return *done;
    }
  }

  // A click on a board square names it, replacing anything typed for this square.
  std::optional<SquareRead> poll_click() {
    mouse_show(input_);
    mouse_poll(canvas_, input_);
    if (input_.mouse().mouse_buttons == 0) return std::nullopt;
    mouse_wait_release(canvas_, input_);
    mouse_hide(input_);
    const DisplaySquare square = mouse_square(input_.mouse(), console_.setup());
    if (square.row <= 0 || square.col <= 0) return std::nullopt;
    echo_col_ = stage_start_col_;
    echo(std::to_string(square.row) + "," + std::to_string(square.col));
    return finish(square.row, square.col);
  }

  std::optional<SquareRead> handle_key(Key key) {
    mouse_hide(input_);
    if (key == key::kEsc) return SquareRead{ReadEnd::kSquare, -1, -1};
    if (assisted() && key.is('U')) {
      console_.assist().takeback_requested = true;
      return SquareRead{ReadEnd::kTakeBack};
    }
    if (assisted() && key.is('H')) {
      give_hint();
      return SquareRead{};
    }
    if (key.is('D')) {
      if (record_.draw_pending || record_.offer_draw_now) return std::nullopt;
      ask_offer_draw(canvas_, input_, console_.game());
      if (record_.offer_draw_now) {
        if (draw_offer_) draw_offer_();
        record_.offer_draw_now = false;
      }
      return SquareRead{};
    }
    if (key.is('Q') || key.is('X')) {
      confirm_resign_or_abort(canvas_, input_, console_.game(), console_.turn(), 2);
      return SquareRead{};
    }
    if (key.is('R') || key.is('F')) {
      confirm_resign_or_abort(canvas_, input_, console_.game(), console_.turn(), 1);
      return SquareRead{};
    }
    if (key.is('!')) {
      if (ask_abort_game(canvas_, input_, console_.game().side_to_move) != 'Y') return std::nullopt;
      input_.speaker().play(kAbortTune);
      input_.speaker().wait_tunes();
      record_.game_over = true;
      record_.winner.reset();
      return SquareRead{ReadEnd::kAbortGame};
    }
    return typed_digit(key);
  }

  // Row digit 1..board_rows, then column digit 1..board_cols; anything else is ignored.
  std::optional<SquareRead> typed_digit(Key key) {
    const int high = typed_.empty() ? rules_.setup().board_rows : rules_.setup().board_cols;
    if (!key.is_digit_between(1, high)) return std::nullopt;
    echo(typed_.empty() ? key.text() : "," + key.text());
    typed_ += key.character();
    if (typed_.size() < 2) return std::nullopt;
    return finish(typed_[0] - '0', typed_[1] - '0');
  }

  // The row was given as the user sees it; the board row is its display row turned back.
  SquareRead finish(int shown_row, int col) const {
    return {ReadEnd::kSquare, display_row(canvas_.board_orientation(), shown_row), col};
  }

  Console& console_;
  Canvas& canvas_;
  Input& input_;
  TextScreen& screen_;
  Game& game_;
  GameRecord& record_;
  Rules& rules_;
  GameView& view_;
  const DrawOfferFn& draw_offer_;
  const std::function<void()>& on_wait_;

  Square puck_{};
  int prompt_row_ = 0;
  int stage_start_col_ = 0;  // where this square's input starts
  int echo_col_ = 0;         // where the next echoed character goes
  std::string typed_;        // digits typed so far for this square
  std::string hint_;         // the assisted mode's last hint in this turn
};

}  // namespace

bool own_piece_at(const Rules& rules, int ply, Side side, int row, int col) {
  return on_board(rules.setup(), row, col) && owns(side, rules.plies().board(ply).cell[row][col]);
}

bool human_move_entry(Console& console, Game& game, GameView& view, const DrawOfferFn& draw_offer,
                      const std::function<void()>& on_wait) {
  return MoveEntry(console, game, view, draw_offer, on_wait).run();
}

}  // namespace gp

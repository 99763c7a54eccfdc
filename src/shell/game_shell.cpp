#include "shell/game_shell.h"

#include <cmath>
#include <string>

#include "rules/number_text.h"
#include "screen/board_view.h"
#include "screen/computer_screen.h"
#include "screen/events.h"
#include "screen/mouse.h"
#include "screen/move_entry.h"
#include "screen/prompts.h"
#include "screen/screen_layer.h"
#include "shell/closing_screen.h"
#include "shell/options_dialogue.h"
#include "shell/status_lines.h"

namespace gp {

namespace {

constexpr std::string_view kEndOfGameTune = "MBMLT255L64O3C>C<C>C<C>C<C>C<C";
constexpr std::string_view kNextGamePrompt = "PRESS ANY KEY FOR NEXT GAME";
// The assisted mode's notes go on the free row between the title and the board, so that the
// deciding move stays readable on its side's line.
constexpr int kAssistNoteRow = 3;
constexpr int kNormalPromptRow = 21;

// A number as the result line shows it: a leading blank (or minus sign), no trailing blank.
std::string str_text(std::string number) {
  if (!number.empty() && number.back() == ' ') number.pop_back();
  return number;
}

// A frequency rounded to the nearest whole number, halves to even.
double whole_hertz(double freq) { return std::nearbyint(freq); }

// The first occurrence of `from` in text becomes `to`.
void replace_first(std::string& text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

// Tells the function keys that the computer's turn is under way, for as long as it is.
class ComputerThinkingMark {
 public:
  explicit ComputerThinkingMark(FunctionKeys& keys) : keys_(keys) {
    keys_.set_computer_thinking(true);
  }
  ~ComputerThinkingMark() { keys_.set_computer_thinking(false); }
  ComputerThinkingMark(const ComputerThinkingMark&) = delete;
  ComputerThinkingMark& operator=(const ComputerThinkingMark&) = delete;

 private:
  FunctionKeys& keys_;
};

}  // namespace

std::string result_text(const SharedState& s) {
  std::string text;
  if (s.game.winner == Side::White) {
    text = "WHITE WINS ";
  } else if (s.game.winner == Side::Black) {
    text = "BLACK WINS ";
  } else {
    text = "DRAW IN ";
  }
  text += "GAME NUMBER" + str_text(number_text(s.match.game_no)) + " IN" +
          str_text(number_text(s.game.round_no)) + " ROUND";
  if (s.game.round_no != 1) text += "S";
  text += " (TIME:" + str_text(number_text_double(s.game.game_seconds)) + " SEC)";
  return text;
}

GameShell::GameShell(ShellConsole& console, Game& game, StateFiles& files, FunctionKeys& keys)
    : console_(console),
      canvas_(console.canvas()),
      input_(console.input()),
      game_(game),
      view_(canvas_, input_, console.assist(), console.players(), console.game()),
      files_(files),
      keys_(keys),
      recorder_(console.platform(), console.state()) {
  game_.observe_moves([this](Side side, const Move& move) { recorder_.move_played(side, move); });
}

int GameShell::run_match() {
  keys_.set_match_started();
  try {
    for (;;) {
      start_game();
      play_game();
      end_game();
    }
  } catch (const ShutdownRequest&) {
    // A confirmed quit: fall through to the orderly end.
  }
  shut_down();
  return 0;
}

void GameShell::start_game() {
  SharedState& s = console_.state();
  Events& events = input_.events();
  events.disable_all();
  input_.speaker().wait_tunes();
  ++s.match.game_no;
  s.run.clock_running = false;
  Canvas& canvas = canvas_;
  Input& input = input_;
  paint_status_frame(canvas, s);
  for (const Key key : Events::kEventKeys) events.enable_key(key);
  paint_time_of_day(canvas, input.clock());
  events.enable_clock();
  keys_.act_on_pending_quit();

  forget_search_memory();  // a new game, or a resumed one
  // The answers are echoed in the colour of the side to move as it is when each is asked.
  const auto questions = [&] {
    return GameQuestions{canvas, input, console_.random(), s.players, s.game.side_to_move};
  };
  if (!s.run.resumed_game) choose_board_size(questions(), s.setup);
  game_.rules().set_goal_rows();
  const bool ask = s.match.game_no == 1 || !s.players.both_computer();
  if (ask) {
    ask_allow_draw_offers(console_, game_);
    ask_board_orientation(canvas, input, s.display);
  }
  if (ask && !s.run.resumed_game) ask_game_options(questions(), s.setup);
  show_shot_rule(canvas, s.setup);
  if (!s.run.resumed_game) game_.rules().setup_kickoff(s.game.game_board);
  draw_board(canvas, s.assist, s.game.game_board, s.game.game_board);

  events.disable_key(key::kF7);
  events.disable_key(key::kF8);
  if (ask) ask_level(canvas, input, s.turn, s.run.max_level);
  paint_level_key(canvas, s.turn, s.run.max_level);
  events.enable_key(key::kF8);
  events.enable_key(key::kF7);

  show_game_header();
  turns_.clear();
  s.assist.marks = MoveMarks{};
  if (s.run.resumed_game) {
    canvas_.narrate("GAME RESUMED FROM THE SAVED GAME");
    if (s.assist.on) show_assist_note("THIS GAME WAS RESUMED FROM THE SAVED GAME");
  }
  s.turn.stop = StopCode::kNone;
  if (!s.run.resumed_game) reset_new_game();
  paint_game_clock(canvas_, console_.game());
  paint_side_clocks(canvas_, console_.state());
  s.run.clock_running = true;
  s.game.game_over = false;
}

void GameShell::reset_new_game() {
  SharedState& s = console_.state();
  s.game.round_side = Side::Black;
  s.game.side_to_move = s.game.round_side;
  s.game.round_no = 0;
  s.game.move_no = 0;
  game_.clear_history();
  s.game.draw_pending = false;
  s.game.draw_side = 0;
  s.game.draw_round = 0;
  s.game.game_seconds = 0;
  s.game.side_seconds[Side::White] = 0;
  s.game.side_seconds[Side::Black] = 0;
}

void GameShell::play_game() {
  SharedState& s = console_.state();
  while (!play_turn()) {
    if (s.assist.takeback_requested) {
      take_back();
      continue;
    }
    s.game.side_to_move = opponent(s.game.side_to_move);
  }
}

void GameShell::remember_turn() {
  const SharedState& s = console_.state();
  turns_.push_back({s.game, s.assist.marks, s.run.resumed_game});
}

void GameShell::take_back() {
  SharedState& s = console_.state();
  s.assist.takeback_requested = false;
  if (turns_.empty()) return;
  // The current turn is the last one kept; the one to go back to is the latest before it that
  // a keyboard side plays, else the current one again.
  std::size_t target = turns_.size() - 1;
  for (std::size_t i = target; i-- > 0;) {
    if (!s.players.played_by_computer(turns_[i].game.side_to_move)) {
      target = i;
      break;
    }
  }
  const bool moved_back = target + 1 < turns_.size();
  const TurnStart start = turns_[target];
  turns_.erase(turns_.begin() + static_cast<std::ptrdiff_t>(target), turns_.end());

  const double game_seconds = s.game.game_seconds;
  const BySide<double> side_seconds = s.game.side_seconds;
  s.game = start.game;
  s.game.game_seconds = game_seconds;
  s.game.side_seconds = side_seconds;
  s.assist.marks = start.marks;
  s.run.resumed_game = start.resumed;
  if (moved_back) {
    forget_search_memory();
    // A turn's start holds the moves played before it, but the resumed turn has counted its
    // own move already.
    recorder_.moves_taken_back(s.game.move_no - (start.resumed ? 1 : 0));
  }

  clear_side_message(canvas_, Side::White);
  clear_side_message(canvas_, Side::Black);
  draw_board(canvas_, console_.assist(), console_.game().game_board, s.game.game_board);
  const std::string_view note = moved_back ? "MOVE TAKEN BACK" : "NO MOVE TO TAKE BACK";
  canvas_.narrate(note);
  show_assist_note(note);
}

void GameShell::show_assist_note(std::string_view text) {
  clear_row(canvas_, kAssistNoteRow);
  const Palette& p = canvas_.palette();
  canvas_.screen().color(p.yellow, console_.state().display.back_colour);
  canvas_.screen().locate(kAssistNoteRow, centre_column(text));
  canvas_.screen().print(text);
  select_normal_colour(canvas_);
  note_shown_ = true;
}

void GameShell::show_game_position_status() {
  game_.compute_position_status();
  show_position_status(view_, game_.record());
}

bool GameShell::play_turn() {
  SharedState& s = console_.state();
  if (s.assist.on) remember_turn();
  const bool resumed = s.run.resumed_game;
  if (!resumed) game_.count_turn();
  if (s.turn.quit_requested) request_shutdown();
  paint_game_line(canvas_, console_.state());
  show_shot_rule(canvas_, console_.setup());
  show_draw_countdown(canvas_, console_.game());
  s.run.resumed_game = false;
  tick_sound();

  show_game_position_status();
  recorder_.turn_started(resumed);
  for (Side side : kBothSides) {
    if (s.game.side_status[side] == kWinScore) {
      s.game.game_over = true;
      s.game.winner = side;
    }
  }
  if (s.game.game_over) return true;
  if (s.game.side_mobility[s.game.side_to_move] < 1) {
    s.game.game_over = true;
    s.game.winner = opponent(s.game.side_to_move);
    return true;
  }

  s.match.move_seconds[s.game.side_to_move] = 0;
  s.game.offer_draw_now = false;
  const bool quit_now = take_turn();
  if (s.assist.takeback_requested) return false;
  if (note_shown_) {
    clear_row(canvas_, kAssistNoteRow);
    note_shown_ = false;
  }
  show_game_position_status();
  if (s.game.side_status[s.game.side_to_move] == kWinScore) {
    s.game.game_over = true;
    s.game.winner = s.game.side_to_move;
  }
  if (s.game.game_over) {
    if (s.turn.stop_requested()) s.game.winner.reset();  // aborted from the move entry: no winner
    return true;
  }
  if (quit_now) request_shutdown();
  if (s.turn.stop_requested() || conditional_draw_due()) {
    s.game.game_over = true;
    s.game.winner.reset();
    return true;
  }
  return false;
}

// After a refused offer the game is drawn at the first repetition, or once the refusing side
// has moved in the agreed round or later.
bool GameShell::conditional_draw_due() const {
  const SharedState& s = console_.state();
  if (!s.game.draw_pending) return false;
  if (game_.repetition_count(10, 1)) return true;
  return s.game.draw_side == side_number(s.game.side_to_move) &&
         s.game.round_no >= s.game.draw_round;
}

bool GameShell::take_turn() {
  SharedState& s = console_.state();
  for (;;) {
    s.turn.stop = StopCode::kNone;
    bool moved = false;
    bool quit_now = false;
    if (!s.players.played_by_computer(s.game.side_to_move)) {
      moved = human_move_with_pondering();
      if (s.assist.takeback_requested) return false;
      if (s.game.game_over) return false;
      if (s.turn.quit_requested) return !moved;
      if (s.turn.stop_requested()) return false;
    }
    if (moved) return false;
    {
      const ComputerThinkingMark mark(keys_);
      quit_now = run_computer_player(console_, game_, SearchMode{.memory = &search_memory_},
                                     think_seconds_);
    }
    // Esc stopped the computer and the side was handed to the keyboard meanwhile: the turn
    // starts again with the player type read afresh.
    if (s.turn.stop == StopCode::kRestartTurn && !s.game.game_over && !quit_now) continue;
    return quit_now;
  }
}

bool GameShell::human_move_with_pondering() {
  SharedState& s = console_.state();
  start_pondering();
  // Whatever ends the entry, also a shut-down unwinding through it, ends the pondering.
  struct StopOnLeaving {
    Ponderer& ponderer;
    ~StopOnLeaving() { ponderer.stop(); }
  } stop_on_leaving{ponderer_};
  const bool moved = human_move_entry(
      console_, game_, view_, [this] { draw_offer(console_, game_); },
      [this] { watch_pondering(); });
  // The position is now the computer's to search, when the move was the one it expected.
  ponderer_.finish(moved && !s.game.game_over, s.game.game_board, opponent(s.game.side_to_move));
  return moved;
}

// Only against the computer: the side to move is the human's, the other the computer's.
void GameShell::start_pondering() {
  SharedState& s = console_.state();
  const Side human = s.game.side_to_move;
  if (!s.players.played_by_computer(opponent(human))) return;
  pondered_for_ = PonderedFor{s.turn.level, s.turn.debug_level, s.players};
  ponderer_.start(game_.rules(), s.game.game_board, human, s.turn,
                  SearchMode{.memory = &search_memory_});
}

void GameShell::watch_pondering() {
  const SharedState& s = console_.state();
  if (s.turn.level != pondered_for_.level || s.turn.debug_level != pondered_for_.debug_level ||
      s.players.player_type != pondered_for_.players.player_type || s.turn.quit_requested)
    ponderer_.drop();
}

void GameShell::tick_sound() {
  input_.speaker().beep(whole_hertz(console_.random().next() * 10 + 100), 0.5);
  input_.speaker().wait_tunes();
}

void GameShell::show_game_header() {
  SharedState& s = console_.state();
  TextScreen& screen = canvas_.screen();
  if (s.setup.game_mode == GameMode::kHockey) {
    replace_first(s.run.title_text, "SOCCER", "HOCKEY");
  } else {
    replace_first(s.run.title_text, "HOCKEY", "SOCCER");
  }
  clear_row(canvas_, 2);
  if (s.display.colour_display) {
    const Palette& p = canvas_.palette();
    const bool bright = console_.random().next() < 0.1;
    screen.color(p.cyan + (bright ? p.bright : 0), s.display.back_colour);
  } else {
    screen.color(7, 0);
  }
  screen.locate(2, centre_column(s.run.title_text));
  screen.print(s.run.title_text);
  select_normal_colour(canvas_);
}

void GameShell::end_game() {
  SharedState& s = console_.state();
  Events& events = input_.events();
  events.disable_key(key::kF1);
  s.run.clock_running = false;
  recorder_.game_ended(result_text(s));
  input_.speaker().play(kEndOfGameTune);
  announce_result();
  pause_or_key(canvas_, input_, s.players.pause_secs);

  const Tally before = s.match.match_score;
  const int slot = s.game.winner ? side_number(*s.game.winner) : 0;  // ties come first
  s.match.match_score[slot] = counter_plus(s.match.match_score[slot]);
  paint_match_line(canvas_, console_.state().match);
  input_.speaker().beep(whole_hertz(console_.random().next() * 300 + 1555), 0.2);
  events.disable_key(key::kF5);
  files_.save_result(before);
  events.enable_key(key::kF5);
  events.enable_key(key::kF1);
  keys_.act_on_pending_quit();

  // Assisted, the prompt leaves the deciding move's line alone.
  const int prompt_row = s.assist.on ? kAssistNoteRow : kNormalPromptRow;
  clear_row(canvas_, prompt_row);
  const Palette& p = canvas_.palette();
  if (s.display.colour_display) {
    canvas_.screen().color(p.blue, p.white);
  } else {
    canvas_.screen().color(0, 7);
  }
  canvas_.screen().locate(prompt_row, centre_column(kNextGamePrompt));
  canvas_.screen().print(kNextGamePrompt);
  canvas_.narrate(kNextGamePrompt);
  note_shown_ = false;
  pause_or_key(canvas_, input_, s.players.both_computer() ? 60.0f : 600.0f);
}

void GameShell::announce_result() {
  SharedState& s = console_.state();
  const std::string text = result_text(s);
  clear_row(canvas_, 22);
  canvas_.screen().color(31, s.display.back_colour);
  if (s.game.winner) set_side_colour(canvas_, *s.game.winner, 2);
  canvas_.screen().locate(22, centre_column(text));
  canvas_.screen().print(text);
  canvas_.narrate(text);
}

void GameShell::shut_down() {
  SharedState& s = console_.state();
  Events& events = input_.events();
  mouse_hide(input_);
  events.disable_all();
  input_.speaker().wait_tunes();
  if (s.run.clock_running) {
    files_.save_game();
    recorder_.game_saved();
  }
  files_.save_scores();
  files_.save_settings();
  mouse_hide(input_);
  events.disable_all();
  input_.speaker().wait_tunes();
  show_closing_screen(canvas_, input_, files_.closing_notice());
  canvas_.screen().color(7, 0);
  canvas_.screen().set_border(0);
}

}  // namespace gp

// The function-key and clock handlers: quit, sound, the player types, the instructions, the
// side and border colours, the level, the pause and the one-second clock tick, plus what a
// stop asked for from outside (SIGTERM, SIGINT, SIGHUP) means. Every handler that paints keeps
// the cursor position and colours of whatever it interrupted.
#pragma once

#include <functional>

#include "platform/platform.h"
#include "shell/shell_console.h"

namespace gp {

// Raised to leave the program at once: a quit confirmed while no game is being played, or a
// stop from outside at a moment where a confirmed quit would act at once. It unwinds whatever
// question or wait was running; the match loop catches it and shuts down (saving the tally,
// the settings and any game in progress). Before the match has started it ends the program
// without writing anything.
struct ShutdownRequest {};

// Leaves whatever is running by raising ShutdownRequest; every way out of the program comes
// through here.
[[noreturn]] void request_shutdown();

class FunctionKeys {
 public:
  // The instructions viewer, called with the shared viewer_ready flag.
  using Viewer = std::function<void(ShellConsole&, bool&)>;

  FunctionKeys(ShellConsole& console, Viewer viewer);

  // Binds the handler for a stop from outside; done before the title screen, so that a signal
  // there ends the program too, and so does Ctrl+C (F1 opens no quit box there).
  void watch_outside_stop();
  // Binds the 15 events; they stay as they are (disabled at start-up).
  void install_handlers();
  // From now on a quit shuts down through the match loop (the state files have been read),
  // and Ctrl+C is F1's second key only.
  void set_match_started();
  bool match_started() const { return match_started_; }

  // Marks the computer's turn. Its search runs helper threads that must finish normally, so a
  // hang-up during it is left to the search's own quit poll instead of leaving at once.
  void set_computer_thinking(bool running) { computer_thinking_ = running; }

  // A quit that was asked for while it could not be acted on (by a stop from outside while
  // F1 was disabled) is acted on here, at once when no game is being played.
  void act_on_pending_quit();

  // The handlers.
  void confirm_quit();
  void toggle_sound();
  void toggle_player(Side side);
  void open_instructions();
  void next_side_colour(Side side);
  void change_level(int delta);
  void next_border_colour();
  void change_pause(float delta);
  void clock_tick();
  void on_outside_stop(OutsideStop stop);

 private:
  // The quit box's one key; a stop from outside (or a quit already under way) counts as "Y".
  Key wait_for_quit_answer();
  void show_quit_label();
  void quit_now_if_no_game();

  ShellConsole& console_;
  Canvas& canvas_;
  Input& input_;
  Viewer viewer_;
  bool match_started_ = false;
  bool quit_box_open_ = false;
  bool computer_thinking_ = false;
};

}  // namespace gp

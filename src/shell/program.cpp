/*
 * Builds the game's parts around one shared state and takes a run from the single-copy lock to the
 * match loop. The lock comes first, and a refusal ends the run before any state file is read. The
 * files are then read ahead, so that their notices can appear on the title screen that start_up
 * shows. Defaults, settings, saved game and scores are put into the state only after that screen,
 * each step laid over the one before.
 */
#include "shell/program.h"

#include "shell/status_lines.h"
#include "viewer/instructions_viewer.h"

namespace gp {

namespace {

// The settings before the settings file is read over them.
void set_default_settings(SharedState& s, const Palette& palette) {
  s.turn.level = 0;  // becomes 1 the first time the level is shown
  // Depends on colour_display, which start_up detects, so these defaults must be set after it has
  // run.
  s.display.border_colour = s.display.colour_display ? 1 : 0;
  s.display.back_colour = s.display.colour_display ? 1 : 0;
  s.players.pause_secs = 1.0f;
  s.players.player_type[Side::White] = PlayerType::kKeyboard;
  s.players.player_type[Side::Black] = PlayerType::kKeyboard;
  s.display.black_side_colour = palette.red;
  s.display.white_side_colour = palette.white;
  s.display.tie_colour = palette.green;
}

constexpr const char* kOtherDirectoryHint = "GRIDPUCK_DIR chooses another directory.";

}  // namespace

// An empty result is the signal to go on: run tests only for that, so every refusing status must
// yield text.
std::string lock_refusal(const LockResult& lock) {
  switch (lock.status) {
    case LockStatus::kHeld:
    case LockStatus::kUnsupported:
      return {};
    case LockStatus::kHeldByAnother:
      return "gridpuck: another copy is already running in this directory (" + lock.directory +
             "); leaving it alone. " + kOtherDirectoryHint;
    case LockStatus::kFailed:
      break;
  }
  return "gridpuck: cannot use the directory of the game's files (" + lock.directory + ": " +
         lock.reason + "); not starting. " + kOtherDirectoryHint;
}

std::vector<std::string> lock_notices(const LockResult& lock) {
  if (lock.status != LockStatus::kUnsupported) return {};
  return {"NO LOCK WORKS IN THE DIRECTORY BELOW: RUN ONLY ONE COPY AT A TIME ON IT,",
          lock.directory, "OR LET GRIDPUCK_DIR CHOOSE ANOTHER DIRECTORY."};
}

// Members are initialised in the order the class declares them, not in the order of this list.
// Each part takes references to parts declared above it, so moving a declaration can hand out a
// reference to something not yet built.
Program::Program(Platform& platform)
    : platform_(platform),
      events_(platform_, screen_),
      console_(platform_, screen_, state_, random_, events_),
      rules_(state_.setup, random_),
      game_(rules_, state_.game),
      keys_(console_,
            [](ShellConsole& console, bool& ready) {
              show_instructions(console.canvas(), console.input(), console.random(),
                                {console.platform().current_directory()}, ready);
            }),
      files_(platform_.files(), platform_.log(), state_, console_.canvas().palette()),
      shell_(console_, game_, files_, keys_) {
  // The handler captures this and looks at the screen at the moment of the click, so the Program
  // must stay at one address while events can arrive.
  events_.set_click_keys([this](int row, int col) { return legend_key_at(screen_, row, col); });
}

int Program::run(const StartupOptions& options, const char* no_color_env) {
  FileSystem& files = platform_.files();
  const LockResult lock = files.acquire_instance_lock();
  refusal_ = lock_refusal(lock);
  if (!refusal_.empty()) {
    already_running_ = lock.status == LockStatus::kHeldByAnother;
    platform_.log().write("files", refusal_);
    return 1;
  }
  // Past the refusal test the status is either kHeld or kUnsupported, so the else branch means
  // that nothing can lock here.
  if (lock.status == LockStatus::kHeld) {
    // Only the holder of the lock may clear what an interrupted write left behind.
    files.remove_stale_temporaries(StateFiles::names());
  } else {
    platform_.log().write("files", "nothing can lock " + lock.directory + " (" + lock.reason +
                                       "); playing on without the single-copy lock");
  }
  // Read before the title screen, which tells what cannot be kept; loaded in order below.
  files_.read_ahead();
  std::vector<std::string> notices = lock_notices(lock);
  // The lock's lines come before those of the files, and a problem with the record file comes
  // last.
  for (std::string& notice : files_.notices()) notices.push_back(std::move(notice));
  if (const std::string problem = shell_.record_to(options.record_file); !problem.empty())
    notices.push_back(problem);
  keys_.watch_outside_stop();
  shell_.set_think_seconds(options.think_seconds);
  // Catches a shutdown request during start-up only; one thrown by run_match below is not handled
  // here.
  try {
    start_up(
        console_, options, no_color_env, [this](ShellConsole&) { keys_.install_handlers(); },
        notices);
  } catch (const ShutdownRequest&) {
    // Left on the title screen: nothing has been loaded, so nothing is written.
    screen_.color(7, 0);
    screen_.set_border(0);
    return 0;
  }

  set_default_settings(state_, console_.canvas().palette());
  state_.assist.on = options.assist;
  files_.load_settings();
  files_.load_saved_game();
  // The tally starts from zero before load_scores, so no earlier figures remain where the file
  // supplies none.
  state_.match.match_score = {0, 0, 0};
  files_.load_scores();
  state_.match.game_no = 0;
  return shell_.run_match();
}

}  // namespace gp

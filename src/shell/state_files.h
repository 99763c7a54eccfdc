// The three small files that carry state from one run to the next, all in the current
// directory: the match tally (GRIDPUCK.SCR), the settings (GRIDPUCK.SET) and a game left
// unfinished (GRIDPUCK.TMP). None is required; a missing or damaged file leaves the defaults.
//
// Every file is written whole through the platform, which writes a temporary beside it and
// renames it over the old one, so a crash or a full disk leaves the old or the new file, never
// a half-written one. A failed write keeps the old file; the program goes on without a message
// on the screen and notes the failure in the debug log.
#pragma once

#include <string>
#include <string_view>

#include "platform/debug_log.h"
#include "platform/platform.h"
#include "screen/palette.h"
#include "shell/shared_state.h"

namespace gp {

inline constexpr const char* kScoreFileName = "GRIDPUCK.SCR";
inline constexpr const char* kSettingsFileName = "GRIDPUCK.SET";
inline constexpr const char* kSavedGameFileName = "GRIDPUCK.TMP";

// The tally as one line of three number texts in print zones: ties, White wins, Black wins.
std::string scores_text(const SharedState& state);
// Reads up to three tallies; the values read before a missing or bad one are kept.
void read_scores(std::string_view text, SharedState& state);

// Line 1: the two player types, the pause and the level; line 2: White's, Black's and the tie
// colour; all in print zones.
std::string settings_text(const SharedState& state);
// Reads the settings over what state holds, stopping at the first missing or bad value (what
// was read before it is kept). Every value read is brought into range: a player type other
// than 1 or 2 becomes 1 (keyboard), the pause is held to 0.1..9.9 and the level to
// 1..max_level; on a colour display a colour outside 1..7 takes its default, and on a
// monochrome display all three colours take their defaults whatever the file says.
void read_settings(std::string_view text, SharedState& state, const Palette& palette);

// The file operations, run at start-up, at the end of every game and at shut-down.
class StateFiles {
 public:
  StateFiles(FileSystem& files, DebugLog& log, SharedState& state, const Palette& palette);

  void load_settings();
  void save_settings();
  // Resumes the saved game when the file is complete and sound (resumed_game is then set);
  // a damaged file is left alone and the first game is a new one.
  void load_saved_game();
  void save_game();
  void delete_saved_game();
  void load_scores();
  void save_scores();

 private:
  void write(const char* name, const std::string& content);

  FileSystem& files_;
  DebugLog& log_;
  SharedState& state_;
  const Palette& palette_;
};

}  // namespace gp

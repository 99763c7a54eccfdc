// The three small files that carry state from one run to the next, all in one directory (the
// current one unless GRIDPUCK_DIR names another): the match tally (GRIDPUCK.SCR), the settings
// (GRIDPUCK.SET) and a game left unfinished (GRIDPUCK.TMP). None is required; a missing or
// damaged file leaves the defaults, and a file far larger than any the program writes counts as
// damaged.
//
// Every file is written whole through the platform, which writes a temporary beside it and
// renames it over the old one, so a crash or a full disk leaves the old or the new file, never
// a half-written one. A failed write keeps the old file and the play goes on; the debug log
// keeps the details.
//
// A file that is there but cannot be read, a name that is not a plain file (a named pipe, a
// directory) or a file with other hard links (which a replacement would split off) belongs to
// someone who meant it: the program leaves it alone for the whole run,
// neither writing nor deleting it. Such files and a directory that cannot be written are told
// once on the title screen, and what a quit could not save is told on the closing screen.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/debug_log.h"
#include "platform/platform.h"
#include "screen/palette.h"
#include "shell/shared_state.h"

namespace gp {

inline constexpr const char* kScoreFileName = "GRIDPUCK.SCR";
inline constexpr const char* kSettingsFileName = "GRIDPUCK.SET";
inline constexpr const char* kSavedGameFileName = "GRIDPUCK.TMP";

using Tally = std::array<int, 3>;  // ties, White wins, Black wins

// The tally as one line of three number texts in print zones: ties, White wins, Black wins.
std::string scores_text(const SharedState& state);
std::string tally_text(const Tally& tally);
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

// What stands in the saved game's place while the result of a finished game is counted: the
// tally before and after the result, so that a start after the program died in between can
// tell whether the tally holds it. Its first line is no number, so that no reader takes it for
// a game to resume.
struct FinishedGame {
  Tally before{};
  Tally after{};
  bool operator==(const FinishedGame&) const = default;
};
inline constexpr const char* kFinishedGameLine = "FINISHED GAME";
std::string finished_game_text(const FinishedGame& finished);
// The record when the text is one, whole; nothing otherwise.
std::optional<FinishedGame> read_finished_game(std::string_view text);

// The file operations, run at start-up, at the end of every game and at shut-down.
class StateFiles {
 public:
  StateFiles(FileSystem& files, DebugLog& log, SharedState& state, const Palette& palette);

  // The names of the three files.
  static std::vector<std::string> names();

  // Reads the three files and checks that their directory can be written, before the title
  // screen, so that it can tell what will not be kept. The loaders then take what was read
  // here; without this call each reads its file itself.
  void read_ahead();
  // The title screen's lines about the files: the directory cannot be written; a file cannot
  // be read, or is not a plain file, and is left alone. Empty when all is well.
  std::vector<std::string> notices() const;
  // The closing screen's line when the last write of a file could not be made (or the file
  // was left alone), naming what was not saved; empty when everything was saved.
  std::string closing_notice() const;

  void load_settings();
  void save_settings();
  // Resumes the saved game when the file is complete and sound (resumed_game is then set);
  // a damaged file is left alone and the first game is a new one.
  void load_saved_game();
  void save_game();
  void delete_saved_game();
  // Reads the tally. When the saved game read before it was the record of a finished game,
  // what the program that died left undone is finished here: the tally still without the result
  // gets it, one that has it (or was changed since) is kept, and the record goes.
  void load_scores();
  void save_scores();
  // Counts the result of the game that has just ended: the state's tally holds it, before is
  // the tally without it. Whatever moment the program dies at, the result is counted once: the
  // saved game (which a start would resume, and count again) is first replaced by the record of
  // the finished game, then the tally is written, then the record removed. Where the record
  // cannot be written, the saved game is removed before the tally is written: a result lost is
  // better than one counted twice.
  void save_result(const Tally& before);

 private:
  struct Kept {
    Kept(const char* file_name, const char* description) : name(file_name), what(description) {}
    const char* name;
    const char* what;  // how the closing screen names it
    std::optional<FileRead> read_ahead;
    bool left_alone = false;  // unreadable or not a plain file: never written or deleted
    FileStatus refused_as = FileStatus::kRead;
    bool not_saved = false;  // its last write failed or was not made
  };
  Kept& kept(const char* name);
  // The file's text for a loader, or nothing (missing, unreadable, damaged by size).
  std::optional<std::string> take_text(const char* name);
  void note_read(Kept& file, const FileRead& read);
  void write(const char* name, const std::string& content);
  void settle_finished_game(const FinishedGame& finished);

  FileSystem& files_;
  DebugLog& log_;
  SharedState& state_;
  const Palette& palette_;
  std::array<Kept, 3> kept_;
  std::string directory_problem_;  // why the directory cannot be written, when it cannot
  std::optional<FinishedGame> finished_game_;  // found in place of the saved game at start
};

}  // namespace gp

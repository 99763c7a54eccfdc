// The game record file (rules/record_file.h) as the match loop writes it: the header when a
// game's first turn begins (or a resumed game's), a line for every move as it is played, a line
// when the program leaves with the game saved, and the result. Without a record file asked for
// it does nothing at all, so the game's screens, keys and files are as they always were.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "shell/shared_state.h"

namespace gp {

class GameRecorder {
 public:
  GameRecorder(Platform& platform, const SharedState& state) : platform_(platform), state_(state) {}

  // Records to the file at path from now on; an empty path records nothing. The result is the
  // title screen's line when the file cannot be opened (empty when it can, or none was asked).
  std::string record_to(const std::string& path);

  // The turn has begun and its status is known; resumed: the game came from the saved game.
  void turn_started(bool resumed);
  void move_played(Side side, const Move& move);
  // The moves after the game's move `standing` were taken back; the game is as it stands again.
  void moves_taken_back(int standing);
  void game_saved();
  void game_ended(const std::string& result);

 private:
  std::string id() const;
  // "keyboard", or "computer level N", for the side as it is played now.
  std::string player(Side side) const;
  void append(const std::string& lines);

  Platform& platform_;
  const SharedState& state_;
  std::unique_ptr<AppendFile> file_;
  std::string copy_tag_;
  int header_for_game_ = 0;                // the game number whose header is written, 0 for none
  BySide<std::string> players_written_{};  // each side's player as the record last said
  bool failure_logged_ = false;
};

}  // namespace gp

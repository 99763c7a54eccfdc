/*
 * Turns the events of a match into lines appended to a record file, reading the shared state
 * without changing it. A file must first be opened through record_to; without one, the events are
 * ignored. The first turn of a game writes its header, and later lines are dropped unless that
 * header carries the current game number.
 */
#include "shell/game_recorder.h"

#include "rules/record_file.h"

namespace gp {

std::string GameRecorder::record_to(const std::string& path) {
  // Dropping the old file first means an empty path or a failed open leaves file_ null, which
  // switches recording off.
  file_.reset();
  if (path.empty()) return "";
  std::string reason;
  file_ = platform_.open_append_file(path, reason);
  if (!file_) {
    platform_.log().write("record", "cannot record to " + path + ": " + reason);
    return "THE GAME RECORD FILE CANNOT BE WRITTEN: NO GAME WILL BE RECORDED.";
  }
  copy_tag_ = platform_.copy_tag();
  return "";
}

std::string GameRecorder::id() const {
  return copy_tag_ + "." + std::to_string(state_.match.game_no);
}

std::string GameRecorder::player(Side side) const {
  return state_.players.played_by_computer(side)
             ? "computer level " + std::to_string(state_.turn.level)
             : "keyboard";
}

void GameRecorder::turn_started(bool resumed) {
  // Called every turn, so later turns return here, as does a first turn replayed after a
  // take-back.
  if (!file_ || header_for_game_ == state_.match.game_no) return;
  header_for_game_ = state_.match.game_no;
  RecordPlayers players;
  players.game_no = state_.match.game_no;
  players.date = platform_.date_time_text();
  for (Side side : kBothSides) players.player[side] = players_written_[side] = player(side);
  players.white_home_at_bottom = state_.display.white_home_at_bottom;
  players.resumed = resumed;
  append(record_header(id(), players, state_.setup, state_.game));
}

void GameRecorder::move_played(Side side, const Move& move) {
  if (!file_ || header_for_game_ != state_.match.game_no) return;
  const BoardOrientation board{state_.setup.board_rows, state_.setup.board_cols,
                               state_.display.white_home_at_bottom};
  std::string lines;
  // Player type and level can change during a game. If White's computer goes from level 3 to 4,
  // its "computer level 4" line precedes the move.
  for (Side s : kBothSides) {
    if (player(s) == players_written_[s]) continue;
    players_written_[s] = player(s);
    lines += record_player_line(id(), s, players_written_[s]);
  }
  append(lines + record_move_line(id(), board, state_.game.move_no, side, move, state_.game));
}

void GameRecorder::moves_taken_back(int standing) {
  if (!file_ || header_for_game_ != state_.match.game_no) return;
  append(record_takeback_line(id(), standing, state_.game));
}

void GameRecorder::game_saved() {
  if (!file_ || header_for_game_ != state_.match.game_no) return;
  append(record_saved_line(id(), state_.game));
}

void GameRecorder::game_ended(const std::string& result) {
  if (!file_ || header_for_game_ != state_.match.game_no) return;
  append(record_result_line(id(), result_number(state_.game.winner), result));
}

// Callers have checked that file_ is set. After a failure later lines are still tried; only the
// logging stops.
void GameRecorder::append(const std::string& lines) {
  const FileOutcome outcome = file_->append(lines);
  // The play goes on without the record; the debug log says once why it stopped.
  if (!outcome && !failure_logged_) {
    platform_.log().write("record", "cannot append to the game record: " + outcome.reason);
    failure_logged_ = true;
  }
}

}  // namespace gp

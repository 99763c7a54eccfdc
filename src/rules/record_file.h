// The game record file: every game as it was played, appended line by line while it is played,
// so that a game cut short keeps its moves. Plain text in the spirit of PGN:
//
//   3f2a-676c4a1b.1 [Game "1"]
//   3f2a-676c4a1b.1 [Date "2026-12-26 04:48:41"]
//   ...more tags: Board, Mode, White, Black, WhiteLineUp, BlackLineUp, Shots,
//   ...Orientation, Resumed (only for a resumed game), Position and State
//   3f2a-676c4a1b.1 1. B 7,3->6,3 {clock 4 0 4 draw 0 0 0 0 0}
//   3f2a-676c4a1b.1 2. W 2,2->3,3 [4,3] {clock 9 5 4 draw 0 0 0 0 0}
//   3f2a-676c4a1b.1 [White "computer level 2"]
//   3f2a-676c4a1b.1 3. B 6,3->5,3 {clock 12 7 5 draw 0 0 0 0 0}
//   3f2a-676c4a1b.1 takeback 1 {clock 14 9 5 draw 0 0 0 0 0}
//   3f2a-676c4a1b.1 2. W 2,2->2,1 {clock 15 10 5 draw 0 0 0 0 0}
//   3f2a-676c4a1b.1 saved {clock 16 10 5 draw 0 0 0 0 0}
//   3f2a-676c4a1b.1 result 0-1 "BLACK WINS GAME NUMBER 1 IN 3 ROUNDS (TIME: 15 SEC)"
//
// Every line starts with the game's id (the copy of the program that played it and its game
// number), so that two copies appending to one file at the same time leave lines that still sort
// into their games. Moves are in the notation the game shows, display rows as drawn for the
// game's orientation; the note in braces holds what the moves do not tell: the game clock and
// both side clocks after the move, and the draw state (pending, refusing side, its round, the two
// saved counts). "saved" is the note when the program left with the game unfinished and saved;
// a later run that resumes the saved game writes a new header with Resumed "yes", and the reader
// joins it to the game it continues. A White or Black tag between moves says that the side's
// player changed there; the tags keep the last one. "takeback K" says that the moves after the
// game's move K were taken back (the assisted mode's U): the game goes on from the position after
// move K, the note holding the clocks as they stand then, for the clocks keep what was spent. A
// reader drops the moves taken back, in an earlier part of a resumed game too, so a replay or a
// review sees only the moves that stand. The State tag is the game as its saved game
// holds it when the recording starts (the saved game's numbers, one blank apart), so that any
// position can be played again exactly.
//
// A line counts only when it is whole: ended by a line end, and its tag closed by "] or its note
// by }. So a line torn by a crash, or any other line that does not read, is skipped.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/game.h"
#include "rules/game_record.h"
#include "rules/game_setup.h"
#include "rules/move_notation.h"
#include "rules/random.h"
#include "rules/rules.h"

namespace gp {

// What the header tells beyond the set-up and the game itself.
struct RecordPlayers {
  int game_no = 1;
  std::string date;  // as the platform gives it, e.g. "2026-12-26 04:48:41"
  // Per side: "keyboard", or "computer level N".
  BySide<std::string> player{"keyboard", "keyboard"};
  bool white_home_at_bottom = false;
  bool resumed = false;
};

// ---- Writing: each function gives whole lines, each ending with "\n" ----

// The header of a game about to be recorded: the tags, then State from the game as it stands.
std::string record_header(std::string_view id, const RecordPlayers& players, const GameSetup& setup,
                          const GameRecord& game);
// One move of `side`, numbered with the game's move counter, with the note after it.
std::string record_move_line(std::string_view id, const BoardOrientation& board, int move_no,
                             Side side, const Move& move, const GameRecord& after);
// The side's player from the next move on, when it changed during the game (a side handed to
// the computer or back, or the level changed): its White or Black tag again.
std::string record_player_line(std::string_view id, Side side, std::string_view player);
// The moves after the game's move `standing` taken back: the game as it stands again, its note.
std::string record_takeback_line(std::string_view id, int standing, const GameRecord& game);
// The game left unfinished and saved, with the note of what was saved.
std::string record_saved_line(std::string_view id, const GameRecord& game);
// The end: winner 0 (a draw), 1 or 2, and the game's result text.
std::string record_result_line(std::string_view id, int winner, std::string_view text);
// "1-0", "0-1" or "1/2-1/2" for winner 1, 2 or 0.
std::string result_code(int winner);

// ---- Reading ----

// What a move line's note or the saved line holds.
struct RecordNote {
  double game_seconds = 0;
  BySide<double> side_seconds{};
  bool draw_pending = false;
  int draw_side = 0;
  int draw_round = 0;
  BySide<int> draw_saved_count{};
};

struct RecordedMove {
  int move_no = 0;
  Side side = Side::White;
  Move move;  // board squares
  std::string notation;
  RecordNote note;  // after the move; the saved or takeback line's when one followed it
};

// One run's part of a game: from its header to its last line.
struct RecordedPart {
  std::string id;
  std::map<std::string, std::string> tags;
  std::string state;                         // the State tag
  int moves_before = 0;                      // the game's moves played before the part starts
  std::optional<RecordNote> saved_at_start;  // saved, or taken back to, before any move of it
  std::vector<RecordedMove> moves;           // the moves that stand
};

struct RecordedGame {
  std::vector<RecordedPart> parts;  // a resumed game has one part per run, in order
  std::optional<int> winner;        // set when the result was recorded
  std::string result_text;
  int move_count() const;
  // The tag of the first part that has it, or empty.
  std::string tag(const std::string& name) const;
};

struct RecordContents {
  std::vector<RecordedGame> games;
  int skipped_lines = 0;  // lines that did not read (a torn last line among them)
};

RecordContents read_record(std::string_view text);

// ---- Playing a recorded game again ----

// A game set up to be played without a screen: the set-up, the record, the rules and the game.
struct ReplayBoard {
  GameSetup setup;
  GameRecord record;
  Random random{1};
  Rules rules{setup, random};
  Game game{rules, record};

  ReplayBoard() = default;
  ReplayBoard(const ReplayBoard&) = delete;
  ReplayBoard& operator=(const ReplayBoard&) = delete;

  // Loads the state of a State tag; false when it is not a sound saved game.
  bool load_state(std::string_view state);
  // A new game as the match loop starts one, at its first turn: the kick-off for the set-up,
  // Black to move in round 1, clocks and draw state cleared.
  void start_new_game();
  // Plays a legal move of the side to move as the match loop does: committed, the turn passed,
  // the next turn counted and the status looked at. False (nothing changed) for an illegal move.
  bool play(const Move& move);
  // The game is over at the turn that has begun: a side has scored, or the side to move has
  // no move. winner is then set.
  bool over(Side& winner);
  void apply(const RecordNote& note);
  BoardOrientation orientation(bool white_home_at_bottom) const {
    return {setup.board_rows, setup.board_cols, white_home_at_bottom};
  }
};

// The game after `moves` of its moves (0 = as it started), with the clocks and draw state that
// were recorded then. False, with the reason, when a part's state does not load or a move does
// not play.
bool replay_game(const RecordedGame& game, int moves, ReplayBoard& board, std::string& problem);

// The State tag of the game as it stands: its saved game's numbers, one blank apart.
std::string state_text(const GameSetup& setup, const GameRecord& game);

}  // namespace gp

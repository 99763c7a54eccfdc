#include "rules/record_file.h"

#include <algorithm>

#include "rules/analyse.h"
#include "rules/number_text.h"
#include "rules/saved_game.h"

namespace gp {

namespace {

// A number text without the blanks around it.
std::string bare(std::string text) {
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::string note_text(const GameRecord& g) {
  std::string text = "{clock";
  text += " " + bare(number_text_double(held_clock(g.game_seconds)));
  for (Side side : kBothSides)
    text += " " + bare(number_text_double(held_clock(g.side_seconds[side])));
  text += " draw " + bare(flag_text(g.draw_pending)) + " " + bare(number_text(g.draw_side)) + " " +
          bare(number_text(g.draw_round));
  for (Side side : kBothSides) text += " " + bare(number_text(g.draw_saved_count[side]));
  return text + "}";
}

std::string tag_line(std::string_view id, std::string_view name, std::string_view value) {
  return std::string(id) + " [" + std::string(name) + " \"" + std::string(value) + "\"]\n";
}

std::string line_up_text(const GameSetup& setup, Side side) {
  return std::to_string(setup.attacker_count[side]) + " attackers, " +
         std::to_string(setup.defender_count[side]) + " defenders";
}

std::string mode_text(GameMode mode) { return mode == GameMode::kSoccer ? "soccer" : "hockey"; }

bool take(std::string_view& text, std::string_view word) {
  if (!text.starts_with(word)) return false;
  text.remove_prefix(word.size());
  return true;
}

// "{clock G W B draw P S R C1 C2}" with nothing after it.
std::optional<RecordNote> parse_note(std::string_view text) {
  if (!take(text, "{clock ") || !text.ends_with("}")) return std::nullopt;
  text.remove_suffix(1);
  const auto draw_at = text.find(" draw ");
  if (draw_at == std::string_view::npos) return std::nullopt;
  const std::string_view clocks = text.substr(0, draw_at);
  const std::string_view draw = text.substr(draw_at + 6);
  RecordNote note;
  NumberReader clock_reader(clocks);
  NumberReader draw_reader(draw);
  const auto g = clock_reader.next_double();
  const auto w = clock_reader.next_double();
  const auto b = clock_reader.next_double();
  const auto pending = draw_reader.next_int16();
  const auto side = draw_reader.next_int16();
  const auto round = draw_reader.next_int16();
  const auto saved_white = draw_reader.next_int16();
  const auto saved_black = draw_reader.next_int16();
  if (!g || !w || !b || !pending || !side || !round || !saved_white || !saved_black ||
      clock_reader.next_double() || draw_reader.next_double())
    return std::nullopt;
  note.game_seconds = *g;
  note.side_seconds = {*w, *b};
  note.draw_pending = *pending != 0;
  note.draw_side = *side;
  note.draw_round = *round;
  note.draw_saved_count = {*saved_white, *saved_black};
  return note;
}

bool valid_id(std::string_view id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
           c == '.' || c == '_';
  });
}

// The part as it stands with its first `kept` moves, the note given to where it stands now.
void stand_at(RecordedPart& part, int kept, const RecordNote& note) {
  part.moves.resize(
      static_cast<std::size_t>(std::clamp(kept, 0, static_cast<int>(part.moves.size()))));
  if (part.moves.empty())
    part.saved_at_start = note;
  else
    part.moves.back().note = note;
}

// The game taken back to after its move `standing`: the parts that start later dropped, the
// moves after it dropped from the part that holds it.
void withdraw(RecordedGame& game, int standing, const RecordNote& note) {
  while (game.parts.size() > 1 && game.parts.back().moves_before >= standing) game.parts.pop_back();
  stand_at(game.parts.back(), standing - game.parts.back().moves_before, note);
}

// The game's moves played before a State tag's position: its turn is counted already.
int moves_before_state(std::string_view state) {
  GameSetup setup;
  GameRecord record;
  return read_saved_game(state, setup, record) ? std::max(0, record.move_no - 1) : 0;
}

// The orientation a part's moves are written in, from its tags.
BoardOrientation part_orientation(const RecordedPart& part, const GameSetup& setup) {
  const auto it = part.tags.find("Orientation");
  const bool bottom = it != part.tags.end() && it->second == "White at the bottom";
  return {setup.board_rows, setup.board_cols, bottom};
}

// Reads the lines into parts and results, in file order.
class RecordReader {
 public:
  struct Result {
    std::string id;
    int winner = 0;
    std::string text;
    std::size_t after_part = 0;  // the number of parts read when the result came
  };
  // A takeback to before its part's start: the game goes on from its move `standing` in an
  // earlier part, which only joining the parts into games finds.
  struct Cut {
    int standing = 0;
    RecordNote note;
  };

  void read(std::string_view text) {
    while (!text.empty()) {
      const auto end = text.find('\n');
      if (end == std::string_view::npos) {  // torn: no line end
        ++skipped;
        break;
      }
      std::string_view line = text.substr(0, end);
      text.remove_prefix(end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.empty() || line.front() == '#') continue;
      if (!read_line(line)) ++skipped;
    }
  }

  std::vector<RecordedPart> parts;
  std::vector<std::optional<Cut>> cuts;  // one for each part
  std::vector<Result> results;
  int skipped = 0;

 private:
  bool read_line(std::string_view line) {
    const auto blank = line.find(' ');
    if (blank == std::string_view::npos) return false;
    const std::string id(line.substr(0, blank));
    std::string_view body = line.substr(blank + 1);
    if (!valid_id(id)) return false;
    if (body.starts_with("[")) return read_tag(id, body);
    RecordedPart* part = open_part(id);
    if (part == nullptr) return false;
    if (take(body, "saved ")) return read_saved(*part, body);
    if (take(body, "result ")) return read_result(id, body);
    if (take(body, "takeback ")) return read_takeback(id, body);
    return read_move(*part, body);
  }

  bool read_tag(const std::string& id, std::string_view body) {
    if (!body.ends_with("\"]")) return false;
    body.remove_prefix(1);
    body.remove_suffix(2);
    const auto quote = body.find(" \"");
    if (quote == std::string_view::npos || quote == 0) return false;
    const std::string name(body.substr(0, quote));
    const std::string value(body.substr(quote + 2));
    if (name == "Game") {
      parts.push_back(RecordedPart{});
      parts.back().id = id;
      cuts.emplace_back();
      open_[id] = parts.size() - 1;
    }
    RecordedPart* part = open_part(id);
    // Between moves only a side's player can change.
    const bool player = name == "White" || name == "Black";
    if (part == nullptr || (!part->moves.empty() && !player)) return false;
    if (name == "State") {
      part->state = value;
      part->moves_before = moves_before_state(value);
    } else
      part->tags[name] = value;
    return true;
  }

  bool read_saved(RecordedPart& part, std::string_view body) {
    const auto note = parse_note(body);
    if (!note) return false;
    if (part.moves.empty())
      part.saved_at_start = note;
    else
      part.moves.back().note = *note;
    return true;
  }

  bool read_result(const std::string& id, std::string_view body) {
    Result result;
    if (take(body, "1-0 "))
      result.winner = side_number(Side::White);
    else if (take(body, "0-1 "))
      result.winner = side_number(Side::Black);
    else if (take(body, "1/2-1/2 "))
      result.winner = 0;
    else
      return false;
    if (body.size() < 2 || body.front() != '"' || body.back() != '"') return false;
    result.id = id;
    result.text = std::string(body.substr(1, body.size() - 2));
    result.after_part = open_[id] + 1;
    results.push_back(result);
    open_.erase(id);
    return true;
  }

  // "takeback K {note}": the moves after the game's move K are withdrawn, those of this part at
  // once, those of earlier parts when the parts are joined into games.
  bool read_takeback(const std::string& id, std::string_view body) {
    const auto blank = body.find(' ');
    if (blank == std::string_view::npos) return false;
    NumberReader number(body.substr(0, blank));
    const auto standing = number.next_int16();
    const auto note = parse_note(body.substr(blank + 1));
    if (!standing || *standing < 0 || number.next_double() || !note) return false;
    const std::size_t index = open_[id];
    RecordedPart& part = parts[index];
    const int kept = *standing - part.moves_before;
    if (kept > static_cast<int>(part.moves.size())) return false;  // more moves than were played
    if (kept < 0) {
      part.moves_before = *standing;
      cuts[index] = Cut{*standing, *note};
    } else if (kept == 0 && cuts[index]) {
      cuts[index]->note = *note;
    }
    stand_at(part, kept, *note);
    return true;
  }

  // "N. S squares {note}": the squares are read when the game is played again, where the
  // board's size is known.
  bool read_move(RecordedPart& part, std::string_view body) {
    RecordedMove m;
    const auto dot = body.find(". ");
    if (dot == std::string_view::npos || dot == 0) return false;
    NumberReader number(body.substr(0, dot));
    const auto move_no = number.next_int16();
    if (!move_no) return false;
    m.move_no = *move_no;
    body.remove_prefix(dot + 2);
    if (take(body, "W "))
      m.side = Side::White;
    else if (take(body, "B "))
      m.side = Side::Black;
    else
      return false;
    const auto brace = body.find(" {");
    if (brace == std::string_view::npos) return false;
    const auto note = parse_note(body.substr(brace + 1));
    if (!note) return false;
    m.notation = std::string(body.substr(0, brace));
    m.note = *note;
    part.moves.push_back(m);
    return true;
  }

  RecordedPart* open_part(const std::string& id) {
    const auto it = open_.find(id);
    return it == open_.end() ? nullptr : &parts[it->second];
  }

  std::map<std::string, std::size_t> open_;  // the part that each id's lines go to
};

// The moves' squares read for the part's board size and orientation; false when a part has no
// sound state or a move does not read.
bool read_squares(RecordedPart& part) {
  ReplayBoard board;
  if (!board.load_state(part.state)) return false;
  const BoardOrientation orientation = part_orientation(part, board.setup);
  for (RecordedMove& m : part.moves) {
    const auto move = parse_move_notation(orientation, m.notation);
    if (!move) return false;
    m.move = *move;
  }
  return true;
}

// A state with its clocks at 0: a resumed game's clock may have run on for a moment before its
// header was written, and that must not part it from the game it continues.
std::string without_clocks(GameSetup setup, GameRecord game) {
  game.game_seconds = 0;
  game.side_seconds = {};
  return state_text(setup, game);
}

// The state that the game's saved game holds after all of its moves so far, clocks at 0.
std::string end_state(const RecordedGame& game) {
  ReplayBoard board;
  std::string problem;
  if (!replay_game(game, game.move_count(), board, problem)) return "";
  return without_clocks(board.setup, board.record);
}

std::string start_state(const RecordedPart& part) {
  ReplayBoard board;
  if (!board.load_state(part.state)) return "";
  return without_clocks(board.setup, board.record);
}

// A part that took the game back into an earlier part: the game is cut back, and the part
// starts where it now stands. False when that position does not play.
bool continue_from(RecordedGame& game, const RecordReader::Cut& cut, RecordedPart& part) {
  RecordedGame cut_back = game;
  withdraw(cut_back, cut.standing, cut.note);
  ReplayBoard board;
  std::string problem;
  if (!replay_game(cut_back, cut_back.move_count(), board, problem)) return false;
  game = std::move(cut_back);
  part.state = state_text(board.setup, board.record);
  return true;
}

}  // namespace

std::string state_text(const GameSetup& setup, const GameRecord& game) {
  const std::string saved = write_saved_game(setup, game);
  std::string text;
  bool blank = true;
  for (char c : saved) {
    const bool separator = c == ' ' || c == '\r' || c == '\n';
    if (separator && !blank) text += ' ';
    if (!separator) text += c;
    blank = separator;
  }
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string result_code(int winner) {
  return winner == side_number(Side::White)   ? "1-0"
         : winner == side_number(Side::Black) ? "0-1"
                                              : "1/2-1/2";
}

std::string record_header(std::string_view id, const RecordPlayers& p, const GameSetup& setup,
                          const GameRecord& game) {
  std::string text = tag_line(id, "Game", std::to_string(p.game_no));
  text += tag_line(id, "Date", p.date);
  text += tag_line(id, "Board",
                   std::to_string(setup.board_rows) + "x" + std::to_string(setup.board_cols));
  text += tag_line(id, "Mode", mode_text(setup.game_mode));
  text += tag_line(id, "White", p.player[Side::White]);
  text += tag_line(id, "Black", p.player[Side::Black]);
  text += tag_line(id, "WhiteLineUp", line_up_text(setup, Side::White));
  text += tag_line(id, "BlackLineUp", line_up_text(setup, Side::Black));
  text += tag_line(id, "Shots", setup.backward_shots_ok ? "backward too" : "forward only");
  text += tag_line(id, "Orientation",
                   p.white_home_at_bottom ? "White at the bottom" : "White at the top");
  if (p.resumed) text += tag_line(id, "Resumed", "yes");
  text += tag_line(id, "Position", board_text(setup, game.game_board));
  text += tag_line(id, "State", state_text(setup, game));
  return text;
}

std::string record_move_line(std::string_view id, const BoardOrientation& board, int move_no,
                             Side side, const Move& move, const GameRecord& after) {
  return std::string(id) + " " + std::to_string(move_no) + ". " +
         (side == Side::White ? "W " : "B ") + move_notation(board, move) + " " + note_text(after) +
         "\n";
}

std::string record_player_line(std::string_view id, Side side, std::string_view player) {
  return tag_line(id, side == Side::White ? "White" : "Black", player);
}

std::string record_takeback_line(std::string_view id, int standing, const GameRecord& game) {
  return std::string(id) + " takeback " + std::to_string(standing) + " " + note_text(game) + "\n";
}

std::string record_saved_line(std::string_view id, const GameRecord& game) {
  return std::string(id) + " saved " + note_text(game) + "\n";
}

std::string record_result_line(std::string_view id, int winner, std::string_view text) {
  return std::string(id) + " result " + result_code(winner) + " \"" + std::string(text) + "\"\n";
}

int RecordedGame::move_count() const {
  int count = 0;
  for (const RecordedPart& part : parts) count += static_cast<int>(part.moves.size());
  return count;
}

std::string RecordedGame::tag(const std::string& name) const {
  for (const RecordedPart& part : parts)
    if (const auto it = part.tags.find(name); it != part.tags.end()) return it->second;
  return "";
}

RecordContents read_record(std::string_view text) {
  RecordReader reader;
  reader.read(text);
  RecordContents contents;
  contents.skipped_lines = reader.skipped;
  // Which game each part belongs to: a resumed part joins the latest unfinished game whose
  // end is the state it starts from; any other part starts a game of its own.
  std::vector<int> game_of(reader.parts.size(), -1);
  std::vector<bool> finished;
  for (std::size_t i = 0; i < reader.parts.size(); ++i) {
    RecordedPart& part = reader.parts[i];
    if (!read_squares(part)) {
      contents.skipped_lines += 1 + static_cast<int>(part.moves.size());
      continue;
    }
    int joined = -1;
    if (part.tags.count("Resumed") > 0) {
      const std::string start = start_state(part);
      for (int g = static_cast<int>(contents.games.size()) - 1; g >= 0 && joined < 0; --g)
        if (!finished[g] && end_state(contents.games[g]) == start) joined = g;
    }
    if (const auto& cut = reader.cuts[i];
        cut && (joined < 0 || !continue_from(contents.games[joined], *cut, part))) {
      // Taken back to before the part's start, with no earlier part to go back into.
      contents.skipped_lines += 1 + static_cast<int>(part.moves.size());
      continue;
    }
    if (joined < 0) {
      contents.games.push_back(RecordedGame{});
      finished.push_back(false);
      joined = static_cast<int>(contents.games.size()) - 1;
    }
    contents.games[joined].parts.push_back(part);
    game_of[i] = joined;
    // A result written by this part ends the game; results come after their part's lines.
    for (const RecordReader::Result& r : reader.results) {
      if (r.after_part == i + 1 && r.id == part.id) {
        contents.games[joined].winner = r.winner;
        contents.games[joined].result_text = r.text;
        finished[joined] = true;
      }
    }
  }
  return contents;
}

// ---- ReplayBoard ----

bool ReplayBoard::load_state(std::string_view state) {
  if (!read_saved_game(state, setup, record)) return false;
  rules.set_goal_rows();
  game.load_position();
  return true;
}

void ReplayBoard::start_new_game() {
  rules.set_goal_rows();
  rules.setup_kickoff(record.game_board);
  record.round_side = Side::Black;
  record.side_to_move = Side::Black;
  record.round_no = 0;
  record.move_no = 0;
  game.clear_history();
  record.draw_pending = false;
  record.draw_side = 0;
  record.draw_round = 0;
  record.game_seconds = 0;
  record.side_seconds = {};
  game.count_turn();
  game.compute_position_status();
}

bool ReplayBoard::play(const Move& m) {
  // The legality test looks at the puck's square only for a move onto the puck, while making
  // the move places the puck wherever it is given: a puck square on any other move would leave
  // a second puck on the board.
  const bool on_board = m.to_row >= 1 && m.to_row <= setup.board_rows && m.to_col >= 1 &&
                        m.to_col <= setup.board_cols;
  if (!on_board) return false;
  const int target = record.game_board.cell[m.to_row][m.to_col];
  if (target != kPuck && target != -kPuck && (m.puck_row != 0 || m.puck_col != 0)) return false;
  // A recorded move is checked here, once: the game plays only legal moves.
  if (!game.is_legal(m)) return false;
  game.commit_move(ChosenMove{m, 0});  // the value stays 0: nothing is announced
  record.side_to_move = opponent(record.side_to_move);
  game.count_turn();
  game.compute_position_status();
  return true;
}

bool ReplayBoard::over(Side& winner) {
  for (Side side : kBothSides) {
    if (record.side_status[side] == kWinScore) {
      winner = side;
      return true;
    }
  }
  if (record.side_mobility[record.side_to_move] < 1) {
    winner = opponent(record.side_to_move);
    return true;
  }
  return false;
}

void ReplayBoard::apply(const RecordNote& note) {
  record.game_seconds = note.game_seconds;
  record.side_seconds = note.side_seconds;
  record.draw_pending = note.draw_pending;
  record.draw_side = note.draw_side;
  record.draw_round = note.draw_round;
  record.draw_saved_count = note.draw_saved_count;
}

bool replay_game(const RecordedGame& game, int moves, ReplayBoard& board, std::string& problem) {
  if (game.parts.empty() || moves < 0 || moves > game.move_count()) {
    problem = "the game has no move " + std::to_string(moves);
    return false;
  }
  // The part that holds the position: the last one that starts at or before it.
  std::size_t part = 0;
  int before = 0;
  while (part + 1 < game.parts.size() &&
         before + static_cast<int>(game.parts[part].moves.size()) < moves) {
    before += static_cast<int>(game.parts[part].moves.size());
    ++part;
  }
  const RecordedPart& p = game.parts[part];
  if (!board.load_state(p.state)) {
    problem = "the recorded state of part " + std::to_string(part + 1) + " does not load";
    return false;
  }
  if (moves == before && p.saved_at_start) board.apply(*p.saved_at_start);
  for (int k = 0; k < moves - before; ++k) {
    const RecordedMove& m = p.moves[static_cast<std::size_t>(k)];
    if (m.side != board.record.side_to_move || !board.play(m.move)) {
      problem = "recorded move " + std::to_string(before + k + 1) + " (" + m.notation +
                ") cannot be played";
      return false;
    }
    board.apply(m.note);
  }
  return true;
}

}  // namespace gp

// The analysis tool's commands on game records and saved games: replay (a recorded position as
// a saved game that the game resumes), review (every move of a recorded game measured by the
// search, the turning points flagged) and hint (the computer's move for a saved game in the
// notation that the player types).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "rules/record_file.h"
#include "tools/analyse/analyse_tool.h"

namespace gp {

std::vector<AnalyseCommand> record_commands();

// The search's move and value for the side to move on the board (ply 0 loaded from the
// record); the move is missing when the side has none.
struct SearchVerdict {
  std::optional<Move> move;
  int value = 0;
};
SearchVerdict search_verdict(ReplayBoard& board, int level, int threads);

// A game record read from a file ("-": standard input); false with a message on err.
bool load_record(AnalyseSession& session, const std::string& file, RecordContents& contents,
                 std::ostream& err);

// A move as JSON: {"board": [fr,fc,tr,tc,pr,pc], "shown": "...", "typed": "..."}, the shown
// and typed forms for the given orientation.
void print_move_json(std::ostream& out, const BoardOrientation& board, const Move& move);
// A JSON string with quotes and backslashes escaped.
std::string json_string(const std::string& text);

}  // namespace gp

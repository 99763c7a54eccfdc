// The game record reader on any text: whatever it reads as a game can be played again to every
// one of its positions or is refused with a reason, and a position it plays to is a saved game
// that reads back as written.
#include <string>

#include "fuzz_check.h"
#include "rules/record_file.h"
#include "rules/saved_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gp;
  using namespace gp::fuzz;
  const RecordContents contents = read_record(as_text(data, size));
  for (const RecordedGame& game : contents.games) {
    require(!game.parts.empty(), "a game has a part");
    for (int k = 0; k <= game.move_count(); ++k) {
      ReplayBoard board;
      std::string problem;
      if (!replay_game(game, k, board, problem)) {
        require(!problem.empty(), "a replay that fails says why");
        break;
      }
      const std::string saved = write_saved_game(board.setup, board.record);
      GameSetup setup;
      GameRecord record;
      require(read_saved_game(saved, setup, record), "a replayed position reads back");
      require(write_saved_game(setup, record) == saved, "and is written the same again");
    }
  }
  return 0;
}

// The tally reader on any text: what it reads comes back the same through the writer.
#include <string>

#include "fuzz_check.h"
#include "shell/shared_state.h"
#include "shell/state_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gp;
  using namespace gp::fuzz;
  SharedState first;
  read_scores(as_text(data, size), first);
  SharedState second;
  read_scores(scores_text(first), second);
  require(second.match.match_score == first.match.match_score,
          "the tally read back is the tally written");
  return 0;
}

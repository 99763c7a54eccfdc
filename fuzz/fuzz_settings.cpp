// The settings reader on any text, for a colour and a monochrome display: every value it
// leaves is in range, and what it read comes back the same through the writer.
#include <string>

#include "fuzz_check.h"
#include "screen/palette.h"
#include "shell/shared_state.h"
#include "shell/state_files.h"

namespace gp::fuzz {
namespace {

bool same_settings(const SharedState& a, const SharedState& b) {
  return a.player_type == b.player_type && a.pause_secs == b.pause_secs && a.level == b.level &&
         a.white_side_colour == b.white_side_colour &&
         a.black_side_colour == b.black_side_colour && a.tie_colour == b.tie_colour;
}

bool in_range(const SharedState& s) {
  auto colour_ok = [](int c) { return c >= 1 && c <= 7; };
  return (s.player_type[1] == 1 || s.player_type[1] == 2) &&
         (s.player_type[2] == 1 || s.player_type[2] == 2) && s.pause_secs >= 0.1f &&
         s.pause_secs <= 9.9f && s.level >= 1 && s.level <= s.max_level &&
         colour_ok(s.white_side_colour) && colour_ok(s.black_side_colour) &&
         colour_ok(s.tie_colour);
}

void check(std::string_view text, bool colour_display) {
  SharedState first;
  first.colour_display = colour_display;
  first.level = 1;  // start-up's default before the settings are read
  const Palette palette = Palette::for_display(colour_display);
  read_settings(text, first, palette);
  require(in_range(first), "every setting read is in range");
  SharedState second;
  second.colour_display = colour_display;
  second.level = 1;
  read_settings(settings_text(first), second, palette);
  require(same_settings(first, second), "the settings read back are the settings written");
}

}  // namespace
}  // namespace gp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = gp::fuzz::as_text(data, size);
  gp::fuzz::check(text, true);
  gp::fuzz::check(text, false);
  return 0;
}

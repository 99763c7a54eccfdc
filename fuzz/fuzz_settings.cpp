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
  return a.players.player_type == b.players.player_type &&
         a.players.pause_secs == b.players.pause_secs && a.turn.level == b.turn.level &&
         a.display.white_side_colour == b.display.white_side_colour &&
         a.display.black_side_colour == b.display.black_side_colour &&
         a.display.tie_colour == b.display.tie_colour;
}

bool in_range(const SharedState& s) {
  auto colour_ok = [](int c) { return c >= 1 && c <= 7; };
  auto player_ok = [](PlayerType t) {
    return t == PlayerType::kKeyboard || t == PlayerType::kComputer;
  };
  return player_ok(s.players.player_type[Side::White]) &&
         player_ok(s.players.player_type[Side::Black]) && s.players.pause_secs >= 0.1f &&
         s.players.pause_secs <= 9.9f && s.turn.level >= 1 && s.turn.level <= s.run.max_level &&
         colour_ok(s.display.white_side_colour) && colour_ok(s.display.black_side_colour) &&
         colour_ok(s.display.tie_colour);
}

void check(std::string_view text, bool colour_display) {
  SharedState first;
  first.display.colour_display = colour_display;
  first.turn.level = 1;  // start-up's default before the settings are read
  const Palette palette = Palette::for_display(colour_display);
  read_settings(text, first, palette);
  require(in_range(first), "every setting read is in range");
  SharedState second;
  second.display.colour_display = colour_display;
  second.turn.level = 1;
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

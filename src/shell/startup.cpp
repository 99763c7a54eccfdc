#include "shell/startup.h"

#include <cmath>
#include <cstdint>

#include "screen/mouse.h"
#include "shell/title_screen.h"

#ifndef GRIDPUCK_VERSION
#define GRIDPUCK_VERSION "0"
#endif

namespace gp {

namespace {

std::string upper_case(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return out;
}

bool has_letter(std::string_view tail, char letter) {
  return tail.find(letter) != std::string_view::npos;
}

}  // namespace

std::string command_tail(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i] ? argv[i] : "";
  }
  return upper_case(tail);
}

StartupOptions parse_command_tail(std::string_view tail) {
  StartupOptions options;
  const std::size_t first = tail.find_first_not_of(' ');
  std::string text = upper_case(first == std::string_view::npos ? "" : tail.substr(first));
  // The tail ends at a carriage return or a zero byte.
  const std::size_t end = text.find_first_of(std::string_view("\r\0", 2));
  if (end != std::string::npos) text.resize(end);
  options.monochrome = has_letter(text, 'M');
  options.colour = has_letter(text, 'C');
  options.silent = has_letter(text, 'S');
  options.no_mouse = has_letter(text, 'D');
  options.alt_mono_glyphs = has_letter(text, 'A');
  options.tail = std::move(text);
  return options;
}

StartupOptions parse_command_line(int argc, const char* const* argv) {
  StartupOptions options = parse_command_tail(command_tail(argc, argv));
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i] ? argv[i] : "";
    if (arg == "--help") options.show_help = true;
    if (arg == "--version") options.show_version = true;
  }
  return options;
}

bool detect_colour(const StartupOptions& options, int terminal_colours, const char* no_color_env) {
  const bool no_color = no_color_env != nullptr && no_color_env[0] != '\0';
  bool colour = terminal_colours >= 8 && !no_color;
  if (options.monochrome) colour = false;
  if (options.colour) colour = true;
  return colour;
}

void detect_display_and_sound(const StartupOptions& options, int terminal_colours,
                              const char* no_color_env, bool& colour, bool& sound) {
  colour = detect_colour(options, terminal_colours, no_color_env);
  sound = !options.silent;
}

std::string usage_text() {
  return "Usage: gridpuck [SWITCHES]\n"
         "Hockey and soccer with queen-moving pieces on an 8-row board, for an 80x25 terminal.\n"
         "\n"
         "Switches are single letters anywhere in the arguments, in any case:\n"
         "  M  monochrome display\n"
         "  C  colour display (wins over M)\n"
         "  S  silent: no sound\n"
         "  D  no mouse\n"
         "  A  alternative monochrome glyphs for White's pieces\n"
         "\n"
         "  --help     show this text and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "NO_COLOR set to a non-empty value means monochrome unless C is given.\n";
}

std::string version_text() { return std::string("gridpuck ") + GRIDPUCK_VERSION + "\n"; }

void start_up(ShellConsole& console, const StartupOptions& options, const char* no_color_env,
              const std::function<void(ShellConsole&)>& install_handlers) {
  SharedState& s = console.state();
  TextScreen& screen = console.screen();
  // 1. A known screen; no event is handled yet.
  console.events().disable_all();
  screen.color(7, 0);
  screen.set_border(0);
  screen.clear();
  // 2. One random source for the run, seeded from the time of day.
  console.random().reseed(static_cast<std::uint64_t>(std::llround(console.time_of_day() * 1000)));
  // 3. Start-up flags.
  s.turn.debug_level = 0;
  s.run.clock_running = false;
  s.turn.quit_req = false;
  s.run.max_level = 9;
  // 4. Switches D and A.
  s.display.mouse_disabled = options.no_mouse;
  s.display.alt_mono_glyphs = options.alt_mono_glyphs;
  // 5. Display and sound.
  detect_display_and_sound(options, console.platform().colour_count(), no_color_env,
                           s.display.colour_display, s.display.sound_on);
  // 6, 7. The title screen, then the short title for the game header.
  show_title_screen(console, s.display.colour_display, s.display.sound_on, kLongTitle);
  s.run.title_text = std::string(kShortTitle);
  // 8. The mouse.
  mouse_init(console);
  // 9. The palette for this display.
  console.palette() = Palette::for_display(s.display.colour_display);
  // 10. The shell binds its handlers; they stay disabled until the first game starts.
  if (install_handlers) install_handlers(console);
}

}  // namespace gp

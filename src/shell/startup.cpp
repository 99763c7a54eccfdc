#include "shell/startup.h"

#include <cmath>
#include <cstdint>
#include <vector>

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

namespace {

bool is_option(std::string_view arg) { return !arg.empty() && arg.front() == '-'; }

// The arguments that are not options, as the letter test reads them.
std::vector<const char*> plain_words(int argc, const char* const* argv) {
  std::vector<const char*> words{argc > 0 ? argv[0] : "gridpuck"};
  for (int i = 1; i < argc; ++i) {
    if (argv[i] != nullptr && !is_option(argv[i])) words.push_back(argv[i]);
  }
  return words;
}

}  // namespace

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
  const std::vector<const char*> words = plain_words(argc, argv);
  StartupOptions options =
      parse_command_tail(command_tail(static_cast<int>(words.size()), words.data()));
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i] ? argv[i] : "";
    if (!is_option(arg)) continue;
    if (arg == "--help" || arg == "-h") {
      options.show_help = true;
    } else if (arg == "--version" || arg == "-V") {
      options.show_version = true;
    } else if (options.unknown_option.empty()) {
      options.unknown_option = std::string(arg);
    }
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
         "       gridpuck --help | -h | --version | -V\n"
         "Hockey and soccer on an 8-row board with queen-moving pieces, in 80x25 cells.\n"
         "\n"
         "Switches are single letters anywhere in the other arguments, in any case\n"
         "(\"gridpuck sd\" is silent and without mouse):\n"
         "  M  monochrome display\n"
         "  C  colour display (wins over M)\n"
         "  S  silent: no sound\n"
         "  D  no mouse\n"
         "  A  alternative monochrome glyphs for White's pieces\n"
         "\n"
         "  -h, --help     show this text and exit\n"
         "  -V, --version  show the version and exit\n"
         "Any other argument beginning with \"-\" is an unknown option (exit status 2).\n"
         "\n"
         "Environment:\n"
         "  NO_COLOR            non-empty: monochrome unless C is given\n"
         "  GRIDPUCK_DIR        directory of the state files (default: the current one)\n"
         "  GRIDPUCK_AUDIO      on: sound even over SSH; off: silence\n"
         "  GRIDPUCK_WAV        file: write all sound to this WAV file instead\n"
         "  GRIDPUCK_THREADS    1..64: threads of the computer's search\n"
         "  GRIDPUCK_PONDER     0: the computer does not think while you do\n"
         "  GRIDPUCK_DEBUG_LOG  file: append a time-stamped log of the run\n"
         "\n"
         "Files, in the state directory:\n"
         "  GRIDPUCK.SCR  the match tally\n"
         "  GRIDPUCK.SET  the settings\n"
         "  GRIDPUCK.TMP  the unfinished game\n"
         "The instructions GRIDPUCK.DOC are read from the current directory, else from\n"
         "../share/gridpuck beside the program's directory, else from beside the program.\n";
}

std::string version_text() { return std::string("gridpuck ") + GRIDPUCK_VERSION + "\n"; }

std::string unknown_option_text(std::string_view option) {
  return "gridpuck: unknown option " + std::string(option) + "\n" + usage_text();
}

void start_up(ShellConsole& console, const StartupOptions& options, const char* no_color_env,
              const std::function<void(ShellConsole&)>& install_handlers,
              const std::vector<std::string>& file_notices) {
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
  show_title_screen(console, s.display.colour_display, s.display.sound_on, kLongTitle,
                    file_notices);
  s.run.title_text = std::string(kShortTitle);
  // 8. The mouse.
  mouse_init(console);
  // 9. The palette for this display.
  console.palette() = Palette::for_display(s.display.colour_display);
  // 10. The shell binds its handlers; they stay disabled until the first game starts.
  if (install_handlers) install_handlers(console);
}

}  // namespace gp

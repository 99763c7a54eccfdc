/*
 * Turns the arguments, the option variables and the terminal's colour count into StartupOptions,
 * and from these sets up the first state of a run. parse_command_line separates options from
 * operands, sends the operands through command_tail and parse_command_tail for the letter test,
 * and then lets take_option fill in the option values. apply_option_environment fills gaps in that
 * result, so it belongs after parsing. start_up reads the finished record while it prepares the
 * screen, title, mouse and palette. Faults come back as text for the caller to show.
 */
#include "shell/startup.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/command_line.h"
#include "screen/mouse.h"
#include "shell/title_screen.h"

namespace gp {

namespace {

std::string upper_case(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Only the ASCII letters change, whatever the locale: 'a' is 97 and becomes 65, 'A'. Other
    // bytes, such as those of UTF-8 text, stay as they are.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return out;
}

bool has_letter(std::string_view tail, char letter) {
  return tail.find(letter) != std::string_view::npos;
}

}  // namespace

// Starts at 1 to leave out the program name. A null argument counts as empty but still gets its
// separating blank; the arguments "sd" and "a" give "SD A".
std::string command_tail(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i] ? argv[i] : "";
  }
  return upper_case(tail);
}

namespace {

// The game's options; the order is that of the enumeration below.
enum GameOption : std::size_t { kHelp, kVersion, kAssist, kRecord, kThink };
// GivenOption::spec is compared with the enumerators in take_option, so an entry's position here
// must equal its enumerator: "think" is at index 4, as kThink is. Adding or moving an option means
// changing both lists.
constexpr std::array<OptionSpec, 5> kGameOptions{{
    {"help", 'h', false},
    {"version", 'V', false},
    {"assist", 0, false},
    {"record", 0, true},
    {"think", 0, true},
}};

// A positive number of seconds up to a day ("5", "0.5"), for --think and its variable.
std::optional<double> parse_think_seconds(std::string_view text) {
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "5s" stops at the "s" and is refused, and so is an empty text.
  // from_chars skips no leading blanks and accepts no plus sign, so " 5" and "+5" fail too.
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
  // from_chars also reads "nan" and "inf". The test is written as a negation because every
  // comparison with a NaN is false, so a NaN is refused here; infinity fails the upper limit.
  if (!(value > 0 && value <= kMostThinkSeconds)) return std::nullopt;
  return value;
}

// Shared by the messages for the option and for its variable. The figure is spelled out, so it has
// to change together with kMostThinkSeconds.
constexpr const char* kThinkRange = "a number of seconds above 0, at most 86400";

// Sets the option that was given; the result is its fault, empty when there is none.
std::string take_option(StartupOptions& options, const GivenOption& given) {
  switch (given.spec) {
    case kHelp:
      options.show_help = true;
      break;
    case kVersion:
      options.show_version = true;
      break;
    case kAssist:
      options.assist = true;
      break;
    case kRecord:
      // An empty value would look the same as no --record at all, since an empty record_file means
      // that none was given.
      if (given.value.empty()) return "option --record needs a file name";
      options.record_file = given.value;
      break;
    case kThink:
      if (const auto seconds = parse_think_seconds(given.value)) {
        options.think_seconds = *seconds;
      } else {
        return "option --think needs " + std::string(kThinkRange) + ", not '" +
               printable_argument(given.value) + "'";
      }
      break;
    default:
      break;
  }
  return "";
}

}  // namespace

StartupOptions parse_command_tail(std::string_view tail) {
  StartupOptions options;
  const std::size_t first = tail.find_first_not_of(' ');
  // A tail of blanks alone has no first character to start from and becomes the empty string,
  // which sets no switch.
  std::string text = upper_case(first == std::string_view::npos ? "" : tail.substr(first));
  // The tail ends at a carriage return or a zero byte.
  const std::size_t end = text.find_first_of(std::string_view("\r\0", 2));
  if (end != std::string::npos) text.resize(end);
  // The letters are tested independently, so one word can set several switches: "cold" sets both C
  // and D. M and C may both be true here; detect_colour decides between them.
  options.monochrome = has_letter(text, 'M');
  options.colour = has_letter(text, 'C');
  options.silent = has_letter(text, 'S');
  options.no_mouse = has_letter(text, 'D');
  options.alt_mono_glyphs = has_letter(text, 'A');
  options.tail = std::move(text);
  return options;
}

StartupOptions parse_command_line(int argc, const char* const* argv) {
  const ParsedCommandLine parsed = parse_options(argc, argv, kGameOptions);
  // The operands are what the letter test reads, as if they alone had been typed.
  std::vector<const char*> words{argc > 0 ? argv[0] : "gridpuck"};
  // The pointers refer to strings owned by parsed.operands, which must stay alive and unchanged
  // until command_tail has copied the text.
  for (const std::string& operand : parsed.operands) words.push_back(operand.c_str());
  StartupOptions options =
      parse_command_tail(command_tail(static_cast<int>(words.size()), words.data()));
  // parse_command_tail returned a fresh record, so the parser's fault and the option values are
  // added only now.
  options.problem = parsed.problem;
  for (const GivenOption& given : parsed.options) {
    // The first fault wins. One found by the parser stops the loop before any option is taken; one
    // found by take_option leaves the options before it in force.
    if (!options.problem.empty()) break;
    options.problem = take_option(options, given);
  }
  return options;
}

// The command line has precedence: a variable is looked at only while its field still has the
// value that means "not given". A bad variable adds a notice and leaves the default, whereas a bad
// option sets problem.
std::vector<std::string> apply_option_environment(StartupOptions& options,
                                                  const OptionEnvironment& environment) {
  // A variable that is set but empty counts as unset and causes no notice.
  const auto is_set = [](const char* value) { return value != nullptr && value[0] != '\0'; };
  const auto named = [](std::string_view variable, const char* value) {
    return std::string(variable) + "=" + printable_argument(value);
  };
  std::vector<std::string> problems;
  if (!options.assist && is_set(environment.assist)) {
    const std::string_view value = environment.assist;
    if (value == "1") {
      options.assist = true;
    } else if (value != "0") {
      problems.push_back(named("GRIDPUCK_ASSIST", environment.assist) +
                         " is neither 1 nor 0; the assisted mode stays off");
    }
  }
  if (options.record_file.empty() && is_set(environment.record))
    options.record_file = environment.record;
  // Zero can stand for "not given" because parse_think_seconds accepts only values above 0.
  if (options.think_seconds == 0 && is_set(environment.think_seconds)) {
    if (const auto seconds = parse_think_seconds(environment.think_seconds)) {
      options.think_seconds = *seconds;
    } else {
      problems.push_back(named("GRIDPUCK_THINK_SECONDS", environment.think_seconds) + " is not " +
                         kThinkRange + "; the computer thinks without a limit");
    }
  }
  return problems;
}

bool detect_colour(const StartupOptions& options, int terminal_colours, const char* no_color_env) {
  const bool no_color = no_color_env != nullptr && no_color_env[0] != '\0';
  // NO_COLOR counts by being non-empty, so even "0" turns colour off. The two switches follow in
  // rising precedence: with 256 colours, NO_COLOR=1 and both M and C, the result goes from false
  // to false to true.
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

// The text is kept by hand. A change to kGameOptions, to the switch letters or to the limit on
// seconds must be repeated here.
std::string usage_text() {
  return "Usage: gridpuck [OPTION]... [SWITCHES]...\n"
         "Hockey and soccer on an 8-row board with queen-moving pieces, in 80x25 cells.\n"
         "\n"
         "Switches are single letters anywhere in the arguments that are not options,\n"
         "in any case (\"gridpuck sd\" is silent and without mouse):\n"
         "  M  monochrome display\n"
         "  C  colour display (wins over M)\n"
         "  S  silent: no sound\n"
         "  D  no mouse\n"
         "  A  alternative monochrome glyphs for White's pieces\n"
         "\n"
         "Options (an argument beginning with \"-\" is an option, never switches):\n"
         "  -h, --help           show this text and exit\n"
         "  -V, --version        show the version and exit\n"
         "      --assist         the assisted mode for learning players\n"
         "      --record FILE    append every game played to the record FILE\n"
         "      --think SECONDS  the computer plays its best move so far after SECONDS\n"
         "                       (above 0, at most 86400); by default the level alone\n"
         "                       fixes its effort\n"
         "  --                   end of the options: what follows is read for switches\n"
         "A value may also follow an equals sign (--think=5). An unknown option or a bad\n"
         "value is named on standard error, exit status 2.\n"
         "\n"
         "Environment:\n"
         "  NO_COLOR                non-empty: monochrome unless C is given\n"
         "  GRIDPUCK_DIR            the state files' directory (default: the current one)\n"
         "  GRIDPUCK_AUDIO          on: sound even over SSH; off: silence\n"
         "  GRIDPUCK_WAV            file: write all sound to this WAV file instead\n"
         "  GRIDPUCK_THREADS        1..64: threads of the computer's search\n"
         "  GRIDPUCK_PONDER         0: the computer does not think while you do\n"
         "  GRIDPUCK_DEBUG_LOG      file: append a time-stamped log of the run\n"
         "  GRIDPUCK_ASSIST         1: as --assist\n"
         "  GRIDPUCK_RECORD         file: as --record, when it is not given\n"
         "  GRIDPUCK_THINK_SECONDS  seconds: as --think, when it is not given\n"
         "  GRIDPUCK_NARRATE        file or fd:N: one line per event for a screen reader\n"
         "\n"
         "Files, in the state directory:\n"
         "  GRIDPUCK.SCR  the match tally\n"
         "  GRIDPUCK.SET  the settings\n"
         "  GRIDPUCK.TMP  the unfinished game\n"
         "The instructions GRIDPUCK.DOC are read from the current directory, else from\n"
         "../share/gridpuck beside the program's directory, else from beside the program.\n";
}

std::string version_text() { return program_version_text("gridpuck"); }

std::string command_line_problem_text(std::string_view problem) {
  return try_help_text("gridpuck", problem);
}

// The order of the steps matters. Display and sound are detected before the title screen, which is
// given both results, and the palette is chosen from the same detection. Handlers are installed
// last, when the state they may use is filled in. A ShutdownRequest thrown on the title screen
// skips everything after it, including the mouse and the handlers.
void start_up(ShellConsole& console, const StartupOptions& options, const char* no_color_env,
              const std::function<void(ShellConsole&)>& install_handlers,
              const std::vector<std::string>& file_notices) {
  SharedState& s = console.state();
  Canvas& canvas = console.canvas();
  Input& input = console.input();
  TextScreen& screen = canvas.screen();
  // A known screen; no event is handled yet.
  input.events().disable_all();
  // Colour and border are set before the clearing, so that the cleared screen starts from known
  // colours.
  screen.color(7, 0);
  screen.set_border(0);
  screen.clear();
  // One random source for the run, seeded from the time of day.
  console.random().reseed(static_cast<std::uint64_t>(std::llround(input.time_of_day() * 1000)));
  // Start-up flags.
  s.turn.debug_level = 0;
  s.run.clock_running = false;
  s.turn.quit_requested = false;
  s.run.max_level = 9;
  // Switches D and A.
  s.display.mouse_disabled = options.no_mouse;
  // These display switches are stored before mouse_init receives the same record further down.
  s.display.alt_mono_glyphs = options.alt_mono_glyphs;
  // Display and sound.
  detect_display_and_sound(options, console.platform().colour_count(), no_color_env,
                           s.display.colour_display, s.display.sound_on);
  // The title screen, then the short title for the game header.
  show_title_screen(canvas, input, console.random(), s.display.colour_display, s.display.sound_on,
                    kLongTitle, file_notices);
  // Set only after the title screen has returned, since that screen is passed the long title
  // directly.
  s.run.title_text = std::string(kShortTitle);
  // The mouse.
  mouse_init(input, s.display);
  // The palette for this display.
  canvas.palette() = Palette::for_display(s.display.colour_display);
  // The shell binds its handlers; they stay disabled until the first game starts.
  if (install_handlers) install_handlers(console);
}

}  // namespace gp

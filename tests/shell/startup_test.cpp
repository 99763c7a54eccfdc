/*
 * Checks the way from the command line to the title screen: arguments become StartupOptions,
 * environment values fill in what the options left open, the terminal's colour count settles the
 * display, and start_up puts the result into the shared state. The parsing tests are tables of
 * arguments and expected fields, passed through options_for. The title tests run on a fake
 * platform with its own clock, so a key must be scheduled before the title is shown, because the
 * call returns only once a key ends it. SpinnerWatch records the spinner cell while the title
 * waits, and frame_changes reduces that record to the frames a user would see.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "screen/screen_fixture.h"
#include "shell/title_screen.h"
#include "shell_fixture.h"

namespace gp::test {
namespace {

// Takes the arguments by value, so that putting the program name in front leaves the caller's
// table alone. Unlike the argv of a real main, the array has no null pointer after its last
// element, so the parser has to stop at the count.
StartupOptions options_for(std::vector<const char*> args) {
  args.insert(args.begin(), "gridpuck");
  return parse_command_line(static_cast<int>(args.size()), args.data());
}

// The arguments are joined with one blank between them, so "a" and "S" give "A S". A letter counts
// wherever it stands: WHISTLE turns on silent through its S and nothing else, as it holds no M, C,
// D or A.
TEST(CommandTail, ArgumentsAreJoinedUpperCasedAndTestedLetterByLetter) {
  struct Case {
    std::vector<const char*> args;
    const char* tail;
    // The expected switches, in the order monochrome, colour, silent, no_mouse, alt_mono_glyphs. M
    // and C may both be set here; detect_colour decides between them later.
    bool m, c, s, d, a;
  };
  const std::vector<Case> cases{
      {{}, "", false, false, false, false, false},
      {{"mc"}, "MC", true, true, false, false, false},
      {{"whistle"}, "WHISTLE", false, false, true, false, false},  // S inside a word
      {{"  ", "d"}, "D", false, false, false, true, false},        // leading blanks go
      {{"a", "S"}, "A S", false, false, true, false, true},
      {{"Sm"}, "SM", true, false, true, false, false},
  };
  for (const Case& c : cases) {
    const StartupOptions o = options_for(c.args);
    EXPECT_EQ(o.tail, c.tail);
    EXPECT_EQ(o.monochrome, c.m) << c.tail;
    EXPECT_EQ(o.colour, c.c) << c.tail;
    EXPECT_EQ(o.silent, c.s) << c.tail;
    EXPECT_EQ(o.no_mouse, c.d) << c.tail;
    EXPECT_EQ(o.alt_mono_glyphs, c.a) << c.tail;
    // The H in WHISTLE must not ask for help: only a real option does that.
    EXPECT_FALSE(o.show_help);
  }
}

TEST(CommandTail, EndsAtACarriageReturnOrZeroByte) {
  EXPECT_FALSE(parse_command_tail("S\rM").monochrome);
  EXPECT_TRUE(parse_command_tail("S\rM").silent);
  // The length is given because a view made from the plain literal would end at the zero byte, and
  // the parser would never see the A behind it.
  EXPECT_FALSE(parse_command_tail(std::string_view("D\0A", 3)).alt_mono_glyphs);
}

TEST(CommandLine, OptionsAreNeverReadAsLetters) {
  struct Case {
    std::vector<const char*> args;
    bool help, version;
    // Empty means that the line is accepted.
    const char* problem;
    const char* tail;  // what the letter test reads
  };
  const std::vector<Case> cases{
      {{"--help"}, true, false, "", ""},
      {{"-h"}, true, false, "", ""},
      {{"s", "--version"}, false, true, "", "S"},
      {{"-V"}, false, true, "", ""},
      {{"-hV"}, true, true, "", ""},                                    // grouped short options
      {{"--no-mouse"}, false, false, "unknown option --no-mouse", ""},  // not M, S and D
      {{"--helpme"}, false, false, "unknown option --helpme", ""},
      {{"-v", "-x"}, false, false, "unknown option -v", ""},  // the first unknown one is named
      {{"sd", "-H", "M"}, false, false, "unknown option -H", "SD M"},
      {{"-s"}, false, false, "unknown option -s", ""},
      {{"--help=yes"}, false, false, "option --help takes no value", ""},
      {{"-"}, false, false, "", "-"},  // an operand without letters
      // "--" ends the options: what follows is read for letters only.
      {{"m", "--", "-s", "--help"}, false, false, "", "M -S --HELP"},
      {{"--", "--"}, false, false, "", "--"},
      {{"--no\x1b]0;x\x07"}, false, false, "unknown option --no?]0;x?", ""},  // no raw escapes
  };
  for (const Case& c : cases) {
    const StartupOptions o = options_for(c.args);
    EXPECT_EQ(o.show_help, c.help) << c.args[0];
    EXPECT_EQ(o.show_version, c.version) << c.args[0];
    EXPECT_EQ(o.problem, c.problem) << c.args[0];
    // The tail counts only for an accepted line. In a row with a problem, such as the one with -H,
    // its tail column is not compared.
    if (o.problem.empty()) {
      EXPECT_EQ(o.tail, c.tail) << c.args[0];
    }
  }
  EXPECT_FALSE(options_for({"--no-mouse"}).no_mouse);
  EXPECT_TRUE(options_for({"sd"}).no_mouse);
  EXPECT_TRUE(options_for({"M"}).monochrome);
  // The same "-s" that is refused as an option in the table is an operand after "--", so its S
  // takes effect.
  EXPECT_TRUE(options_for({"--", "-s"}).silent);
}

// A value may follow as the next argument or after the first "=", so "--record=a=b" names the file
// "a=b". A missing value and an empty one are told apart: "--record" at the end needs a value,
// "--record=" needs a file name.
TEST(CommandLine, LongOptionsOfTheAdditionsTakeTheirValues) {
  struct Case {
    std::vector<const char*> args;
    bool assist;
    const char* record;
    // Zero stands for no thinking time given, which is free for that use because a time of 0 is
    // itself refused.
    double think;
    const char* problem;
  };
  const std::vector<Case> cases{
      {{}, false, "", 0, ""},
      {{"--assist"}, true, "", 0, ""},
      {{"--record", "games.txt"}, false, "games.txt", 0, ""},
      {{"--record=games.txt"}, false, "games.txt", 0, ""},
      {{"--record", "-s"}, false, "-s", 0, ""},  // a value may begin with "-"
      {{"--record=a=b"}, false, "a=b", 0, ""},
      {{"--think", "5"}, false, "", 5, ""},
      {{"--think=0.25", "--assist", "--record", "r"}, true, "r", 0.25, ""},
      {{"--think=86400"}, false, "", 86400, ""},
      {{"--record"}, false, "", 0, "option --record needs a value"},
      {{"--record="}, false, "", 0, "option --record needs a file name"},
      {{"--assist=1"}, false, "", 0, "option --assist takes no value"},
      {{"--think"}, false, "", 0, "option --think needs a value"},
  };
  for (const Case& c : cases) {
    const StartupOptions o = options_for(c.args);
    // The first row has no arguments, so args[0] may not be read without this test.
    const std::string args = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(o.problem, c.problem) << args;
    if (!o.problem.empty()) continue;
    EXPECT_EQ(o.assist, c.assist) << args;
    EXPECT_EQ(o.record_file, c.record) << args;
    EXPECT_EQ(o.think_seconds, c.think) << args;
  }
  // The letter switches stay as they are beside the long options.
  const StartupOptions o = options_for({"--think", "5", "ms"});
  EXPECT_TRUE(o.monochrome && o.silent);
  // The 5 was used up as the value of --think and so must not turn up in the tail.
  EXPECT_EQ(o.tail, "MS");
}

// The accepted range runs from just above 0 up to and including 86400, which the table above
// accepts, while 86401 fails here. The whole text must be the number, so "5s" and " 5" are
// refused, as are nan, inf and 1e999, which is too large for a double.
TEST(CommandLine, AThinkingTimeThatIsNotAPositiveNumberIsRefused) {
  for (const char* bad : {"0", "-1", "abc", "5s", " 5", "", "nan", "inf", "1e999", "86401"}) {
    const std::string arg = std::string("--think=") + bad;
    const StartupOptions o = options_for({arg.c_str()});
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and leaves the rest of the message free.
    EXPECT_EQ(o.problem.rfind("option --think needs a number of seconds above 0", 0), 0u)
        << bad << ": " << o.problem;
    // The problem has to stay on one line, since command_line_problem_text adds the line ends
    // itself.
    EXPECT_EQ(o.problem.find('\n'), std::string::npos) << bad;
    EXPECT_EQ(o.think_seconds, 0) << bad;
  }
}

TEST(OptionEnvironment, AppliesWhereTheOptionIsAbsent) {
  struct Case {
    std::vector<const char*> args;
    // The values for assist, record and think, in that order; a null pointer stands for a variable
    // that is not set.
    OptionEnvironment env;
    bool assist;
    const char* record;
    double think;
    const char* problem;  // the start of the one line said, if any
  };
  const std::vector<Case> cases{
      {{}, {}, false, "", 0, nullptr},
      {{}, {"1", "r.txt", "2.5"}, true, "r.txt", 2.5, nullptr},
      {{}, {"0", "", ""}, false, "", 0, nullptr},  // empty is unset
      {{"--assist"}, {"0", nullptr, nullptr}, true, "", 0, nullptr},
      {{"--record=mine", "--think=7"}, {nullptr, "env", "3"}, false, "mine", 7, nullptr},
      {{}, {"yes", nullptr, nullptr}, false, "", 0, "GRIDPUCK_ASSIST=yes is neither 1 nor 0"},
      {{}, {nullptr, nullptr, "0"}, false, "", 0, "GRIDPUCK_THINK_SECONDS=0 is not"},
      {{}, {nullptr, nullptr, "fast"}, false, "", 0, "GRIDPUCK_THINK_SECONDS=fast is not"},
      {{"--think=4"}, {nullptr, nullptr, "fast"}, false, "", 4, nullptr},  // not even read
  };
  for (const Case& c : cases) {
    StartupOptions o = options_for(c.args);
    // Must come after parsing, because a field set on the command line wins: --think=7 stays 7
    // against an environment value of 3. A bad value that is needed leaves the field at its
    // default and adds one line to the result; a bad value behind a given option adds none.
    const std::vector<std::string> problems = apply_option_environment(o, c.env);
    const std::string which = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(o.assist, c.assist) << which;
    EXPECT_EQ(o.record_file, c.record) << which;
    EXPECT_EQ(o.think_seconds, c.think) << which;
    if (c.problem == nullptr) {
      // The message is built only when the check fails, so front() is never called on an empty
      // list.
      EXPECT_TRUE(problems.empty()) << which << ": " << problems.front();
    } else {
      // Stops the test here if the list is empty, as the next line reads its first element.
      ASSERT_EQ(problems.size(), 1u) << which;
      EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
    }
  }
}

TEST(CommandLine, HelpNamesTheOptionsTheEnvironmentAndTheFiles) {
  const std::string help = usage_text();
  for (const char* word : {"Usage: gridpuck",  "-h, --help",      "-V, --version",
                           "--assist",         "--record FILE",   "--think SECONDS",
                           "--think=5",        "  --  ",          "NO_COLOR",
                           "GRIDPUCK_DIR",     "GRIDPUCK_AUDIO",  "GRIDPUCK_WAV",
                           "GRIDPUCK_THREADS", "GRIDPUCK_PONDER", "GRIDPUCK_DEBUG_LOG",
                           "GRIDPUCK_ASSIST",  "GRIDPUCK_RECORD", "GRIDPUCK_THINK_SECONDS",
                           "GRIDPUCK_NARRATE", "GRIDPUCK.SCR",    "GRIDPUCK.SET",
                           "GRIDPUCK.TMP",     "GRIDPUCK.DOC",    "../share/gridpuck"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
  // Walks the text line by line, with end on the newline, so end - start is the length without it.
  // The walk relies on a newline closing the last line too.
  for (std::size_t start = 0, end = 0; start < help.size(); start = end + 1) {
    end = help.find('\n', start);
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
  }
  EXPECT_EQ(command_line_problem_text("unknown option --x"),
            "gridpuck: unknown option --x\nTry 'gridpuck -h' for more information.\n");
}

// The second argument is the number of colours the terminal offers, the third the value of
// NO_COLOR. C outranks everything else, even M, a count of 0 and NO_COLOR; M and a non-empty
// NO_COLOR each turn colour off on a terminal with 256.
TEST(DetectColour, TerminalNoColorAndSwitches) {
  const StartupOptions none = parse_command_tail("");
  EXPECT_TRUE(detect_colour(none, 256, nullptr));
  EXPECT_TRUE(detect_colour(none, 8, nullptr));
  EXPECT_FALSE(detect_colour(none, 2, nullptr));
  EXPECT_TRUE(detect_colour(none, 256, ""));  // set but empty: ignored
  EXPECT_FALSE(detect_colour(none, 256, "1"));
  EXPECT_FALSE(detect_colour(parse_command_tail("m"), 256, nullptr));
  EXPECT_TRUE(detect_colour(parse_command_tail("c"), 0, "1"));  // C still forces colour
  EXPECT_TRUE(detect_colour(parse_command_tail("mc"), 0, nullptr));

  bool colour = false, sound = false;
  detect_display_and_sound(parse_command_tail("s"), 256, nullptr, colour, sound);
  EXPECT_TRUE(colour);
  EXPECT_FALSE(sound);
}

// A fake platform that notes the spinner cell at every pass of a waiting loop.
class SpinnerWatch : public FakePlatform {
 public:
  // The cell is noted before the base class handles the pass, so it is what the waiting loop had
  // just drawn. Every pass adds an entry, repeats and blanks included.
  void idle(const TextScreen& screen) override {
    frames.push_back(screen.cell(kSpinnerRow, kSpinnerCol));
    FakePlatform::idle(screen);
  }
  std::vector<Cell> frames;
};

class TitleScreenTest : public ShellUiTest<SpinnerWatch> {
 protected:
  TitleScreenTest() { platform.set_idle_limit(20000); }
  std::string row(int r) const { return screen_rows(screen)[r - 1]; }
  // The distinct spinner frames in the order they appeared, once the prompt was up.
  std::vector<Cell> frame_changes() const {
    std::vector<Cell> out;
    for (const Cell& c : platform.frames) {
      if (c.ch == ' ') continue;
      if (out.empty() || !(out.back() == c)) out.push_back(c);
    }
    return out;
  }
};

TEST_F(TitleScreenTest, ColourScreenShowsTitleNoticesAndPrompt) {
  // The key comes at 1.5 seconds, after the notices; one pressed at 0.5 would be thrown away and
  // the title would go on waiting.
  platform.push_key_at(1.5, Key(' '));
  show_title_screen(canvas, input, random, true, true, kLongTitle);
  // The title gains a closing point and blanks up to column 80: n characters, the point and 79 - n
  // blanks. A title that already ends with a point gets no second one, as the monochrome test
  // shows.
  EXPECT_EQ(row(1), (std::string(kLongTitle) + ".").append(80 - kLongTitle.size() - 1, ' '));
  for (int i = 0; i < 3; ++i) {
    const std::string notice(kNoticeLines[static_cast<std::size_t>(i)]);
    EXPECT_EQ(row(2 + i), notice + std::string(80 - notice.size(), ' '));
  }
  EXPECT_EQ(row(5), std::string(80, ' '));
  EXPECT_EQ(row(6).substr(0, 25), "PRESS SPACE BAR TO BEGIN-");
  EXPECT_NE(row(6)[25], ' ') << "the spinner sits at column 26";
  EXPECT_EQ(row(6).substr(26), std::string(54, ' '));
  for (int r = 7; r <= 25; ++r) EXPECT_EQ(row(r), std::string(80, ' ')) << r;
  EXPECT_EQ(screen.cell(1, 1).attr, make_attr(14, 1));
  EXPECT_EQ(screen.cell(25, 80).attr, make_attr(14, 1));
  EXPECT_EQ(screen.border(), 1);
  EXPECT_EQ(platform.tone_frequencies(), (std::vector<double>{50, 0}));
  EXPECT_FALSE(kShortTitle.find("HOCKEY") == std::string_view::npos);
}

TEST(TitleNotices, AgreeWithTheMitLicence) {
  EXPECT_EQ(kNoticeLines[0],
            "COPYRIGHT (C) 2026 THE GRIDPUCK DEVELOPERS. FREE SOFTWARE, MIT LICENCE.");
  for (std::string_view line : kNoticeLines) {
    EXPECT_EQ(line.find("ALL RIGHTS RESERVED"), std::string_view::npos) << line;
    EXPECT_LT(line.size(), 80u) << "a full row would wrap onto the next notice";
  }
}

TEST_F(TitleScreenTest, MonochromeSilentScreen) {
  // Any key will do, although the prompt names the space bar.
  platform.push_key_at(1.5, Key('q'));
  show_title_screen(canvas, input, random, false, false, "ENDS WITH A POINT.");
  EXPECT_EQ(row(1).substr(0, 19), "ENDS WITH A POINT. ");
  EXPECT_EQ(screen.cell(1, 1).attr, make_attr(7, 0));
  EXPECT_EQ(screen.border(), 0);
  EXPECT_TRUE(platform.sound_log().empty());
  // Without colour the spinner keeps the attribute of the text instead of changing colours.
  for (const Cell& c : frame_changes()) EXPECT_EQ(c.attr, make_attr(7, 0));
}

TEST_F(TitleScreenTest, KeyDuringTheNoticesIsDiscarded) {
  platform.push_key_at(0.5, Key('x'));
  platform.push_key_at(2.5, Key('y'));
  show_title_screen(canvas, input, random, true, true, kLongTitle);
  // Had the key from 0.5 seconds stayed in the queue, it would have ended the title before 2.5.
  // The upper limit shows that the second key is noticed promptly.
  EXPECT_GE(platform.now(), 2.5);
  EXPECT_LT(platform.now(), 2.7);
  EXPECT_EQ(platform.keys_waiting(), 0u);
}

TEST_F(TitleScreenTest, SpinnerCyclesAbout18FramesASecondInBrightColours) {
  platform.push_key_at(3.0, Key(' '));
  show_title_screen(canvas, input, random, true, true, kLongTitle);
  const std::vector<Cell> frames = frame_changes();
  // The spinner runs for about 2 of the 3 seconds, and 2 times 18.2 is about 36 frames, hence the
  // limits of 30 and 40. This one must stop the test, because frames[0] is read below.
  ASSERT_GE(frames.size(), 30u);
  EXPECT_LE(frames.size(), 40u);  // about 2 seconds at 18.2 a second
  const std::string cycle{'/', '\\', '\xB3', '\xC4'};
  // The spinner may begin anywhere in its cycle; only the order from there on is fixed. Starting
  // at index 2, the frames must follow 2, 3, 0, 1.
  std::size_t start = cycle.find(static_cast<char>(frames[0].ch));
  ASSERT_NE(start, std::string::npos);
  std::set<int> colours;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(static_cast<char>(frames[i].ch), cycle[(start + i) % 4]) << i;
    const int fg = attr_foreground(frames[i].attr);
    EXPECT_GE(fg, 9);
    EXPECT_LE(fg, 15);
    EXPECT_EQ(attr_background(frames[i].attr), 1);
    colours.insert(fg);
  }
  EXPECT_GE(colours.size(), 4u);
}

TEST_F(TitleScreenTest, StartUpSetsFlagsRunsTheTitleAndInstallsHandlers) {
  platform.set_colour_count(2);
  // These two begin with values that start_up has to clear, so the checks below show that it
  // resets them and does not merely leave them alone.
  state.turn.quit_requested = true;
  state.turn.debug_level = 2;
  platform.push_key_at(1.5, Key(' '));
  bool installed = false;
  // The callback only notes that it was called and with which console. It enables no events, so
  // the last checks show that start_up itself leaves the event keys and the clock off.
  start_up(console, parse_command_tail("sda"), nullptr, [&](Console& c) {
    installed = true;
    EXPECT_EQ(&c, &console);
  });
  EXPECT_TRUE(installed);
  EXPECT_FALSE(state.display.colour_display);
  EXPECT_FALSE(state.display.sound_on);
  EXPECT_TRUE(state.display.mouse_disabled);
  EXPECT_TRUE(state.display.alt_mono_glyphs);
  EXPECT_FALSE(state.turn.quit_requested);
  EXPECT_EQ(state.turn.debug_level, 0);
  EXPECT_EQ(state.run.max_level, 9);
  EXPECT_FALSE(state.run.clock_running);
  EXPECT_EQ(state.run.title_text, std::string(kShortTitle));
  EXPECT_FALSE(platform.mouse_was_reset());
  // With 2 colours, and no C among the switches, the monochrome palette is chosen, in which red is
  // 7 and yellow 15.
  EXPECT_EQ(canvas.palette().red, 7);
  EXPECT_EQ(canvas.palette().yellow, 15);
  for (const Key key : Events::kEventKeys) EXPECT_FALSE(events.key_enabled(key));
  EXPECT_FALSE(events.clock_enabled());
}

}  // namespace
}  // namespace gp::test

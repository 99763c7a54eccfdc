#include "shell/startup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "screen/screen_fixture.h"
#include "shell/title_screen.h"

namespace gp::testing {
namespace {

StartupOptions options_for(std::vector<const char*> args) {
  args.insert(args.begin(), "gridpuck");
  return parse_command_line(static_cast<int>(args.size()), args.data());
}

TEST(CommandTail, ArgumentsAreJoinedUpperCasedAndTestedLetterByLetter) {
  struct Case {
    std::vector<const char*> args;
    const char* tail;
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
    EXPECT_FALSE(o.show_help);
  }
}

TEST(CommandTail, EndsAtACarriageReturnOrZeroByte) {
  EXPECT_FALSE(parse_command_tail("S\rM").monochrome);
  EXPECT_TRUE(parse_command_tail("S\rM").silent);
  EXPECT_FALSE(parse_command_tail(std::string_view("D\0A", 3)).alt_mono_glyphs);
}

TEST(CommandLine, OptionsAreNeverReadAsLetters) {
  struct Case {
    std::vector<const char*> args;
    bool help, version;
    const char* unknown;
    const char* tail;  // what the letter test reads
  };
  const std::vector<Case> cases{
      {{"--help"}, true, false, "", ""},
      {{"-h"}, true, false, "", ""},
      {{"s", "--version"}, false, true, "", "S"},
      {{"-V"}, false, true, "", ""},
      {{"--no-mouse"}, false, false, "--no-mouse", ""},  // not M, S and D
      {{"--helpme"}, false, false, "--helpme", ""},
      {{"-v", "-x"}, false, false, "-v", ""},  // the first unknown one is named
      {{"-"}, false, false, "-", ""},
      {{"sd", "-H", "M"}, false, false, "-H", "SD M"},
  };
  for (const Case& c : cases) {
    const StartupOptions o = options_for(c.args);
    EXPECT_EQ(o.show_help, c.help) << c.args[0];
    EXPECT_EQ(o.show_version, c.version) << c.args[0];
    EXPECT_EQ(o.unknown_option, c.unknown) << c.args[0];
    EXPECT_EQ(o.tail, c.tail) << c.args[0];
  }
  EXPECT_TRUE(options_for({"--no-mouse"}).no_mouse == false);
  EXPECT_TRUE(options_for({"sd"}).no_mouse);
  EXPECT_TRUE(options_for({"M"}).monochrome);
}

TEST(CommandLine, HelpNamesTheOptionsTheEnvironmentAndTheFiles) {
  const std::string help = usage_text();
  for (const char* word : {"Usage: gridpuck", "-h, --help", "-V, --version", "NO_COLOR",
                           "GRIDPUCK_DIR", "GRIDPUCK_AUDIO", "GRIDPUCK_WAV", "GRIDPUCK_THREADS",
                           "GRIDPUCK_PONDER", "GRIDPUCK_DEBUG_LOG", "GRIDPUCK.SCR", "GRIDPUCK.SET",
                           "GRIDPUCK.TMP", "GRIDPUCK.DOC", "../share/gridpuck"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
  for (std::size_t start = 0, end = 0; start < help.size(); start = end + 1) {
    end = help.find('\n', start);
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
  }
  EXPECT_EQ(unknown_option_text("--x").rfind("gridpuck: unknown option --x\nUsage: gridpuck", 0),
            0u);
  EXPECT_NE(version_text().find("gridpuck "), std::string::npos);
}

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
  void idle(const TextScreen& screen) override {
    frames.push_back(screen.cell(kSpinnerRow, kSpinnerCol));
    FakePlatform::idle(screen);
  }
  std::vector<Cell> frames;
};

class TitleScreenTest : public UiTest<SpinnerWatch> {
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
  platform.push_key_at(1.5, Key(' '));
  show_title_screen(console, true, true, kLongTitle);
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
  platform.push_key_at(1.5, Key('q'));
  show_title_screen(console, false, false, "ENDS WITH A POINT.");
  EXPECT_EQ(row(1).substr(0, 19), "ENDS WITH A POINT. ");
  EXPECT_EQ(screen.cell(1, 1).attr, make_attr(7, 0));
  EXPECT_EQ(screen.border(), 0);
  EXPECT_TRUE(platform.sound_log().empty());
  for (const Cell& c : frame_changes()) EXPECT_EQ(c.attr, make_attr(7, 0));
}

TEST_F(TitleScreenTest, KeyDuringTheNoticesIsDiscarded) {
  platform.push_key_at(0.5, Key('x'));
  platform.push_key_at(2.5, Key('y'));
  show_title_screen(console, true, true, kLongTitle);
  EXPECT_GE(platform.now(), 2.5);
  EXPECT_LT(platform.now(), 2.7);
  EXPECT_EQ(platform.keys_waiting(), 0u);
}

TEST_F(TitleScreenTest, SpinnerCyclesAbout18FramesASecondInBrightColours) {
  platform.push_key_at(3.0, Key(' '));
  show_title_screen(console, true, true, kLongTitle);
  const std::vector<Cell> frames = frame_changes();
  ASSERT_GE(frames.size(), 30u);
  EXPECT_LE(frames.size(), 40u);  // about 2 seconds at 18.2 a second
  const std::string cycle{'/', '\\', '\xB3', '\xC4'};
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
  state.turn.quit_req = true;
  state.turn.debug_level = 2;
  platform.push_key_at(1.5, Key(' '));
  bool installed = false;
  start_up(console, parse_command_tail("sda"), nullptr, [&](Console& c) {
    installed = true;
    EXPECT_EQ(&c, &console);
  });
  EXPECT_TRUE(installed);
  EXPECT_FALSE(state.display.colour_display);
  EXPECT_FALSE(state.display.sound_on);
  EXPECT_TRUE(state.display.mouse_disabled);
  EXPECT_TRUE(state.display.alt_mono_glyphs);
  EXPECT_FALSE(state.turn.quit_req);
  EXPECT_EQ(state.turn.debug_level, 0);
  EXPECT_EQ(state.run.max_level, 9);
  EXPECT_FALSE(state.run.clock_running);
  EXPECT_EQ(state.run.title_text, std::string(kShortTitle));
  EXPECT_FALSE(platform.mouse_was_reset());
  EXPECT_EQ(console.palette().red, 7);
  EXPECT_EQ(console.palette().yellow, 15);
  for (int e = 1; e <= Events::kKeyEventCount; ++e) EXPECT_FALSE(events.key_enabled(e));
  EXPECT_FALSE(events.clock_enabled());
}

}  // namespace
}  // namespace gp::testing

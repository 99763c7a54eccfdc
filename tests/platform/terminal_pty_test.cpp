// The real terminal platform on a pseudo-terminal: what a user's terminal would receive and
// send, without a user. Each wait is bounded and ends as soon as the bytes are there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal_platform.h"
#include "platform/terminfo_query.h"
#include "platform/text_screen.h"
#include "temp_path.h"

namespace gp::test {
namespace {

// Everything the terminal on the master side has been sent so far.
std::string drain_terminal(int master) {
  std::string out;
  char buffer[4096];
  pollfd fd{master, POLLIN, 0};
  // The zero timeout takes only what is already waiting, so this never blocks. A hang-up without
  // data leaves POLLIN unset and ends the loop.
  while (::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

// Each test gets an open platform on the slave side and plays the user's terminal on the master
// side. Tests change screen_, call idle() to have it drawn, then look at the bytes that reached
// the master.
class PtyTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
    // program.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(::grantpt(master_), 0);
    ASSERT_EQ(::unlockpt(master_), 0);
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
    // The size is set before the platform opens, so it starts at 25 rows by 80 columns, the
    // smallest size at which the screen is shown.
    resize(25, 80);
    TerminalOptions options;
    options.input_fd = slave_;
    options.output_fd = slave_;
    options.term = "xterm-256color";
    // Signal handlers belong to the whole process, so only the tests built on SignalledTerminal
    // install them.
    options.install_signal_handlers = false;
    options.quiet_stderr = false;
    options.audio = false;
    std::string error;
    platform_ = open_terminal_platform(error, options);
    ASSERT_NE(platform_, nullptr) << error;
    screen_.color(7, 1);
    screen_.clear();
    screen_.print("HELLO FROM THE MODEL");
  }
  // This runs even when an assertion in SetUp() failed, hence the checks for a null platform and
  // for descriptors still at -1. The platform goes first because it uses the slave descriptor.
  void TearDown() override {
    if (platform_) platform_->end();
    platform_.reset();
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }

  // The platform takes up a new size while it runs, so a test has to go on idling after this call
  // before it looks at the effect.
  void resize(int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ::ioctl(master_, TIOCSWINSZ, &size);
  }
  // Everything the terminal has been sent so far.
  std::string drain() { return drain_terminal(master_); }
  // Idles until the terminal has been sent text (at most about a second).
  std::string idle_until_output_has(const std::string& text) {
    // Output is collected over all rounds, so text split between two drains is still found. After
    // a timeout the caller gets what came so far and must check it itself.
    std::string out;
    for (int i = 0; i < 200 && out.find(text) == std::string::npos; ++i) {
      platform_->idle(screen_);
      out += drain();
    }
    return out;
  }
  // Bytes written to the master arrive as input on the slave. A failed assertion here leaves only
  // this helper, not the calling test.
  void type(const std::string& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // The next key read, idling until one comes (at most about a second).
  Key next_key() {
    // The keyboard is asked before idling, so keys typed together come out one per call without
    // delay. Draining keeps the terminal's output from piling up while waiting.
    for (int i = 0; i < 200; ++i) {
      const Key key = platform_->keyboard().read_key();
      if (!key.empty()) return key;
      platform_->idle(screen_);
      drain();
    }
    return key::kNone;
  }

  int master_ = -1;
  int slave_ = -1;
  std::unique_ptr<TerminalPlatform> platform_;
  TextScreen screen_;
};

TEST_F(PtyTerminal, DrawsTheModelAndPutsTheCursorWhereTheModelHasIt) {
  const std::string out = idle_until_output_has("HELLO FROM THE MODEL");
  EXPECT_NE(out.find("HELLO FROM THE MODEL"), std::string::npos);
  // Nothing is printed here, so the wait is for the cursor movement alone. The sequence has row
  // before column, both counted from 1 as in locate().
  screen_.locate(10, 30);
  const std::string moved = idle_until_output_has("\x1b[10;30H");
  EXPECT_NE(moved.find("\x1b[10;30H"), std::string::npos);
}

TEST_F(PtyTerminal, TooSmallShowsTheNoticeThenTheWholeModelComesBack) {
  idle_until_output_has("HELLO");
  resize(20, 60);
  EXPECT_NE(idle_until_output_has("needs at least 80 columns").find("needs at least 80 columns"),
            std::string::npos);
  EXPECT_EQ(platform_->terminal_cols(), 60);
  // The model changes while only the notice is on show, and the change must not be lost.
  screen_.locate(2, 1);
  screen_.print("CHANGED MEANWHILE");
  resize(25, 80);
  const std::string out = idle_until_output_has("CHANGED MEANWHILE");
  // This text had already been sent before the shrink, so finding it again shows that the whole
  // screen is redrawn and not just the changed row.
  EXPECT_NE(out.find("HELLO FROM THE MODEL"), std::string::npos);
  EXPECT_NE(out.find("CHANGED MEANWHILE"), std::string::npos);
}

TEST_F(PtyTerminal, ScreenIsHiddenExactlyWhileTheNoticeShows) {
  idle_until_output_has("HELLO");
  EXPECT_TRUE(platform_->screen_visible());
  struct Size {
    int rows, cols;
    bool visible;
  };
  // One row short, one column short, an exact fit and a larger terminal: either dimension alone is
  // enough to hide the screen.
  for (const Size& size :
       {Size{24, 80, false}, Size{25, 79, false}, Size{25, 80, true}, Size{40, 120, true}}) {
    resize(size.rows, size.cols);
    // Until the platform has noticed the new size, screen_visible() would still answer for the old
    // one, so the loop waits for both dimensions to match.
    auto resized = [&] {
      return platform_->terminal_rows() == size.rows && platform_->terminal_cols() == size.cols;
    };
    for (int i = 0; i < 50 && !resized(); ++i) platform_->idle(screen_);
    EXPECT_EQ(platform_->screen_visible(), size.visible) << size.rows << "x" << size.cols;
  }
}

TEST_F(PtyTerminal, KeysArriveAsPcKeysWhateverTheirForm) {
  type("\x1bOP");  // xterm F1
  EXPECT_EQ(next_key(), key::kF1);
  type("\x1b[[E");  // Linux console F5
  EXPECT_EQ(next_key(), key::function(5));
  // The literal is split because a hex escape takes every hex digit that follows: "\x1b2" would be
  // read as one number, not as ESC and 2.
  type(
      "\x1b"
      "2");  // Alt+2
  EXPECT_EQ(next_key(), key::function(2));
  // All three bytes are typed at once and must come out in order, one per read. Byte 0x7f, which
  // many terminals send for Backspace, becomes '\b'.
  type("\x03\x7f\r");  // raw mode: Ctrl+C is a key, not a signal
  EXPECT_EQ(next_key(), Key('\x03'));
  EXPECT_EQ(next_key(), Key('\b'));
  EXPECT_EQ(next_key(), Key('\r'));
  // Having been delivered as a key, Ctrl+C must not count as a stop as well.
  EXPECT_EQ(platform_->outside_stop(), OutsideStop::kNone);
}

TEST_F(PtyTerminal, MouseClicksArriveRawEvenOnTheLegend) {
  screen_.locate(25, 1);
  screen_.print("F1=QUIT ");
  idle_until_output_has("F1=QUIT");
  EXPECT_EQ(platform_->mouse().reset(), 3);
  // Output up to the legend has already been drained, so this looks for a request for click
  // reports sent after reset().
  EXPECT_NE(idle_until_output_has("\x1b[?1000h").find("\x1b[?1000h"), std::string::npos);
  // A report holds button, column and row, counted from 1; a final M is a press and m a release.
  // Column 3, row 25 becomes x = 2 * 8 = 16 and y = 24 * 8 = 192.
  type("\x1b[<0;3;25M\x1b[<0;3;25m");  // on "F1=QUIT": the shell, not the platform, reads it
  MouseState state{};
  for (int i = 0; i < 200 && state.buttons == 0; ++i) {
    platform_->idle(screen_);
    state = platform_->mouse().state();
  }
  EXPECT_EQ(state, (MouseState{1, 2 * 8, 24 * 8}));
  // Press and release arrived together, yet each call to state() gives out one of them, so a quick
  // click is not lost between two polls.
  EXPECT_EQ(platform_->mouse().state(), (MouseState{0, 2 * 8, 24 * 8}));
  // The click on the legend must not turn into an F1 key.
  EXPECT_EQ(platform_->keyboard().read_key(), key::kNone);
  type("\x1b[<0;30;5M\x1b[<0;33;6m");  // down on one cell, up on another
  // The state still holds the press of the first click; without clearing it the loop below would
  // end at once.
  state = MouseState{};
  for (int i = 0; i < 200 && state.buttons == 0; ++i) {
    platform_->idle(screen_);
    state = platform_->mouse().state();
  }
  EXPECT_EQ(state.buttons, 1);
  // Positions are in steps of 8 per cell: column 30 is x = 232, and 232 / 8 + 1 gives 30 again.
  EXPECT_EQ(state.x / 8 + 1, 30);
  state = platform_->mouse().state();
  EXPECT_EQ(state.buttons, 0);
  EXPECT_EQ(state.x / 8 + 1, 33);
  EXPECT_EQ(state.y / 8 + 1, 6);
  platform_->end();
  EXPECT_NE(drain().find("\x1b[?1000l"), std::string::npos);  // reporting off again
}

// The characters drawn, without the escape sequences and blanks around them.
std::string visible_text(const std::string& out) {
  std::string text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(out[i]);
    if (c == 0x1b) {
      if (i + 1 < out.size() && out[i + 1] == '[') {
        // Skips ESC and [, then runs to the final byte, one from @ to ~, which the outer loop
        // steps over. "\x1b[31mA" leaves just "A".
        i += 2;
        while (i < out.size() && !(out[i] >= '@' && out[i] <= '~')) ++i;
      } else if (i + 1 < out.size() && (out[i + 1] == '(' || out[i + 1] == ')')) {
        // These sequences have three bytes; this lands on the last one and the outer loop moves
        // past it.
        i += 2;  // a character set: ESC ( B
      } else {
        ++i;  // a two-byte escape
      }
    } else if (c > ' ' && c != 0x7f) {
      // Bytes from 0x80 up are kept, so a UTF-8 character stays whole, while blanks and control
      // bytes are dropped.
      text += static_cast<char>(c);
    }
  }
  return text;
}

TEST_F(PtyTerminal, PointerIsDrawnOnlyOnceTheTerminalHasReportedItAndFollowsMoves) {
  // The screen is blank, so any visible character sent later can only be the pointer.
  screen_.color(7, 0);
  screen_.clear();
  idle_until_output_has("\x1b[");
  drain();
  EXPECT_EQ(platform_->mouse().reset(), 3);
  platform_->mouse().show();
  // Mode 1000 reports only buttons; mode 1003 also reports movement with no button held, which the
  // pointer needs to follow the mouse.
  const std::string asked = idle_until_output_has("\x1b[?1003h");
  EXPECT_NE(asked.find("\x1b[?1003h"), std::string::npos) << "any-event tracking asked for";
  std::string before;
  // Thirty rounds give a pointer drawn too early time to show up.
  for (int i = 0; i < 30; ++i) {
    platform_->idle(screen_);
    before += drain();
  }
  EXPECT_EQ(visible_text(before), "") << "no pointer before the first report";
  // The code 35 is 32 for movement plus 3 for no button.
  type("\x1b[<35;10;5M");  // the pointer moves to row 5, column 10, no button
  std::string after;
  for (int i = 0; i < 200 && visible_text(after).empty(); ++i) {
    platform_->idle(screen_);
    after += drain();
  }
  const std::string drawn = visible_text(after);
  // The pointer may be a character of several bytes. Continuation bytes have the form 10xxxxxx, so
  // leaving them out counts characters instead of bytes.
  const auto characters = std::count_if(drawn.begin(), drawn.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xc0) != 0x80;  // UTF-8 continuation bytes aside
  });
  EXPECT_EQ(characters, 1) << "the pointer alone is drawn: " << drawn;
  const MouseState state = platform_->mouse().state();
  EXPECT_EQ(state.buttons, 0);
  EXPECT_EQ(state.x / 8 + 1, 10);
  EXPECT_EQ(state.y / 8 + 1, 5);
  platform_->end();
  EXPECT_NE(drain().find("\x1b[?1003l"), std::string::npos);
}

// A terminal on its own pseudo-terminal, for the tests that need their own options.
class OwnPty {
 public:
  // The options are filled in but no platform is opened, so a test can still set term and the
  // colour mode before opening its own.
  OwnPty() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(master);
    ::unlockpt(master);
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ::ioctl(master, TIOCSWINSZ, &size);
    options.input_fd = options.output_fd = slave;
    options.install_signal_handlers = false;
    options.quiet_stderr = false;
    options.audio = false;
  }
  // Tests declare their platform after this object, so it is destroyed first, while the
  // descriptors are still open.
  ~OwnPty() {
    ::close(slave);
    ::close(master);
  }
  std::string drain() { return drain_terminal(master); }
  // Idles the platform until the terminal has been sent text (at most about a second).
  std::string idle_until_sent(TerminalPlatform& platform, const TextScreen& screen,
                              const std::string& text) {
    std::string out;
    for (int i = 0; i < 200 && out.find(text) == std::string::npos; ++i) {
      platform.idle(screen);
      out += drain();
    }
    return out;
  }
  int master = -1;
  int slave = -1;
  TerminalOptions options;
};

TEST(TerminalPlatform, UnknownVariantOfAKnownFamilyRunsAsTheFamily) {
  OwnPty pty;
  // No terminfo entry has this name, so the platform can open only by falling back to the xterm
  // family.
  pty.options.term = "xterm-gridpuck-no-such-variant";
  std::string error;
  auto platform = open_terminal_platform(error, pty.options);
  ASSERT_NE(platform, nullptr) << error;
  platform->end();
}

TEST(TerminalPlatform, MonochromeRunDrawsPlainWhiteInTheTerminalsOwnColours) {
  // The sequences for a white-on-black text: explicit colours, or the terminal's defaults.
  const auto drawn = [](bool as_default) {
    OwnPty pty;
    pty.options.term = "xterm-256color";
    pty.options.white_on_black_as_default = as_default;
    std::string error;
    auto platform = open_terminal_platform(error, pty.options);
    // ASSERT_NE returns without a value and so cannot be used in a lambda that returns a string;
    // the null case is handled by hand below.
    EXPECT_NE(platform, nullptr) << error;
    if (!platform) return std::string();
    TextScreen screen;
    screen.color(7, 0);
    screen.clear();
    screen.print("PLAIN");
    const std::string out = pty.idle_until_sent(*platform, screen, "PLAIN");
    platform->end();
    return out;
  };
  const std::string coloured = drawn(false);
  EXPECT_NE(coloured.find("PLAIN"), std::string::npos);
  // The coloured run shows that this sequence is sent and can be found, which gives its absence in
  // the plain run a meaning.
  EXPECT_NE(coloured.find("\x1b[40m"), std::string::npos) << "black background set";
  const std::string plain = drawn(true);
  EXPECT_NE(plain.find("PLAIN"), std::string::npos);
  EXPECT_EQ(plain.find("\x1b[40m"), std::string::npos) << "no background colour of ours";
  EXPECT_EQ(plain.find("\x1b[37m"), std::string::npos) << "no foreground colour of ours";
}

// The parameters of every SGR sequence ("\x1b[0;7m" -> 0 and 7) in what the terminal was sent.
std::vector<int> sgr_parameters(const std::string& out) {
  std::vector<int> params;
  for (std::size_t at = out.find("\x1b["); at != std::string::npos;
       at = out.find("\x1b[", at + 1)) {
    const std::size_t end = out.find_first_not_of("0123456789;", at + 2);
    // Sequences of other kinds are passed over: "\x1b[10;30H" ends in H, and "\x1b[?1000h" already
    // stops at the question mark.
    if (end == std::string::npos || out[end] != 'm') continue;
    const std::string body = out.substr(at + 2, end - at - 2);
    std::size_t from = 0;
    // The <= lets an empty body through once, so "\x1b[m" gives 0, its meaning as a reset. For
    // "0;7" the starts are 0 and 2, giving 0 and 7, and then 4 ends the loop.
    while (from <= body.size()) {
      const std::size_t semicolon = std::min(body.find(';', from), body.size());
      params.push_back(std::atoi(body.substr(from, semicolon - from).c_str()));
      from = semicolon + 1;
    }
  }
  return params;
}

TEST(TerminalPlatform, MonochromeBoardSendsNoColourSoItsSquaresShowOnALightTerminal) {
  OwnPty pty;
  pty.options.term = "xterm-256color";
  pty.options.white_on_black_as_default = true;
  std::string error;
  auto platform = open_terminal_platform(error, pty.options);
  ASSERT_NE(platform, nullptr) << error;
  TextScreen screen;
  screen.color(7, 0);
  screen.clear();
  for (int square = 0; square < 8; ++square) {  // light and dark squares, as the board has them
    // Even squares are white on black and odd ones black on white, so neighbours differ only by
    // swapped colours.
    screen.color(square % 2 == 0 ? 7 : 0, square % 2 == 0 ? 0 : 7);
    screen.print(std::string(5, '\xdb'));  // the full block
  }
  screen.color(0, 7);
  screen.print("ON WHITE");
  const std::string out = pty.idle_until_sent(*platform, screen, "WHITE");
  platform->end();
  ASSERT_NE(out.find("WHITE"), std::string::npos);
  const std::vector<int> params = sgr_parameters(out);
  for (int p : params) {
    // Covers the basic, extended and bright colours of text and background. 39 and 49 are allowed,
    // since they select the terminal's own defaults.
    const bool colour = (p >= 30 && p <= 38) || (p >= 40 && p <= 48) || (p >= 90 && p <= 107);
    EXPECT_FALSE(colour) << "an explicit colour was sent: " << p;
  }
  // Without reverse video the loop above would also pass if both kinds of square looked the same.
  EXPECT_NE(std::find(params.begin(), params.end(), 7), params.end()) << "reverse video";
}

TEST(TerminalFamily, EntriesToTryForAVariantByItsName) {
  const std::vector<std::string> xterm_alike = {"xterm-256color", "xterm"};
  struct Case {
    const char* term;
    std::vector<std::string> entries;
  };
  // A known family followed by - or . falls back to that family, while terminals that behave like
  // xterm get two entries, in this order. "xtermish", "stterm" and "footpad" show that a matching
  // beginning is not enough, and plain "xterm" has nothing further to fall back to.
  for (const Case& c :
       {Case{"xterm-direct", {"xterm"}}, Case{"screen.xterm-256color", {"screen"}},
        Case{"tmux-direct", {"tmux"}}, Case{"rxvt-unicode-256color", {"rxvt"}},
        Case{"foot", xterm_alike}, Case{"foot-direct", xterm_alike}, Case{"alacritty", xterm_alike},
        Case{"st-256color", xterm_alike}, Case{"st", xterm_alike}, Case{"wezterm", xterm_alike},
        Case{"xterm-kitty", xterm_alike}, Case{"ghostty", xterm_alike},
        Case{"xterm-ghostty", xterm_alike}, Case{"xterm", {}}, Case{"xtermish", {}},
        Case{"stterm", {}}, Case{"footpad", {}}, Case{"no-such-terminal", {}}, Case{"", {}}}) {
    EXPECT_EQ(terminal_fallbacks(c.term), c.entries) << c.term;
  }
}

TEST(TerminalPlatform, WithoutATerminalSaysSoInOneLine) {
  TerminalOptions options;
  // This descriptor is open and readable, so the refusal must come from its not being a terminal.
  options.input_fd = ::open("/dev/null", O_RDONLY);
  options.output_fd = options.input_fd;
  std::string error;
  EXPECT_EQ(open_terminal_platform(error, options), nullptr);
  EXPECT_NE(error.find("needs a terminal"), std::string::npos);
  EXPECT_EQ(error.find('\n'), std::string::npos);
  ::close(options.input_fd);
}

TEST(TerminalPlatform, UnknownTermIsRefused) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ::grantpt(master);
  ::unlockpt(master);
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  TerminalOptions options;
  options.input_fd = options.output_fd = slave;
  options.install_signal_handlers = false;
  options.audio = false;
  std::string error;
  options.term = "no-such-terminal";
  EXPECT_EQ(open_terminal_platform(error, options), nullptr);
  EXPECT_NE(error.find("no-such-terminal"), std::string::npos);
  // This one is refused for what it cannot do, not for an unknown name: the message has to speak
  // of the cursor.
  options.term = "dumb";
  EXPECT_EQ(open_terminal_platform(error, options), nullptr);
  EXPECT_NE(error.find("cursor"), std::string::npos);
  ::close(slave);
  ::close(master);
}

TEST(TerminalPlatform, UnknownTermIsEchoedSafelyWithAHint) {
  OwnPty pty;
  std::string error;
  // Escape bytes that would set the terminal's title, and a TERM of 100 KB.
  pty.options.term =
      "x\x1b]0;pwned\x07\x9b"
      "2J";
  EXPECT_EQ(open_terminal_platform(error, pty.options), nullptr);
  // The doubled backslashes mean the message holds the readable characters \x1b, not the byte
  // itself. Byte 0x9b is escaped too, since some terminals take it as a one-byte form of ESC [.
  EXPECT_NE(error.find("'x\\x1b]0;pwned\\x07\\x9b2J'"), std::string::npos) << error;
  EXPECT_NE(error.find("install ncurses-term, or run with TERM=xterm-256color"), std::string::npos)
      << error;
  pty.options.term = std::string(100'000, 'v');
  EXPECT_EQ(open_terminal_platform(error, pty.options), nullptr);
  // The name is cut short with dots, so the message stays below 200 bytes for a name of 100,000.
  EXPECT_LT(error.size(), 200u) << error.substr(0, 300);
  EXPECT_NE(error.find("vvv...'"), std::string::npos) << error.substr(0, 300);
  for (const std::string term : {"no-such-terminal", "dumb"}) {
    pty.options.term = term;
    EXPECT_EQ(open_terminal_platform(error, pty.options), nullptr);
    EXPECT_NE(error.find("TERM=xterm-256color"), std::string::npos) << error;
  }
}

// A terminfo search path with only xterm's entries, as on a machine without ncurses-term.
class OnlyXtermEntries {
 public:
  OnlyXtermEntries() : dir_(test::unique_temp_path("terminfo")) {
    for (const char* name : {"xterm-256color", "xterm"}) {
      for (const char* system : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
        // Terminfo files entries in a directory named after their first letter, here x.
        const std::filesystem::path entry = std::filesystem::path(system) / "x" / name;
        if (!std::filesystem::exists(entry)) continue;
        std::filesystem::create_directories(dir_ / "x");
        std::filesystem::copy_file(entry, dir_ / "x" / name,
                                   std::filesystem::copy_options::overwrite_existing);
        ++copied_;
        // The first directory that has the entry is enough. Each name is therefore counted at most
        // once, and ready() can ask for exactly 2.
        break;
      }
    }
    // Both variables are saved before either is changed. TERMINFO is then unset because it is
    // searched ahead of TERMINFO_DIRS and could bring other entries back.
    keep("TERMINFO_DIRS", saved_dirs_);
    keep("TERMINFO", saved_terminfo_);
    ::setenv("TERMINFO_DIRS", dir_.c_str(), 1);
    ::unsetenv("TERMINFO");
  }
  ~OnlyXtermEntries() {
    restore("TERMINFO_DIRS", saved_dirs_);
    restore("TERMINFO", saved_terminfo_);
    std::filesystem::remove_all(dir_);
  }
  bool ready() const { return copied_ == 2; }

 private:
  static void keep(const char* name, std::optional<std::string>& saved) {
    // A variable that was not set leaves the optional empty, so restore() removes it again instead
    // of setting it to an empty string.
    if (const char* value = std::getenv(name)) saved = value;
  }
  static void restore(const char* name, const std::optional<std::string>& saved) {
    if (saved)
      ::setenv(name, saved->c_str(), 1);
    else
      ::unsetenv(name);
  }
  std::filesystem::path dir_;
  int copied_ = 0;
  std::optional<std::string> saved_dirs_, saved_terminfo_;
};

TEST(TerminalPlatform, XtermAlikesWithoutTheirOwnEntryRunAsXterm256color) {
  // Declared ahead of the loop, this keeps the reduced search path for every round and puts the
  // environment back even if an assertion leaves the test early.
  OnlyXtermEntries entries;
  if (!entries.ready()) GTEST_SKIP() << "no xterm-256color entry on this machine";
  for (const char* term :
       {"foot", "alacritty", "st-256color", "wezterm", "xterm-kitty", "ghostty", "xterm-direct"}) {
    OwnPty pty;
    pty.options.term = term;
    std::string error;
    auto platform = open_terminal_platform(error, pty.options);
    ASSERT_NE(platform, nullptr) << term << ": " << error;
    platform->end();
  }
}

// A platform with its signal handlers on a fresh pseudo-terminal.
class SignalledTerminal {
 public:
  SignalledTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(master_);
    ::unlockpt(master_);
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    // The signal handler option is left at its default, unlike in the other helpers, because the
    // handlers are what these tests need.
    TerminalOptions options;
    options.input_fd = options.output_fd = slave_;
    options.term = "xterm-256color";
    options.quiet_stderr = false;
    options.audio = false;
    std::string error;
    platform_ = open_terminal_platform(error, options);
    EXPECT_NE(platform_, nullptr) << error;
  }
  // end() puts the earlier signal actions back, so the next terminal starts from the same state as
  // this one.
  ~SignalledTerminal() {
    if (platform_) platform_->end();
    ::close(slave_);
    ::close(master_);
  }
  OutsideStop stop_after(int sig) {
    // A handler for a raised signal has run by the time raise() returns, so the stop is already
    // noted when idle() is called. Without a handler, the default action of most signals used here
    // would end the test program.
    std::raise(sig);
    platform_->idle(screen_);
    return platform_->outside_stop();
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  TextScreen screen_;
  std::unique_ptr<TerminalPlatform> platform_;
};

TEST(TerminalSignals, EverySignalThatWouldEndTheProgramIsAStopFromOutside) {
  for (int sig : {SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                  SIGXFSZ}) {
    // A fresh terminal for each signal keeps a stop noted for one from answering for the next.
    SignalledTerminal terminal;
    EXPECT_EQ(terminal.stop_after(sig), OutsideStop::kTerminate) << sigabbrev_np(sig);
  }
}

// Their default would end the program unsaved with the terminal left raw.
TEST(TerminalSignals, RealTimeSignalsAreStopsFromOutside) {
  // The first, one in between and the last, to cover the range. SIGRTMIN is looked up at run time,
  // so the others are given relative to it.
  for (int sig : {SIGRTMIN, SIGRTMIN + 5, SIGRTMAX}) {
    SignalledTerminal terminal;
    EXPECT_EQ(terminal.stop_after(sig), OutsideStop::kTerminate) << "SIGRTMIN+" << sig - SIGRTMIN;
  }
  struct sigaction after {};
  ::sigaction(SIGRTMIN + 5, nullptr, &after);
  // The loop has destroyed its terminals by now, and the null action above only reads the current
  // setting without changing it.
  EXPECT_EQ(after.sa_handler, SIG_DFL) << "the default is back after end()";
}

TEST(TerminalSignals, BrokenPipeIsNoStop) {
  SignalledTerminal terminal;
  // By default SIGPIPE would end the program, so it has to be caught or ignored, yet without being
  // reported as a stop.
  EXPECT_EQ(terminal.stop_after(SIGPIPE), OutsideStop::kNone);
}

// A volatile sig_atomic_t is a type that a signal handler may write while the rest of the program
// reads it.
volatile std::sig_atomic_t g_profiler_ticks = 0;  // NOLINT: reached from a signal handler
void count_profiler_tick(int) { g_profiler_ticks = g_profiler_ticks + 1; }

// A signal ignored at the start (nohup) or handled by something else (a profiler) is left so.
TEST(TerminalSignals, SignalIgnoredOrHandledAtTheStartIsLeftAlone) {
  struct sigaction ignore {};
  struct sigaction count {};
  struct sigaction before_ignore {};
  struct sigaction before_count {};
  // These actions have to be in place before the terminal opens, since the platform goes by what
  // it finds then.
  ignore.sa_handler = SIG_IGN;
  count.sa_handler = count_profiler_tick;
  ::sigaction(SIGUSR2, &ignore, &before_ignore);
  ::sigaction(SIGPROF, &count, &before_count);
  struct sigaction before_real_time {};
  ::sigaction(SIGRTMIN + 2, &ignore, &before_real_time);
  {
    SignalledTerminal terminal;
    EXPECT_EQ(terminal.stop_after(SIGUSR2), OutsideStop::kNone);
    EXPECT_EQ(terminal.stop_after(SIGRTMIN + 2), OutsideStop::kNone);
    EXPECT_EQ(terminal.stop_after(SIGPROF), OutsideStop::kNone);
    // The count shows that the handler from before really ran, not merely that no stop was
    // reported.
    EXPECT_EQ(g_profiler_ticks, 1);
  }
  // Each call below puts back the action from before the test and at the same time reports the one
  // the terminal left behind. That way the process is restored before any expectation is checked.
  struct sigaction after_ignore {};
  struct sigaction after_count {};
  ::sigaction(SIGUSR2, &before_ignore, &after_ignore);
  ::sigaction(SIGPROF, &before_count, &after_count);
  struct sigaction after_real_time {};
  ::sigaction(SIGRTMIN + 2, &before_real_time, &after_real_time);
  EXPECT_EQ(after_real_time.sa_handler, SIG_IGN);
  EXPECT_EQ(after_ignore.sa_handler, SIG_IGN) << "the handlers of before are back after end()";
  EXPECT_EQ(after_count.sa_handler, &count_profiler_tick);
}

}  // namespace
}  // namespace gp::test

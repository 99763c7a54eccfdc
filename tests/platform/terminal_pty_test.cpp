// The real terminal platform on a pseudo-terminal: what a user's terminal would receive and
// send, without a user. Each wait is bounded and ends as soon as the bytes are there.
#include "platform/terminal_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/text_screen.h"

namespace gp {
namespace {

class PtyTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(::grantpt(master_), 0);
    ASSERT_EQ(::unlockpt(master_), 0);
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
    resize(25, 80);
    TerminalOptions options;
    options.input_fd = slave_;
    options.output_fd = slave_;
    options.term = "xterm-256color";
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
  void TearDown() override {
    if (platform_) platform_->end();
    platform_.reset();
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }

  void resize(int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ::ioctl(master_, TIOCSWINSZ, &size);
  }
  // Everything the terminal has been sent so far.
  std::string drain() {
    std::string out;
    char buffer[4096];
    pollfd fd{master_, POLLIN, 0};
    while (::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }
  // Idles until the terminal has been sent text (at most about a second).
  std::string idle_until_output_has(const std::string& text) {
    std::string out;
    for (int i = 0; i < 200 && out.find(text) == std::string::npos; ++i) {
      platform_->idle(screen_);
      out += drain();
    }
    return out;
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // The next key read, idling until one comes (at most about a second).
  std::string next_key() {
    for (int i = 0; i < 200; ++i) {
      std::string key = platform_->keyboard().read_key();
      if (!key.empty()) return key;
      platform_->idle(screen_);
      drain();
    }
    return "";
  }

  int master_ = -1;
  int slave_ = -1;
  std::unique_ptr<TerminalPlatform> platform_;
  TextScreen screen_;
};

TEST_F(PtyTerminal, DrawsTheModelAndPutsTheCursorWhereTheModelHasIt) {
  const std::string out = idle_until_output_has("HELLO FROM THE MODEL");
  EXPECT_NE(out.find("HELLO FROM THE MODEL"), std::string::npos);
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
  screen_.locate(2, 1);
  screen_.print("CHANGED MEANWHILE");
  resize(25, 80);
  const std::string out = idle_until_output_has("CHANGED MEANWHILE");
  EXPECT_NE(out.find("HELLO FROM THE MODEL"), std::string::npos);
  EXPECT_NE(out.find("CHANGED MEANWHILE"), std::string::npos);
}

TEST_F(PtyTerminal, KeysArriveAsPcKeysWhateverTheirForm) {
  type("\x1bOP");  // xterm F1
  EXPECT_EQ(next_key(), extended_key(scan::kF1));
  type("\x1b[[E");  // Linux console F5
  EXPECT_EQ(next_key(), extended_key(scan::kF1 + 4));
  type("\x1b" "2");  // Alt+2
  EXPECT_EQ(next_key(), extended_key(scan::kF1 + 1));
  type("\x03\x7f\r");  // raw mode: Ctrl+C is a key, not a signal
  EXPECT_EQ(next_key(), "\x03");
  EXPECT_EQ(next_key(), "\b");
  EXPECT_EQ(next_key(), "\r");
  EXPECT_EQ(platform_->outside_stop(), OutsideStop::kNone);
}

TEST_F(PtyTerminal, MouseClickAndLegendClick) {
  screen_.locate(25, 1);
  screen_.print("F1=QUIT ");
  idle_until_output_has("F1=QUIT");
  EXPECT_EQ(platform_->mouse().reset(), 3);
  EXPECT_NE(idle_until_output_has("\x1b[?1000h").find("\x1b[?1000h"), std::string::npos);
  type("\x1b[<0;3;25M\x1b[<0;3;25m");  // on "F1=QUIT"
  EXPECT_EQ(next_key(), extended_key(scan::kF1));
  type("\x1b[<0;30;5M\x1b[<0;33;6m");  // down on one cell, up on another
  MouseState state{};
  for (int i = 0; i < 200 && state.buttons == 0; ++i) {
    platform_->idle(screen_);
    state = platform_->mouse().state();
  }
  EXPECT_EQ(state.buttons, 1);
  EXPECT_EQ(state.x / 8 + 1, 30);
  state = platform_->mouse().state();
  EXPECT_EQ(state.buttons, 0);
  EXPECT_EQ(state.x / 8 + 1, 33);
  EXPECT_EQ(state.y / 8 + 1, 6);
  platform_->end();
  EXPECT_NE(drain().find("\x1b[?1000l"), std::string::npos);  // reporting off again
}

TEST(TerminalPlatform, WithoutATerminalSaysSoInOneLine) {
  TerminalOptions options;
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
  options.term = "dumb";
  EXPECT_EQ(open_terminal_platform(error, options), nullptr);
  EXPECT_NE(error.find("cursor"), std::string::npos);
  ::close(slave);
  ::close(master);
}

}  // namespace
}  // namespace gp

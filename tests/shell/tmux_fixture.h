// The real program in a real terminal: tmux runs the built binary in a fresh directory, keys
// go in with send-keys and the screen comes back with capture-pane. Every wait is bounded and
// polls; nothing sleeps for a fixed long time.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "host_io.h"
#include "session_fixture.h"

namespace gp::test {

namespace fs = std::filesystem;
using gp::test::read_text;
using gp::test::run_command;

inline std::string shell_quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

class TmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "tmux is not installed";
    binary_ = fs::path(GRIDPUCK_BINARY_DIR) / "gridpuck";
    if (!fs::exists(binary_)) GTEST_SKIP() << "no program at " << binary_;
    char pattern[] = "/tmp/gridpuck-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    socket_ = "gridpuck-e2e-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(socket_.begin(), socket_.end(), '/', '-');  // parameterised names
  }
  void TearDown() override {
    if (!socket_.empty()) tmux("kill-server 2>/dev/null");
    if (!dir_.empty()) {
      std::error_code ignored;
      fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
      fs::remove_all(dir_);
      fs::remove_all(dir_.string() + "-program", ignored);
    }
  }

  std::string tmux(const std::string& args, int* status = nullptr) {
    return run_command("tmux -L " + shell_quoted(socket_) + " " + args, status);
  }
  // Starts the program in the test's directory in window `name`; the window stays after the
  // program ends and its exit status is printed there.
  void start(const std::string& name = "game", const std::string& switches = "S") {
    const std::string verb = started_ ? "new-window -d -n " + name + " "
                                      : "new-session -d -s e2e -n " + name + " -x 80 -y 25 ";
    started_ = true;
    tmux(verb + shell_quoted(program_command(name, switches)));
  }
  // Starts the program again in window `name`, ending whatever runs there.
  void restart(const std::string& name = "game", const std::string& switches = "S") {
    tmux("respawn-pane -k -t " + shell_quoted("e2e:" + name) + " " +
         shell_quoted(program_command(name, switches)));
  }
  std::string program_command(const std::string& name, const std::string& switches) const {
    return "cd " + shell_quoted(dir_.string()) +
           " && env LANG=C.UTF-8 GRIDPUCK_AUDIO=off GRIDPUCK_DEBUG_LOG=" +
           shell_quoted((dir_ / ("log-" + name)).string()) + " " + environment_ + " " + runner_ +
           shell_quoted(binary_.string()) + " " + switches +
           "; echo EXIT=$?; echo MODES=$(stty -a | tr ' ;' '\\n\\n' | "
           "grep -x -e -icanon -e icanon -e -echo -e echo | tr '\\n' ' '); "
           "sleep 30";
  }
  std::string screen(const std::string& window = "game") {
    return tmux("capture-pane -p -t " + shell_quoted("e2e:" + window));
  }
  bool wait_for(const std::string& text, const std::string& window = "game", double seconds = 5) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (screen(window).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  bool wait_for_file(const std::string& name, bool present, double seconds = 5) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (fs::exists(dir_ / name) == present) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  void keys(const std::string& keys, const std::string& window = "game") {
    tmux("send-keys -t " + shell_quoted("e2e:" + window) + " " + keys);
  }
  bool wait_for_absence(const std::string& text, const std::string& window, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (screen(window).find(text) == std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // Answers the question that shows `prompt` once it is on the screen, and waits until it has
  // gone. A key that came while the program was still throwing away earlier keys is sent again.
  void answer(const std::string& prompt, const std::string& key,
              const std::string& window = "game") {
    ASSERT_TRUE(wait_for(prompt, window)) << "waiting for " << prompt << "\n" << screen(window);
    for (int attempt = 0; attempt < 3; ++attempt) {
      keys(key, window);
      if (wait_for_absence(prompt, window, 1.5)) return;
    }
    FAIL() << "no answer taken at " << prompt << "\n" << screen(window);
  }
  // The title screen throws away keys until its spinner turns; the space bar goes in after that.
  void leave_title(const std::string& window = "game") {
    const std::string prompt = "PRESS SPACE BAR TO BEGIN-";
    ASSERT_TRUE(wait_for(prompt, window)) << screen(window);
    auto frame = [&] {
      const std::string s = screen(window);
      const std::size_t at = s.find(prompt);
      return at == std::string::npos ? std::string() : s.substr(at + prompt.size(), 3);
    };
    const std::string first = frame();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (frame() == first && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    answer(prompt, "Space", window);
  }
  void begin_first_game() {
    leave_title();
    answer("NO. OF BOARD COLS (5,6,7,8)?", "5");
    answer("ALLOW COMPUTER TO OFFER DRAWS (Y/N)?", "n");
    answer("OF SCREEN?", "2");
    answer("HOCKEY MODE [ELSE SOCCER] (Y/N)?", "y");
    answer("WHITE: 3 ATTACKERS", "y");
    answer("BLACK: 3 ATTACKERS", "y");
    answer("BACKWARD SLAPS OK FOR ATTACKERS (Y/N)?", "n");
    answer("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)?", "1");
    ASSERT_TRUE(wait_for("YOUR MOVE?")) << screen();
  }
  void resume_game() {
    leave_title();
    answer("ALLOW COMPUTER TO OFFER DRAWS", "n");  // a resumed game skips the board size
    answer("OF SCREEN?", "2");
    answer("DIFFICULTY LEVEL", "1");
  }
  // The closing screen would stay two seconds; a key ends it.
  void leave_closing_screen() {
    if (wait_for("THANK YOU FOR PLAYING", "game", 3)) keys("Space");
  }
  // Opens the quit box with the key, confirms, and waits for the program to end.
  void quit_with(const std::string& key) {
    keys(key);
    ASSERT_TRUE(wait_for("QUIT?")) << screen();
    keys("y");
    leave_closing_screen();
    ASSERT_TRUE(wait_for("EXIT=0")) << screen();
  }
  void write_file(const std::string& name, const std::string& content) {
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }
  // Waits until the program's debug log holds the text (the program has read the key).
  bool wait_for_log(const std::string& text, const std::string& window = "game",
                    double seconds = 5) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (read_text(dir_ / ("log-" + window)).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // A left click at (row, col) as the terminal reports it (SGR mouse protocol).
  void click(int row, int col) {
    const std::string at = std::to_string(col) + ";" + std::to_string(row);
    keys("-l " + shell_quoted("\x1b[<0;" + at + "M\x1b[<0;" + at + "m"));
  }
  void resize(int cols, int rows, const std::string& window = "game") {
    tmux("resize-window -t " + shell_quoted("e2e:" + window) + " -x " + std::to_string(cols) +
         " -y " + std::to_string(rows));
  }
  int pane_pid(const std::string& window = "game") {
    return std::atoi(
        tmux("display-message -p -t " + shell_quoted("e2e:" + window) + " '#{pane_pid}'").c_str());
  }
  // The program's own process in the window (a child of the window's shell), 0 when none runs.
  int program_pid(const std::string& window = "game") {
    return std::atoi(
        run_command("pgrep -P " + std::to_string(pane_pid(window)) + " -x gridpuck").c_str());
  }

  fs::path binary_;
  fs::path dir_;
  std::string socket_;
  std::string environment_;  // more NAME=value words for the program's environment
  std::string runner_;       // a command that runs the program, as another user say
  bool started_ = false;
};

}  // namespace gp::test

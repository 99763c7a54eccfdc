// The real program in a real terminal: tmux runs the built binary in a fresh directory, keys
// go in with send-keys and the screen comes back with capture-pane. Every wait is bounded and
// polls; nothing sleeps for a fixed long time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "host_io.h"
#include "session_fixture.h"

namespace gp::testing {
namespace {

namespace fs = std::filesystem;
using gp::test::read_text;
using gp::test::run_command;

std::string shell_quoted(const std::string& text) {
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
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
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
    const std::string command = "cd " + shell_quoted(dir_.string()) +
                                " && env LANG=C.UTF-8 GRIDPUCK_AUDIO=off GRIDPUCK_DEBUG_LOG=" +
                                shell_quoted((dir_ / ("log-" + name)).string()) + " " +
                                environment_ + " " + runner_ + shell_quoted(binary_.string()) +
                                " " + switches +
                                "; echo EXIT=$?; echo MODES=$(stty -a | tr ' ;' '\\n\\n' | "
                                "grep -x -e -icanon -e icanon -e -echo -e echo | tr '\\n' ' '); "
                                "sleep 30";
    const std::string verb = started_ ? "new-window -d -n " + name + " "
                                      : "new-session -d -s e2e -n " + name + " -x 80 -y 25 ";
    started_ = true;
    tmux(verb + shell_quoted(command));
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
  void answer(const std::string& prompt, const std::string& key, const std::string& window = "game") {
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
  bool wait_for_log(const std::string& text, const std::string& window = "game", double seconds = 5) {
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
    return std::atoi(tmux("display-message -p -t " + shell_quoted("e2e:" + window) + " '#{pane_pid}'").c_str());
  }

  fs::path binary_;
  fs::path dir_;
  std::string socket_;
  std::string environment_;  // more NAME=value words for the program's environment
  std::string runner_;       // a command that runs the program, as another user say
  bool started_ = false;
};

TEST_F(TmuxTest, FirstGameMoveAndQuitWriteTheStateFiles) {
  start();
  begin_first_game();
  keys("6 4 5 3 5 5");
  ASSERT_TRUE(wait_for("6,4->5,3 [5,5]")) << screen();
  ASSERT_TRUE(wait_for("PLAYER: WHITE")) << screen();
  quit_with("F1");
  EXPECT_TRUE(fs::exists(dir_ / "GRIDPUCK.TMP"));
  EXPECT_EQ(read_text(dir_ / "GRIDPUCK.SCR"), std::string(" 0 ") + std::string(11, ' ') + " 0 " +
                                                  std::string(11, ' ') + " 0 \r\n");
  EXPECT_EQ(read_text(dir_ / "GRIDPUCK.SET").substr(0, 45),
            " 1             1             1             1 ");
}

TEST_F(TmuxTest, SavedGameIsResumedAndCtrlCOpensTheQuitBox) {
  write_file("GRIDPUCK.TMP", saved_game([](SharedState& s) {
               s.game.round_no = 4;
               s.game.move_no = 8;
             }));
  start();
  resume_game();
  ASSERT_TRUE(wait_for("GAME:    1  ROUND:    4  MOVE:    8  PLAYER: BLACK")) << screen();
  quit_with("C-c");  // the Ctrl+C key opens the quit box in a game
}

TEST_F(TmuxTest, SecondCopyInTheSameDirectorySaysSoAndLeaves) {
  start();
  ASSERT_TRUE(wait_for("PRESS SPACE BAR TO BEGIN")) << screen();
  start("second");
  ASSERT_TRUE(wait_for("EXIT=1", "second")) << screen("second");
  EXPECT_NE(screen("second").find("already running"), std::string::npos) << screen("second");
  EXPECT_TRUE(wait_for("PRESS SPACE BAR TO BEGIN")) << "the first copy runs on";
}

// Every signal that would end the program is a quit from outside: the game saved, the
// terminal given back (its modes and the normal screen).
class TmuxSignalTest : public TmuxTest, public ::testing::WithParamInterface<int> {};

TEST_P(TmuxSignalTest, SignalDuringAGameSavesItAndGivesTheTerminalBack) {
  const std::string game = saved_game();
  write_file("GRIDPUCK.TMP", game);
  start();
  resume_game();
  ASSERT_TRUE(wait_for("YOUR MOVE?")) << screen();
  const int pid = std::atoi(run_command("pgrep -P " + std::to_string(pane_pid()) + " -x gridpuck").c_str());
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, GetParam()), 0);
  ASSERT_TRUE(wait_for("THANK YOU FOR PLAYING")) << screen();
  leave_closing_screen();
  ASSERT_TRUE(wait_for("EXIT=0")) << screen();
  ASSERT_TRUE(wait_for("MODES=")) << screen();
  EXPECT_NE(screen().find("MODES=icanon echo"), std::string::npos) << screen();
  EXPECT_EQ(screen().find("F1=QUIT"), std::string::npos) << "the normal screen is back\n" << screen();
  EXPECT_NE(read_text(dir_ / "GRIDPUCK.TMP"), game) << "saved again, with the clocks of this run";
  EXPECT_TRUE(fs::exists(dir_ / "GRIDPUCK.SET"));
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_NE(entry.path().filename().string().rfind(".gridpuck-", 0), 0u) << "no temporary left";
}

INSTANTIATE_TEST_SUITE_P(Signals, TmuxSignalTest, ::testing::Values(SIGTERM, SIGQUIT, SIGUSR1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string("SIG") + sigabbrev_np(info.param);
                         });

// Keys typed blind at the too-small notice reach nothing: neither the space bar nor the F1
// and "y" of a quit leave the title screen once the terminal is large enough again.
TEST_F(TmuxTest, KeysTypedWhileTheTerminalIsTooSmallAreThrownAway) {
  start();
  ASSERT_TRUE(wait_for("PRESS SPACE BAR TO BEGIN")) << screen();
  resize(60, 20);
  ASSERT_TRUE(wait_for("needs at least 80 columns and 25 rows")) << screen();
  keys("Space y F1");
  ASSERT_TRUE(wait_for_log("key: F1")) << read_text(dir_ / "log-game");
  resize(80, 25);
  ASSERT_TRUE(wait_for("PRESS SPACE BAR TO BEGIN")) << screen();
  EXPECT_FALSE(wait_for("NO. OF BOARD COLS", "game", 0.5)) << screen();
  EXPECT_EQ(screen().find("QUIT?"), std::string::npos) << screen();
  leave_title();
  answer("NO. OF BOARD COLS (5,6,7,8)?", "5");
  quit_with("F1");  // during the questions: no saved game
  EXPECT_FALSE(fs::exists(dir_ / "GRIDPUCK.TMP"));
}

// The real path of a legend click: the terminal reports a plain click, the shell's legend
// table makes it the key of the label under it.
TEST_F(TmuxTest, ClickOnALegendLabelIsItsKey) {
  start();
  leave_title();
  ASSERT_TRUE(wait_for("NO. OF BOARD COLS (5,6,7,8)?")) << screen();
  click(25, 50);  // "F8=" of "F7/F8=LEVEL (1)"
  ASSERT_TRUE(wait_for("LEVEL (2)")) << screen();
  click(25, 26);  // "WHITE" of "F3/F4=WHITE/BLACK"
  ASSERT_TRUE(wait_for("F3:WHITE=CMP")) << screen();
  click(25, 3);  // "F1=QUIT"
  ASSERT_TRUE(wait_for("QUIT?")) << screen();
  keys("y");
  leave_closing_screen();
  ASSERT_TRUE(wait_for("EXIT=0")) << screen();
}

// A directory the game cannot write: the player is told on the title screen and again on the
// closing screen, and the game plays on. Root writes anywhere, so as root the game runs as the
// user nobody; the directory is made read-only for everyone.
TEST_F(TmuxTest, ReadOnlyDirectoryIsToldOnTheScreenAndThePlayGoesOn) {
  if (geteuid() == 0) {
    if (std::system("command -v setpriv >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "running as root without setpriv: no way to make a directory read-only";
    runner_ = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    // The build may sit where nobody cannot go (under /root, say): a copy they can run.
    const fs::path copy = fs::path(dir_.string() + "-program") / "gridpuck";
    fs::create_directory(copy.parent_path());
    fs::copy_file(binary_, copy);
    fs::permissions(copy.parent_path(), fs::perms::owner_all | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read |
                                            fs::perms::others_exec);
    binary_ = copy;
  }
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  start();
  ASSERT_TRUE(wait_for("THE GAME'S DIRECTORY CANNOT BE WRITTEN: NOTHING WILL BE SAVED IN THIS RUN."))
      << screen();
  begin_first_game();
  keys("6 4 5 3 5 5");
  ASSERT_TRUE(wait_for("PLAYER: WHITE")) << screen();
  keys("F1");
  ASSERT_TRUE(wait_for("QUIT?")) << screen();
  keys("y");
  ASSERT_TRUE(wait_for("COULD NOT SAVE THE UNFINISHED GAME, THE TALLY AND THE SETTINGS.")) << screen();
  keys("Space");
  ASSERT_TRUE(wait_for("EXIT=0")) << screen();
  EXPECT_TRUE(fs::is_empty(dir_)) << "nothing was left there";
}

// GRIDPUCK_DIR holds the state files; the instructions are still looked for in the current
// directory first.
TEST_F(TmuxTest, GridpuckDirHoldsTheStateFilesAndTheInstructionsStayInTheCurrentDirectory) {
  fs::create_directory(dir_ / "state");
  write_file("GRIDPUCK.DOC", "A PAGE FROM THE CURRENT DIRECTORY\n");
  environment_ = "GRIDPUCK_DIR=" + shell_quoted((dir_ / "state").string());
  start();
  begin_first_game();
  keys("F5");
  ASSERT_TRUE(wait_for("A PAGE FROM THE CURRENT DIRECTORY")) << screen();
  keys("Escape");
  ASSERT_TRUE(wait_for_absence("A PAGE FROM THE CURRENT DIRECTORY", "game", 3)) << screen();
  quit_with("F1");
  for (const char* name : {"GRIDPUCK.SCR", "GRIDPUCK.SET", "GRIDPUCK.TMP"}) {
    EXPECT_TRUE(fs::exists(dir_ / "state" / name)) << name;
    EXPECT_FALSE(fs::exists(dir_ / name)) << name;
  }
}

// Issue: when the lock could not be taken for another reason than a second copy, the game ran
// on. Now it refuses with one line and a failing status.
TEST_F(TmuxTest, DirectoryThatCannotBeLockedIsRefusedWithOneLine) {
  environment_ = "GRIDPUCK_DIR=" + shell_quoted((dir_ / "missing").string());
  start();
  ASSERT_TRUE(wait_for("EXIT=1")) << screen();
  EXPECT_NE(screen().find("gridpuck: cannot lock the directory of the game's files"), std::string::npos)
      << screen();
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().rfind("log-", 0), 0u) << "only the test's log";
}

}  // namespace
}  // namespace gp::testing

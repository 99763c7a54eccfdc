// The real program in a real terminal, driven through tmux (tmux_fixture.h).
#include <csignal>
#include <string>

#include "platform/disk_file_system.h"
#include "tmux_fixture.h"

namespace gp::testing {
namespace {

TEST_F(TmuxTest, FirstGameMoveAndQuitWriteTheStateFiles) {
  start();
  begin_first_game();
  keys("6 4 5 3 5 5");
  ASSERT_TRUE(wait_for("6,4->5,3 [5,5]")) << screen();
  ASSERT_TRUE(wait_for("PLAYER: WHITE")) << screen();
  quit_with("F1");
  EXPECT_TRUE(fs::exists(dir_ / "GRIDPUCK.TMP"));
  EXPECT_EQ(read_text(dir_ / "GRIDPUCK.SCR"),
            std::string(" 0 ") + std::string(11, ' ') + " 0 " + std::string(11, ' ') + " 0 \r\n");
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
  const int pid = program_pid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, GetParam()), 0);
  ASSERT_TRUE(wait_for("THANK YOU FOR PLAYING")) << screen();
  leave_closing_screen();
  ASSERT_TRUE(wait_for("EXIT=0")) << screen();
  ASSERT_TRUE(wait_for("MODES=")) << screen();
  EXPECT_NE(screen().find("MODES=icanon echo"), std::string::npos) << screen();
  EXPECT_EQ(screen().find("F1=QUIT"), std::string::npos) << "the normal screen is back\n"
                                                         << screen();
  EXPECT_NE(read_text(dir_ / "GRIDPUCK.TMP"), game) << "saved again, with the clocks of this run";
  EXPECT_TRUE(fs::exists(dir_ / "GRIDPUCK.SET"));
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_NE(entry.path().filename().string().rfind(".gridpuck-", 0), 0u) << "no temporary left";
}

// The real-time signals' numbers are known only at run time: named from SIGRTMIN and SIGRTMAX.
std::string signal_test_name(const ::testing::TestParamInfo<int>& info) {
  if (info.param == SIGRTMAX) return "SIGRTMAX";
  if (info.param >= SIGRTMIN)
    return "SIGRTMIN" +
           (info.param > SIGRTMIN ? "plus" + std::to_string(info.param - SIGRTMIN) : std::string());
  return std::string("SIG") + sigabbrev_np(info.param);
}

INSTANTIATE_TEST_SUITE_P(Signals, TmuxSignalTest,
                         ::testing::Values(SIGTERM, SIGQUIT, SIGUSR1, SIGRTMIN, SIGRTMIN + 5,
                                           SIGRTMAX),
                         signal_test_name);

// The trace's pause after each move of the search (debug level 2: Ctrl+D twice at the quit
// box) slept for good after a hang-up or SIGTERM, keeping the directory locked. Now the
// program saves the game with the computer still to move and ends.
class TmuxTracePauseTest : public TmuxTest, public ::testing::WithParamInterface<int> {};

TEST_P(TmuxTracePauseTest, SignalDuringTheTracePauseSavesTheGameAndEnds) {
  const std::string game = saved_game();  // Black to move
  write_file("GRIDPUCK.TMP", game);
  write_file("GRIDPUCK.SET", " 2  1  1  1 \r\n 7  4  2 \r\n");  // White is the computer
  start();
  resume_game();
  for (int press = 0; press < 2; ++press) {
    ASSERT_TRUE(wait_for("YOUR MOVE?")) << screen();
    keys("F1");
    answer("QUIT?", "C-d");
  }
  keys("6 4 5 3 5 5");
  ASSERT_TRUE(wait_for("W 1  1/")) << "the trace stops after White's first move\n" << screen();
  const int pid = program_pid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, GetParam()), 0);
  if (GetParam() != SIGHUP) leave_closing_screen();  // nothing is shown after a hang-up
  ASSERT_TRUE(wait_for("EXIT=0")) << screen();
  GameSetup setup;
  GameRecord record;
  ASSERT_TRUE(read_saved_game(read_text(dir_ / "GRIDPUCK.TMP"), setup, record));
  EXPECT_EQ(record.side_to_move, Side::White) << "saved with the computer to move";
  EXPECT_EQ(record.move_no, 2);
}

INSTANTIATE_TEST_SUITE_P(Signals, TmuxTracePauseTest, ::testing::Values(SIGHUP, SIGTERM),
                         signal_test_name);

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

// At xterm's default 80 x 24 mid-game the notice gave no way out and held Ctrl+C silently.
TEST_F(TmuxTest, CtrlCAtTheTooSmallNoticeSavesTheGameAndQuits) {
  start();
  begin_first_game();
  keys("6 4 5 3 5 5");
  ASSERT_TRUE(wait_for("PLAYER: WHITE")) << screen();
  resize(80, 24);
  ASSERT_TRUE(wait_for("(this terminal is 80x24):")) << screen();
  EXPECT_NE(screen().find("resize to 80x25, or press Ctrl+C to save and quit"), std::string::npos)
      << screen();
  keys("C-c");
  ASSERT_TRUE(wait_for("EXIT=0")) << screen();
  GameSetup setup;
  GameRecord record;
  ASSERT_TRUE(read_saved_game(read_text(dir_ / "GRIDPUCK.TMP"), setup, record));
  EXPECT_EQ(record.side_to_move, Side::White);
  EXPECT_EQ(record.move_no, 2);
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
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  start();
  ASSERT_TRUE(
      wait_for("THE GAME'S DIRECTORY CANNOT BE WRITTEN: NOTHING WILL BE SAVED IN THIS RUN."))
      << screen();
  begin_first_game();
  keys("6 4 5 3 5 5");
  ASSERT_TRUE(wait_for("PLAYER: WHITE")) << screen();
  keys("F1");
  ASSERT_TRUE(wait_for("QUIT?")) << screen();
  keys("y");
  ASSERT_TRUE(wait_for("COULD NOT SAVE THE UNFINISHED GAME, THE TALLY AND THE SETTINGS."))
      << screen();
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
// on. A directory that cannot be used at all is refused with one line that names it whole and
// how to choose another, and a failing status.
TEST_F(TmuxTest, DirectoryThatCannotBeUsedIsRefusedWithOneLineNamingIt) {
  write_file("plain", "not a directory");
  const fs::path unusable = dir_ / "plain" / "below";
  environment_ = "GRIDPUCK_DIR=" + shell_quoted(unusable.string());
  start("game", "S 2>" + shell_quoted((dir_ / "stderr").string()));
  ASSERT_TRUE(wait_for("EXIT=1")) << screen();
  EXPECT_EQ(read_text(dir_ / "stderr"), "gridpuck: cannot use the directory of the game's files (" +
                                            unusable.string() +
                                            ": Not a directory); not starting. GRIDPUCK_DIR "
                                            "chooses another directory.\n");
  for (const auto& entry : fs::directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.rfind("log-", 0) == 0 || name == "plain" || name == "stderr") << name;
  }
}

// Issue: the manual's own example, GRIDPUCK_DIR=$HOME/.local/state/gridpuck, failed on a fresh
// account with "No such file or directory". The directory is made, private to the user.
TEST_F(TmuxTest, MissingGridpuckDirIsMadeAndTheGameIsSavedThere) {
  const fs::path state = dir_ / ".local" / "state" / "gridpuck";
  environment_ = "GRIDPUCK_DIR=" + shell_quoted(state.string());
  start();
  begin_first_game();
  quit_with("F1");
  EXPECT_TRUE(fs::exists(state / "GRIDPUCK.TMP"));
  EXPECT_EQ(fs::status(state).permissions(), fs::perms::owner_all);
}

// The file system of the test locks nothing, on demand (tests/shim/lock_call_shim.cpp).
std::string failing_lock_calls(bool flock, bool open_file_description_lock) {
  return std::string("LD_PRELOAD=") + shell_quoted(GRIDPUCK_LOCK_CALL_SHIM) +
         " ASAN_OPTIONS=verify_asan_link_order=0" + (flock ? " GRIDPUCK_FAIL_FLOCK=95" : "") +
         (open_file_description_lock ? " GRIDPUCK_FAIL_OFD_LOCK=37" : "");
}

// Issue: where the directory could not be flocked (NFS homes) the game refused to start. With
// flock failing it runs, and a second copy is still kept off the files.
TEST_F(TmuxTest, DirectoryThatCannotBeFlockedIsPlayedAndStillKeepsASecondCopyOff) {
  environment_ = failing_lock_calls(true, false);
  start();
  ASSERT_TRUE(wait_for("PRESS SPACE BAR TO BEGIN")) << screen();
  EXPECT_EQ(screen().find("NO LOCK WORKS"), std::string::npos) << screen();
  start("second");
  ASSERT_TRUE(wait_for("EXIT=1", "second")) << screen("second");
  EXPECT_NE(screen("second").find("already running"), std::string::npos) << screen("second");
}

// Where nothing can lock at all, the game plays on and the title screen says so, naming the
// directory and how to choose another.
TEST_F(TmuxTest, DirectoryWhereNothingCanLockIsPlayedWithATitleNotice) {
  environment_ = failing_lock_calls(true, true);
  start();
  ASSERT_TRUE(wait_for("NO LOCK WORKS IN THE DIRECTORY BELOW")) << screen();
  EXPECT_NE(screen().find(dir_.string()), std::string::npos) << screen();
  EXPECT_NE(screen().find("OR LET GRIDPUCK_DIR CHOOSE ANOTHER DIRECTORY."), std::string::npos)
      << screen();
  begin_first_game();
  quit_with("F1");
  EXPECT_TRUE(fs::exists(dir_ / "GRIDPUCK.TMP"));
}

// Issue: a second copy switched the terminal to its alternate screen and back (a flash) before
// it said that another copy was running. The lock is taken before the terminal is touched:
// nothing but the line reaches the terminal.
TEST_F(TmuxTest, SecondCopyLeavesBeforeTouchingTheTerminal) {
  if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs script";
  DiskFileSystem first(dir_.string());
  ASSERT_EQ(first.acquire_instance_lock().status, LockStatus::kHeld);
  int status = -1;
  const std::string command = "cd " + shell_quoted(dir_.string()) +
                              " && env TERM=xterm-256color LANG=C.UTF-8 GRIDPUCK_AUDIO=off " +
                              shell_quoted(binary_.string()) + " S";
  const std::string terminal =
      run_command("script -qec " + shell_quoted(command) + " /dev/null </dev/null", &status);
  EXPECT_NE(terminal.find("gridpuck: another copy is already running in this directory (" +
                          dir_.string() + ")"),
            std::string::npos)
      << terminal;
  EXPECT_EQ(terminal.find('\x1b'), std::string::npos) << "no escape sequence: " << terminal;
}

}  // namespace
}  // namespace gp::testing

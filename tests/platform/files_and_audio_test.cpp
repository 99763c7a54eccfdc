#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "host_io.h"
#include "platform/audio_output.h"
#include "platform/disk_file_system.h"
#include "platform/sound_model.h"

namespace gp::test {
namespace {

namespace fs = std::filesystem;
using gp::test::read_text;

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/gridpuck-platform-XXXXXX";
    dir = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string dir;
};

TEST_F(TempDir, WriteReplacesTheFileWholeAndLeavesNoTemporary) {
  DiskFileSystem files(dir);
  EXPECT_EQ(files.read_file("GRIDPUCK.SCR", kStateFileLimit).status, FileStatus::kMissing);
  ASSERT_TRUE(files.write_file("GRIDPUCK.SCR", "1 2 3\n"));
  ASSERT_TRUE(files.write_file("GRIDPUCK.SCR", "4 5 6\n"));
  const FileRead read = files.read_file("GRIDPUCK.SCR", kStateFileLimit);
  EXPECT_EQ(read.status, FileStatus::kRead);
  EXPECT_EQ(read.text, "4 5 6\n");
  EXPECT_EQ(names(), std::vector<std::string>{"GRIDPUCK.SCR"});
  struct stat info {};
  ASSERT_EQ(stat((dir + "/GRIDPUCK.SCR").c_str(), &info), 0);
  EXPECT_NE(info.st_mode & 0044, 0u);  // an ordinary file, not the temporary's 0600
  EXPECT_TRUE(files.exists("GRIDPUCK.SCR"));
  EXPECT_TRUE(files.remove_file("GRIDPUCK.SCR"));
  EXPECT_FALSE(files.exists("GRIDPUCK.SCR"));
  EXPECT_FALSE(files.remove_file("GRIDPUCK.SCR"));
}

TEST_F(TempDir, FailedRenameKeepsTheOldStateAndRemovesTheTemporary) {
  DiskFileSystem files(dir);
  fs::create_directory(dir + "/GRIDPUCK.SET");  // a directory in the way of the rename
  fs::create_directory(dir + "/GRIDPUCK.SET/inside");
  const FileOutcome written = files.write_file("GRIDPUCK.SET", "x");
  EXPECT_FALSE(written);
  EXPECT_FALSE(written.reason.empty()) << "the log is told why";
  EXPECT_EQ(names(), std::vector<std::string>{"GRIDPUCK.SET"});
}

TEST_F(TempDir, MissingDirectoryAndPathNamesFailCleanly) {
  DiskFileSystem missing(dir + "/nowhere");
  EXPECT_FALSE(missing.write_file("A", "x"));
  EXPECT_FALSE(missing.check_writable("A"));
  EXPECT_EQ(missing.read_file("A", kStateFileLimit).status, FileStatus::kMissing);
  DiskFileSystem files(dir);
  EXPECT_FALSE(files.write_file("../escape", "x"));
  EXPECT_FALSE(files.write_file("", "x"));
  EXPECT_TRUE(names().empty());
}

TEST_F(TempDir, WritableCheckLeavesNothingBehind) {
  DiskFileSystem files(dir);
  EXPECT_TRUE(files.check_writable("GRIDPUCK.SCR"));
  EXPECT_TRUE(names().empty());
}

// Issue: a named pipe as a state file held the game on its title screen for good, deaf to every
// key and signal. If the read does wait, a writer comes after two seconds, so that the test
// fails instead of hanging.
TEST_F(TempDir, NamedPipeAsAStateFileIsNotReadAndDoesNotHang) {
  const std::string pipe = dir + "/GRIDPUCK.TMP";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::atomic<bool> done{false};
  std::thread rescuer([&] {
    for (int i = 0; i < 200 && !done; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done) return;
    const int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
  });
  DiskFileSystem files(dir);
  const auto start = std::chrono::steady_clock::now();
  const FileRead read = files.read_file("GRIDPUCK.TMP", kStateFileLimit);
  done = true;
  rescuer.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(read.status, FileStatus::kNotRegular);
  EXPECT_EQ(read.reason, "a named pipe");
}

// Issue: GRIDPUCK.TMP as a link to /dev/zero grew the memory without bound, and a huge file was
// read whole.
TEST_F(TempDir, ReadsStopAtTheLimitAndDevicesAreNotRead) {
  fs::create_symlink("/dev/zero", dir + "/GRIDPUCK.TMP");
  DiskFileSystem files(dir);
  EXPECT_EQ(files.read_file("GRIDPUCK.TMP", kStateFileLimit).status, FileStatus::kNotRegular);

  std::ofstream(dir + "/EXACT") << std::string(1000, 'x');
  std::ofstream(dir + "/LARGER") << std::string(1001, 'x');
  EXPECT_EQ(files.read_file("EXACT", 1000).status, FileStatus::kRead);
  const FileRead larger = files.read_file("LARGER", 1000);
  EXPECT_EQ(larger.status, FileStatus::kTooLarge);
  EXPECT_EQ(larger.text.size(), 1000u);

  // A tool may read a pipe or a device, but never more than the limit of it.
  const FileRead zeros = read_bounded_file("/dev/zero", kStateFileLimit, FileKinds::kAnyReadable);
  EXPECT_EQ(zeros.status, FileStatus::kTooLarge);
  EXPECT_EQ(zeros.text.size(), kStateFileLimit);
}

// Issue: a state file that could not be read was taken for a missing one, and then replaced.
TEST_F(TempDir, FileThatIsThereButCannotBeReadIsNotMissing) {
  fs::create_symlink("GRIDPUCK.SCR", dir + "/GRIDPUCK.SCR");  // a loop: there, never readable
  DiskFileSystem files(dir);
  EXPECT_EQ(files.read_file("GRIDPUCK.SCR", kStateFileLimit).status, FileStatus::kUnreadable);
  fs::create_directory(dir + "/GRIDPUCK.SET");
  EXPECT_EQ(files.read_file("GRIDPUCK.SET", kStateFileLimit).status, FileStatus::kNotRegular);
  if (geteuid() != 0) {  // permissions bind everyone but root
    std::ofstream(dir + "/GRIDPUCK.TMP") << "game";
    fs::permissions(dir + "/GRIDPUCK.TMP", fs::perms::none);
    EXPECT_EQ(files.read_file("GRIDPUCK.TMP", kStateFileLimit).status, FileStatus::kUnreadable);
  }
}

// Issue: start-up removed every file whose name began with ".gridpuck-", a user's own included.
TEST_F(TempDir, StartUpCleanupRemovesOnlyTheWritersOwnTemporaries) {
  std::string made = dir + "/" + temporary_template("GRIDPUCK.TMP");
  const int fd = mkstemp(made.data());  // named exactly as write_file names its temporaries
  ASSERT_GE(fd, 0);
  close(fd);
  const std::vector<std::string> kept = {
      ".gridpuck-GRIDPUCK.SCR-abc12",   // one letter short
      ".gridpuck-GRIDPUCK.SCR-abc12!",  // not a letter or digit
      ".gridpuck-NOTES.TXT-a1b2c3",     // not a file of the game's
      ".gridpuck-precious-user-file",  "GRIDPUCK.TMP",
  };
  for (const std::string& name : kept) std::ofstream(dir + "/" + name) << "keep";
  fs::create_directory(dir + "/.gridpuck-GRIDPUCK.SET-dir123");
  fs::create_symlink(dir + "/GRIDPUCK.TMP", dir + "/.gridpuck-GRIDPUCK.SCR-link12");
  DiskFileSystem files(dir);
  files.remove_stale_temporaries({"GRIDPUCK.SCR", "GRIDPUCK.SET", "GRIDPUCK.TMP"});
  std::vector<std::string> expected = kept;
  expected.push_back(".gridpuck-GRIDPUCK.SCR-link12");
  expected.push_back(".gridpuck-GRIDPUCK.SET-dir123");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names(), expected);
}

TEST_F(TempDir, OnlyOneHolderOfTheInstanceLock) {
  DiskFileSystem first(dir);
  DiskFileSystem second(dir);
  EXPECT_EQ(first.acquire_instance_lock().status, LockStatus::kHeld);
  EXPECT_EQ(first.acquire_instance_lock().status, LockStatus::kHeld);  // asking again is harmless
  EXPECT_EQ(second.acquire_instance_lock().status, LockStatus::kHeldByAnother);
  {
    DiskFileSystem third(dir);
    EXPECT_EQ(third.acquire_instance_lock().status, LockStatus::kHeldByAnother);
  }
}

TEST_F(TempDir, LockIsFreedWhenItsHolderEnds) {
  {
    DiskFileSystem first(dir);
    ASSERT_EQ(first.acquire_instance_lock().status, LockStatus::kHeld);
  }
  DiskFileSystem second(dir);
  EXPECT_EQ(second.acquire_instance_lock().status, LockStatus::kHeld);
}

// Issues: with GRIDPUCK.LCK a directory two copies ran at once, and a planted link named
// GRIDPUCK.LCK made the game create a file where it pointed. The lock file is a plain file of
// the game's own, never followed through a link; anything else in its place is refused.
TEST_F(TempDir, LockFileIsMadeOnceFollowsNoLinkAndIsNotFooledByADirectory) {
  {
    DiskFileSystem first(dir);
    ASSERT_EQ(first.acquire_instance_lock().status, LockStatus::kHeld);
    EXPECT_EQ(names(), std::vector<std::string>{kLockFileName});
    struct stat info {};
    ASSERT_EQ(lstat((dir + "/" + kLockFileName).c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(info.st_size, 0);
  }
  fs::remove(dir + "/" + kLockFileName);
  const std::string target = dir + "-planted-target";
  fs::create_symlink(target, dir + "/" + kLockFileName);
  DiskFileSystem linked(dir);
  const LockResult refused = linked.acquire_instance_lock();
  EXPECT_EQ(refused.status, LockStatus::kFailed);
  EXPECT_NE(refused.reason.find(kLockFileName), std::string::npos) << refused.reason;
  EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
  EXPECT_EQ(names(), std::vector<std::string>{kLockFileName}) << "nothing added";
  fs::remove(dir + "/" + kLockFileName);
  fs::create_directory(dir + "/" + kLockFileName);
  DiskFileSystem second(dir);
  EXPECT_EQ(second.acquire_instance_lock().status, LockStatus::kFailed);
}

// A directory that cannot be made or opened is a failure that names it; one that is missing
// is made (below).
TEST_F(TempDir, DirectoryThatCannotBeUsedIsAFailureWithItsReason) {
  std::ofstream(dir + "/plain") << "not a directory";
  for (const std::string& where : {dir + "/plain", dir + "/plain/below"}) {
    DiskFileSystem files(where);
    const LockResult lock = files.acquire_instance_lock();
    EXPECT_EQ(lock.status, LockStatus::kFailed) << where;
    EXPECT_EQ(lock.directory, where);
    EXPECT_EQ(lock.reason, std::strerror(ENOTDIR));
  }
}

// Issue: GRIDPUCK_DIR naming a directory that did not exist yet (the manual's own example on a
// fresh account) was refused as "No such file or directory". It is made, parents too, each
// private to the user as a directory of a user's own data is.
TEST_F(TempDir, MissingStateDirectoryIsMadeWithItsParentsPrivate) {
  const std::string state = dir + "/.local/state/gridpuck";
  DiskFileSystem files(state);
  const LockResult lock = files.acquire_instance_lock();
  ASSERT_EQ(lock.status, LockStatus::kHeld) << lock.reason;
  EXPECT_EQ(lock.directory, state);
  for (const std::string& made : {dir + "/.local", dir + "/.local/state", state}) {
    struct stat info {};
    ASSERT_EQ(stat(made.c_str(), &info), 0) << made;
    EXPECT_TRUE(S_ISDIR(info.st_mode)) << made;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }
  EXPECT_TRUE(files.write_file("GRIDPUCK.SCR", "1 2 3\n"));
  EXPECT_TRUE(fs::exists(state + "/GRIDPUCK.SCR"));
  // A relative name is made from the current directory and named whole in messages.
  EXPECT_EQ(absolute_directory("."), fs::current_path().string());
}

// Issue: the lock was on the directory's inode and the files were opened by name, so a copy
// whose directory was moved away (mv P P.old; mkdir P), or whose directory link was pointed
// elsewhere, saved into a directory that another copy had locked, or into none that was.
TEST_F(TempDir, MovedOrRepointedDirectoryKeepsEachCopyToItsOwnFiles) {
  const std::string moved = dir + "/P";
  fs::create_directory(moved);
  DiskFileSystem first(moved);
  ASSERT_EQ(first.acquire_instance_lock().status, LockStatus::kHeld);
  fs::rename(moved, dir + "/P.old");
  fs::create_directory(moved);
  DiskFileSystem second(moved);
  ASSERT_EQ(second.acquire_instance_lock().status, LockStatus::kHeld) << "a new directory";
  ASSERT_TRUE(second.write_file("GRIDPUCK.SCR", "second"));
  ASSERT_TRUE(first.write_file("GRIDPUCK.SCR", "first"));
  EXPECT_EQ(read_text(moved + "/GRIDPUCK.SCR"), "second");
  EXPECT_EQ(read_text(dir + "/P.old/GRIDPUCK.SCR"), "first");
  EXPECT_EQ(first.read_file("GRIDPUCK.SCR", kStateFileLimit).text, "first");

  fs::create_directory(dir + "/one");
  fs::create_directory(dir + "/two");
  fs::create_directory_symlink("one", dir + "/current");
  DiskFileSystem linked(dir + "/current");
  ASSERT_EQ(linked.acquire_instance_lock().status, LockStatus::kHeld);
  fs::remove(dir + "/current");
  fs::create_directory_symlink("two", dir + "/current");
  ASSERT_TRUE(linked.write_file("GRIDPUCK.TMP", "game"));
  EXPECT_TRUE(linked.remove_file("GRIDPUCK.TMP"));
  ASSERT_TRUE(linked.write_file("GRIDPUCK.SET", "settings"));
  EXPECT_EQ(read_text(dir + "/one/GRIDPUCK.SET"), "settings");
  EXPECT_FALSE(fs::exists(dir + "/two/GRIDPUCK.SET"));
  EXPECT_FALSE(fs::exists(dir + "/two/" + kLockFileName)) << "the unlocked directory is untouched";
}

// Issue: GRIDPUCK.SCR as a link to elsewhere/my-scores was read through the link, but the save
// replaced the link with a plain file and left the target stale. The save goes through to the
// file the link names, with its temporary beside that file.
TEST_F(TempDir, LinkedStateFileIsSavedThroughAndStaysALink) {
  fs::create_directory(dir + "/elsewhere");
  std::ofstream(dir + "/elsewhere/my-scores") << " 1  2  3 \r\n";
  fs::create_directory(dir + "/state");
  fs::create_symlink("../elsewhere/my-scores", dir + "/state/GRIDPUCK.SCR");
  fs::create_symlink(dir + "/elsewhere/my-settings", dir + "/state/GRIDPUCK.SET");  // not yet
  DiskFileSystem files(dir + "/state");
  EXPECT_EQ(files.read_file("GRIDPUCK.SCR", kStateFileLimit).text, " 1  2  3 \r\n");
  ASSERT_TRUE(files.write_file("GRIDPUCK.SCR", " 4  5  6 \r\n"));
  ASSERT_TRUE(files.write_file("GRIDPUCK.SET", "settings"));
  for (const char* name : {"GRIDPUCK.SCR", "GRIDPUCK.SET"})
    EXPECT_TRUE(fs::is_symlink(dir + "/state/" + name)) << name;
  EXPECT_EQ(read_text(dir + "/elsewhere/my-scores"), " 4  5  6 \r\n");
  EXPECT_EQ(read_text(dir + "/elsewhere/my-settings"), "settings");
  // The saved game goes, its link stays for the next save.
  fs::create_symlink("../elsewhere/game", dir + "/state/GRIDPUCK.TMP");
  ASSERT_TRUE(files.write_file("GRIDPUCK.TMP", "game"));
  EXPECT_TRUE(files.exists("GRIDPUCK.TMP"));
  EXPECT_TRUE(files.remove_file("GRIDPUCK.TMP"));
  EXPECT_FALSE(files.exists("GRIDPUCK.TMP"));
  EXPECT_TRUE(fs::is_symlink(dir + "/state/GRIDPUCK.TMP"));
  for (const char* place : {"/state", "/elsewhere"}) {
    for (const auto& entry : fs::directory_iterator(dir + place))
      EXPECT_NE(entry.path().filename().string().rfind(".gridpuck-", 0), 0u) << entry.path();
  }
}

// Issue: a 0600 GRIDPUCK.SET became 0644 at the next save. A replacement keeps the old file's
// permission bits; a new file is an ordinary one of the user's.
TEST_F(TempDir, SaveKeepsTheOldFilesPermissionBits) {
  DiskFileSystem files(dir);
  for (const fs::perms bits :
       {fs::perms::owner_read | fs::perms::owner_write,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read}) {
    std::ofstream(dir + "/GRIDPUCK.SET") << "old";
    fs::permissions(dir + "/GRIDPUCK.SET", bits);
    ASSERT_TRUE(files.write_file("GRIDPUCK.SET", "new"));
    EXPECT_EQ(fs::status(dir + "/GRIDPUCK.SET").permissions(), bits);
    EXPECT_EQ(read_text(dir + "/GRIDPUCK.SET"), "new");
    fs::remove(dir + "/GRIDPUCK.SET");
  }
}

// Issue: a hard-linked state file was split off from its other names by the save's rename.
// A replacement cannot keep the names together and a write in place could be torn, so such a
// file is left alone: it reads as kHardLinked, and a write fails with the old file kept.
TEST_F(TempDir, HardLinkedStateFileIsLeftWhole) {
  std::ofstream(dir + "/GRIDPUCK.SET") << "old";
  fs::create_hard_link(dir + "/GRIDPUCK.SET", dir + "/my-settings");
  DiskFileSystem files(dir);
  const FileRead read = files.read_file("GRIDPUCK.SET", kStateFileLimit);
  EXPECT_EQ(read.status, FileStatus::kHardLinked);
  const FileOutcome written = files.write_file("GRIDPUCK.SET", "new");
  EXPECT_FALSE(written);
  EXPECT_NE(written.reason.find("hard links"), std::string::npos) << written.reason;
  EXPECT_EQ(fs::hard_link_count(dir + "/GRIDPUCK.SET"), 2u);
  EXPECT_EQ(read_text(dir + "/my-settings"), "old");
  EXPECT_EQ(names(), (std::vector<std::string>{"GRIDPUCK.SET", "my-settings"}));
}

// For the checks that need a second user: root (as CI runs) can act as "nobody".
constexpr uid_t kOtherUser = 65534;
bool can_act_as_another_user() { return geteuid() == 0; }

// A link that another user planted (in a shared directory, say) is not followed: reading it is
// refused as unreadable, and a save neither follows nor replaces it.
TEST_F(TempDir, LinkOfAnotherUserIsNotFollowed) {
  if (!can_act_as_another_user()) GTEST_SKIP() << "needs root to make another user's link";
  std::ofstream(dir + "/precious") << "precious";
  fs::create_symlink(dir + "/precious", dir + "/GRIDPUCK.SCR");
  ASSERT_EQ(lchown((dir + "/GRIDPUCK.SCR").c_str(), kOtherUser, kOtherUser), 0);
  DiskFileSystem files(dir);
  EXPECT_EQ(files.read_file("GRIDPUCK.SCR", kStateFileLimit).status, FileStatus::kUnreadable);
  EXPECT_FALSE(files.write_file("GRIDPUCK.SCR", "tally"));
  EXPECT_FALSE(files.remove_file("GRIDPUCK.SCR"));
  EXPECT_TRUE(files.exists("GRIDPUCK.SCR"));
  EXPECT_EQ(read_text(dir + "/precious"), "precious");
  EXPECT_TRUE(fs::is_symlink(dir + "/GRIDPUCK.SCR"));
}

// Issue: in a shared directory, start-up (as root) deleted another user's file of the exact
// pattern of the temporaries. Only the temporaries of the user who runs the game go.
TEST_F(TempDir, StartUpCleanupLeavesOtherUsersTemporaries) {
  if (!can_act_as_another_user()) GTEST_SKIP() << "needs root to make another user's file";
  const std::string own = dir + "/.gridpuck-GRIDPUCK.SCR-own123";
  const std::string theirs = dir + "/.gridpuck-GRIDPUCK.SCR-their1";
  std::ofstream(own) << "stale";
  std::ofstream(theirs) << "another user's";
  ASSERT_EQ(chown(theirs.c_str(), kOtherUser, kOtherUser), 0);
  DiskFileSystem files(dir);
  files.remove_stale_temporaries({"GRIDPUCK.SCR"});
  EXPECT_FALSE(fs::exists(own));
  EXPECT_TRUE(fs::exists(theirs));
}

// A command run in the background (its own process group), ended when it goes.
class Background {
 public:
  explicit Background(const std::string& command) {
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Background() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

 private:
  pid_t pid_ = -1;
};

// Issue: in a directory that others may read, another user's `flock DIR sleep 60` made the
// game refuse as "another copy is already running". The lock is on a file that only a user who
// may write there can open for writing.
TEST_F(TempDir, AnotherUserCannotLockTheOwnerOut) {
  if (!can_act_as_another_user()) GTEST_SKIP() << "needs root to run as another user";
  if (std::system("command -v setpriv >/dev/null && command -v flock >/dev/null") != 0)
    GTEST_SKIP() << "needs setpriv and flock";
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  DiskFileSystem{dir}.acquire_instance_lock();  // the lock file as a run leaves it
  const std::string as_other = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  const std::string ready = dir + "-locked";
  // The lock file is the owner's, 0600: the other user can lock only the directory.
  Background intruder(as_other + "flock -n " + dir + " sh -c 'touch " + ready + "; sleep 30'");
  for (int i = 0; i < 500 && !fs::exists(ready); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(ready)) << "the other user holds the directory";
  DiskFileSystem owner(dir);
  EXPECT_EQ(owner.acquire_instance_lock().status, LockStatus::kHeld);
  fs::remove(ready);
}

// The lock where the file system cannot lock: the lock-call shim (tests/shim) makes flock, or
// open-file-description locks, or both fail with the error of the parameter. These run only
// with the shim in front of the C library (ctest's lock_fallbacks_where_lock_calls_fail).
class FailingLockCalls : public TempDir, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    if (dlsym(RTLD_DEFAULT, "gridpuck_lock_call_shim") == nullptr)
      GTEST_SKIP() << "needs the lock-call shim (LD_PRELOAD)";
    TempDir::SetUp();
  }
  void TearDown() override {
    unsetenv("GRIDPUCK_FAIL_FLOCK");
    unsetenv("GRIDPUCK_FAIL_OFD_LOCK");
    if (!dir.empty()) TempDir::TearDown();
  }
  void fail(const char* call) { setenv(call, std::to_string(GetParam()).c_str(), 1); }
};

// Issue: where the directory could not be flocked (NFS homes), the game refused to start at
// all. Its lock is on a file of its own, and where the one kind of lock fails the other holds.
TEST_P(FailingLockCalls, DirectoryThatCannotBeFlockedIsStillLockedAgainstASecondCopy) {
  for (const char* failing : {"GRIDPUCK_FAIL_FLOCK", "GRIDPUCK_FAIL_OFD_LOCK"}) {
    fail(failing);
    DiskFileSystem first(dir);
    DiskFileSystem second(dir);
    EXPECT_EQ(first.acquire_instance_lock().status, LockStatus::kHeld) << failing;
    EXPECT_EQ(second.acquire_instance_lock().status, LockStatus::kHeldByAnother) << failing;
    unsetenv(failing);
  }
}

// Where nothing can lock, the game may still be played: the result says so, with the reason.
TEST_P(FailingLockCalls, WhereNothingCanLockTheResultSaysSoWithTheDirectory) {
  fail("GRIDPUCK_FAIL_FLOCK");
  fail("GRIDPUCK_FAIL_OFD_LOCK");
  DiskFileSystem files(dir);
  const LockResult lock = files.acquire_instance_lock();
  EXPECT_EQ(lock.status, LockStatus::kUnsupported);
  EXPECT_EQ(lock.directory, dir);
  EXPECT_NE(lock.reason.find(std::strerror(GetParam())), std::string::npos) << lock.reason;
}

INSTANTIATE_TEST_SUITE_P(Errors, FailingLockCalls,
                         ::testing::Values(EOPNOTSUPP, ENOLCK, ENOSYS, EINVAL, EBADF),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(strerrorname_np(info.param));
                         });

// A square wave of f Hz changes sign 2f times a second.
int sign_changes(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  int changes = 0;
  for (std::size_t i = from + 1; i < to; ++i)
    if ((samples[i] > 0) != (samples[i - 1] > 0) && samples[i] != 0 && samples[i - 1] != 0)
      ++changes;
  return changes;
}

std::vector<std::int16_t> read_wav(const std::string& path, int& rate) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_GE(bytes.size(), 44u);
  EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
  EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
  };
  rate = static_cast<int>(u32(24));
  const std::uint32_t data_bytes = u32(40);
  EXPECT_EQ(data_bytes, bytes.size() - 44);  // the header is valid after every sound
  std::vector<std::int16_t> samples(data_bytes / 2);
  std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
  return samples;
}

TEST_F(TempDir, WavOutputHasTheFrequenciesAndDurationsPlayed) {
  const std::string path = dir + "/out.wav";
  ::setenv("GRIDPUCK_WAV", path.c_str(), 1);
  DebugLog log;
  log.keep_in_memory();
  AudioChoice audio = choose_audio_output(log);
  ::unsetenv("GRIDPUCK_WAV");
  ASSERT_NE(audio.sink, nullptr);
  double now = 0;
  SoundModel sound([&] { return now; }, log, audio.sink.get());
  sound.tone(440, 18.2);          // one second
  sound.tone(0, 9.1);             // half a second of silence
  sound.play("MLT120L4O2A O3C");  // 0.5 s of 440 Hz, 0.5 s of 523 Hz
  EXPECT_EQ(sound.queue_length(), 4);
  now = 2.4;
  EXPECT_EQ(sound.queue_length(), 1);
  now = 2.5;
  EXPECT_EQ(sound.queue_length(), 0);
  audio.sink.reset();

  int rate = 0;
  const std::vector<std::int16_t> s = read_wav(path, rate);
  ASSERT_EQ(rate, kAudioSampleRate);
  ASSERT_NEAR(static_cast<double>(s.size()), 2.5 * rate, 2);
  EXPECT_NEAR(sign_changes(s, 0, rate), 880, 1);
  for (int i = rate; i < rate * 3 / 2; ++i) ASSERT_EQ(s[i], 0) << i;
  EXPECT_NEAR(sign_changes(s, rate * 3 / 2, rate * 2), 440, 1);
  EXPECT_NEAR(sign_changes(s, rate * 2, rate * 5 / 2), 523, 1);
  EXPECT_NE(log.lines().front().find("WAV file"), std::string::npos);
}

TEST(AudioChoice, SilenceWhenSwitchedOffOrOverSsh) {
  DebugLog log;
  ::setenv("GRIDPUCK_AUDIO", "off", 1);
  EXPECT_EQ(choose_audio_output(log).sink, nullptr);
  ::unsetenv("GRIDPUCK_AUDIO");
  ::setenv("SSH_CONNECTION", "10.0.0.1 1 10.0.0.2 22", 1);
  const AudioChoice over_ssh = choose_audio_output(log);
  EXPECT_EQ(over_ssh.sink, nullptr);
  EXPECT_NE(over_ssh.description.find("SSH"), std::string::npos);
  ::unsetenv("SSH_CONNECTION");
}

}  // namespace
}  // namespace gp::test

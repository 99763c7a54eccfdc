#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/audio_output.h"
#include "platform/disk_file_system.h"
#include "platform/sound_model.h"

namespace gp {
namespace {

namespace fs = std::filesystem;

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
// GRIDPUCK.LCK made the game create a file where it pointed. The lock is now on the directory.
TEST_F(TempDir, LockMakesNoFileFollowsNoLinkAndIsNotFooledByALockFile) {
  const std::string target = dir + "-planted-target";
  fs::create_symlink(target, dir + "/GRIDPUCK.LCK");
  DiskFileSystem first(dir);
  ASSERT_EQ(first.acquire_instance_lock().status, LockStatus::kHeld);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(names(), std::vector<std::string>{"GRIDPUCK.LCK"}) << "nothing added";
  fs::remove(dir + "/GRIDPUCK.LCK");
  fs::create_directory(dir + "/GRIDPUCK.LCK");
  DiskFileSystem second(dir);
  EXPECT_EQ(second.acquire_instance_lock().status, LockStatus::kHeldByAnother);
}

TEST_F(TempDir, DirectoryThatCannotBeLockedIsAFailureWithItsReason) {
  std::ofstream(dir + "/plain") << "not a directory";
  for (const std::string& where : {dir + "/nowhere", dir + "/plain"}) {
    DiskFileSystem files(where);
    const LockResult lock = files.acquire_instance_lock();
    EXPECT_EQ(lock.status, LockStatus::kFailed) << where;
    EXPECT_NE(lock.reason.find(where), std::string::npos) << lock.reason;
  }
}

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
}  // namespace gp

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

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
  EXPECT_EQ(files.read_file("GRIDPUCK.SCR"), std::nullopt);
  ASSERT_TRUE(files.write_file("GRIDPUCK.SCR", "1 2 3\n"));
  ASSERT_TRUE(files.write_file("GRIDPUCK.SCR", "4 5 6\n"));
  EXPECT_EQ(files.read_file("GRIDPUCK.SCR"), "4 5 6\n");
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
  EXPECT_FALSE(files.write_file("GRIDPUCK.SET", "x"));
  EXPECT_EQ(names(), std::vector<std::string>{"GRIDPUCK.SET"});
}

TEST_F(TempDir, MissingDirectoryAndPathNamesFailCleanly) {
  DiskFileSystem missing(dir + "/nowhere");
  EXPECT_FALSE(missing.write_file("A", "x"));
  EXPECT_EQ(missing.read_file("A"), std::nullopt);
  DiskFileSystem files(dir);
  EXPECT_FALSE(files.write_file("../escape", "x"));
  EXPECT_FALSE(files.write_file("", "x"));
  EXPECT_TRUE(names().empty());
}

TEST_F(TempDir, StaleTemporariesAreRemovedAndOthersKept) {
  std::ofstream(dir + "/.gridpuck-GRIDPUCK.TMP-a1b2c3") << "half";
  std::ofstream(dir + "/GRIDPUCK.TMP") << "game";
  DiskFileSystem files(dir);
  files.remove_stale_temporaries();
  EXPECT_EQ(names(), std::vector<std::string>{"GRIDPUCK.TMP"});
}

TEST_F(TempDir, OnlyOneHolderOfTheInstanceLock) {
  DiskFileSystem first(dir);
  DiskFileSystem second(dir);
  EXPECT_TRUE(first.acquire_instance_lock());
  EXPECT_TRUE(first.acquire_instance_lock());  // asking again is harmless
  EXPECT_FALSE(second.acquire_instance_lock());
  {
    DiskFileSystem third(dir);
    EXPECT_FALSE(third.acquire_instance_lock());
  }
}

TEST_F(TempDir, LockIsFreedWhenItsHolderEnds) {
  { DiskFileSystem first(dir); ASSERT_TRUE(first.acquire_instance_lock()); }
  DiskFileSystem second(dir);
  EXPECT_TRUE(second.acquire_instance_lock());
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
  sound.tone(440, 18.2);                 // one second
  sound.tone(0, 9.1);                    // half a second of silence
  sound.play("MLT120L4O2A O3C");         // 0.5 s of 440 Hz, 0.5 s of 523 Hz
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

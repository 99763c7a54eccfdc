// Appending to a file on disk as the game record does: two processes at once never mix inside
// a line, a torn last line is closed before more is appended, and what is not a plain file is
// refused without waiting on it.
#include "platform/append_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "temp_path.h"

namespace gp {
namespace {

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DiskAppendFile, TwoProcessesAppendingAtOnceNeverMixInsideALine) {
  const std::string path = test::unique_temp_path("append_two") + ".rec";
  std::remove(path.c_str());
  constexpr int kLines = 300;
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    // The child never leaves this block: each path through it ends in _exit, so it neither forks a
    // second child nor runs the parent's checks. _exit also skips the exit handlers and stream
    // flushes that the child inherited from the test program.
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      std::string reason;
      auto file = open_disk_append_file(path, reason);
      // A line is 3000 copies of the child's own letter, so a write cut into by the other process
      // shows up as a wrong length or a second letter.
      const std::string line = std::string(3000, static_cast<char>('a' + c)) + "\n";
      for (int i = 0; i < kLines && file; ++i)
        if (!file->append(line)) _exit(1);
      // Status 2 means the file did not open, and status 1 above means an append failed.
      _exit(file ? 0 : 2);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::istringstream lines(read_all(path));
  int count[2] = {0, 0};
  for (std::string line; std::getline(lines, line);) {
    // The length is checked first, so line[0] below exists.
    ASSERT_EQ(line.size(), 3000u);
    ASSERT_EQ(line.find_first_not_of(line[0]), std::string::npos) << "a mixed line";
    ++count[line[0] - 'a'];
  }
  EXPECT_EQ(count[0], kLines);
  EXPECT_EQ(count[1], kLines);
  std::remove(path.c_str());
}

TEST(DiskAppendFile, TornLastLineIsClosedBeforeTheNextAppend) {
  const std::string path = test::unique_temp_path("append_torn") + ".rec";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is opened for appending.
  std::ofstream(path, std::ios::binary) << "whole\ntor";
  std::string reason;
  auto file = open_disk_append_file(path, reason);
  ASSERT_TRUE(file) << reason;
  EXPECT_TRUE(file->append("next\n"));
  EXPECT_TRUE(file->append("last\n"));
  // Only the first append adds a line end, after "tor"; by the second the file already ends in
  // one.
  EXPECT_EQ(read_all(path), "whole\ntor\nnext\nlast\n");
  std::remove(path.c_str());
}

TEST(DiskAppendFile, WhatIsNotAPlainFileIsRefused) {
  const std::string fifo = test::unique_temp_path("append_fifo");
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string reason;
  EXPECT_FALSE(open_disk_append_file(fifo, reason));
  EXPECT_EQ(reason, "not a plain file");
  std::remove(fifo.c_str());
  EXPECT_FALSE(open_disk_append_file(::testing::TempDir() + "no/such/dir/x.rec", reason));
  EXPECT_FALSE(reason.empty());
}

}  // namespace
}  // namespace gp

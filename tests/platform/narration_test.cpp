// The narration's writers: a file that is appended to, an open descriptor, and silence when the
// setting is missing or names nothing usable.
#include "platform/narration.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "host_io.h"
#include "temp_path.h"

namespace gp::test {
namespace {

TEST(Narration, FileSettingAppendsOneLineEach) {
  const std::string path = test::unique_temp_path("narration");
  // A file left over from an earlier run would keep its lines and spoil the comparison below, so
  // it goes first.
  std::remove(path.c_str());
  for (const char* line : {"BLACK: YOUR MOVE?", "BLACK MOVES 6,4->5,3 [5,5] (-20)"}) {
    std::string problem;
    // The writer is opened and destroyed once per line, so the second round meets a file that
    // already has text in it.
    const std::unique_ptr<Narration> narration = open_narration(path.c_str(), problem);
    EXPECT_TRUE(problem.empty()) << problem;
    EXPECT_TRUE(narration->active());
    narration->say(line);  // a new run appends, it does not overwrite
  }
  EXPECT_EQ(test::read_text(path), "BLACK: YOUR MOVE?\nBLACK MOVES 6,4->5,3 [5,5] (-20)\n");
  std::remove(path.c_str());
}

TEST(Narration, DescriptorSettingWritesToThatDescriptorAndLeavesItOpen) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string problem;
  {
    // The inner block destroys the writer before the check below, which is what makes a still open
    // descriptor prove anything.
    const std::unique_ptr<Narration> narration =
        open_narration(("fd:" + std::to_string(fds[1])).c_str(), problem);
    EXPECT_TRUE(problem.empty()) << problem;
    narration->say("WHITE WINS GAME NUMBER 1 IN 4 ROUNDS (TIME: 9 SEC)");
  }
  EXPECT_NE(::fcntl(fds[1], F_GETFD), -1) << "the caller's descriptor stays open";
  ::close(fds[1]);
  char buffer[128] = {};
  // With the write end closed, this read returns 0 instead of blocking if nothing was written.
  const ssize_t n = ::read(fds[0], buffer, sizeof buffer - 1);
  ::close(fds[0]);
  // A failed read gives -1, which becomes length 0 here rather than a huge size.
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0),
            "WHITE WINS GAME NUMBER 1 IN 4 ROUNDS (TIME: 9 SEC)\n");
}

TEST(Narration, UnusableSettingsGiveSilenceAndSayWhy) {
  struct Case {
    const char* setting;
    bool problem;
  };
  // Null and empty ask for no narration, so they are silent without a problem. The others ask for
  // something unusable and must say why.
  for (const Case& c :
       {Case{nullptr, false}, Case{"", false}, Case{"fd:", true}, Case{"fd:3x", true},
        Case{"fd:987", true}, Case{"/nonexistent-dir/narration", true}}) {
    std::string problem;
    // Even an unusable setting gives an object, so say() can be called without a null check.
    const std::unique_ptr<Narration> narration = open_narration(c.setting, problem);
    EXPECT_FALSE(narration->active()) << (c.setting ? c.setting : "null");
    EXPECT_EQ(!problem.empty(), c.problem) << (c.setting ? c.setting : "null") << ": " << problem;
    narration->say("nothing happens");
  }
}

}  // namespace
}  // namespace gp::test

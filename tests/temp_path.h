// A path in the test temporary directory that no other test can be using at the same time:
// ctest runs the tests of one program side by side, and several builds may test at once.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace gp::test {

inline std::string unique_temp_path(const std::string& stem) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string owner = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
  for (char& c : owner) {
    if (c == '/') c = '_';
  }
  return ::testing::TempDir() + stem + "_" + owner + "_" + std::to_string(getpid());
}

}  // namespace gp::test

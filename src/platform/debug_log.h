// A debug log outside the screen, for faults that only show in a real terminal: what was
// drawn, which keys were read, which sounds were queued. It is off unless the environment
// variable GRIDPUCK_DEBUG_LOG names a file; it never writes to the terminal.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gp {

class DebugLog {
 public:
  static constexpr const char* kEnvironmentVariable = "GRIDPUCK_DEBUG_LOG";

  // A log that is off: write() costs one test.
  DebugLog() = default;
  // A log switched on when GRIDPUCK_DEBUG_LOG names a file (appended to); off otherwise, and
  // also when the file cannot be opened (the program runs on without it).
  static DebugLog from_environment();

  // Starts writing to the file (appending). False, and the log stays off, when it cannot be
  // opened.
  bool open_file(const std::string& path);
  // Keeps the lines in memory instead (for tests).
  void keep_in_memory();

  bool enabled() const { return file_ != nullptr || in_memory_; }
  // Where the time stamp of each line comes from (seconds); none gives no stamp.
  void set_time_source(std::function<double()> seconds) { time_source_ = std::move(seconds); }

  // One line: "<seconds> <topic>: <text>". Nothing happens while the log is off.
  void write(std::string_view topic, std::string_view text);
  // The lines kept in memory.
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, FileCloser> file_;
  bool in_memory_ = false;
  std::vector<std::string> lines_;
  std::function<double()> time_source_;
};

}  // namespace gp

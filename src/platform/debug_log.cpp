/*
 * Builds each line once and sends it to the file, to memory or to both, whichever is on; with
 * neither, write() returns before formatting anything.
 */
#include "platform/debug_log.h"

#include <cstdlib>

namespace gp {

DebugLog DebugLog::from_environment() {
  DebugLog log;
  const char* path = std::getenv(kEnvironmentVariable);
  if (path != nullptr && *path != '\0') log.open_file(path);
  return log;
}

bool DebugLog::open_file(const std::string& path) {
  file_.reset(std::fopen(path.c_str(), "a"));
  return file_ != nullptr;
}

void DebugLog::keep_in_memory() { in_memory_ = true; }

void DebugLog::write(std::string_view topic, std::string_view text) {
  if (!enabled()) return;
  std::string line;
  if (time_source_) {
    char stamp[32];
    // A time of 1.5 gives "1.500 ", the trailing space parting it from the topic.
    std::snprintf(stamp, sizeof stamp, "%.3f ", time_source_());
    line += stamp;
  }
  line.append(topic).append(": ").append(text);
  if (in_memory_) lines_.push_back(line);
  if (file_) {
    std::fprintf(file_.get(), "%s\n", line.c_str());
    std::fflush(file_.get());  // a crash must not eat the last lines
  }
}

}  // namespace gp

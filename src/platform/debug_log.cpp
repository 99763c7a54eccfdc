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

namespace {
const char* extended_key_name(int scan_code) {
  switch (scan_code) {
    case 71: return "Home";
    case 72: return "Up";
    case 73: return "PgUp";
    case 75: return "Left";
    case 77: return "Right";
    case 79: return "End";
    case 80: return "Down";
    case 81: return "PgDn";
    case 82: return "Ins";
    case 83: return "Del";
    default: return nullptr;
  }
}
}  // namespace

std::string describe_key(std::string_view key) {
  if (key.empty()) return "none";
  if (key.size() == 2 && key[0] == '\0') {
    const int scan_code = static_cast<unsigned char>(key[1]);
    if (scan_code >= 59 && scan_code <= 68) return "F" + std::to_string(scan_code - 58);
    if (const char* name = extended_key_name(scan_code)) return name;
    return "scan " + std::to_string(scan_code);
  }
  if (key.size() != 1) return "?" + std::to_string(key.size()) + " bytes";
  const int c = static_cast<unsigned char>(key[0]);
  switch (c) {
    case 27: return "Esc";
    case 13: return "Enter";
    case 8: return "Backspace";
    case 9: return "Tab";
    default: break;
  }
  if (c < 32) return std::string("Ctrl+") + static_cast<char>('A' + c - 1);
  if (c < 127) return std::string("'") + static_cast<char>(c) + "'";
  return "char " + std::to_string(c);
}

}  // namespace gp

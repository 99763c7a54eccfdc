// Appending to a file on disk: the real platform's AppendFile (platform.h), with the lock, the
// single write and the sync that keep two copies and a crash from mixing or tearing its lines.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace gp {

// The file at path on disk, created when missing; null with the reason when it cannot be opened
// or is not a plain file.
std::unique_ptr<AppendFile> open_disk_append_file(const std::string& path, std::string& reason);

// The text that a torn last line needs before more lines are appended: "\n" unless the file
// is empty or already ends with one.
inline std::string_view line_end_needed(std::string_view existing) {
  return existing.empty() || existing.back() == '\n' ? std::string_view{} : std::string_view{"\n"};
}

}  // namespace gp

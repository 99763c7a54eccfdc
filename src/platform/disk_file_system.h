// The files of the current directory (or of a given one): whole-file reads, writes that are
// never left half-done (a temporary beside the file, flushed, synced, renamed over it; the
// temporary removed on failure), and the single-instance lock GRIDPUCK.LCK.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace gp {

// Temporaries of write_file are named ".gridpuck-<name>-XXXXXX".
constexpr std::string_view kTemporaryPrefix = ".gridpuck-";
inline bool is_write_temporary(std::string_view file_name) {
  return file_name.substr(0, kTemporaryPrefix.size()) == kTemporaryPrefix;
}
constexpr const char* kInstanceLockName = "GRIDPUCK.LCK";

class DiskFileSystem : public FileSystem {
 public:
  // Files live in directory (default: the current directory).
  explicit DiskFileSystem(std::string directory = ".");
  ~DiskFileSystem() override;
  DiskFileSystem(const DiskFileSystem&) = delete;
  DiskFileSystem& operator=(const DiskFileSystem&) = delete;

  std::optional<std::string> read_file(const std::string& name) override;
  bool write_file(const std::string& name, std::string_view content) override;
  bool remove_file(const std::string& name) override;
  bool exists(const std::string& name) override;
  bool acquire_instance_lock() override;
  void remove_stale_temporaries() override;

 private:
  std::string path_of(const std::string& name) const;
  std::string directory_;
  int lock_fd_ = -1;
};

}  // namespace gp

// The files of the current directory (or of a given one): bounded whole-file reads that never
// wait on a named pipe or a device, writes that are never left half-done (a temporary beside
// the file, flushed, synced, renamed over it; the temporary removed on failure), and the
// single-copy lock, taken on the directory itself so that no lock file is ever made there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace gp {

// The temporaries of write_file: ".gridpuck-<name>-" and six letters or digits that mkstemp
// chooses. The writer makes its names from temporary_template and the start-up cleaner removes
// only names that is_temporary_of accepts, so the two cannot drift apart.
constexpr std::string_view kTemporaryPrefix = ".gridpuck-";
constexpr std::size_t kTemporaryRandomLength = 6;
std::string temporary_template(std::string_view name);  // ".gridpuck-<name>-XXXXXX"
bool is_temporary_of(std::string_view file_name, std::string_view name);

class DiskFileSystem : public FileSystem {
 public:
  // Files live in directory (default: the current directory).
  explicit DiskFileSystem(std::string directory = ".");
  ~DiskFileSystem() override;
  DiskFileSystem(const DiskFileSystem&) = delete;
  DiskFileSystem& operator=(const DiskFileSystem&) = delete;

  const std::string& directory() const { return directory_; }

  FileRead read_file(const std::string& name, std::size_t limit) override;
  FileOutcome write_file(const std::string& name, std::string_view content) override;
  FileOutcome remove_file(const std::string& name) override;
  bool exists(const std::string& name) override;
  FileOutcome check_writable(const std::string& name) override;
  LockResult acquire_instance_lock() override;
  void remove_stale_temporaries(const std::vector<std::string>& names) override;

 private:
  std::string path_of(const std::string& name) const;
  // A new temporary for name, open for writing, or -1 (errno set); path gets its name.
  int create_temporary(const std::string& name, std::string& path) const;
  std::string directory_;
  int lock_fd_ = -1;
};

}  // namespace gp

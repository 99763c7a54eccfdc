// The files of the current directory (or of a given one): bounded whole-file reads that never
// wait on a named pipe or a device, writes that are never left half-done (a temporary beside
// the file, flushed, synced, renamed over it; the temporary removed on failure), and the
// single-copy lock.
//
// The directory is opened once and every file is reached through that descriptor, so the files
// stay those of the locked directory even when its name is moved or pointed elsewhere later.
// A state file that is a link made by the user who runs the program (or by root) is read and
// saved through (its temporary beside the file it names); a link of anyone else's is not
// followed. A replacement keeps the old file's permission bits, and a file with other hard
// links is never replaced, since the rename would split it off from them.
//
// The lock: an open-file-description lock on kLockFileName, a file of the game's own (mode
// 0600, opened for writing, never followed through a link), so that only a user who may write
// there can hold it; where such locks do not work, flock on that file; where the file cannot
// be made (a directory that cannot be written), flock on the directory itself. The lock file
// stays when the game ends: removing it could let two copies lock two different files.
#pragma once

#include <optional>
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

// The empty file that carries the single-copy lock.
inline constexpr const char* kLockFileName = "GRIDPUCK.LCK";

// The directory as an absolute path, for messages (not resolved through links).
std::string absolute_directory(const std::string& directory);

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
  // The directory is made (mode 0700, parents too) when it is missing, then locked. Asking
  // again gives the first answer.
  LockResult acquire_instance_lock() override;
  void remove_stale_temporaries(const std::vector<std::string>& names) override;

 private:
  // The directory's descriptor, opened at the first use and kept; -1 (errno set) while it
  // cannot be opened.
  int directory_fd();
  LockResult take_lock();
  std::string directory_;
  int directory_fd_ = -1;
  int lock_fd_ = -1;
  std::optional<LockResult> lock_;
};

}  // namespace gp

#include "platform/append_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/write_all.h"

namespace gp {

namespace {

std::string system_reason() { return std::strerror(errno); }

// Holds the lock on the file for one append.
class FileLock {
 public:
  explicit FileLock(int fd) : fd_(fd) {
    while ((held_ = ::flock(fd_, LOCK_EX) == 0) == false && errno == EINTR) {
    }
  }
  ~FileLock() {
    if (held_) ::flock(fd_, LOCK_UN);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

class DiskAppendFile final : public AppendFile {
 public:
  explicit DiskAppendFile(int fd) : fd_(fd) {}
  ~DiskAppendFile() override { ::close(fd_); }
  DiskAppendFile(const DiskAppendFile&) = delete;
  DiskAppendFile& operator=(const DiskAppendFile&) = delete;

  FileOutcome append(std::string_view lines) override {
    const FileLock lock(fd_);
    if (!lock.held()) return FileOutcome::failure("cannot lock: " + system_reason());
    std::string text(last_line_end_needed());
    text += lines;
    // One write as a rule; a short one (a signal, a nearly full disk) goes on from where it
    // stopped while the lock keeps other copies out.
    if (!write_all(fd_, text)) return FileOutcome::failure("cannot write: " + system_reason());
    if (::fsync(fd_) != 0) return FileOutcome::failure("cannot sync: " + system_reason());
    return {};
  }

 private:
  std::string_view last_line_end_needed() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || st.st_size == 0) return {};
    char last = '\n';
    if (::pread(fd_, &last, 1, st.st_size - 1) != 1) return {};
    return line_end_needed(std::string_view(&last, 1));
  }

  int fd_;
};

}  // namespace

std::unique_ptr<AppendFile> open_disk_append_file(const std::string& path, std::string& reason) {
  // Non-blocking, so that a named pipe given by mistake is refused instead of waited on.
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    reason = system_reason();
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    reason = "not a plain file";
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::make_unique<DiskAppendFile>(fd);
}

}  // namespace gp

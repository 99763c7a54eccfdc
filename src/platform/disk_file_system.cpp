#include "platform/disk_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace gp {

namespace {

std::string system_words(int error) { return std::strerror(error); }

// Writes all of the bytes, retrying short writes and interruptions.
bool write_all(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A file name of our own directory only: no path separators, not empty, not "." or "..".
bool is_plain_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool is_letter_or_digit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

const FileOutcome kNotAPlainName = FileOutcome::failure("not a plain file name");

}  // namespace

std::string temporary_template(std::string_view name) {
  return std::string(kTemporaryPrefix) + std::string(name) + "-" +
         std::string(kTemporaryRandomLength, 'X');
}

bool is_temporary_of(std::string_view file_name, std::string_view name) {
  const std::string stem = std::string(kTemporaryPrefix) + std::string(name) + "-";
  if (file_name.size() != stem.size() + kTemporaryRandomLength || !file_name.starts_with(stem))
    return false;
  const std::string_view chosen = file_name.substr(stem.size());
  return std::all_of(chosen.begin(), chosen.end(), is_letter_or_digit);
}

DiskFileSystem::DiskFileSystem(std::string directory) : directory_(std::move(directory)) {}

DiskFileSystem::~DiskFileSystem() {
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

std::string DiskFileSystem::path_of(const std::string& name) const {
  return directory_ + "/" + name;
}

FileRead DiskFileSystem::read_file(const std::string& name, std::size_t limit) {
  if (!is_plain_name(name)) return {FileStatus::kMissing, {}, "not a plain file name"};
  return read_bounded_file(path_of(name), limit);
}

int DiskFileSystem::create_temporary(const std::string& name, std::string& path) const {
  const std::string pattern_path = path_of(temporary_template(name));
  std::vector<char> pattern(pattern_path.begin(), pattern_path.end());
  pattern.push_back('\0');
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  path = pattern.data();
  return fd;
}

FileOutcome DiskFileSystem::write_file(const std::string& name, std::string_view content) {
  if (!is_plain_name(name)) return kNotAPlainName;
  std::string temp_path;
  const int fd = create_temporary(name, temp_path);
  if (fd < 0) return FileOutcome::failure("cannot create a file: " + system_words(errno));
  // mkstemp gives 0600; the state files are ordinary files of the user.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  int error = 0;
  if (!write_all(fd, content) || ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp_path.c_str(), path_of(name).c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp_path.c_str());
    return FileOutcome::failure(system_words(error));
  }
  // Make the rename itself durable.
  const int dir_fd = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  return {};
}

FileOutcome DiskFileSystem::remove_file(const std::string& name) {
  if (!is_plain_name(name)) return kNotAPlainName;
  if (::unlink(path_of(name).c_str()) != 0) return FileOutcome::failure(system_words(errno));
  return {};
}

bool DiskFileSystem::exists(const std::string& name) {
  struct stat info {};
  return is_plain_name(name) && ::stat(path_of(name).c_str(), &info) == 0;
}

FileOutcome DiskFileSystem::check_writable(const std::string& name) {
  if (!is_plain_name(name)) return kNotAPlainName;
  std::string temp_path;
  const int fd = create_temporary(name, temp_path);
  if (fd < 0) return FileOutcome::failure(directory_ + ": " + system_words(errno));
  // As much as the largest state file, so that a full disk shows here and not at the quit.
  const std::string probe(4096, ' ');
  int error = 0;
  if (!write_all(fd, probe) || ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  ::unlink(temp_path.c_str());
  if (error != 0) return FileOutcome::failure(directory_ + ": " + system_words(error));
  return {};
}

LockResult DiskFileSystem::acquire_instance_lock() {
  if (lock_fd_ >= 0) return {};
  const int fd = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {LockStatus::kFailed, directory_ + ": " + system_words(errno)};
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EINTR) continue;
    ::close(fd);
    if (error == EWOULDBLOCK) return {LockStatus::kHeldByAnother, {}};
    // Some file systems (NFS among them) lock only files opened for writing, which a
    // directory never is.
    const bool cannot_lock_directories =
        error == EBADF || error == ENOLCK || error == EINVAL || error == EOPNOTSUPP;
    const std::string why =
        cannot_lock_directories ? "its file system cannot lock a directory: " : "";
    return {LockStatus::kFailed, directory_ + ": " + why + system_words(error)};
  }
  lock_fd_ = fd;
  return {};
}

void DiskFileSystem::remove_stale_temporaries(const std::vector<std::string>& names) {
  DIR* dir = ::opendir(directory_.c_str());
  if (dir == nullptr) return;
  auto is_stale = [&](std::string_view file_name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& name) { return is_temporary_of(file_name, name); });
  };
  const int dir_fd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (!is_stale(entry->d_name)) continue;
    struct stat info {};
    // Only the plain files the writer made: never a link, never what a link points at.
    if (::fstatat(dir_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
      ::unlinkat(dir_fd, entry->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace gp

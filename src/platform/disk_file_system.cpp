#include "platform/disk_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace gp {

namespace {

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

}  // namespace

DiskFileSystem::DiskFileSystem(std::string directory) : directory_(std::move(directory)) {}

DiskFileSystem::~DiskFileSystem() {
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

std::string DiskFileSystem::path_of(const std::string& name) const {
  return directory_ + "/" + name;
}

std::optional<std::string> DiskFileSystem::read_file(const std::string& name) {
  if (!is_plain_name(name)) return std::nullopt;
  const int fd = ::open(path_of(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string content;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return content;
}

bool DiskFileSystem::write_file(const std::string& name, std::string_view content) {
  if (!is_plain_name(name)) return false;
  std::string temp_path = path_of(std::string(kTemporaryPrefix) + name + "-XXXXXX");
  std::vector<char> pattern(temp_path.begin(), temp_path.end());
  pattern.push_back('\0');
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return false;
  temp_path = pattern.data();
  // mkstemp gives 0600; the state files are ordinary files of the user.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  const bool written = write_all(fd, content) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temp_path.c_str(), path_of(name).c_str()) != 0) {
    ::unlink(temp_path.c_str());
    return false;
  }
  // Make the rename itself durable.
  const int dir_fd = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  return true;
}

bool DiskFileSystem::remove_file(const std::string& name) {
  return is_plain_name(name) && ::unlink(path_of(name).c_str()) == 0;
}

bool DiskFileSystem::exists(const std::string& name) {
  struct stat info {};
  return is_plain_name(name) && ::stat(path_of(name).c_str(), &info) == 0;
}

bool DiskFileSystem::acquire_instance_lock() {
  if (lock_fd_ >= 0) return true;
  const int fd = ::open(path_of(kInstanceLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  // A directory we cannot create files in cannot be written by a second copy either: run on.
  if (fd < 0) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  lock_fd_ = fd;
  return true;
}

void DiskFileSystem::remove_stale_temporaries() {
  DIR* dir = ::opendir(directory_.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    if (is_write_temporary(entry->d_name)) stale.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  for (const std::string& name : stale) ::unlink(path_of(name).c_str());
}

}  // namespace gp

// Reading a whole file with a bound, for the game's own files and for the tools: a file is
// read only up to a limit, so a huge file or an endless device cannot fill the memory, and a
// missing file is told apart from one that is there but cannot be read or is not a plain file.
// It lives in this header alone so that the tools, which do not link the terminal, can use it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

namespace gp {

// The state files and saved games are a few kilobytes; a larger one is not one of ours.
inline constexpr std::size_t kStateFileLimit = 64 * 1024;

// What became of reading a file. Only kRead gives its whole text; the others tell apart what
// the program may replace (a missing file) from what it must leave alone (a file it cannot
// read, or something that is not a plain file at all).
enum class FileStatus {
  kRead,
  kMissing,     // no such file
  kUnreadable,  // it is there but cannot be read: no permission, an input/output error
  kNotRegular,  // a directory, a named pipe, a device: not a file the program keeps
  kTooLarge,    // larger than the reader's limit; text holds the first `limit` bytes
  kHardLinked,  // a plain file with other names: replacing it would split it off, so it is
                // left alone (text is empty)
};

struct FileRead {
  FileStatus status = FileStatus::kMissing;
  std::string text;
  std::string reason;  // the system's words for a failure, for the log and messages
  bool ok() const { return status == FileStatus::kRead; }
};

// What a bounded read accepts: only plain files (the game's own files), or anything that can
// be read (a tool's input named on its command line: a pipe is fine there, as it is bounded).
enum class FileKinds { kRegularOnly, kAnyReadable };

namespace file_read_detail {

inline FileRead failure(FileStatus status, std::string reason) {
  return {status, std::string(), std::move(reason)};
}

// A path that cannot be opened: missing when nothing is there, unreadable for every other
// reason (no permission, an input/output error, a loop of links).
inline FileRead open_failure(int error) {
  const bool missing = error == ENOENT || error == ENOTDIR;
  return failure(missing ? FileStatus::kMissing : FileStatus::kUnreadable, std::strerror(error));
}

inline FileRead not_regular(mode_t mode) {
  if (S_ISDIR(mode)) return failure(FileStatus::kNotRegular, "a directory");
  if (S_ISFIFO(mode)) return failure(FileStatus::kNotRegular, "a named pipe");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return failure(FileStatus::kNotRegular, "a device");
  return failure(FileStatus::kNotRegular, "not a plain file");
}

}  // namespace file_read_detail

// Reads an open file to its end, but no more than limit bytes: past that the result is
// kTooLarge with the first limit bytes, and nothing further is read.
inline FileRead read_bounded(int fd, std::size_t limit) {
  FileRead result{FileStatus::kRead, std::string(), std::string()};
  char buffer[8192];
  // One byte past the limit tells a file of exactly limit bytes from a longer one.
  while (result.text.size() <= limit) {
    const std::size_t want = std::min(sizeof buffer, limit + 1 - result.text.size());
    const ssize_t n = ::read(fd, buffer, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return file_read_detail::failure(FileStatus::kUnreadable, std::strerror(errno));
    if (n == 0) return result;
    result.text.append(buffer, static_cast<std::size_t>(n));
  }
  result.text.resize(limit);
  result.status = FileStatus::kTooLarge;
  result.reason = "larger than " + std::to_string(limit) + " bytes";
  return result;
}

// The file name in the directory dir_fd (AT_FDCWD: a path), read with read_bounded. With
// kRegularOnly nothing but a plain file is opened, and the open never waits (a named pipe would
// otherwise wait for a writer for ever). Without follow_links a link is not a plain file.
inline FileRead read_bounded_at(int dir_fd, const std::string& name, std::size_t limit,
                                FileKinds kinds = FileKinds::kRegularOnly,
                                bool follow_links = true) {
  const bool regular_only = kinds == FileKinds::kRegularOnly;
  struct stat info {};
  // Looked at before it is opened, as opening a device can have effects of its own.
  if (regular_only) {
    if (::fstatat(dir_fd, name.c_str(), &info, follow_links ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
      return file_read_detail::open_failure(errno);
    if (!S_ISREG(info.st_mode)) return file_read_detail::not_regular(info.st_mode);
  }
  const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | (regular_only ? O_NONBLOCK : 0) |
                    (follow_links ? 0 : O_NOFOLLOW);
  const int fd = ::openat(dir_fd, name.c_str(), flags);
  if (fd < 0) return file_read_detail::open_failure(errno);
  FileRead result;
  // Looked at again: something else may have been put in its place since.
  if (regular_only && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    result = file_read_detail::not_regular(info.st_mode);
  } else {
    result = read_bounded(fd, limit);
  }
  ::close(fd);
  return result;
}

// The file at path, read with read_bounded_at.
inline FileRead read_bounded_file(const std::string& path, std::size_t limit,
                                  FileKinds kinds = FileKinds::kRegularOnly) {
  return read_bounded_at(AT_FDCWD, path, limit, kinds);
}

}  // namespace gp

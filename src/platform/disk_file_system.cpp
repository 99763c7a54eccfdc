#include "platform/disk_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/write_all.h"

namespace gp {

namespace {

std::string system_words(int error) { return std::strerror(error); }

// A file name of our own directory only: no path separators, not empty, not "." or "..".
bool is_plain_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool is_letter_or_digit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

const FileOutcome kNotAPlainName = FileOutcome::failure("not a plain file name");

// A descriptor closed when it goes.
class OwnedFd {
 public:
  OwnedFd() = default;
  explicit OwnedFd(int fd) : fd_(fd) {}
  OwnedFd(OwnedFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  OwnedFd& operator=(OwnedFd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~OwnedFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_ = -1;
};

// Where a state file really is: its directory and its name there, after following the links
// that the user who runs the program (or root) made. dir is the game's directory or, past a link
// that names another directory, a descriptor of that one.
struct Located {
  int dir = -1;
  std::string name;
  OwnedFd elsewhere;    // holds dir open when it is not the game's directory
  std::string problem;  // not empty: the name cannot be followed, for this reason
  int error = 0;        // with problem: the system's number, 0 when it is not the system's
};

constexpr int kMostLinksFollowed = 8;

// Follows name from the directory base_fd through links the user made, as far as a name that
// is not a link (a link to a directory ends at it, and no plain file is found there). A missing
// name is located where it would be made.
Located locate(int base_fd, const std::string& name) {
  Located at;
  at.dir = base_fd;
  at.name = name;
  for (int followed = 0; followed <= kMostLinksFollowed; ++followed) {
    struct stat info {};
    if (::fstatat(at.dir, at.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) {
        at.error = errno;
        at.problem = system_words(errno);
      }
      return at;
    }
    if (!S_ISLNK(info.st_mode)) return at;
    // A link of anyone else's may have been planted to send the saves where they harm; root's
    // own links (a system's data, say) could not have been.
    if (info.st_uid != ::geteuid() && info.st_uid != 0) {
      at.problem = "a link made by another user, not followed";
      return at;
    }
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t length = ::readlinkat(at.dir, at.name.c_str(), target.data(), PATH_MAX);
    if (length <= 0) {
      at.error = length < 0 ? errno : ENOENT;
      at.problem = system_words(at.error);
      return at;
    }
    const std::string path(target.data(), static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
      at.name = path;
      continue;
    }
    const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    OwnedFd next(::openat(at.dir, parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (next.get() < 0) {
      at.error = errno;
      at.problem = parent + ": " + system_words(errno);
      return at;
    }
    at.elsewhere = std::move(next);
    at.dir = at.elsewhere.get();
    at.name = path.substr(slash + 1);
  }
  at.error = ELOOP;
  at.problem = system_words(ELOOP);
  return at;
}

char random_letter_or_digit(unsigned char byte) {
  static constexpr char kChoices[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  return kChoices[byte % (sizeof kChoices - 1)];
}

// A new temporary for name in the directory dir_fd, open for writing (mode 0600), or -1 (errno
// set); temp_name gets its name. Never follows or reuses anything already there.
int create_temporary(int dir_fd, const std::string& name, std::string& temp_name) {
  constexpr int kTries = 100;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    temp_name = temporary_template(name);
    unsigned char random[kTemporaryRandomLength];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return -1;
    for (std::size_t i = 0; i < kTemporaryRandomLength; ++i)
      temp_name[temp_name.size() - kTemporaryRandomLength + i] = random_letter_or_digit(random[i]);
    const int fd = ::openat(dir_fd, temp_name.c_str(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The new file's permissions: those of the file it replaces (and, where the system lets us,
// its owner), else an ordinary file of the user's.
void take_permissions(int fd, const struct stat* old) {
  if (old == nullptr) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    return;
  }
  // Only root can give a file away; anyone else's new file stays their own.
  const bool owner_differs = old->st_uid != ::geteuid() || old->st_gid != ::getegid();
  if (owner_differs && ::fchown(fd, old->st_uid, old->st_gid) != 0) {
    // not root: the file is the user's own, with the old permission bits
  }
  ::fchmod(fd, old->st_mode & 07777);
}

// Makes the directory and its missing parents, each with mode 0700 as a directory of a user's
// own data is made; false (errno set) when one cannot be made.
bool make_directories(const std::string& directory) {
  for (std::size_t at = directory.find('/', 1);; at = directory.find('/', at + 1)) {
    const std::string prefix = directory.substr(0, at);
    if (!prefix.empty() && ::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (at == std::string::npos) return true;
  }
}

// The errors of a lock call that mean "another holds it".
bool held_elsewhere(int error) {
  return error == EAGAIN || error == EACCES || error == EWOULDBLOCK;
}

// What the error of the last lock call tried means; why tells what was tried when nothing works.
LockResult lock_outcome(int error, const std::string& why) {
  if (error == 0) return {};
  if (held_elsewhere(error)) return {LockStatus::kHeldByAnother, {}, {}};
  return {LockStatus::kUnsupported, {}, why};
}

// Tries a lock call until it is not interrupted; 0 or the error.
template <typename Call>
int lock_error(Call call) {
  while (call() != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int open_file_description_lock(int fd) {
  return lock_error([fd] {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &whole);
  });
}

int exclusive_flock(int fd) {
  return lock_error([fd] { return ::flock(fd, LOCK_EX | LOCK_NB); });
}

// Opens the lock file for writing, making it when it is missing; -1 (errno set) otherwise.
// Root makes it for the directory's owner, so that root's run never locks the owner out.
int open_lock_file(int dir_fd) {
  constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = ::openat(dir_fd, kLockFileName, kFlags);
    if (fd >= 0 || errno != ENOENT) return fd;
    const int made = ::openat(dir_fd, kLockFileName, kFlags | O_CREAT | O_EXCL, 0600);
    if (made < 0 && errno == EEXIST) continue;  // made by another copy just now
    struct stat directory {};
    if (made >= 0 && ::geteuid() == 0 && ::fstat(dir_fd, &directory) == 0 &&
        directory.st_uid != 0 && ::fchown(made, directory.st_uid, directory.st_gid) != 0) {
      // then root's own: the owner falls back to the directory's lock
    }
    return made;
  }
  return -1;
}

// The lock file cannot be made or opened for writing because the directory or the file is not
// ours to write: no state file will be saved there either.
bool not_ours_to_write(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC || error == EDQUOT;
}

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

std::string absolute_directory(const std::string& directory) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(directory, error);
  if (error) return directory;
  std::string text = absolute.lexically_normal().string();
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

DiskFileSystem::DiskFileSystem(std::string directory) : directory_(std::move(directory)) {}

DiskFileSystem::~DiskFileSystem() {
  if (lock_fd_ >= 0 && lock_fd_ != directory_fd_) ::close(lock_fd_);
  if (directory_fd_ >= 0) ::close(directory_fd_);
}

int DiskFileSystem::directory_fd() {
  if (directory_fd_ < 0)
    directory_fd_ = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return directory_fd_;
}

FileRead DiskFileSystem::read_file(const std::string& name, std::size_t limit) {
  if (!is_plain_name(name)) return {FileStatus::kMissing, {}, "not a plain file name"};
  const int dir_fd = directory_fd();
  if (dir_fd < 0) return file_read_detail::open_failure(errno);
  const Located at = locate(dir_fd, name);
  if (!at.problem.empty()) {
    const bool missing = at.error == ENOENT || at.error == ENOTDIR;
    return {missing ? FileStatus::kMissing : FileStatus::kUnreadable, {}, at.problem};
  }
  struct stat info {};
  if (::fstatat(at.dir, at.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(info.st_mode) && info.st_nlink > 1)
    return {FileStatus::kHardLinked, {}, "a file with other hard links"};
  return read_bounded_at(at.dir, at.name, limit, FileKinds::kRegularOnly, false);
}

FileOutcome DiskFileSystem::write_file(const std::string& name, std::string_view content) {
  if (!is_plain_name(name)) return kNotAPlainName;
  const int dir_fd = directory_fd();
  if (dir_fd < 0) return FileOutcome::failure("cannot open the directory: " + system_words(errno));
  const Located at = locate(dir_fd, name);
  if (!at.problem.empty()) return FileOutcome::failure(at.problem);
  struct stat old {};
  const bool replacing = ::fstatat(at.dir, at.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (replacing && !S_ISREG(old.st_mode)) return FileOutcome::failure("not a plain file");
  if (replacing && old.st_nlink > 1)
    return FileOutcome::failure("it has other hard links, which a replacement would split off");
  std::string temp_name;
  const int fd = create_temporary(at.dir, at.name, temp_name);
  if (fd < 0) return FileOutcome::failure("cannot create a file: " + system_words(errno));
  take_permissions(fd, replacing ? &old : nullptr);
  int error = 0;
  if (!write_all(fd, content) || ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::renameat(at.dir, temp_name.c_str(), at.dir, at.name.c_str()) != 0)
    error = errno;
  if (error != 0) {
    ::unlinkat(at.dir, temp_name.c_str(), 0);
    return FileOutcome::failure(system_words(error));
  }
  ::fsync(at.dir);  // makes the rename itself durable
  return {};
}

FileOutcome DiskFileSystem::remove_file(const std::string& name) {
  if (!is_plain_name(name)) return kNotAPlainName;
  const int dir_fd = directory_fd();
  if (dir_fd < 0) return FileOutcome::failure(system_words(errno));
  // Through the user's own link the file it names goes, and the link stays for the next save.
  const Located at = locate(dir_fd, name);
  if (!at.problem.empty()) return FileOutcome::failure(at.problem);
  if (::unlinkat(at.dir, at.name.c_str(), 0) != 0) return FileOutcome::failure(system_words(errno));
  return {};
}

bool DiskFileSystem::exists(const std::string& name) {
  const int dir_fd = is_plain_name(name) ? directory_fd() : -1;
  if (dir_fd < 0) return false;
  const Located at = locate(dir_fd, name);
  struct stat info {};
  // A link that is not followed is still something there.
  return !at.problem.empty() ? at.error != ENOENT && at.error != ENOTDIR
                             : ::fstatat(at.dir, at.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

FileOutcome DiskFileSystem::check_writable(const std::string& name) {
  if (!is_plain_name(name)) return kNotAPlainName;
  const int dir_fd = directory_fd();
  if (dir_fd < 0) return FileOutcome::failure(directory_ + ": " + system_words(errno));
  std::string temp_name;
  const int fd = create_temporary(dir_fd, name, temp_name);
  if (fd < 0) return FileOutcome::failure(directory_ + ": " + system_words(errno));
  // As much as the largest state file, so that a full disk shows here and not at the quit.
  const std::string probe(4096, ' ');
  int error = 0;
  if (!write_all(fd, probe) || ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  ::unlinkat(dir_fd, temp_name.c_str(), 0);
  if (error != 0) return FileOutcome::failure(directory_ + ": " + system_words(error));
  return {};
}

LockResult DiskFileSystem::acquire_instance_lock() {
  if (!lock_) {
    lock_ = take_lock();
    lock_->directory = absolute_directory(directory_);
  }
  return *lock_;
}

LockResult DiskFileSystem::take_lock() {
  if (directory_fd() < 0 && errno == ENOENT && !make_directories(directory_))
    return {LockStatus::kFailed, {}, system_words(errno)};
  const int dir_fd = directory_fd();
  if (dir_fd < 0) return {LockStatus::kFailed, {}, system_words(errno)};

  const int fd = open_lock_file(dir_fd);
  if (fd < 0) {
    const int error = errno;
    // Something else in the lock file's place (a link, a directory) is not ours to use.
    if (!not_ours_to_write(error))
      return {LockStatus::kFailed, {}, std::string(kLockFileName) + ": " + system_words(error)};
    // Where nothing can be written, nothing will be saved either: the directory's own lock
    // still keeps two copies apart.
    const int flock_error = exclusive_flock(dir_fd);
    if (flock_error == 0) lock_fd_ = dir_fd;
    return lock_outcome(flock_error, std::string(kLockFileName) + ": " + system_words(error) +
                                         "; the directory: " + system_words(flock_error));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return {LockStatus::kFailed, {}, std::string(kLockFileName) + ": not a plain file"};
  }
  // Some systems or file systems (an old kernel, NFS without its lock service) have no
  // open-file-description locks; flock on a file opened for writing works on more of them.
  const int ofd_error = open_file_description_lock(fd);
  int error = ofd_error;
  if (error != 0 && !held_elsewhere(error)) error = exclusive_flock(fd);
  if (error == 0) {
    lock_fd_ = fd;
  } else {
    ::close(fd);
  }
  return lock_outcome(error,
                      "fcntl: " + system_words(ofd_error) + "; flock: " + system_words(error));
}

void DiskFileSystem::remove_stale_temporaries(const std::vector<std::string>& names) {
  const int dir_fd = directory_fd();
  if (dir_fd < 0) return;
  const int listing_fd = ::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = listing_fd >= 0 ? ::fdopendir(listing_fd) : nullptr;
  if (dir == nullptr) {
    if (listing_fd >= 0) ::close(listing_fd);
    return;
  }
  auto is_stale = [&](std::string_view file_name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& name) { return is_temporary_of(file_name, name); });
  };
  while (const dirent* entry = ::readdir(dir)) {
    if (!is_stale(entry->d_name)) continue;
    struct stat info {};
    // Only the plain files the writer made: never a link, never what a link points at, never
    // another user's (in a shared directory theirs may be a write in progress).
    if (::fstatat(dir_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
      ::unlinkat(dir_fd, entry->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace gp

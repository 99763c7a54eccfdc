// Put in front of the C library with LD_PRELOAD, this makes the file system lock nothing, on
// demand: flock fails with the error number in GRIDPUCK_FAIL_FLOCK, and an open-file-
// description lock (fcntl F_OFD_SETLK or F_OFD_SETLKW) with the one in GRIDPUCK_FAIL_OFD_LOCK,
// as on an NFS home without its lock service. Unset (or 0), the real calls run. The variables
// are read at every call, so a test can change them as it goes.
#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>

namespace {

int failure_from(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr ? std::atoi(value) : 0;
}

using FlockCall = int (*)(int, int);
using FcntlCall = int (*)(int, int, ...);

template <typename Call>
Call next_definition(const char* name) {
  return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

// fcntl's third argument is an int or a pointer: on Linux's ABIs either passes as one word.
int checked_fcntl(FcntlCall next, int fd, int command, void* argument) {
  if (command == F_OFD_SETLK || command == F_OFD_SETLKW) {
    if (const int error = failure_from("GRIDPUCK_FAIL_OFD_LOCK"); error != 0) {
      errno = error;
      return -1;
    }
  }
  return next(fd, command, argument);
}

}  // namespace

extern "C" {

// Tells a test that the shim is in place.
int gridpuck_lock_call_shim() { return 1; }

int flock(int fd, int operation) {
  if (const int error = failure_from("GRIDPUCK_FAIL_FLOCK"); error != 0) {
    errno = error;
    return -1;
  }
  static const FlockCall next = next_definition<FlockCall>("flock");
  return next(fd, operation);
}

int fcntl(int fd, int command, ...) {
  std::va_list arguments;
  va_start(arguments, command);
  void* const argument = va_arg(arguments, void*);
  va_end(arguments);
  static const FcntlCall next = next_definition<FcntlCall>("fcntl");
  return checked_fcntl(next, fd, command, argument);
}

int fcntl64(int fd, int command, ...) {
  std::va_list arguments;
  va_start(arguments, command);
  void* const argument = va_arg(arguments, void*);
  va_end(arguments);
  static const FcntlCall next = next_definition<FcntlCall>("fcntl64");
  return checked_fcntl(next, fd, command, argument);
}

}  // extern "C"

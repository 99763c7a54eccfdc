/*
 * Calls write until no bytes remain, dropping from the front what each call took; empty content
 * succeeds without a call.
 */
#include "platform/write_all.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace gp {

bool write_all(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace gp

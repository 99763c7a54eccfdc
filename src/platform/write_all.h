// Writing a whole text to a file descriptor, however the system splits the write.
#pragma once

#include <string_view>

namespace gp {

// Writes all of the bytes, going on after a short write and an interruption; false when the
// system refuses (or writes nothing), with errno saying why.
bool write_all(int fd, std::string_view content);

}  // namespace gp

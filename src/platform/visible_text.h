// Text that came from outside (an environment variable, a name given by the user) made safe to
// print on a terminal, where a control character in it could change the title, move the cursor
// or worse.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gp {

// The text with every byte outside printable ASCII shown as \xHH (and a backslash as \\), cut
// after its first `longest` bytes with "..." to say that more followed.
std::string visible_text(std::string_view text, std::size_t longest = 40);

}  // namespace gp

#include "platform/terminfo_query.h"

#define NCURSES_NOMACROS
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace gp {

std::string terminal_family_base(std::string_view term) {
  // Families whose variants all understand the base entry's sequences.
  static constexpr std::string_view kFamilies[] = {"xterm", "screen", "tmux",  "rxvt",
                                                   "linux", "putty",  "vt220", "vt100"};
  for (std::string_view family : kFamilies) {
    if (term.size() <= family.size() || term.substr(0, family.size()) != family) continue;
    const char separator = term[family.size()];
    if (separator == '-' || separator == '.' || separator == '+') return std::string(family);
  }
  return {};
}

bool load_terminal_description(const char* term, int fd) {
  int status = 0;
  return ::setupterm(term, fd, &status) == OK && status == 1;
}

void release_terminal_description() {
  if (cur_term != nullptr) ::del_curterm(cur_term);
}

const char* terminal_string(const char* name) {
  char* value = ::tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
  return value;
}

}  // namespace gp

#include "platform/terminfo_query.h"

#define NCURSES_NOMACROS
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace gp {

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

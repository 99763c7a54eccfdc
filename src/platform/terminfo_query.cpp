#include "platform/terminfo_query.h"

#define NCURSES_NOMACROS
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace gp {

namespace {

// The name is the family's own, or one of its variants ("st-256color", "foot-direct").
bool in_family(std::string_view term, std::string_view family, bool own_name_too) {
  if (term.substr(0, family.size()) != family) return false;
  if (term.size() == family.size()) return own_name_too;
  const char separator = term[family.size()];
  return separator == '-' || separator == '.' || separator == '+';
}

}  // namespace

std::vector<std::string> terminal_fallbacks(std::string_view term) {
  // Terminals whose descriptions (in ncurses-term, or their own) are often missing, and whose
  // keys and screen handling are xterm's.
  static constexpr std::string_view kXtermAlikes[] = {
      "foot", "alacritty", "st", "wezterm", "kitty", "xterm-kitty", "ghostty", "xterm-ghostty"};
  for (std::string_view family : kXtermAlikes)
    if (in_family(term, family, true)) return {"xterm-256color", "xterm"};
  // Families whose variants all understand the base entry's sequences.
  static constexpr std::string_view kFamilies[] = {"xterm", "screen", "tmux",  "rxvt",
                                                   "linux", "putty",  "vt220", "vt100"};
  for (std::string_view family : kFamilies)
    if (in_family(term, family, false)) return {std::string(family)};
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

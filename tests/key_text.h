// Scripts written as PC key texts: "" no key, one character, or character 0 and a scan code.
#pragma once

#include <string_view>

#include "platform/keys.h"

namespace gp::test {

inline Key key_from_text(std::string_view text) {
  if (text.empty()) return key::kNone;
  if (text.size() == 2 && text[0] == '\0')
    return Key::extended(static_cast<unsigned char>(text[1]));
  return Key(text[0]);
}

}  // namespace gp::test

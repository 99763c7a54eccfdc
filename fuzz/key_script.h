// The input of the key decoder's fuzz target: the bytes a terminal sends, in bursts, each
// burst a moment after the one before. A burst is one byte of delay in milliseconds, one byte
// of length and that many bytes; what is left at the end is the last burst. The seed writer
// uses the same form, so the kept corpus starts from real terminal input.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gp::fuzz {

struct KeyBurst {
  int delay_ms = 0;
  std::string bytes;
};

inline std::vector<KeyBurst> read_key_script(std::string_view data) {
  std::vector<KeyBurst> bursts;
  std::size_t pos = 0;
  while (pos < data.size()) {
    KeyBurst burst;
    burst.delay_ms = static_cast<unsigned char>(data[pos++]);
    std::size_t length = pos < data.size() ? static_cast<unsigned char>(data[pos++]) : 0;
    if (length > data.size() - pos) length = data.size() - pos;
    burst.bytes = std::string(data.substr(pos, length));
    pos += length;
    bursts.push_back(std::move(burst));
  }
  return bursts;
}

inline std::string write_key_script(const std::vector<KeyBurst>& bursts) {
  std::string out;
  for (const KeyBurst& burst : bursts) {
    out += static_cast<char>(burst.delay_ms);
    out += static_cast<char>(burst.bytes.size());
    out += burst.bytes;
  }
  return out;
}

}  // namespace gp::fuzz

// The key decoder on any bytes arriving at any pace. Every event is a key the program knows how
// to take (one character, or character 0 and a scan code) or a click on a real cell; bytes
// never make more events than there are bytes; and once the terminal has been quiet long enough
// nothing is left undecoded, so a stray byte can never hold keys back for good.
#include <string>

#include "fuzz_check.h"
#include "key_script.h"
#include "platform/input_decoder.h"
#include "platform/platform.h"

namespace gp::fuzz {
namespace {

bool is_program_key(const Key& key) {
  return key.is_character() || (key.is_extended() && key.scan_code() != 0);
}

void check_event(const InputEvent& event) {
  if (event.mouse) {
    const MouseReport& m = *event.mouse;
    require(event.key.empty(), "a mouse report carries no key");
    require(m.row >= 1 && m.col >= 1, "a click is on a cell");
    require(m.button >= -1 && m.button <= 2, "a click names a button");
    return;
  }
  require(is_program_key(event.key), "a key is a character or an extended key");
}

// Sequences as a terminal's description may add them, some of them prefixes of others.
void add_terminal_sequences(InputDecoder& decoder) {
  decoder.add_sequence("\x1bOP", key::function(1));
  decoder.add_sequence("\x1b[1", key::kHome);
  decoder.add_sequence("\x1b[11~", key::function(1));
  decoder.add_sequence("\x1b[3;5~", key::kDel);
  decoder.add_sequence("\x1b\x1b", key::function(10));
}

}  // namespace
}  // namespace gp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gp;
  using namespace gp::fuzz;
  InputDecoder decoder;
  add_terminal_sequences(decoder);
  double now = 0;
  std::size_t bytes_fed = 0;
  std::size_t events = 0;
  auto take_events = [&](double at) {
    while (auto event = decoder.next(at)) {
      check_event(*event);
      require(++events <= bytes_fed, "no more events than bytes");
    }
  };
  for (const KeyBurst& burst : read_key_script(as_text(data, size))) {
    now += burst.delay_ms / 1000.0;
    take_events(now);  // the program polls before the next bytes come
    decoder.feed(burst.bytes, now);
    bytes_fed += burst.bytes.size();
    take_events(now);
  }
  take_events(now + 1.0);
  require(decoder.empty(), "nothing is left undecoded once the terminal is quiet");
  return 0;
}

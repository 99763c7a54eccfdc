/*
 * Wires the canvas and the input to the console's own records_, which must therefore stay declared
 * ahead of both.
 */
#include "screen/console.h"

namespace gp {

Console::Console(Platform& platform, TextScreen& screen, const ScreenRecords& records,
                 Random& random, Events& events)
    : platform_(platform),
      records_(records),
      random_(random),
      canvas_(screen, records_.setup, records_.display, platform.narration()),
      input_(platform, screen, events, records_.turn, records_.display) {}

}  // namespace gp

// A rectangle of the text screen kept as bytes, so that a window can be drawn over whatever the
// screen shows and the screen put back exactly afterwards (characters, colours and blinking).
//
// Layout of the buffer: byte 0 holds the number of columns - 1, byte 1 the number of rows - 1,
// then for each row from the top and each column from the left the character code byte and the
// attribute byte. Two spare bytes follow, so a rectangle of r rows and c columns takes
// 2 x r x c + 4 bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/text_screen.h"

namespace gp {

struct ScreenSnapshot {
  std::vector<std::uint8_t> bytes;

  int columns() const { return bytes.size() < 2 ? 0 : bytes[0] + 1; }
  int rows() const { return bytes.size() < 2 ? 0 : bytes[1] + 1; }
  // The header names a rectangle whose cells are all in the buffer.
  bool is_complete() const;
};

// Copies rows top..bottom, columns left..right (1-based, inclusive) into a snapshot. The cursor
// and the current colours are left alone. A rectangle outside the screen or with its corners
// the wrong way round gives an empty snapshot.
ScreenSnapshot save_screen_rect(const TextScreen& screen, int top, int left, int bottom, int right);

// Copies the snapshot's cells back with its upper-left corner at (top, left); its size comes
// from its header. The cursor and the current colours are left alone. False, with the screen
// untouched, when the snapshot is empty or shorter than its header says.
bool restore_screen_rect(TextScreen& screen, int top, int left, const ScreenSnapshot& snapshot);

}  // namespace gp

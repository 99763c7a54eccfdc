/*
 * Flattens a rectangle of screen cells into a byte buffer and later writes the bytes back at a
 * given corner. A refused rectangle leaves the buffer empty, which the completeness check turns
 * down, so a caller learns of a failed save from the restore. The saving and restoring loops both
 * go row by row in two-byte steps and have to change together.
 */
#include "viewer/screen_snapshot.h"

#include <cstddef>

namespace gp {

namespace {
constexpr std::size_t kHeaderBytes = 2;
constexpr std::size_t kSpareBytes = 2;

std::size_t cell_bytes(int rows, int columns) {
  return 2 * static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
}
}  // namespace

bool ScreenSnapshot::is_complete() const {
  // The spare bytes are not demanded, so a buffer ending right after its last cell passes.
  return bytes.size() >= kHeaderBytes &&
         bytes.size() >= kHeaderBytes + cell_bytes(rows(), columns());
}

ScreenSnapshot save_screen_rect(const TextScreen& screen, int top, int left, int bottom,
                                int right) {
  ScreenSnapshot snapshot;
  const bool inside = top >= 1 && left >= 1 && bottom <= TextScreen::kRows &&
                      right <= TextScreen::kCols && top <= bottom && left <= right;
  if (!inside) return snapshot;

  const int rows = bottom - top + 1;
  const int columns = right - left + 1;
  snapshot.bytes.reserve(kHeaderBytes + cell_bytes(rows, columns) + kSpareBytes);
  // Rows 1..22 by columns 1..80 give header bytes 79 and 21, and 2 x 22 x 80 + 4 = 3524 bytes in
  // all.
  snapshot.bytes.push_back(static_cast<std::uint8_t>(columns - 1));
  snapshot.bytes.push_back(static_cast<std::uint8_t>(rows - 1));
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) {
      const Cell cell = screen.cell(row, col);
      snapshot.bytes.push_back(cell.ch);
      snapshot.bytes.push_back(cell.attr);
    }
  }
  snapshot.bytes.insert(snapshot.bytes.end(), kSpareBytes, 0);
  return snapshot;
}

bool restore_screen_rect(TextScreen& screen, int top, int left, const ScreenSnapshot& snapshot) {
  // Tested before the first write, since the loop reads the bytes without a bounds check.
  if (!snapshot.is_complete()) return false;
  std::size_t at = kHeaderBytes;
  for (int r = 0; r < snapshot.rows(); ++r) {
    for (int c = 0; c < snapshot.columns(); ++c) {
      // Cells that would fall off the screen are skipped by the grid itself.
      screen.set_cell(top + r, left + c, Cell{snapshot.bytes[at], snapshot.bytes[at + 1]});
      at += 2;
    }
  }
  return true;
}

}  // namespace gp

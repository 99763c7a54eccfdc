#include "platform/legend_clicks.h"

#include <string_view>

#include "platform/platform.h"
#include "platform/text_screen.h"

namespace gp {

namespace {

struct LegendSpan {
  int row;
  int mark_col;               // where the label's fixed text starts
  std::string_view mark;      // that text; the label counts only while it is shown
  int first_col;              // the clickable columns
  int last_col;
  int function_key;           // 1..10
};

constexpr LegendSpan kLegend[] = {
    {25, 1, "F1=", 1, 7, 1},            // "F1=QUIT "
    {25, 9, "F2=", 9, 16, 2},           // "F2=MUTE " / "F2=SOUND"
    {25, 18, "F3/F4=", 18, 20, 3},      // "F3/" of "F3/F4=WHITE/BLACK"
    {25, 18, "F3/F4=", 21, 23, 4},      // "F4="
    {25, 18, "F3/F4=", 24, 29, 3},      // "WHITE/"
    {25, 18, "F3/F4=", 30, 34, 4},      // "BLACK"
    {25, 38, "F5=", 38, 44, 5},         // "  F5=HELP  "
    {25, 46, "F7/F8=", 46, 48, 7},      // "F7/" of "F7/F8=LEVEL (n)"
    {25, 46, "F7/F8=", 49, 51, 8},      // "F8="
    {24, 45, "F6=", 45, 48, 6},         // "F6=" and White's face
    {24, 50, "F9=", 50, 53, 9},         // "F9=" and Black's face
    {24, 55, "F3:", 55, 66, 3},         // "F3:WHITE=KBD"
    {24, 68, "F4:", 68, 79, 4},         // " F4:BLACK=KBD"
};

bool shows_text(const TextScreen& screen, int row, int col, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (screen.cell(row, col + static_cast<int>(i)).ch != static_cast<unsigned char>(text[i]))
      return false;
  }
  return true;
}

}  // namespace

std::string legend_key_at(const TextScreen& screen, int row, int col) {
  for (const LegendSpan& span : kLegend) {
    if (span.row != row || col < span.first_col || col > span.last_col) continue;
    if (!shows_text(screen, span.row, span.mark_col, span.mark)) continue;
    return extended_key(scan::kF1 + span.function_key - 1);
  }
  return "";
}

}  // namespace gp

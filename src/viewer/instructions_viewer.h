// The instructions viewer: the text of GRIDPUCK.DOC in a window over rows 1..22, twenty lines
// a page. It is opened from the instructions key at any moment (during a question, during move
// entry, while the computer thinks) and leaves rows 1..22 exactly as it found them; the clock
// event keeps painting rows 23..25 meanwhile. Any key shows the next page, Esc leaves.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/text_screen.h"
#include "rules/random.h"
#include "screen/canvas.h"
#include "screen/input.h"

namespace gp {

// The window's fixed geometry and the file it shows.
struct ViewerSettings {
  static constexpr const char* kFileName = "GRIDPUCK.DOC";
  // The instructions are some tens of kilobytes; no more than this is ever read of the file,
  // so a huge one cannot freeze the game or fill its memory.
  static constexpr std::size_t kFileLimit = 4 * 1024 * 1024;
  static constexpr int kTop = 1;
  static constexpr int kLeft = 1;
  static constexpr int kHeight = 22;
  static constexpr int kWidth = 80;
  static constexpr int kTextLines = kHeight - 2;  // rows 2..21
  static constexpr int kLineLength = kWidth;
};

inline constexpr std::string_view kViewerTitle = "INSTRUCTIONS";
inline constexpr std::string_view kViewerFooter = "HIT SPACE BAR TO SCROLL, ESC TO EXIT";

// The window's colours, chosen afresh at every opening.
struct ViewerColours {
  int text_fg = 0;
  int text_bg = 7;
  int bar_fg = 15;
  int bar_bg = 0;
};

// Colour display: text 15 on green, cyan, red or magenta (one in four each), bars 1 on 7.
// Monochrome: text 0 on 7, bars 15 on 0.
ViewerColours choose_viewer_colours(bool colour_display, Random& random);

// One bar across the window: the text centred between full blocks in the bar colours; the
// colour is 7 on 0 afterwards. A text longer than the window is cut.
void draw_viewer_bar(TextScreen& screen, const ViewerColours& colours, int row,
                     std::string_view text);

// Where the instructions are looked for, in order, as directories: "" is the current directory
// as the platform sees it (not GRIDPUCK_DIR, which holds only the state files), then the
// installed data directory relative to the running program, then the program's own directory
// (the build copies the file there).
std::vector<std::string> instructions_directories();

// The text of GRIDPUCK.DOC in the first of the directories that has a readable one (its first
// kFileLimit bytes when it is longer), or nothing. Only a plain file is read.
std::optional<std::string> read_instructions(FileSystem& current_directory,
                                             const std::vector<std::string>& directories);

// The file's lines without their line ends (LF or CR LF); a last line without a line end
// counts, an empty text has no lines.
std::vector<std::string> split_lines(std::string_view text);

// Where the viewer looks for the file: the current directory and the directories to try in it
// (the installed ones unless a test or tool names others).
struct InstructionsSource {
  FileSystem& current_directory;
  std::vector<std::string> directories = instructions_directories();
};

// Runs the viewer until the reader leaves it; the random source picks the window's colour. A
// quit asked for while the window is open closes it. viewer_ready is the caller's flag, false
// before the first call; the viewer sets it. The caller disables the instructions key, hides
// the mouse cursor and keeps its cursor and colour around the call.
void show_instructions(Canvas& canvas, Input& input, Random& random,
                       const InstructionsSource& source, bool& viewer_ready);

}  // namespace gp

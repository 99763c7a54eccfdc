#include "viewer/instructions_viewer.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/disk_file_system.h"
#include "viewer/screen_snapshot.h"

namespace gp {

namespace {

// The installed data directory as seen from the installed program's directory; the build
// states it from its install layout.
#ifdef GRIDPUCK_DATA_DIR_FROM_PROGRAM
constexpr const char* kDataDirFromProgram = GRIDPUCK_DATA_DIR_FROM_PROGRAM;
#else
constexpr const char* kDataDirFromProgram = "../share/gridpuck";
#endif

constexpr std::uint8_t kFullBlock = 219;

// Beeps of the viewer: opening and closing, and turning a page.
constexpr double kOpenCloseFreq = 2000;
constexpr double kPageFreq = 55;
constexpr double kBeepTicks = 0.5;

std::string program_directory() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || exe.empty()) return {};
  return exe.parent_path().string();
}

void print_padded(TextScreen& screen, int row, std::string_view text) {
  const std::string_view shown = text.substr(0, ViewerSettings::kLineLength);
  screen.locate(row, ViewerSettings::kLeft);
  screen.print(shown);
  screen.print(std::string(ViewerSettings::kLineLength - shown.size(), ' '));
}

void open_window(TextScreen& screen, const ViewerColours& colours) {
  screen.color(colours.text_fg, colours.text_bg);
  const int bottom = ViewerSettings::kTop + ViewerSettings::kHeight - 1;
  for (int row = ViewerSettings::kTop; row <= bottom; ++row) print_padded(screen, row, "");
  draw_viewer_bar(screen, colours, ViewerSettings::kTop, kViewerTitle);
  draw_viewer_bar(screen, colours, bottom, kViewerFooter);
}

// Shows lines first.. of the text on the 20 text rows, blank rows past the end.
void show_page(TextScreen& screen, const ViewerColours& colours,
               const std::vector<std::string>& lines, std::size_t first) {
  screen.color(colours.text_fg, colours.text_bg);
  for (int i = 0; i < ViewerSettings::kTextLines; ++i) {
    const std::size_t index = first + static_cast<std::size_t>(i);
    print_padded(screen, ViewerSettings::kTop + 1 + i,
                 index < lines.size() ? std::string_view(lines[index]) : std::string_view());
  }
}

enum class PageKey { kNext, kLeave };

// Waits for one key. A quit asked for while the window is open (the quit box), or a stop from
// outside at any time, closes the window too, so that the program can act on it: nobody may be
// left at the terminal to press Esc.
PageKey wait_page_key(Canvas& canvas, Input& input, bool quitting_at_opening) {
  canvas.screen().color(7, 0);
  input.discard_keys();
  for (;;) {
    const Key key = input.poll_key();
    if (canvas.display().hung_up || input.events().outside_stop_noticed() ||
        (input.quitting() && !quitting_at_opening))
      return PageKey::kLeave;
    if (key.empty()) {
      input.idle();
      continue;
    }
    return key == key::kEsc ? PageKey::kLeave : PageKey::kNext;
  }
}

// Pages through the text until the reader leaves; reopens the file after its last page. Ends
// when the file cannot be read or has nothing to show.
void page_through(Canvas& canvas, Input& input, const ViewerColours& colours,
                  const InstructionsSource& source) {
  const bool quitting_at_opening = input.quitting();
  for (;;) {
    const std::optional<std::string> text =
        read_instructions(source.current_directory, source.directories);
    if (!text) return;
    input.speaker().beep(kOpenCloseFreq, kBeepTicks);
    const std::vector<std::string> lines = split_lines(*text);
    // An empty file closes the window. This is also checked on every reopening, so a file
    // emptied while it is shown cannot make the viewer reopen it for ever.
    if (lines.empty()) return;
    for (std::size_t first = 0; first < lines.size(); first += ViewerSettings::kTextLines) {
      show_page(canvas.screen(), colours, lines, first);
      if (wait_page_key(canvas, input, quitting_at_opening) == PageKey::kLeave) return;
      input.speaker().beep(kPageFreq, kBeepTicks);
    }
  }
}

}  // namespace

ViewerColours choose_viewer_colours(bool colour_display, Random& random) {
  ViewerColours colours;
  if (colour_display) {
    static constexpr int kBackgrounds[] = {2, 3, 4, 5};  // green, cyan, red, magenta
    colours.text_fg = 15;
    colours.text_bg = kBackgrounds[random.random_int(4) - 1];
    colours.bar_fg = 1;
    colours.bar_bg = 7;
  } else {
    colours.text_fg = 0;
    colours.text_bg = 7;
    colours.bar_fg = 15;
    colours.bar_bg = 0;
  }
  return colours;
}

void draw_viewer_bar(TextScreen& screen, const ViewerColours& colours, int row,
                     std::string_view text) {
  const int width = ViewerSettings::kWidth;
  const std::string_view shown = text.substr(0, width);
  const int length = static_cast<int>(shown.size());
  const int pad = (width - length) / 2;
  screen.color(colours.bar_fg, colours.bar_bg);
  screen.locate(row, ViewerSettings::kLeft);
  screen.print(std::string(pad, static_cast<char>(kFullBlock)));
  screen.print(shown);
  // The rest is counted rather than read from the cursor, which has wrapped to the next row
  // when the text reached the last column.
  screen.print(std::string(width - pad - length, static_cast<char>(kFullBlock)));
  screen.color(7, 0);
}

std::vector<std::string> instructions_directories() {
  std::vector<std::string> directories{""};
  const std::string beside_program = program_directory();
  if (beside_program.empty()) return directories;
  // Found from where the program runs, never from where it was built: an installed copy (or
  // a copy of the installed tree) finds its own data directory.
  const std::filesystem::path data = std::filesystem::path(beside_program) / kDataDirFromProgram;
  directories.push_back(data.lexically_normal().string());
  directories.push_back(beside_program);
  return directories;
}

std::optional<std::string> read_instructions(FileSystem& current_directory,
                                             const std::vector<std::string>& directories) {
  for (const std::string& directory : directories) {
    FileRead read;
    if (directory.empty()) {
      read = current_directory.read_file(ViewerSettings::kFileName, ViewerSettings::kFileLimit);
    } else {
      DiskFileSystem elsewhere(directory);
      read = elsewhere.read_file(ViewerSettings::kFileName, ViewerSettings::kFileLimit);
    }
    // A file past the limit is shown as far as it was read, as a long line is cut.
    if (read.ok() || read.status == FileStatus::kTooLarge) return std::move(read.text);
  }
  return std::nullopt;
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

void show_instructions(Canvas& canvas, Input& input, Random& random,
                       const InstructionsSource& source, bool& viewer_ready) {
  viewer_ready = true;  // the settings are constants; the flag tells the caller it has run
  const ViewerColours colours = choose_viewer_colours(canvas.display().colour_display, random);
  TextScreen& screen = canvas.screen();

  const int bottom = ViewerSettings::kTop + ViewerSettings::kHeight - 1;
  const int right = ViewerSettings::kLeft + ViewerSettings::kWidth - 1;
  const ScreenSnapshot under_window =
      save_screen_rect(screen, ViewerSettings::kTop, ViewerSettings::kLeft, bottom, right);
  open_window(screen, colours);

  page_through(canvas, input, colours, source);

  if (!restore_screen_rect(screen, ViewerSettings::kTop, ViewerSettings::kLeft, under_window))
    return;
  input.speaker().beep(kOpenCloseFreq, kBeepTicks);
  input.flush();
}

}  // namespace gp

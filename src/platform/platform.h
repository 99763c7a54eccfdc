// The services the program needs from the machine, behind small interfaces, so that a test can
// run the whole program on a fake platform (scripted keys and clicks, a virtual clock, a screen
// that can be read back, a log of every tone and tune). Only the real implementations talk to
// the terminal, the sound device and the file system.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/debug_log.h"
#include "platform/file_read.h"
#include "platform/keys.h"
#include "platform/narration.h"
#include "platform/text_screen.h"

namespace gp {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // One key without waiting: none when none is waiting, else a character key or an extended
  // key. Backspace is key::kBackspace, Ctrl+letter its control character.
  virtual Key read_key() = 0;
  // Throws away every key that is waiting.
  virtual void discard_keys() = 0;
};

// The raw pointer driver: reset, show, hide, position and buttons, set text cursor.
// Positions are in virtual pixels, 8 per text cell (column = x / 8 + 1, row = y / 8 + 1).
struct MouseState {
  int buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
  int x = 0;
  int y = 0;
  bool operator==(const MouseState&) const = default;
};

class MouseDevice {
 public:
  static constexpr MouseState kResetPosition{0, 320, 96};  // row 13, column 41
  virtual ~MouseDevice() = default;
  // Resets the driver; returns the number of buttons, 0 when there is no mouse. Afterwards
  // the cursor is hidden, no button is down and the position is the screen's centre
  // (kResetPosition).
  virtual int reset() = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  // Buttons held now and the position; after a release the position is where it went up.
  virtual MouseState state() = 0;
  // Chooses the text cursor; the program always asks for the software cursor that shows a
  // diamond (character 4) in bright white on the cell's own background.
  virtual void set_text_cursor(int type, int screen_mask, int cursor_mask) = 0;
};

class Clock {
 public:
  static constexpr double kTicksPerSecond = 18.2;
  virtual ~Clock() = default;
  // Time of day in seconds since midnight, at clock-tick resolution (1/18.2 s).
  virtual double seconds_since_midnight() = 0;
  // Seconds since an arbitrary start, never going backwards; for the one-second event.
  virtual double monotonic_seconds() = 0;
  // The time of day as hh:mm:ss (24-hour).
  virtual std::string time_of_day_text() = 0;
};

class Sound {
 public:
  virtual ~Sound() = default;
  // Queues a tone of freq Hz (0 is a rest) lasting ticks clock ticks (1/18.2 s each).
  virtual void tone(double freq, double ticks) = 0;
  // Queues a tune in the PC music-string notation (MF MB MN ML MS T L O N P < > A..G # + -).
  virtual void play(std::string_view music) = 0;
  // Notes and rests still waiting or sounding in the background queue.
  virtual int queue_length() = 0;
};

// The result of a change on disk; reason says why it failed, for the log.
struct FileOutcome {
  bool ok = true;
  std::string reason;
  static FileOutcome failure(std::string why) { return {false, std::move(why)}; }
  explicit operator bool() const { return ok; }
};

// Taking the single-copy lock: held now; held by another copy; the directory cannot be used
// at all (it cannot be made or opened, or something that is not the game's lock file is in the
// lock file's place); or the directory works but nothing can lock on its file system.
enum class LockStatus { kHeld, kHeldByAnother, kFailed, kUnsupported };
struct LockResult {
  LockStatus status = LockStatus::kHeld;
  std::string directory;  // the directory, as an absolute path
  std::string reason;     // for kFailed and kUnsupported: why, in the system's words
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The whole file when it is a plain file of at most limit bytes. Never waits: a named pipe
  // or a device is reported as kNotRegular without being read.
  virtual FileRead read_file(const std::string& name, std::size_t limit) = 0;
  // Writes the file so that it is never left half-written: a temporary beside it, flushed,
  // synced and renamed over the old one. On any failure the old file is kept.
  virtual FileOutcome write_file(const std::string& name, std::string_view content) = 0;
  virtual FileOutcome remove_file(const std::string& name) = 0;
  virtual bool exists(const std::string& name) = 0;
  // Whether a write of the file could succeed now: its temporary is created, written, synced
  // and removed again, the file itself untouched.
  virtual FileOutcome check_writable(const std::string& name) = 0;
  // Makes sure only one copy of the program works on these files: a lock that only a user who
  // may write there can take, kept until the process ends. Asking again gives the same answer.
  virtual LockResult acquire_instance_lock() = 0;
  // Removes the temporaries that an interrupted write_file of one of the named files left
  // behind, and nothing else. Call it only while holding the instance lock, so another copy's
  // write in progress is never touched.
  virtual void remove_stale_temporaries(const std::vector<std::string>& names) = 0;
};

// A file that only grows at its end, such as the game record: whole lines are appended, each
// batch in one write while the file is locked against other copies appending to it, and synced
// before the append returns. So a crash loses at most the batch being written, and two copies
// appending to one file never mix inside a line.
class AppendFile {
 public:
  virtual ~AppendFile() = default;
  // Appends the text (whole lines). When the file does not end with a line end (a line torn by
  // an earlier crash), one is written first, so the torn line stays a line of its own.
  virtual FileOutcome append(std::string_view lines) = 0;
};

// Why the program was asked to stop from outside (signals); kNone when it was not.
enum class OutsideStop { kNone, kTerminate, kHangUp };

class Platform {
 public:
  virtual ~Platform() = default;
  virtual Keyboard& keyboard() = 0;
  virtual MouseDevice& mouse() = 0;
  virtual Clock& clock() = 0;
  virtual Sound& sound() = 0;
  // The directory of the three state files (GRIDPUCK_DIR, or the current directory).
  virtual FileSystem& files() = 0;
  // The current directory, where the instructions are looked for first. The same as files()
  // unless the state files were sent elsewhere.
  virtual FileSystem& current_directory() { return files(); }
  // The debug log outside the screen (off unless switched on from the environment).
  virtual DebugLog& log() = 0;
  // The file at path (relative to the current directory) for appending, created when missing;
  // null, with the reason, when it cannot be opened or is not a plain file.
  virtual std::unique_ptr<AppendFile> open_append_file(const std::string& path,
                                                       std::string& reason) {
    (void)path;
    reason = "this platform keeps no such files";
    return nullptr;
  }
  // A text that tells this copy of the program from every other one running now.
  virtual std::string copy_tag() { return "1"; }
  // The local date and time of day, "YYYY-MM-DD hh:mm:ss".
  virtual std::string date_time_text() { return "2000-01-01 " + clock().time_of_day_text(); }

  // Copies the screen model to the terminal, at most about 60 times a second (cheap to call
  // after every change).
  virtual void present(const TextScreen& screen) = 0;
  // Called by every loop that waits for a key or for time to pass, when nothing happened on
  // this pass: flushes the screen at once, then waits a little (the real platform sleeps until
  // input arrives or a few milliseconds pass; the fake one advances its virtual clock).
  virtual void idle(const TextScreen& screen) = 0;
  // Number of colours the terminal can show (0 or 1 when it has none).
  virtual int colour_count() = 0;
  // False while the terminal is too small for the 80 x 25 screen and shows a notice instead:
  // nobody can see what a key would answer then.
  virtual bool screen_visible() = 0;
  // A stop asked for from outside (SIGTERM, SIGINT sent to the process, SIGHUP).
  virtual OutsideStop outside_stop() = 0;
  // The lines for a screen reader (platform/narration.h); silent unless asked for.
  virtual Narration& narration() = 0;
};

}  // namespace gp

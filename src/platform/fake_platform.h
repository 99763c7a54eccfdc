// The fake platform for tests: scripted keys and mouse clicks, a virtual clock that moves on
// while the program waits, the sound queue on that clock with a log of every tone and tune,
// in-memory files with injected failures, and a settable colour count and outside stop.
// The screen is the TextScreen itself: tests read it cell by cell (see cp437.h for dumps).
//
// A test that waits for input that never comes must fail fast instead of hanging: once the
// script is used up, idle() counts its calls and throws FakePlatformStuck past a limit.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/debug_log.h"
#include "platform/music.h"
#include "platform/platform.h"
#include "platform/sound_model.h"

namespace gp {

// Thrown by FakePlatform::idle() when the program keeps waiting after the script has run out.
class FakePlatformStuck : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown by a change to the fake files once the changes let through before a crash are used
// up: the process died there, with every change before it made and none after.
class FakeCrash : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The kinds of file failure a test can inject.
enum class FileFault {
  kNone,
  kCannotCreate,  // a missing file cannot be created (an existing one is still replaced)
  kNoSpace,       // every write fails; the old content stays
  kNotWritable,   // every write and removal fails; the old content stays
  kUnreadable,    // the file is there but reads fail (no permission, an input/output error)
  kNotRegular,    // the name is something other than a plain file (a named pipe, say)
  kHardLinked,    // a plain file with other names: reads report it, writes and removals fail
};

class FakeFileSystem : public FileSystem {
 public:
  FileRead read_file(const std::string& name, std::size_t limit) override;
  FileOutcome write_file(const std::string& name, std::string_view content) override;
  FileOutcome remove_file(const std::string& name) override;
  bool exists(const std::string& name) override;
  FileOutcome check_writable(const std::string& name) override;
  LockResult acquire_instance_lock() override;
  void remove_stale_temporaries(const std::vector<std::string>& names) override;

  // Direct access for tests (no faults apply).
  void put(const std::string& name, std::string content) { files_[name] = std::move(content); }
  std::optional<std::string> get(const std::string& name) const;
  const std::map<std::string, std::string>& all() const { return files_; }
  // A fault for one file, or for every file (name "*").
  void set_fault(const std::string& name, FileFault fault);
  void clear_faults() { faults_.clear(); }
  // Another copy of the program holds the instance lock.
  void set_lock_held_elsewhere(bool held) { lock_held_elsewhere_ = held; }
  // The lock cannot be taken, for this reason (empty: it can): the directory cannot be used
  // (kFailed), or nothing can lock there (kUnsupported).
  void set_lock_failure(std::string reason, LockStatus status = LockStatus::kFailed) {
    lock_failure_ = std::move(reason);
    lock_failure_status_ = status;
  }
  // The directory the lock results name.
  static constexpr const char* kDirectory = "/games";
  bool lock_held() const { return lock_held_; }
  int stale_cleanups() const { return stale_cleanups_; }
  // Names of the successful writes, in order.
  const std::vector<std::string>& writes() const { return writes_; }
  // Lets this many more changes (writes and removals) through; the next one throws FakeCrash
  // without being made. Negative: no crash (the default).
  void crash_after_changes(int changes) { changes_before_crash_ = changes; }

 private:
  FileFault fault_for(const std::string& name) const;
  void count_change(const std::string& name);
  std::map<std::string, std::string> files_;
  std::map<std::string, FileFault> faults_;
  std::vector<std::string> writes_;
  bool lock_held_elsewhere_ = false;
  std::string lock_failure_;
  LockStatus lock_failure_status_ = LockStatus::kFailed;
  bool lock_held_ = false;
  int stale_cleanups_ = 0;
  int changes_before_crash_ = -1;
};

// One tone or tune as the program queued it.
struct FakeSoundEvent {
  double time = 0;               // virtual monotonic seconds when it was queued
  bool is_tune = false;          // play() rather than tone()
  double freq = 0;               // tone(): the frequency (0 a rest)
  double ticks = 0;              // tone(): the duration in clock ticks
  std::string music;             // play(): the music string
  std::vector<MusicNote> notes;  // play(): what it was turned into
};

class FakePlatform : public Platform {
 public:
  FakePlatform();

  Keyboard& keyboard() override { return keyboard_; }
  MouseDevice& mouse() override { return mouse_; }
  Clock& clock() override { return clock_; }
  Sound& sound() override { return sound_; }
  FileSystem& files() override { return files_; }
  DebugLog& log() override { return log_; }
  void present(const TextScreen& screen) override;
  void idle(const TextScreen& screen) override;
  int colour_count() override { return colour_count_; }
  bool screen_visible() override {
    return terminal_rows_ >= TextScreen::kRows && terminal_cols_ >= TextScreen::kCols;
  }
  OutsideStop outside_stop() override { return outside_stop_; }
  Narration& narration() override { return narration_; }
  // Appends go to the in-memory file of that name (fake_files()), a line end first after a
  // torn last line as on disk; refused while that file has a fault.
  std::unique_ptr<AppendFile> open_append_file(const std::string& path,
                                               std::string& reason) override;

  // --- Keys. Each key is one read_key() result.
  // Keys come out in the order pushed; a key due later holds back the keys behind it.
  void push_key(Key key) { push_key_at(now_, key); }
  void push_key_at(double due, Key key);
  // Every character of the text as one key ("12\r" gives '1', '2', Enter).
  void push_keys(std::string_view text);
  // F1..F10.
  void push_function_key(int number);
  // Keys pushed but not yet read.
  std::size_t keys_waiting() const { return keys_.size(); }

  // --- Mouse. A click: the button goes down at (row, col) and up at (release_row,
  // release_col), by default the same cell. Clicks reach the program only after mouse().reset()
  // found buttons.
  void push_click(int row, int col, int buttons = 1) { push_click_at(now_, row, col, buttons); }
  void push_click_at(double due, int row, int col, int buttons = 1, int release_row = 0,
                     int release_col = 0);
  std::size_t clicks_waiting() const { return clicks_.size(); }
  // What reset() reports (0: no mouse). Default 2.
  void set_mouse_buttons(int buttons) { mouse_.buttons_reported = buttons; }
  bool mouse_shown() const { return mouse_.shown; }
  bool mouse_was_reset() const { return mouse_.reset_called; }

  // --- Clock. Virtual monotonic seconds start at 0; the time of day starts at 12:00:00.
  double now() const { return now_; }
  void advance(double seconds);
  void set_time_of_day(double seconds_since_midnight);
  // How far each idle() moves the clock (default 0.01 s).
  void set_idle_step(double seconds) { idle_step_ = seconds; }
  // How many idle() calls in a row may pass without the program taking scripted input (and
  // with none due later) before idle() throws FakePlatformStuck (default 500000).
  void set_idle_limit(long idles) { idle_limit_ = idles; }
  long idle_count() const { return idle_count_; }

  // --- Narration: silent until switched on, then every line is kept.
  void enable_narration() { narration_.on = true; }
  const std::vector<std::string>& narration_lines() const { return narration_.lines; }

  // --- Sound.
  const std::vector<FakeSoundEvent>& sound_log() const { return sound_.events; }
  // The frequencies of the tone() calls, in order (rests included as 0).
  std::vector<double> tone_frequencies() const;
  int sound_queue_length() { return sound_.queue_length(); }

  // --- Other settings.
  FakeFileSystem& fake_files() { return files_; }
  void set_colour_count(int colours) { colour_count_ = colours; }
  void set_outside_stop(OutsideStop stop) { outside_stop_ = stop; }
  // The size of the simulated terminal (80 x 25 at first); below 80 x 25 the screen is hidden
  // behind the too-small notice.
  void set_terminal_size(int rows, int cols) {
    terminal_rows_ = rows;
    terminal_cols_ = cols;
  }
  int present_count() const { return present_count_; }

 private:
  struct ScriptedKey {
    double due;
    Key key;
  };
  struct ScriptedClick {
    double due;
    int row, col, buttons, release_row, release_col;
  };
  struct MouseEvent {
    int buttons, row, col;
  };

  class FakeKeyboard : public Keyboard {
   public:
    explicit FakeKeyboard(FakePlatform& p) : p_(p) {}
    Key read_key() override;
    void discard_keys() override;

   private:
    FakePlatform& p_;
  };
  class FakeMouse : public MouseDevice {
   public:
    explicit FakeMouse(FakePlatform& p) : p_(p) {}
    int reset() override;
    void show() override { shown = true; }
    void hide() override { shown = false; }
    MouseState state() override;
    void set_text_cursor(int, int, int) override {}
    int buttons_reported = 2;
    bool reset_called = false;
    bool shown = false;
    MouseState current;
    std::deque<MouseEvent> events;

   private:
    FakePlatform& p_;
  };
  class FakeClock : public Clock {
   public:
    explicit FakeClock(FakePlatform& p) : p_(p) {}
    double seconds_since_midnight() override;
    double monotonic_seconds() override { return p_.now_; }
    std::string time_of_day_text() override;
    double midnight_offset = 12 * 3600.0;  // time of day at virtual time 0

   private:
    FakePlatform& p_;
  };
  class FakeSound : public Sound {
   public:
    explicit FakeSound(FakePlatform& p);
    void tone(double freq, double ticks) override;
    void play(std::string_view music) override;
    int queue_length() override { return model.queue_length(); }
    std::vector<FakeSoundEvent> events;
    SoundModel model;

   private:
    FakePlatform& p_;
  };

  // Moves due clicks to the mouse.
  void deliver_clicks();
  bool mouse_enabled() const { return mouse_.reset_called && mouse_.buttons_reported > 0; }
  void note_script_progress() { idles_without_script_ = 0; }

  class FakeNarration final : public Narration {
   public:
    bool active() const override { return on; }
    void say(std::string_view line) override {
      if (on) lines.emplace_back(line);
    }
    bool on = false;
    std::vector<std::string> lines;
  };

  DebugLog log_;
  FakeNarration narration_;
  FakeKeyboard keyboard_{*this};
  FakeMouse mouse_{*this};
  FakeClock clock_{*this};
  FakeSound sound_{*this};
  FakeFileSystem files_;
  std::deque<ScriptedKey> keys_;
  std::deque<ScriptedClick> clicks_;
  double now_ = 0;
  double idle_step_ = 0.01;
  long idle_limit_ = 500000;
  long idle_count_ = 0;
  long idles_without_script_ = 0;
  int colour_count_ = 256;
  int terminal_rows_ = TextScreen::kRows;
  int terminal_cols_ = TextScreen::kCols;
  OutsideStop outside_stop_ = OutsideStop::kNone;
  int present_count_ = 0;
  const TextScreen* last_screen_ = nullptr;
};

}  // namespace gp

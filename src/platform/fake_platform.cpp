/*
 * Simulates the platform in memory, with keyboard, mouse, clock and sound sharing one virtual
 * time, now_, which only advance() moves. Tests push keys and clicks with due times; idle() steps
 * the clock and hands due clicks to the mouse, while keys stay queued until read_key() finds the
 * front one due. The log and the sound model read the same time through callbacks. The fake files
 * stand apart from the clock: faults are looked up by name, and writes and removals first pass
 * count_change(), which can simulate a crash.
 */
#include "platform/fake_platform.h"

#include <algorithm>
#include <cmath>

#include "platform/append_file.h"
#include "platform/cp437.h"
#include "platform/disk_file_system.h"
#include "platform/system_clock.h"

namespace gp {

// ---------------------------------------------------------------- files

FileFault FakeFileSystem::fault_for(const std::string& name) const {
  // An entry for the name itself wins over "*", even when it is kNone, so one file can be exempted
  // from a fault set for all.
  if (auto it = faults_.find(name); it != faults_.end()) return it->second;
  if (auto it = faults_.find("*"); it != faults_.end()) return it->second;
  return FileFault::kNone;
}

void FakeFileSystem::set_fault(const std::string& name, FileFault fault) { faults_[name] = fault; }

FileRead FakeFileSystem::read_file(const std::string& name, std::size_t limit) {
  switch (fault_for(name)) {
    case FileFault::kUnreadable:
      return {FileStatus::kUnreadable, {}, "Permission denied"};
    case FileFault::kNotRegular:
      return {FileStatus::kNotRegular, {}, "a named pipe"};
    case FileFault::kHardLinked:
      return {FileStatus::kHardLinked, {}, "a file with other hard links"};
    default:
      break;
  }
  const std::optional<std::string> text = get(name);
  if (!text) return {FileStatus::kMissing, {}, "No such file or directory"};
  // A file of exactly limit bytes is still read whole; with a limit of 4, "abcde" gives kTooLarge
  // and the text "abcd".
  if (text->size() > limit) {
    return {FileStatus::kTooLarge, text->substr(0, limit),
            "larger than " + std::to_string(limit) + " bytes"};
  }
  return {FileStatus::kRead, *text, {}};
}

std::optional<std::string> FakeFileSystem::get(const std::string& name) const {
  auto it = files_.find(name);
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

void FakeFileSystem::count_change(const std::string& name) {
  // With 2 changes let through, the count goes 2, 1, 0 and the third change throws. It then stays
  // at 0, so later changes throw too; a negative count never moves.
  if (changes_before_crash_ == 0) throw FakeCrash("crashed before changing " + name);
  if (changes_before_crash_ > 0) --changes_before_crash_;
}

FileOutcome FakeFileSystem::write_file(const std::string& name, std::string_view content) {
  // Counted before the fault is looked up, so a write that fails on a fault still uses up one
  // change.
  count_change(name);
  switch (fault_for(name)) {
    case FileFault::kCannotCreate:
      if (!files_.count(name)) return FileOutcome::failure("Permission denied");
      break;
    case FileFault::kNoSpace:
      return FileOutcome::failure("No space left on device");
    case FileFault::kNotWritable:
      return FileOutcome::failure("Read-only file system");
    case FileFault::kHardLinked:
      return FileOutcome::failure("it has other hard links, which a replacement would split off");
    default:
      break;
  }
  files_[name] = std::string(content);
  writes_.push_back(name);
  return {};
}

FileOutcome FakeFileSystem::remove_file(const std::string& name) {
  count_change(name);
  if (fault_for(name) == FileFault::kNotWritable || fault_for(name) == FileFault::kHardLinked)
    return FileOutcome::failure("Read-only file system");
  if (files_.erase(name) == 0) return FileOutcome::failure("No such file or directory");
  return {};
}

bool FakeFileSystem::exists(const std::string& name) {
  return files_.count(name) > 0 || fault_for(name) == FileFault::kNotRegular;
}

FileOutcome FakeFileSystem::check_writable(const std::string& name) {
  // The check writes a new temporary, so a fault on creating files counts too.
  switch (fault_for(name)) {
    case FileFault::kCannotCreate:
    case FileFault::kNoSpace:
    case FileFault::kNotWritable:
      return FileOutcome::failure("the directory cannot be written");
    default:
      return {};
  }
}

LockResult FakeFileSystem::acquire_instance_lock() {
  if (lock_held_elsewhere_) return {LockStatus::kHeldByAnother, kDirectory, {}};
  if (!lock_failure_.empty()) return {lock_failure_status_, kDirectory, lock_failure_};
  lock_held_ = true;
  return {LockStatus::kHeld, kDirectory, {}};
}

void FakeFileSystem::remove_stale_temporaries(const std::vector<std::string>& names) {
  ++stale_cleanups_;
  std::erase_if(files_, [&](const auto& entry) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& name) { return is_temporary_of(entry.first, name); });
  });
}

// ---------------------------------------------------------------- platform

FakePlatform::FakePlatform() {
  // The callback keeps this, and the device members keep a reference to the same object, so a
  // FakePlatform must stay where it was built.
  log_.set_time_source([this] { return now_; });
}

void FakePlatform::present(const TextScreen& screen) {
  ++present_count_;
  last_screen_ = &screen;
}

void FakePlatform::idle(const TextScreen& screen) {
  last_screen_ = &screen;
  ++idle_count_;
  // Waiting for input that is due later is expected; any other wait counts towards the limit.
  const bool input_due_later = (!keys_.empty() && keys_.front().due > now_) ||
                               (!clicks_.empty() && clicks_.front().due > now_);
  // Only the front of each queue matters, as nothing behind it can come out first. A key already
  // due but left unread is not input due later, so ignoring it does not reset the count.
  if (input_due_later) {
    idles_without_script_ = 0;
  } else if (++idles_without_script_ > idle_limit_) {
    throw FakePlatformStuck(
        "fake platform: the program waited " + std::to_string(idles_without_script_) +
        " idle passes without taking scripted input (" + std::to_string(keys_.size()) + " keys, " +
        std::to_string(clicks_.size()) + " clicks left; virtual time " + std::to_string(now_) +
        " s); screen:\n" + screen_dump(screen));
  }
  // The clock moves before delivery: a click due at 0.005 reaches the mouse in the same pass that
  // steps from 0 to 0.01.
  advance(idle_step_);
  deliver_clicks();
}

void FakePlatform::advance(double seconds) {
  // Zero and negative steps are ignored, so virtual time never runs backwards.
  if (seconds > 0) now_ += seconds;
}

void FakePlatform::set_time_of_day(double seconds_since_midnight) {
  // Stores the distance from virtual time to time of day: at now_ 10, setting 100 gives an offset
  // of 90, and five seconds later the clock reads 105. Due times are unaffected, as they are
  // compared with now_.
  clock_.midnight_offset = seconds_since_midnight - now_;
}

void FakePlatform::push_key_at(double due, Key key) {
  keys_.push_back(ScriptedKey{due, key});
  note_script_progress();
}

void FakePlatform::push_keys(std::string_view text) {
  for (char c : text) push_key(Key(c));
}

void FakePlatform::push_function_key(int number) { push_key(key::function(number)); }

void FakePlatform::push_click_at(double due, int row, int col, int buttons, int release_row,
                                 int release_col) {
  // Rows and columns count from 1, which leaves 0 free to mean the row or column of the press.
  if (release_row == 0) release_row = row;
  if (release_col == 0) release_col = col;
  clicks_.push_back(ScriptedClick{due, row, col, buttons, release_row, release_col});
  note_script_progress();
}

std::vector<double> FakePlatform::tone_frequencies() const {
  std::vector<double> out;
  for (const FakeSoundEvent& e : sound_.events)
    if (!e.is_tune) out.push_back(e.freq);
  return out;
}

void FakePlatform::deliver_clicks() {
  while (!clicks_.empty() && clicks_.front().due <= now_) {
    const ScriptedClick click = clicks_.front();
    clicks_.pop_front();
    note_script_progress();
    // The click has already left the script, so it is lost and not kept for a later reset().
    if (!mouse_enabled()) continue;  // a terminal without mouse reporting sends nothing
    mouse_.events.push_back(MouseEvent{click.buttons, click.row, click.col});
    mouse_.events.push_back(MouseEvent{0, click.release_row, click.release_col});
  }
}

// ---------------------------------------------------------------- keyboard

Key FakePlatform::FakeKeyboard::read_key() {
  p_.deliver_clicks();
  if (p_.keys_.empty() || p_.keys_.front().due > p_.now_) return key::kNone;
  const Key key = p_.keys_.front().key;
  p_.keys_.pop_front();
  p_.note_script_progress();
  p_.log_.write("key", describe_key(key));
  return key;
}

// Drops only the keys due by now; those scripted for later survive, and clicks delivered here stay
// queued for the mouse.
void FakePlatform::FakeKeyboard::discard_keys() {
  p_.deliver_clicks();
  while (!p_.keys_.empty() && p_.keys_.front().due <= p_.now_) p_.keys_.pop_front();
}

// ---------------------------------------------------------------- mouse

int FakePlatform::FakeMouse::reset() {
  reset_called = true;
  shown = false;
  current = MouseDevice::kResetPosition;
  events.clear();
  return buttons_reported;
}

MouseState FakePlatform::FakeMouse::state() {
  p_.deliver_clicks();
  if (!events.empty()) {
    // One change per poll, so a press is seen even when its release came with it.
    const MouseEvent e = events.front();
    events.pop_front();
    // Cells become positions 8 units apart, counted from 0: row 3, column 10 gives 72 across and
    // 16 down.
    current = MouseState{e.buttons, (e.col - 1) * 8, (e.row - 1) * 8};
  }
  return current;
}

// ---------------------------------------------------------------- clock

namespace {
constexpr double kSecondsPerDay = 24 * 3600.0;

double time_of_day_at(double offset, double now) {
  double t = std::fmod(offset + now, kSecondsPerDay);
  // std::fmod keeps the sign of its first argument, so a sum of -10, as right after
  // set_time_of_day(-10), is lifted to 86390 here.
  if (t < 0) t += kSecondsPerDay;
  return t;
}
}  // namespace

double FakePlatform::FakeClock::seconds_since_midnight() {
  return to_tick_resolution(time_of_day_at(midnight_offset, p_.now_));
}

std::string FakePlatform::FakeClock::time_of_day_text() {
  return time_of_day_text_of(time_of_day_at(midnight_offset, p_.now_));
}

// ---------------------------------------------------------------- sound

FakePlatform::FakeSound::FakeSound(FakePlatform& p)
    : model([&p] { return p.now_; }, p.log_), p_(p) {}

void FakePlatform::FakeSound::tone(double freq, double ticks) {
  FakeSoundEvent e;
  e.time = p_.now_;
  e.freq = freq;
  e.ticks = ticks;
  events.push_back(e);
  model.tone(freq, ticks);
}

void FakePlatform::FakeSound::play(std::string_view music) {
  // The model goes first because last_notes() is read from it below for the log entry.
  model.play(music);
  FakeSoundEvent e;
  e.time = p_.now_;
  e.is_tune = true;
  e.music = std::string(music);
  e.notes = model.last_notes();
  events.push_back(std::move(e));
}

// ---------------------------------------------------------------- append files

namespace {

// Holds no copy of the text: each append reads the current contents and puts them back longer, so
// writes made in between are kept. As get() and put() apply no faults, only the opening can be
// refused. It must not outlive the file system it refers to.
class FakeAppendFile final : public AppendFile {
 public:
  FakeAppendFile(FakeFileSystem& files, std::string name) : files_(files), name_(std::move(name)) {}
  FileOutcome append(std::string_view lines) override {
    std::string text = files_.get(name_).value_or("");
    // Worked out from the old text, so it must come before the new lines are added.
    text += line_end_needed(text);
    text += lines;
    files_.put(name_, std::move(text));
    return {};
  }

 private:
  FakeFileSystem& files_;
  std::string name_;
};

}  // namespace

std::unique_ptr<AppendFile> FakePlatform::open_append_file(const std::string& path,
                                                           std::string& reason) {
  if (files_.check_writable(path)) return std::make_unique<FakeAppendFile>(files_, path);
  reason = "cannot be written";
  return nullptr;
}

}  // namespace gp

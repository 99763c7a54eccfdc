/*
 * Runs the program on a real terminal: ncurses draws the screen model, while the input bytes are
 * read and decoded here into keys and mouse changes. start() brings the terminal up step by step,
 * and end(), also called by the destructor, takes it down once. In between there is no thread or
 * event loop here: present() and idle() draw, reading a key or the mouse state pumps the input,
 * and both paths serve pending signals on the way. Once hung_up_ or ended_ is set, drawing and
 * reading return early.
 */
#include "platform/terminal_platform.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/append_file.h"
#include "platform/audio_output.h"
#include "platform/curses_presenter.h"
#include "platform/disk_file_system.h"
#include "platform/frame.h"
#include "platform/input_decoder.h"
#include "platform/sound_model.h"
#include "platform/system_clock.h"
#include "platform/terminal_signals.h"
#include "platform/terminfo_query.h"
#include "platform/text_screen.h"
#include "platform/visible_text.h"

#define NCURSES_NOMACROS
#include <ncursesw/curses.h>

namespace gp {

namespace {

// ------------------------------------------------------------------ terminal facts

const char* capability(const char* name) { return terminal_string(name); }

// Presses and releases, every move of the pointer (any-event tracking, where the terminal
// has it; others keep to presses), SGR coordinates.
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1003l\x1b[?1000l";

// Loads the description of term, or of its family when this machine has none for it (foot,
// xterm-direct): then term names the entry used. False with the reason and a hint in error.
bool load_description_or_family(std::string& term, int fd, DebugLog& log, std::string& error) {
  if (load_terminal_description(term.c_str(), fd)) return true;
  for (const std::string& entry : terminal_fallbacks(term)) {
    if (!load_terminal_description(entry.c_str(), fd)) continue;
    log.write("terminal",
              "TERM=" + visible_text(term) + " has no terminfo entry here; using " + entry);
    // The caller goes on with this name, so ncurses is later started on the entry that was found.
    term = entry;
    return true;
  }
  error = "cannot use this terminal: unknown terminal type '" + visible_text(term) + "'; " +
          kTerminalTypeHint;
  return false;
}

// The start of the name is enough, so xterm-256color counts even when its entry has no kmous.
bool terminal_reports_mouse(const std::string& term) {
  if (capability("kmous") != nullptr) return true;
  for (const char* family : {"xterm", "screen", "tmux", "rxvt", "foot", "alacritty", "kitty"})
    if (term.rfind(family, 0) == 0) return true;
  return false;
}

// Goes on after a short write or an interrupted one; on any other failure the rest of the text is
// dropped without a word.
void write_all(int fd, const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(fd, text, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

// Its zero point is not that of clock_.monotonic_seconds(), so times from the two must not be
// compared. This one paces flushing, input polling and blinking.
double steady_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr double kFlushInterval = 1.0 / 60;
constexpr double kBlinkHalfPeriod = 0.3;
constexpr int kIdleWaitMs = 5;
constexpr int kMouseButtons = 3;

// A reported cell in the driver's virtual pixels, 8 a cell, kept on the 80 x 25 screen.
int pointer_x(const MouseReport& report) {
  // Column 41 becomes 320; column 100 of a wide terminal is held at column 80 and becomes 632.
  return (std::min(report.col, TextScreen::kCols) - 1) * 8;
}
int pointer_y(const MouseReport& report) {
  return (std::min(report.row, TextScreen::kRows) - 1) * 8;
}

// ------------------------------------------------------------------ the platform

class CursesTerminalPlatform : public TerminalPlatform {
 public:
  CursesTerminalPlatform(const TerminalOptions& options, DebugLog log)
      : options_(options),
        log_(std::move(log)),
        files_(options.state_files ? options.state_files
                                   : std::make_shared<DiskFileSystem>(state_directory(options))) {
    log_.set_time_source([this] { return clock_.monotonic_seconds(); });
    log_.write("files", "state files in " + files_->directory());
  }
  ~CursesTerminalPlatform() override { end(); }

  bool start(std::string& error);

  Keyboard& keyboard() override { return keyboard_; }
  MouseDevice& mouse() override { return mouse_; }
  Clock& clock() override { return clock_; }
  Sound& sound() override { return sound_; }
  FileSystem& files() override { return *files_; }
  FileSystem& current_directory() override { return current_directory_; }
  DebugLog& log() override { return log_; }
  Narration& narration() override { return *narration_; }
  std::unique_ptr<AppendFile> open_append_file(const std::string& path,
                                               std::string& reason) override {
    return open_disk_append_file(path, reason);
  }
  std::string copy_tag() override { return process_tag(); }
  std::string date_time_text() override { return local_date_time_text(); }

  // A change that comes too early is not lost: the screen's version still differs from the drawn
  // one, so a later present() or idle() draws it.
  void present(const TextScreen& screen) override {
    const double now = steady_seconds();
    if (now - last_flush_ < kFlushInterval) return;
    flush(screen, now);
  }

  // Reads directly instead of through pump_input(), whose limit of one look a millisecond could
  // pass over the input that has just ended the wait.
  void idle(const TextScreen& screen) override {
    flush(screen, steady_seconds());
    wait_for_input(kIdleWaitMs);
    last_pump_ = steady_seconds();
    read_terminal_input();
    decode_input();
  }

  int colour_count() override { return colours_; }
  bool screen_visible() override {
    return rows_ >= TextScreen::kRows && cols_ >= TextScreen::kCols;
  }

  OutsideStop outside_stop() override {
    // A hang-up outranks a stop signal, and it counts from the moment the signal is in, even
    // before service_signals() has seen it.
    if (hang_up_received() || hung_up_) return OutsideStop::kHangUp;
    if (stop_signal_received() != 0) return OutsideStop::kTerminate;
    return OutsideStop::kNone;
  }

  void end() override;
  int terminal_rows() const override { return rows_; }
  int terminal_cols() const override { return cols_; }
  bool utf8() const override { return utf8_; }

 private:
  class TerminalKeyboard : public Keyboard {
   public:
    explicit TerminalKeyboard(CursesTerminalPlatform& p) : p_(p) {}
    Key read_key() override {
      p_.pump_input();
      if (p_.keys_.empty()) return key::kNone;
      const Key key = p_.keys_.front();
      p_.keys_.pop_front();
      p_.log_.write("key", describe_key(key));
      return key;
    }
    // Pumps first, so that keys still waiting in the terminal go too; clearing the decoder drops a
    // sequence that has only half arrived. Mouse changes already queued stay.
    void discard_keys() override {
      p_.pump_input();
      p_.keys_.clear();
      p_.decoder_.clear();
    }

   private:
    CursesTerminalPlatform& p_;
  };

  class TerminalMouse : public MouseDevice {
   public:
    explicit TerminalMouse(CursesTerminalPlatform& p) : p_(p) {}
    // Hides the pointer whether or not there is a mouse. A terminal that reports the mouse is
    // taken to have three buttons.
    int reset() override {
      p_.set_mouse_shown(false);
      return p_.enable_mouse() ? kMouseButtons : 0;
    }
    void show() override { p_.set_mouse_shown(true); }
    void hide() override { p_.set_mouse_shown(false); }
    MouseState state() override {
      p_.pump_input();
      if (!p_.mouse_changes_.empty()) {
        // One change per poll, so a press is seen even when its release came with it.
        p_.mouse_now_ = p_.mouse_changes_.front();
        p_.mouse_changes_.pop_front();
      }
      return p_.mouse_now_;
    }
    void set_text_cursor(int, int, int) override {}  // the diamond is always used

   private:
    CursesTerminalPlatform& p_;
  };

  void flush(const TextScreen& screen, double now);
  void check_size();
  void service_signals();
  void suspend();
  void resume();
  void wait_for_input(int timeout_ms);
  void pump_input();
  void read_terminal_input();
  void decode_input();
  void take_mouse_report(const MouseReport& report);
  void move_pointer(const MouseReport& report);
  bool enable_mouse();
  void set_mouse_shown(bool shown);
  void add_terminal_sequences();
  // Blinking done by redrawing, for terminals that cannot blink themselves: shown for 0.3 s,
  // hidden for 0.3 s. At 0.7 s the half period is 2, shown; at 1.0 s it is 3, hidden. Needs
  // presenter_, so it may be called only after start() has made it.
  bool blink_hidden(double now) const {
    return !presenter_->can_blink() && static_cast<long>(now / kBlinkHalfPeriod) % 2 == 1;
  }

  // The order of these members matters: log_ and clock_ stand before sound_, which uses both, so
  // they are built earlier and destroyed later. keyboard_, mouse_ and the time functions point
  // back into this object, so it has to stay where it was built.
  TerminalOptions options_;
  DebugLog log_;
  SystemClock clock_;
  AudioChoice audio_;
  std::unique_ptr<Narration> narration_ = std::make_unique<SilentNarration>();
  SoundModel sound_{[this] { return clock_.monotonic_seconds(); }, log_};
  std::shared_ptr<DiskFileSystem> files_;
  DiskFileSystem current_directory_{"."};
  TerminalKeyboard keyboard_{*this};
  TerminalMouse mouse_{*this};

  SignalHandlers signal_handlers_;
  SCREEN* screen_ = nullptr;
  std::FILE* out_file_ = nullptr;
  std::FILE* in_file_ = nullptr;
  // A copy of the real standard error while it is redirected, -1 otherwise.
  int saved_stderr_ = -1;
  bool ended_ = false;
  // Set by a hang-up signal or by closed input, and never cleared.
  bool hung_up_ = false;
  bool stop_logged_ = false;
  std::string term_;
  bool utf8_ = false;
  int colours_ = 0;
  int rows_ = 0;
  int cols_ = 0;
  GlyphTable glyphs_;
  std::unique_ptr<CursesPresenter> presenter_;

  // What was drawn last, to tell whether anything is new.
  const TextScreen* drawn_from_ = nullptr;
  std::uint64_t drawn_version_ = ~0ull;
  bool drawn_blink_hidden_ = false;
  bool has_blinking_ = false;
  // Forces a redraw although the screen model is unchanged: after a new size, a return from
  // suspension or a change of the pointer.
  bool dirty_ = true;
  double last_flush_ = -1;
  double last_pump_ = -1;

  InputDecoder decoder_;
  std::deque<Key> keys_;
  bool mouse_capable_ = false;
  bool mouse_enabled_ = false;
  bool mouse_shown_ = false;
  // What state() last handed out; mouse_latest_ runs ahead of it while changes wait in the queue.
  MouseState mouse_now_;
  MouseState mouse_latest_;      // after every change taken in, for the drawn cursor
  bool mouse_reported_ = false;  // a report has come since reporting began: the pointer is known
  // Presses and releases not yet handed out, oldest first. Moves are not queued.
  std::deque<MouseState> mouse_changes_;
};

bool CursesTerminalPlatform::start(std::string& error) {
  if (!::isatty(options_.input_fd) || !::isatty(options_.output_fd)) {
    error = "needs a terminal: standard input and output are not both terminals";
    return false;
  }
  std::setlocale(LC_CTYPE, "");  // the character set only: numbers keep their C format
  const char* codeset = ::nl_langinfo(CODESET);
  utf8_ = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;

  term_ = options_.term;
  if (term_.empty()) {
    const char* env = std::getenv("TERM");
    term_ = env != nullptr ? env : "";
  }
  if (term_.empty()) {
    error = "needs a terminal: TERM is not set";
    return false;
  }
  if (!load_description_or_family(term_, options_.output_fd, log_, error)) return false;
  // Drawing depends on placing the cursor, so a terminal without that ability is refused before
  // anything on it is changed.
  if (capability("cup") == nullptr) {
    error = "cannot use this terminal: type '" + visible_text(term_) +
            "' cannot place the cursor; " + kTerminalTypeHint;
    release_terminal_description();
    return false;
  }
  mouse_capable_ = terminal_reports_mouse(term_);

  // What a fatal signal writes: mouse reporting off, normal colours, the cursor back, the
  // normal screen back; then the modes from before we started.
  prepare_terminal_restore(
      options_.output_fd, options_.input_fd,
      {kMouseOff, capability("sgr0"), capability("cnorm"), capability("rmcup")});
  release_terminal_description();

  forget_stop_signals();
  // Ours first: ncurses installs its own handlers only where none is set.
  if (options_.install_signal_handlers) signal_handlers_.install();

  // ncurses gets copies of the descriptors, so closing these streams in end() leaves the caller's
  // own descriptors open.
  out_file_ = ::fdopen(::dup(options_.output_fd), "w");
  in_file_ = ::fdopen(::dup(options_.input_fd), "r");
  ::use_tioctl(TRUE);
  if (out_file_ != nullptr && in_file_ != nullptr)
    screen_ = ::newterm(term_.c_str(), out_file_, in_file_);
  // Also the way out when one of the streams could not be opened, as screen_ then stays null.
  if (screen_ == nullptr) {
    error = "cannot use this terminal: ncurses could not start on '" + visible_text(term_) + "'; " +
            kTerminalTypeHint;
    // Closes whichever stream did open and puts the signal handlers back.
    end();
    return false;
  }
  // From here on the terminal is in our modes, so a fatal signal has something to put back.
  arm_terminal_restore(true);
  ::raw();  // Ctrl+C and Ctrl+Z arrive as characters 3 and 26
  ::noecho();
  ::nonl();
  ::meta(stdscr, TRUE);
  ::keypad(stdscr, FALSE);  // the input decoder reads the raw bytes itself
  ::nodelay(stdscr, TRUE);
  if (::has_colors()) {
    ::start_color();
    colours_ = COLORS;
  }
  // A monochrome run sends no colour: pair 0 is the terminal's own colours.
  const bool monochrome = options_.white_on_black_as_default;
  if (monochrome && colours_ >= 8) ::use_default_colors();
  presenter_ =
      std::make_unique<CursesPresenter>(log_, colours_, capability("blink") != nullptr, monochrome);
  glyphs_ = make_glyph_table(utf8_);
  add_terminal_sequences();
  // Needs presenter_, which it invalidates. rows_ and cols_ are still 0, so this first call takes
  // in the size and marks everything for drawing.
  check_size();

  if (options_.quiet_stderr) {
    // Anything written to standard error now would scramble the screen: send it to the debug
    // log's file when there is one, else nowhere, until end().
    std::fflush(stderr);
    // Kept so that end() can put the real standard error back.
    saved_stderr_ = ::dup(2);
    const char* log_path = std::getenv(DebugLog::kEnvironmentVariable);
    int target = -1;
    if (log_.enabled() && log_path != nullptr)
      target = ::open(log_path, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (target < 0) target = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (target >= 0) {
      ::dup2(target, 2);
      ::close(target);
    }
  }
  // A narration that cannot be opened is no reason to stop: the problem is logged and the game
  // goes on with a silent one.
  std::string narration_problem;
  narration_ = open_narration(std::getenv(kNarrationVariable), narration_problem);
  if (!narration_problem.empty()) log_.write("narration", narration_problem);
  if (options_.audio) {
    audio_ = choose_audio_output(log_);
    // sound_ holds only a plain pointer; audio_ owns the sink, so end() detaches it before letting
    // it go.
    sound_.set_sink(audio_.sink.get());
  }
  log_.write("terminal", "TERM=" + term_ + (utf8_ ? ", UTF-8" : ", not UTF-8") + ", " +
                             std::to_string(colours_) + " colours, " +
                             (presenter_->can_blink() ? "blinks" : "no blink") + ", mouse " +
                             (mouse_capable_ ? "reported" : "none") + ", " + std::to_string(cols_) +
                             "x" + std::to_string(rows_));
  return true;
}

void CursesTerminalPlatform::add_terminal_sequences() {
  const struct {
    const char* cap;
    Key key;
  } keys[] = {
      {"kf1", key::kF1},     {"kf2", key::kF2},      {"kf3", key::kF3},     {"kf4", key::kF4},
      {"kf5", key::kF5},     {"kf6", key::kF6},      {"kf7", key::kF7},     {"kf8", key::kF8},
      {"kf9", key::kF9},     {"kf10", key::kF10},    {"kcuu1", key::kUp},   {"kcud1", key::kDown},
      {"kcub1", key::kLeft}, {"kcuf1", key::kRight}, {"khome", key::kHome}, {"kend", key::kEnd},
      {"kpp", key::kPgUp},   {"knp", key::kPgDn},    {"kich1", key::kIns},  {"kdch1", key::kDel}};
  for (const auto& k : keys) {
    const char* sequence = capability(k.cap);
    // Only sequences that begin with Escape are taken. An entry may give a plain control character
    // for a key, such as Ctrl+H for the left arrow, and that would swallow what is typed with the
    // same character.
    if (sequence != nullptr && sequence[0] == key::kEsc.character())
      decoder_.add_sequence(sequence, k.key);
  }
}

void CursesTerminalPlatform::check_size() {
  winsize size{};
  int rows = LINES;
  int cols = COLS;
  // The size comes from the terminal driver; when it cannot tell, or says 0, the size known to
  // ncurses stands.
  if (::ioctl(options_.output_fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows = size.ws_row;
    cols = size.ws_col;
  }
  if (rows == rows_ && cols == cols_) return;
  // ncurses is told only when its own idea of the size differs.
  if (rows != LINES || cols != COLS) ::resize_term(rows, cols);
  rows_ = rows;
  cols_ = cols;
  presenter_->invalidate();
  dirty_ = true;
  log_.write("terminal", "size " + std::to_string(cols) + "x" + std::to_string(rows));
}

// Signals are acted on here, in the normal flow of the program. A stop signal is only logged,
// once; the program learns of it from outside_stop().
void CursesTerminalPlatform::service_signals() {
  if (stop_signal_received() != 0 && !stop_logged_) {
    stop_logged_ = true;
    log_.write("terminal", "stop asked for by SIG" + signal_name(stop_signal_received()));
  }
  if (hang_up_received() && !hung_up_) {
    hung_up_ = true;
    log_.write("terminal", "hang-up: nothing more is written to the terminal");
  }
  // Suspending, resuming and checking the size all touch the terminal, so none of them happens
  // after a hang-up.
  if (hung_up_) return;
  // suspend() ends in resume(), which takes the SIGCONT that woke us, so the next line does not
  // redraw a second time. That line serves a stop that could not be caught, such as SIGSTOP.
  if (take_suspend_signal()) suspend();
  if (take_continue_signal()) resume();
  check_size();  // cheap, and catches a resize whose signal we did not get
}

void CursesTerminalPlatform::suspend() {
  log_.write("terminal", "suspend");
  // Without this the shell would receive pointer reports as if they were typed.
  if (mouse_enabled_) write_all(options_.output_fd, kMouseOff);
  ::endwin();
  // The terminal is already back in its normal state, so a fatal signal while stopped has nothing
  // to restore.
  arm_terminal_restore(false);
  // Returns only when the process has been continued; everything after it is the way back.
  stop_until_continued();
  resume();
}

void CursesTerminalPlatform::resume() {
  if (ended_) return;
  log_.write("terminal", "resume: full redraw");
  ::reset_prog_mode();
  arm_terminal_restore(true);
  // endwin() and reset_prog_mode() do not deal with mouse reporting, which was switched by hand,
  // so it is switched on again by hand.
  if (mouse_enabled_) write_all(options_.output_fd, kMouseOn);
  // The shell may have written over the screen meanwhile, so what was drawn before no longer
  // counts.
  presenter_->invalidate();
  dirty_ = true;
  take_continue_signal();  // the SIGCONT of this return is answered
}

void CursesTerminalPlatform::flush(const TextScreen& screen, double now) {
  last_flush_ = now;  // also when nothing is new: present() stays one clock read until then
  service_signals();
  if (hung_up_ || ended_) return;
  const bool hidden = has_blinking_ && blink_hidden(now);
  // The screen's address is compared too, since two different screens can have the same version
  // number.
  if (!dirty_ && &screen == drawn_from_ && screen.version() == drawn_version_ &&
      hidden == drawn_blink_hidden_)
    return;
  FrameExtras extras;
  // Until the terminal has said where the pointer is, a diamond would only cover a square.
  extras.mouse_shown = mouse_shown_ && mouse_enabled_ && mouse_reported_;
  // From virtual pixels back to cells: y = 96 is row 13.
  extras.mouse_row = mouse_latest_.y / 8 + 1;
  extras.mouse_col = mouse_latest_.x / 8 + 1;
  extras.terminal_blinks = presenter_->can_blink();
  extras.blink_hidden = blink_hidden(now);
  presenter_->show(compose_frame(screen, rows_, cols_, glyphs_, extras));
  drawn_from_ = &screen;
  drawn_version_ = screen.version();
  drawn_blink_hidden_ = extras.blink_hidden;
  has_blinking_ = false;
  // Bit 0x80 of an attribute means blinking. One such cell is enough, so the break ends the row
  // and the outer condition ends the search.
  for (int r = 1; r <= TextScreen::kRows && !has_blinking_; ++r)
    for (int c = 1; c <= TextScreen::kCols; ++c)
      if (screen.cell(r, c).attr & 0x80) {
        has_blinking_ = true;
        break;
      }
  dirty_ = false;
}

void CursesTerminalPlatform::wait_for_input(int timeout_ms) {
  // On a terminal that has gone, poll() could return at once each time and idle() would spin, so
  // the time is slept instead.
  if (hung_up_ || ended_) {
    ::usleep(static_cast<useconds_t>(timeout_ms) * 1000);
    return;
  }
  // The result is not needed, as read_terminal_input() polls again. A signal ends the wait early
  // and is served there as well.
  pollfd fd{options_.input_fd, POLLIN, 0};
  ::poll(&fd, 1, timeout_ms);
}

void CursesTerminalPlatform::pump_input() {
  // The search may poll the keyboard very often: look at the terminal at most once a
  // millisecond, which no typist notices.
  const double now_steady = steady_seconds();
  const bool look = now_steady - last_pump_ >= 0.001;
  if (look) {
    last_pump_ = now_steady;
    read_terminal_input();
  }
  // Decoding runs even when nothing was read, since bytes fed earlier may still be waiting in the
  // decoder.
  decode_input();
}

void CursesTerminalPlatform::read_terminal_input() {
  service_signals();
  if (hung_up_ || ended_) return;
  char buffer[256];
  // Takes everything that is waiting: 1000 bytes need four reads.
  for (;;) {
    pollfd fd{options_.input_fd, POLLIN, 0};
    // A hang-up or an error is let through to read(), which then shows that the input is closed.
    if (::poll(&fd, 1, 0) <= 0 || !(fd.revents & (POLLIN | POLLHUP | POLLERR))) break;
    const ssize_t n = ::read(options_.input_fd, buffer, sizeof buffer);
    // Not the end of the input: whatever is there is read on a later pass.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) break;
    if (n <= 0) {  // the terminal went away without a hang-up signal
      hung_up_ = true;
      log_.write("terminal", "input closed: treated as a hang-up");
      return;
    }
    // The arrival time is on the same clock that decode_input() passes to next(); the two must
    // stay the same.
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)),
                  clock_.monotonic_seconds());
  }
}

void CursesTerminalPlatform::decode_input() {
  if (decoder_.empty()) return;
  const double now = clock_.monotonic_seconds();
  while (auto event = decoder_.next(now)) {
    if (event->mouse) {
      // Keys and mouse changes go into separate queues, so their order relative to each other is
      // not kept.
      take_mouse_report(*event->mouse);
    } else if (event->key == key::kCtrlZ) {
      suspend();
    } else {
      keys_.push_back(event->key);
    }
  }
}

void CursesTerminalPlatform::take_mouse_report(const MouseReport& report) {
  // Reports can still be under way when reporting is not on; they are dropped.
  if (!mouse_enabled_) return;
  static constexpr int kBit[3] = {1, 4, 2};  // left, middle, right in the driver's bit order
  // A negative button stands for all three. Otherwise it must be 0 to 2: with left held (1),
  // pressing right, button 2, gives 1 | 2 = 3, and releasing left then leaves 2.
  const int bit = report.button >= 0 ? kBit[report.button] : 7;
  const bool inside = report.row <= TextScreen::kRows && report.col <= TextScreen::kCols;
  if (report.motion) {
    move_pointer(report);
    return;
  }
  // A press outside the 80 x 25 screen is ignored, but a release there counts, or the button would
  // seem held for ever. Its position is moved to the nearest cell.
  if (report.pressed && !inside) return;
  // Builds on the latest state and not on mouse_now_, which lags behind while changes are waiting.
  MouseState next = mouse_latest_;
  next.buttons = report.pressed ? (next.buttons | bit) : (next.buttons & ~bit);
  next.x = pointer_x(report);
  next.y = pointer_y(report);
  mouse_latest_ = next;
  mouse_reported_ = true;
  mouse_changes_.push_back(next);
  if (mouse_shown_) dirty_ = true;
  log_.write("mouse", std::string(report.pressed ? "press" : "release") + " at " +
                          std::to_string(report.row) + "," + std::to_string(report.col));
}

// A move overwrites the position instead of joining the queue, so a sweep of the pointer does not
// pile up changes. While a press is waiting, mouse_now_ is left alone and the press keeps its own
// cell.
void CursesTerminalPlatform::move_pointer(const MouseReport& report) {
  mouse_latest_.x = pointer_x(report);
  mouse_latest_.y = pointer_y(report);
  // With no change waiting, the state read next is the pointer where it is now.
  if (mouse_changes_.empty()) {
    mouse_now_.x = mouse_latest_.x;
    mouse_now_.y = mouse_latest_.y;
  }
  mouse_reported_ = true;
  if (mouse_shown_) dirty_ = true;
}

bool CursesTerminalPlatform::enable_mouse() {
  if (!mouse_capable_ || hung_up_ || ended_) return false;
  // The sequence is sent once, but every call starts the state afresh.
  if (!mouse_enabled_) {
    write_all(options_.output_fd, kMouseOn);
    mouse_enabled_ = true;
    log_.write("mouse", "reporting on");
  }
  mouse_now_ = mouse_latest_ = MouseDevice::kResetPosition;
  mouse_reported_ = false;
  // A click from before the reset must not be seen after it.
  mouse_changes_.clear();
  return true;
}

void CursesTerminalPlatform::set_mouse_shown(bool shown) {
  if (shown == mouse_shown_) return;
  mouse_shown_ = shown;
  dirty_ = true;
}

void CursesTerminalPlatform::end() {
  if (ended_) return;
  // Set before anything is taken down, so a second call, from the destructor for example, does
  // nothing.
  ended_ = true;
  // The sink is detached before it is destroyed, so sound_ never holds a dangling pointer.
  sound_.set_sink(nullptr);
  audio_.sink.reset();
  // Asks for the signal itself as well, since it may have come after service_signals() last ran.
  const bool write_allowed = !hung_up_ && !hang_up_received();
  if (screen_ != nullptr) {
    if (write_allowed) {
      if (mouse_enabled_) write_all(options_.output_fd, kMouseOff);
      ::curs_set(1);
      ::endwin();
    }
    // After a hang-up the terminal gets nothing, not even the closing sequences; the
    // process ends soon, so the ncurses screen is simply left.
    if (write_allowed) ::delscreen(screen_);
    screen_ = nullptr;
  }
  // Only after endwin(): until then a fatal signal must still be able to restore the terminal.
  arm_terminal_restore(false);
  // ncurses works on these streams, so they are closed only after its screen is done with.
  if (out_file_ != nullptr) std::fclose(out_file_);
  if (in_file_ != nullptr) std::fclose(in_file_);
  out_file_ = in_file_ = nullptr;
  if (saved_stderr_ >= 0) {
    // Text still buffered belongs to the redirected target, so it is flushed before the real
    // descriptor returns.
    std::fflush(stderr);
    ::dup2(saved_stderr_, 2);
    ::close(saved_stderr_);
    saved_stderr_ = -1;
  }
  // Our handlers stay in place until the terminal is back to normal.
  signal_handlers_.restore();
  log_.write("terminal", "ended");
}

}  // namespace

std::string state_directory(const TerminalOptions& options) {
  // An explicit option comes first, then the environment variable, then the current directory. A
  // variable that is set but empty counts as not set.
  if (!options.state_directory.empty()) return options.state_directory;
  const char* chosen = std::getenv(kStateDirectoryVariable);
  return chosen != nullptr && *chosen != '\0' ? chosen : ".";
}

std::unique_ptr<TerminalPlatform> open_terminal_platform(std::string& error,
                                                         const TerminalOptions& options) {
  auto platform = std::make_unique<CursesTerminalPlatform>(options, DebugLog::from_environment());
  // On failure the half-started platform is destroyed here and its destructor calls end(); the
  // reason is already in error.
  if (!platform->start(error)) return nullptr;
  return platform;
}

}  // namespace gp

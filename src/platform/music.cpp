/*
 * Turns a music string into timed notes, and keeps the queue that tells which sound is on at a
 * given moment. The reader walks the string once: settings commands change the caller's MusicState
 * in place, and note and pause commands append to the result with the settings as they stand at
 * that point. The queue has no clock of its own. Its calls are given the time and first drop what
 * has ended by then, so the times passed in must not go backwards.
 */
#include "platform/music.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace gp {

double note_frequency(int octave, int semitone) {
  // Octave 2 holds A = 440 Hz, so semitone 9 of octave 2 is the reference.
  const int from_a = (octave - 2) * 12 + (semitone - 9);
  // Octave 4, semitone 0 lies 2 * 12 - 9 = 15 semitones above the reference: 440 * 2^(15/12) is
  // 1046.5, rounded to 1047.
  return std::round(440.0 * std::pow(2.0, from_a / 12.0));
}

double note_seconds(int tempo, int length, int dots) {
  // A whole note is four quarters, 240 / tempo seconds: tempo 120 and length 4 give 0.5 s, one dot
  // 0.75 s. Neither value may be zero; the reader's limits see to that.
  double seconds = 240.0 / (static_cast<double>(tempo) * length);
  for (int i = 0; i < dots && seconds < kLongestNoteSeconds; ++i) seconds *= 1.5;
  return std::min(seconds, kLongestNoteSeconds);
}

namespace {

// Reads the music string one command at a time.
class MusicReader {
 public:
  MusicReader(std::string_view text, MusicState& state) : text_(text), state_(state) {}

  std::vector<MusicNote> run() {
    while (pos_ < text_.size()) command(next_upper());
    return notes_;
  }

 private:
  char next_upper() {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_++])));
  }
  bool peek_is(char c) const {
    return pos_ < text_.size() &&
           std::toupper(static_cast<unsigned char>(text_[pos_])) == static_cast<unsigned char>(c);
  }
  bool peek_digit() const {
    return pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]));
  }
  // A number after a command; -1 when none follows.
  int number() {
    if (!peek_digit()) return -1;
    // The value stops at 100000 but the digits are still consumed, so a long run can neither
    // overflow nor be taken for further commands.
    long value = 0;
    while (peek_digit()) value = std::min(value * 10 + (text_[pos_++] - '0'), 100000L);
    return static_cast<int>(value);
  }
  int dots() {
    int count = 0;
    while (peek_is('.')) {
      ++pos_;
      ++count;
    }
    return count;
  }

  void command(char c) {
    switch (c) {
      case 'M':
        mode();
        break;
      case 'T':
        // Without a number the setting stays as it was; T0 has one and becomes 32.
        if (int n = number(); n >= 0) state_.tempo = std::clamp(n, 32, 255);
        break;
      case 'L':
        if (int n = number(); n >= 0) state_.length = std::clamp(n, 1, 64);
        break;
      case 'O':
        if (int n = number(); n >= 0) state_.octave = std::clamp(n, 0, 6);
        break;
      case '>':
        state_.octave = std::min(state_.octave + 1, 6);
        break;
      case '<':
        state_.octave = std::max(state_.octave - 1, 0);
        break;
      case 'N':
        numbered_note();
        break;
      case 'P':
        pause();
        break;
      default:
        if (c >= 'A' && c <= 'G') letter_note(c);
        break;  // blanks and anything unknown are skipped
    }
  }

  void mode() {
    if (pos_ >= text_.size()) return;
    switch (next_upper()) {
      case 'F':
        state_.background = false;
        break;
      case 'B':
        state_.background = true;
        break;
      case 'N':
        state_.articulation = Articulation::kNormal;
        break;
      case 'L':
        state_.articulation = Articulation::kLegato;
        break;
      case 'S':
        state_.articulation = Articulation::kStaccato;
        break;
      default:
        break;
    }
  }

  void letter_note(char letter) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // An accidental may leave 0..11: B# is 12 and C- is -1, which note_frequency carries into the
    // next octave.
    int semitone = kSemitone[letter - 'A'];
    if (peek_is('#') || peek_is('+')) {
      ++pos_;
      ++semitone;
    } else if (peek_is('-')) {
      ++pos_;
      --semitone;
    }
    // The length stands before the dots in the text, so it must be read first; a missing or zero
    // length means the default.
    int length = number();
    if (length < 1) length = state_.length;
    sound(note_frequency(state_.octave, semitone), std::min(length, 64), dots());
  }

  void numbered_note() {
    // N34 is (33 / 12, 33 % 12) = octave 2, semitone 9, or 440 Hz. A missing number (-1) becomes
    // 0, a pause.
    const int n = std::clamp(number(), 0, 84);
    const int d = dots();
    if (n == 0) {
      silence(state_.length, d);
      return;
    }
    sound(note_frequency((n - 1) / 12, (n - 1) % 12), state_.length, d);
  }

  void pause() {
    int length = number();
    if (length < 1) length = state_.length;
    silence(std::min(length, 64), dots());
  }

  void sound(double freq, int length, int dot_count) {
    const double whole = note_seconds(state_.tempo, length, dot_count);
    double part = 7.0 / 8.0;
    if (state_.articulation == Articulation::kLegato) part = 1.0;
    if (state_.articulation == Articulation::kStaccato) part = 3.0 / 4.0;
    notes_.push_back(MusicNote{freq, whole * part, whole * (1.0 - part)});
  }

  void silence(int length, int dot_count) {
    notes_.push_back(MusicNote{0, 0, note_seconds(state_.tempo, length, dot_count)});
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  MusicState& state_;
  std::vector<MusicNote> notes_;
};

}  // namespace

std::vector<MusicNote> interpret_music(std::string_view music, MusicState& state) {
  return MusicReader(music, state).run();
}

QueuedSound SoundQueue::add(double now, double freq, double sound_seconds, double rest_seconds) {
  drop_finished(now);
  // With the last sound ending at 5.0, one added at 3.0 starts at 5.0 and one added at 7.0 starts
  // at once.
  QueuedSound sound{freq, std::max(now, end_time_), std::max(sound_seconds, 0.0),
                    std::max(rest_seconds, 0.0)};
  queue_.push_back(sound);
  end_time_ = sound.end();
  return sound;
}

int SoundQueue::length(double now) {
  drop_finished(now);
  return static_cast<int>(queue_.size());
}

double SoundQueue::sounding(double now) {
  drop_finished(now);
  if (queue_.empty()) return 0;
  const QueuedSound& first = queue_.front();
  // During its silent part a note gives 0 here, yet it still counts in length().
  return now >= first.start && now < first.start + first.sound_seconds ? first.freq : 0;
}

void SoundQueue::drop_finished(double now) {
  while (!queue_.empty() && queue_.front().end() <= now) queue_.pop_front();
}

}  // namespace gp

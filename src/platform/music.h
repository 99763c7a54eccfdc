// The PC music-string notation and the background sound queue, both pure: the platform feeds
// them its clock (the real one or the fake's virtual one) and renders what they say is sounding.
#pragma once

#include <deque>
#include <string_view>
#include <vector>

namespace gp {

// How much of each note sounds: ML the whole note, MN 7/8, MS 3/4; the rest of it is silent.
enum class Articulation { kNormal, kLegato, kStaccato };

// The interpreter's settings; they carry over from one tune to the next, as on the PC.
struct MusicState {
  int tempo = 120;  // quarter notes per minute, 32..255
  int length = 4;   // default note length: 1/length of a whole note, 1..64
  int octave = 4;   // 0..6; octave 2 holds A = 440 Hz
  Articulation articulation = Articulation::kNormal;
  bool background = false;  // MB (true) or MF
};

// One note or pause: frequency (0 for a pause), then the sounding part and the silent part.
struct MusicNote {
  double freq = 0;
  double sound_seconds = 0;
  double rest_seconds = 0;
  double total_seconds() const { return sound_seconds + rest_seconds; }
};

// The frequency of a note, rounded to whole hertz: semitone 0 is C, 9 is A; semitones outside
// 0..11 reach into the neighbouring octaves.
double note_frequency(int octave, int semitone);
// A note lasts at most as long as the PC's tone duration can hold, 65535 clock ticks (an hour),
// however many dots follow it: without a limit a long enough run of dots made the length
// infinite, and the tune queue never ran empty.
constexpr double kLongestNoteSeconds = 65535 / 18.2;
// The length in seconds of a 1/length note at a tempo, with dots (each multiplies by 3/2),
// at most kLongestNoteSeconds.
double note_seconds(int tempo, int length, int dots);

// Turns a music string into notes: MF MB MN ML MS, Tn, Ln, On, Nn, Pn, < and >, the notes A..G
// with # or + (sharp) and - (flat), an optional length and dots. Letters may be in either case;
// blanks and anything not understood are skipped; numbers out of range are limited to it.
std::vector<MusicNote> interpret_music(std::string_view music, MusicState& state);

// One queued sound: starts when the one before it has ended.
struct QueuedSound {
  double freq = 0;
  double start = 0;
  double sound_seconds = 0;
  double rest_seconds = 0;
  double end() const { return start + sound_seconds + rest_seconds; }
};

// The background queue on a clock: a sound starts when the previous one has ended (or at once
// when the queue is empty) and leaves the queue when it has ended.
class SoundQueue {
 public:
  // Queues a sound at time now and returns it with its start time.
  QueuedSound add(double now, double freq, double sound_seconds, double rest_seconds);
  // Sounds still waiting or sounding at time now.
  int length(double now);
  // The frequency sounding at time now (0 when silent).
  double sounding(double now);

 private:
  void drop_finished(double now);
  std::deque<QueuedSound> queue_;
  double end_time_ = 0;
};

}  // namespace gp

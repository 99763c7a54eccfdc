// The music-string interpreter on any text, twice in a row as the settings carry over: the
// settings stay in their ranges, every note has a pitch the speaker can play or is a pause,
// and every length is finite, so the sound queue always runs empty and a wait for it ends.
#include <cmath>

#include "fuzz_check.h"
#include "platform/music.h"

namespace gp::fuzz {
namespace {

void check_state(const MusicState& s) {
  require(s.tempo >= 32 && s.tempo <= 255, "the tempo is in range");
  require(s.length >= 1 && s.length <= 64, "the note length is in range");
  require(s.octave >= 0 && s.octave <= 6, "the octave is in range");
}

void check_notes(const std::vector<MusicNote>& notes, std::size_t text_size) {
  require(notes.size() <= text_size, "no more notes than characters");
  const double lowest = note_frequency(0, -1);
  const double highest = note_frequency(6, 12);
  SoundQueue queue;
  double end = 0;
  for (const MusicNote& note : notes) {
    require(note.freq == 0 || (note.freq >= lowest && note.freq <= highest),
            "a note is a pause or a pitch of the seven octaves");
    require(std::isfinite(note.sound_seconds) && note.sound_seconds >= 0,
            "the sounding part is a finite length");
    require(std::isfinite(note.rest_seconds) && note.rest_seconds >= 0,
            "the silent part is a finite length");
    end = queue.add(0, note.freq, note.sound_seconds, note.rest_seconds).end();
  }
  require(std::isfinite(end), "the tune ends");
  require(queue.length(end) == 0, "the queue is empty when the tune has ended");
}

}  // namespace
}  // namespace gp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gp;
  using namespace gp::fuzz;
  const std::string_view music = as_text(data, size);
  MusicState state;
  for (int round = 0; round < 2; ++round) {
    check_notes(interpret_music(music, state), music.size());
    check_state(state);
  }
  return 0;
}

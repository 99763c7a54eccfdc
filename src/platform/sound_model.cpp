/*
 * Books each tone and note on one timed queue and then hands it to the audio sink, if there is
 * one, in the same order. Tones and tunes meet in queue(), which books the time before it looks at
 * the sink, so the queue length does not depend on whether anything is heard.
 */
#include "platform/sound_model.h"

#include <cstdio>

namespace gp {

SoundModel::SoundModel(std::function<double()> now, DebugLog& log, AudioSink* sink)
    : now_(std::move(now)), log_(log), sink_(sink) {}

void SoundModel::queue(double freq, double sound_seconds, double rest_seconds) {
  const QueuedSound queued = queue_.add(now_(), freq, sound_seconds, rest_seconds);
  if (sink_ == nullptr) return;
  // The two parts go out as separate renders, and an empty part is left out.
  if (queued.sound_seconds > 0) sink_->render(queued.freq, queued.sound_seconds);
  if (queued.rest_seconds > 0) sink_->render(0, queued.rest_seconds);
}

void SoundModel::tone(double freq, double ticks) {
  if (log_.enabled()) {
    char text[64];
    std::snprintf(text, sizeof text, "tone %.0f Hz, %.2f ticks", freq, ticks);
    log_.write("sound", text);
  }
  queue(freq, ticks / Clock::kTicksPerSecond, 0);
}

void SoundModel::play(std::string_view music) {
  last_notes_ = interpret_music(music, music_state_);
  if (log_.enabled()) {
    log_.write("sound", "play \"" + std::string(music) +
                            "\": " + std::to_string(last_notes_.size()) + " notes");
  }
  for (const MusicNote& note : last_notes_) queue(note.freq, note.sound_seconds, note.rest_seconds);
}

int SoundModel::queue_length() { return queue_.length(now_()); }

}  // namespace gp

// The Sound service on a clock: tones and tunes go into the background queue model, whose
// timing alone answers queue_length; an audio sink, if any, only renders what was queued.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/debug_log.h"
#include "platform/music.h"
#include "platform/platform.h"

namespace gp {

// Renders sounds in the order given, each right after the one before (or at once when the
// previous ones have finished). Frequency 0 is silence.
class AudioSink {
 public:
  virtual ~AudioSink() = default;
  virtual void render(double freq, double seconds) = 0;
};

class SoundModel : public Sound {
 public:
  // now: the platform clock in seconds; sink may be null (silence with the same timing).
  SoundModel(std::function<double()> now, DebugLog& log, AudioSink* sink = nullptr);

  void tone(double freq, double ticks) override;
  void play(std::string_view music) override;
  int queue_length() override;

  // The notes the last play() queued.
  const std::vector<MusicNote>& last_notes() const { return last_notes_; }
  void set_sink(AudioSink* sink) { sink_ = sink; }

 private:
  void queue(double freq, double sound_seconds, double rest_seconds);

  std::function<double()> now_;
  DebugLog& log_;
  AudioSink* sink_;
  SoundQueue queue_;
  MusicState music_state_;
  std::vector<MusicNote> last_notes_;
};

}  // namespace gp

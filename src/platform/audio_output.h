// Where the sound is heard: square waves on the sound device (PortAudio), a WAV file, or
// nowhere. The choice comes from the environment:
//   GRIDPUCK_WAV=path    write everything played to this WAV file instead of the device
//   GRIDPUCK_AUDIO=off   silence; GRIDPUCK_AUDIO=on uses the device even over SSH
// Over SSH (SSH_CONNECTION set) the device would be the server's, so the default is silence.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/debug_log.h"
#include "platform/sound_model.h"

namespace gp {

constexpr int kAudioSampleRate = 44100;

// A square wave whose phase runs on across calls of the same frequency.
class SquareWave {
 public:
  // The next sample of a square wave of freq Hz (0 gives silence), between -1 and 1.
  float next(double freq);

 private:
  double phase_ = 0;  // 0..1, the first half of each period is high
  double freq_ = 0;
};

// Appends every sound to a 16-bit mono WAV file; the header is kept valid after each sound,
// so the file can be read at any time and survives a crash.
class WavFileSink : public AudioSink {
 public:
  // Creates (truncates) the file; check is_open().
  explicit WavFileSink(const std::string& path);
  ~WavFileSink() override;
  WavFileSink(const WavFileSink&) = delete;
  WavFileSink& operator=(const WavFileSink&) = delete;
  bool is_open() const { return file_ != nullptr; }
  void render(double freq, double seconds) override;

 private:
  void write_header();
  std::FILE* file_ = nullptr;
  std::uint32_t samples_ = 0;
  double carry_ = 0;  // fraction of a sample left over by the last sound
  SquareWave wave_;
};

// The chosen sink (null for silence) and a short description of it for the debug log.
struct AudioChoice {
  std::unique_ptr<AudioSink> sink;
  std::string description;
};
AudioChoice choose_audio_output(DebugLog& log);

}  // namespace gp

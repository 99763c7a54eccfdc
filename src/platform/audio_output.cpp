/*
 * Turns pairs of frequency and duration into square-wave samples for a WAV file or the default
 * sound device. choose_audio_output reads the environment and hands over at most one sink, null
 * for silence. Each sink has its own SquareWave, so a tone keeps its phase from one render call to
 * the next. The file sink generates samples inside render; the device sink only queues segments
 * there and generates samples later, in the audio library's callback, with a mutex between the two
 * sides.
 */
#include "platform/audio_output.h"

#include <fcntl.h>
#include <portaudio.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

namespace gp {

namespace {
constexpr float kAmplitude = 0.25f;  // square waves are loud; keep them comfortable
}

float SquareWave::next(double freq) {
  // Silence clears the remembered frequency, so the same note after a rest counts as new and
  // starts at phase 0 again.
  if (freq <= 0) {
    freq_ = 0;
    return 0.0f;
  }
  if (freq != freq_) {
    phase_ = 0;  // a new note starts on a rising edge
    freq_ = freq;
  }
  const float value = phase_ < 0.5 ? 1.0f : -1.0f;
  // Each sample advances the phase by the part of a period it covers: 441 Hz steps by 0.01, so a
  // period lasts about 100 samples, half of them high. Dropping the whole part keeps the phase
  // below 1.
  phase_ += freq / kAudioSampleRate;
  phase_ -= std::floor(phase_);
  return value;
}

// ---------------------------------------------------------------- WAV file

WavFileSink::WavFileSink(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
  if (file_ != nullptr) write_header();
}

WavFileSink::~WavFileSink() {
  if (file_ != nullptr) std::fclose(file_);
}

namespace {
// Low byte first, as WAV requires, whatever the machine's byte order: 44100 (0xAC44) is written as
// 44 AC 00 00.
void put_u32(std::FILE* f, std::uint32_t v) {
  const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16),
                              static_cast<unsigned char>(v >> 24)};
  std::fwrite(b, 1, 4, f);
}
void put_u16(std::FILE* f, std::uint16_t v) {
  const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
}  // namespace

void WavFileSink::write_header() {
  const std::uint32_t data_bytes = samples_ * 2;
  std::fseek(file_, 0, SEEK_SET);
  std::fwrite("RIFF", 1, 4, file_);
  // This size counts what follows it: the 44-byte header less its first 8 bytes, plus the samples.
  put_u32(file_, 36 + data_bytes);
  std::fwrite("WAVEfmt ", 1, 8, file_);
  put_u32(file_, 16);  // format chunk size
  put_u16(file_, 1);   // PCM
  put_u16(file_, 1);   // mono
  put_u32(file_, kAudioSampleRate);
  put_u32(file_, kAudioSampleRate * 2);  // bytes per second
  put_u16(file_, 2);                     // bytes per frame
  put_u16(file_, 16);                    // bits per sample
  std::fwrite("data", 1, 4, file_);
  put_u32(file_, data_bytes);
  // Back to the end, so that the next samples follow those already written.
  std::fseek(file_, 0, SEEK_END);
}

void WavFileSink::render(double freq, double seconds) {
  if (file_ == nullptr || seconds <= 0) return;
  const double exact = seconds * kAudioSampleRate + carry_;
  const auto count = static_cast<std::uint32_t>(exact);
  // The dropped fraction goes to the next call, so short sounds do not add up to a drift: three
  // sounds of 4.41 samples are written as 4, 4 and 5.
  carry_ = exact - count;
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto sample =
        static_cast<std::int16_t>(std::lround(wave_.next(freq) * kAmplitude * 32767));
    put_u16(file_, static_cast<std::uint16_t>(sample));
  }
  samples_ += count;
  write_header();
  std::fflush(file_);
}

// ---------------------------------------------------------------- sound device

namespace {

// Keeps the audio library's start-up chatter (ALSA, JACK probing) off the screen: standard
// error goes to /dev/null while it runs.
class QuietStderr {
 public:
  QuietStderr() {
    // Text already buffered goes to the real standard error before descriptor 2 is redirected.
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null_fd >= 0) {
      ::dup2(null_fd, 2);
      ::close(null_fd);
    }
  }
  ~QuietStderr() {
    // Flushed while descriptor 2 is still redirected, so that buffered chatter does not appear
    // after the restore.
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, 2);
      ::close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

class PortAudioSink : public AudioSink {
 public:
  ~PortAudioSink() override {
    QuietStderr quiet;
    // The stream stops before the members are destroyed, since its callback uses the queue and the
    // mutex. Pa_Terminate is called only to match a successful Pa_Initialize.
    if (stream_ != nullptr) {
      Pa_StopStream(stream_);
      Pa_CloseStream(stream_);
    }
    if (initialised_) Pa_Terminate();
  }

  // False when there is no usable output device.
  bool start(std::string& why) {
    QuietStderr quiet;
    if (Pa_Initialize() != paNoError) {
      why = "audio library did not start";
      return false;
    }
    initialised_ = true;
    if (Pa_GetDefaultOutputDevice() == paNoDevice) {
      why = "no output device";
      return false;
    }
    PaError err =
        Pa_OpenDefaultStream(&stream_, 0, 1, paFloat32, kAudioSampleRate,
                             paFramesPerBufferUnspecified, &PortAudioSink::callback, this);
    if (err == paNoError) err = Pa_StartStream(stream_);
    if (err != paNoError) {
      why = Pa_GetErrorText(err);
      if (stream_ != nullptr) Pa_CloseStream(stream_);
      // Null again, so that the destructor does not close the stream a second time.
      stream_ = nullptr;
      return false;
    }
    return true;
  }

  void render(double freq, double seconds) override {
    const auto samples = static_cast<long>(seconds * kAudioSampleRate + 0.5);
    if (samples <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(Segment{freq, samples});
  }

 private:
  struct Segment {
    double freq;
    long samples_left;
  };

  static int callback(const void*, void* output, unsigned long frames,
                      const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* self) {
    static_cast<PortAudioSink*>(self)->fill(static_cast<float*>(output), frames);
    return paContinue;
  }

  void fill(float* out, unsigned long frames) {
    // The lock is held for the whole block, so render waits to add a segment until the block is
    // filled.
    std::lock_guard<std::mutex> lock(mutex_);
    for (unsigned long i = 0; i < frames; ++i) {
      while (!pending_.empty() && pending_.front().samples_left <= 0) pending_.pop_front();
      if (pending_.empty()) {
        // Asking for silence also resets the wave, so a note queued after a gap starts on a rising
        // edge.
        out[i] = wave_.next(0);
        continue;
      }
      Segment& s = pending_.front();
      out[i] = wave_.next(s.freq) * kAmplitude;
      --s.samples_left;
    }
  }

  bool initialised_ = false;
  PaStream* stream_ = nullptr;
  std::mutex mutex_;
  std::deque<Segment> pending_;
  SquareWave wave_;
};

bool environment_says(const char* name, const char* value) {
  const char* v = std::getenv(name);
  return v != nullptr && std::strcmp(v, value) == 0;
}

}  // namespace

AudioChoice choose_audio_output(DebugLog& log) {
  AudioChoice choice;
  // An empty GRIDPUCK_WAV counts as unset. A path that cannot be opened ends in silence, not in a
  // fallback to the device.
  if (const char* wav = std::getenv("GRIDPUCK_WAV"); wav != nullptr && *wav != '\0') {
    auto sink = std::make_unique<WavFileSink>(wav);
    if (sink->is_open()) {
      choice.sink = std::move(sink);
      choice.description = std::string("WAV file ") + wav;
    } else {
      choice.description = std::string("silence (cannot write WAV file ") + wav + ")";
    }
  } else if (environment_says("GRIDPUCK_AUDIO", "off")) {
    choice.description = "silence (GRIDPUCK_AUDIO=off)";
  } else if (std::getenv("SSH_CONNECTION") != nullptr &&
             !environment_says("GRIDPUCK_AUDIO", "on")) {
    choice.description = "silence (over SSH; GRIDPUCK_AUDIO=on to use the device)";
  } else {
    auto sink = std::make_unique<PortAudioSink>();
    std::string why;
    if (sink->start(why)) {
      choice.sink = std::move(sink);
      choice.description = "sound device";
    } else {
      choice.description = "silence (" + why + ")";
    }
  }
  log.write("sound", "output: " + choice.description);
  return choice;
}

}  // namespace gp

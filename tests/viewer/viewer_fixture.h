// A console on the fake platform for the viewer and closing-screen tests, with a platform that
// remembers what the screen showed each time the program waited (one record per page shown).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace gp::test {

// Records the screen rows each time the program starts waiting anew: the screen changed, or a
// key was taken, since the last wait (a page shown again draws nothing new).
class RecordingPlatform : public FakePlatform {
 public:
  void idle(const TextScreen& screen) override {
    if (screen.grid().version() != last_version_ || keys_waiting() != last_keys_waiting_) {
      last_version_ = screen.grid().version();
      last_keys_waiting_ = keys_waiting();
      waits.push_back(screen_rows(screen));
    }
    FakePlatform::idle(screen);
  }
  std::vector<std::vector<std::string>> waits;

 private:
  std::uint64_t last_version_ = ~0ULL;
  std::size_t last_keys_waiting_ = 0;
};

template <class State = ScreenState, class ConsoleType = Console>
class BasicConsoleFixture : public UiTest<RecordingPlatform, State, ConsoleType> {
 protected:
  BasicConsoleFixture() : UiTest<RecordingPlatform, State, ConsoleType>(12345) {}
  using UiTest<RecordingPlatform, State, ConsoleType>::platform;

  double next_key_time = 1.0;

  // Keys arrive one by one, a fifth of a second apart, well after anything the program
  // throws away on entry.
  void key(Key k) {
    platform.push_key_at(next_key_time, k);
    next_key_time += 0.2;
  }
  // The tones queued, without the rests between them.
  std::vector<double> tones() const {
    std::vector<double> out;
    for (double f : platform.tone_frequencies())
      if (f != 0) out.push_back(f);
    return out;
  }
};

using ConsoleFixture = BasicConsoleFixture<>;

// A screen full of different characters and attributes, blinking ones included.
inline void fill_with_pattern(TextScreen& screen) {
  for (int row = 1; row <= TextScreen::kRows; ++row)
    for (int col = 1; col <= TextScreen::kCols; ++col)
      screen.set_cell(row, col,
                      Cell{static_cast<std::uint8_t>(33 + (row * 7 + col) % 200),
                           static_cast<std::uint8_t>((row * 31 + col * 13) % 256)});
}

}  // namespace gp::test

/*
 * Reads the wall clock for the local time of day and a steady clock for elapsed time, and formats
 * dates, times and the process tag as text. The time of day falls back to 0 at midnight and jumps
 * when the system clock is set, so intervals belong to the steady clock.
 */
#include "platform/system_clock.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <ctime>

namespace gp {

double to_tick_resolution(double seconds_since_midnight) {
  // 1.0 s is 18.2 ticks, cut to 18, which gives about 0.989 s.
  return std::floor(seconds_since_midnight * Clock::kTicksPerSecond) / Clock::kTicksPerSecond;
}

std::string time_of_day_text_of(double seconds_since_midnight) {
  // The fraction is dropped, and the remainder turns 86400 into 00:00:00.
  const int t = static_cast<int>(seconds_since_midnight) % 86400;
  const int hours = t / 3600;
  const int minutes = t / 60 % 60;
  const int seconds = t % 60;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
  return text;
}

std::string local_date_time_text() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string process_tag() {
  char text[48];
  std::snprintf(text, sizeof text, "%lx-%llx", static_cast<unsigned long>(::getpid()),
                static_cast<unsigned long long>(std::time(nullptr)));
  return text;
}

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

double SystemClock::local_time_of_day() const {
  const auto now = std::chrono::system_clock::now();
  const std::time_t whole = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&whole, &local);
  // The broken-down time has whole seconds only; the rest is added back here, as a clock tick is
  // much shorter than a second.
  const double fraction =
      std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(whole)).count();
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

double SystemClock::seconds_since_midnight() { return to_tick_resolution(local_time_of_day()); }

double SystemClock::monotonic_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::string SystemClock::time_of_day_text() { return time_of_day_text_of(local_time_of_day()); }

}  // namespace gp

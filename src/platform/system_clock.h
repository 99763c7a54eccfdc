// The real clock (local time of day and a monotonic clock) and the small conversions both the
// real and the fake clock use.
#pragma once

#include <chrono>
#include <string>

#include "platform/platform.h"

namespace gp {

// Seconds since midnight cut down to whole clock ticks (18.2 a second), as the PC counted them.
double to_tick_resolution(double seconds_since_midnight);
// hh:mm:ss (24-hour) of a time of day in seconds since midnight.
std::string time_of_day_text_of(double seconds_since_midnight);

// The local date and time now, "YYYY-MM-DD hh:mm:ss".
std::string local_date_time_text();
// The process id and the time it started, in hex: no two copies running at once share it.
std::string process_tag();

class SystemClock : public Clock {
 public:
  SystemClock();
  double seconds_since_midnight() override;
  double monotonic_seconds() override;
  std::string time_of_day_text() override;

 private:
  // The local time of day in seconds, unrounded.
  double local_time_of_day() const;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace gp

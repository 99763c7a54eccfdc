// Numbers as the program writes them into its state files and reads them back.
//
// A number text has a leading blank when the value is 0 or more (a minus sign otherwise), the
// digits and one trailing blank: 5 -> " 5 ", -3 -> "-3 ", 0.5 -> " .5 ". Values on a line are
// either placed in print zones of 14 columns or simply follow one another; every line ends with
// carriage return and line feed. The reader takes numbers one after another wherever they
// stand: blanks, commas and line ends all separate them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gp {

constexpr int kPrintZoneWidth = 14;
constexpr std::string_view kLineEnd = "\r\n";

// Counters that the files hold in 16 bits (the tally, the move and round counters, the draw
// round) stop at the largest such value instead of growing past what a reader accepts.
constexpr int kCounterLimit = 32767;
constexpr int counter_plus(int value, int step = 1) {
  return value > kCounterLimit - step ? kCounterLimit : value + step;
}

// The largest clock the files keep, in seconds (over 31 000 years): its number text still fits
// a print zone.
constexpr double kClockLimit = 999999999999.0;
// A clock held to what a print zone holds exactly: 0..kClockLimit (a value that is not a number
// counts as 0), with no more decimals than fit the zone beside the whole seconds. Its number
// text then reads back as the same value, so a saved game written, read and written again
// gives the same text.
double held_clock(double seconds);

std::string number_text(long long value);
// Flags are written as -1 (true) and 0 (false).
std::string flag_text(bool value);
// Single precision: up to 7 significant digits; double precision: up to 16. The fewest digits
// that read back as the same value are written when the precision allows, else the value
// rounded to the precision. No leading zero before the point; a whole number has no point;
// values that need more digits than the precision are written with an exponent (1E+07, 1D+16).
std::string number_text_single(float value);
std::string number_text_double(double value);

// Builds one line of number texts.
class NumberLine {
 public:
  // The text starts at the next print zone (columns 1, 15, 29, ...).
  NumberLine& zone(std::string_view text);
  // The text follows directly.
  NumberLine& plain(std::string_view text);
  // The line with its line end.
  std::string finish() const;

 private:
  std::string text_;
};

// Reads numbers one after another from a text.
class NumberReader {
 public:
  // The reader keeps a view of the text, which must outlive it.
  explicit NumberReader(std::string_view text) : text_(text) {}
  explicit NumberReader(const char* text) : text_(text) {}
  explicit NumberReader(std::string&&) = delete;

  // Each gives nothing when the text is used up, when the next field is not a number, or when
  // the value does not fit the type (an integer field must hold a whole number).
  std::optional<std::int16_t> next_int16();
  std::optional<float> next_single();
  std::optional<double> next_double();

 private:
  std::optional<double> next_number();
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace gp

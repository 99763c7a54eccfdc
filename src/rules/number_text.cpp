/*
 * Writes numbers as text with a sign position in front and a blank behind, and reads such fields
 * back. Floating-point values are written with rising precision, and each attempt goes through
 * NumberReader until the same value returns. NumberLine lays the texts out in zones of fixed
 * width, and held_clock shortens a time until its text fits one. The typed readers all rest on
 * next_number, adding their own range checks.
 */
#include "rules/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace gp {

namespace {

// 5 becomes " 5 " and -5 becomes "-5 ".
std::string with_sign_and_trailer(bool negative, const std::string& body) {
  return (negative ? "-" : " ") + body + " ";
}

// The digits of |value| (without trailing zeros) and the decimal exponent of the first digit:
// the fewest digits that read back as the same value when `precision` digits are enough for
// that, else the value rounded to `precision` significant digits.
void significant_digits(double magnitude, int precision, std::string& digits, int& exponent) {
  char buffer[64];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  // In "1.25e+01" the e stands at index 4, less one for the point: 3 digits. "5e+00" has no point,
  // so its index 1 is already the count.
  const std::size_t shortest_digits =
      text.find('e') - (text.find('.') == std::string_view::npos ? 0 : 1);
  if (static_cast<int>(shortest_digits) > precision) {
    // The precision here counts digits after the point, hence one less than the significant
    // digits.
    result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                           precision - 1);
    text = std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer));
  }
  const std::size_t e = text.find('e');
  digits.clear();
  // Rounding can leave zeros at the end: 0.99999999 at 7 digits comes out as 1.000000 and is cut
  // to "1" with exponent 0.
  for (char ch : text.substr(0, e))
    if (ch != '.') digits += ch;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const std::string_view exp_text = text.substr(e + 1);
  const bool exp_negative = exp_text.front() == '-';
  exponent = 0;
  for (char ch : exp_text.substr(1)) exponent = exponent * 10 + (ch - '0');
  if (exp_negative) exponent = -exponent;
}

std::string float_text(double value, int precision, char exponent_letter) {
  // Infinity and NaN have no text of their own and are written as zero.
  if (value == 0 || !std::isfinite(value)) return " 0 ";
  const bool negative = value < 0;
  std::string digits;
  int exponent = 0;
  significant_digits(std::fabs(value), precision, digits, exponent);
  const int count = static_cast<int>(digits.size());

  if (exponent >= 0 && exponent < precision) {
    const int whole = exponent + 1;
    // 12.5 has digits "125" and exponent 1, so 2 digits stand before the point. 1200 has digits
    // "12" and exponent 3, so two zeros are added.
    std::string body = count <= whole ? digits + std::string(whole - count, '0')
                                      : digits.substr(0, whole) + "." + digits.substr(whole);
    return with_sign_and_trailer(negative, body);
  }
  // The zeros after the point count towards the precision. 0.025 needs one zero and two digits and
  // becomes " .025 "; 1.5e-9 would need ten places, so at precision 7 it takes the exponent form,
  // "1.5E-09".
  if (exponent < 0 && -exponent - 1 + count <= precision)
    return with_sign_and_trailer(negative, "." + std::string(-exponent - 1, '0') + digits);

  std::string body = digits.substr(0, 1);
  if (count > 1) body += "." + digits.substr(1);
  body += exponent_letter;
  body += exponent < 0 ? '-' : '+';
  const int e = exponent < 0 ? -exponent : exponent;
  if (e < 10) body += '0';
  body += std::to_string(e);
  return with_sign_and_trailer(negative, body);
}

// The usual number of digits, and more (up to what the type can need) only when the reader
// would otherwise bring back a different value: a file read and written again keeps it.
template <typename Real, typename ReadBack>
std::string exact_float_text(Real value, int usual, int most, char exponent_letter,
                             ReadBack read_back) {
  std::string text;
  // The double sum 0.1 + 0.2 reads back differently from 16 digits, so it is written with 17.
  for (int precision = usual; precision <= most; ++precision) {
    text = float_text(value, precision, exponent_letter);
    NumberReader reader(text);
    const std::optional<Real> back = read_back(reader);
    if (back && *back == value) break;
  }
  return text;
}

bool is_separator(char ch) { return ch == ' ' || ch == ',' || ch == '\r' || ch == '\n'; }

// [+-] digits [. digits] [E|D [+-] digits], with at least one mantissa digit.
bool is_number_syntax(std::string_view field) {
  // The whole field must match, because std::from_chars would take "12x" as 12 and also accept
  // "inf". ".5" and "5." pass; "." and "1E" do not.
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t start = i;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9') ++i;
    return i - start;
  };
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < field.size() && field[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < field.size() &&
      (field[i] == 'E' || field[i] == 'e' || field[i] == 'D' || field[i] == 'd')) {
    ++i;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == field.size();
}

}  // namespace

double held_clock(double seconds) {
  // Written as a negation so that NaN gives 0 too.
  if (!(seconds > 0)) return 0;
  if (seconds >= kClockLimit) return kClockLimit;
  if (number_text_double(seconds).size() <= kPrintZoneWidth) return seconds;
  // Too many digits for the zone: keep as many decimals as fit beside the whole seconds (the
  // text holds 12 characters between its two blanks, one of them the point).
  int whole_digits = 0;
  for (double whole = std::floor(seconds); whole >= 1; whole = std::floor(whole / 10))
    ++whole_digits;
  // 100/3 has 2 whole digits, which leaves 9 decimals: 33.333333333. Below 1 there are no whole
  // digits to count, as the text has no zero before the point.
  const double scale = std::pow(10.0, kPrintZoneWidth - 3 - whole_digits);
  return std::round(seconds * scale) / scale;
}

std::string number_text(long long value) {
  const bool negative = value < 0;
  // Subtracting as unsigned also works for the lowest long long, whose negation would overflow.
  const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                                : static_cast<unsigned long long>(value);
  return with_sign_and_trailer(negative, std::to_string(magnitude));
}

std::string flag_text(bool value) { return number_text(value ? -1 : 0); }

std::string number_text_single(float value) {
  // Nine digits are enough to restore any float, as 17 are for a double.
  return exact_float_text(value, 7, 9, 'E', [](NumberReader& r) { return r.next_single(); });
}

std::string number_text_double(double value) {
  return exact_float_text(value, 16, 17, 'D', [](NumberReader& r) { return r.next_double(); });
}

NumberLine& NumberLine::zone(std::string_view text) {
  // With zones of 14, a line of 20 characters gets 8 blanks and the text starts at 28. A line that
  // ends exactly on a zone's edge gets none.
  const std::size_t used = text_.size() % kPrintZoneWidth;
  if (used != 0) text_.append(kPrintZoneWidth - used, ' ');
  text_ += text;
  return *this;
}

NumberLine& NumberLine::plain(std::string_view text) {
  text_ += text;
  return *this;
}

std::string NumberLine::finish() const { return text_ + std::string(kLineEnd); }

// Runs of separators count as one, so "1,,2" holds two numbers. A refused field is still passed
// over, and the next call starts behind it; the end of the text gives the same empty result.
std::optional<double> NumberReader::next_number() {
  while (pos_ < text_.size() && is_separator(text_[pos_])) ++pos_;
  if (pos_ >= text_.size()) return std::nullopt;
  const std::size_t start = pos_;
  while (pos_ < text_.size() && !is_separator(text_[pos_])) ++pos_;
  std::string field(text_.substr(start, pos_ - start));
  if (!is_number_syntax(field)) return std::nullopt;
  for (char& ch : field)
    if (ch == 'D' || ch == 'd') ch = 'E';
  const char* first = field.data();
  // std::from_chars does not accept a leading plus sign.
  if (*first == '+') ++first;
  double value = 0;
  const auto result = std::from_chars(first, field.data() + field.size(), value);
  if (result.ec != std::errc{} || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int16_t> NumberReader::next_int16() {
  const auto value = next_number();
  // The range is tested before the cast, which would be undefined outside it. "3E2" is accepted as
  // 300, 3.5 is not.
  if (!value || *value != std::floor(*value) || *value < std::numeric_limits<std::int16_t>::min() ||
      *value > std::numeric_limits<std::int16_t>::max())
    return std::nullopt;
  return static_cast<std::int16_t>(*value);
}

std::optional<float> NumberReader::next_single() {
  const auto value = next_number();
  if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*value);
}

std::optional<double> NumberReader::next_double() { return next_number(); }

}  // namespace gp

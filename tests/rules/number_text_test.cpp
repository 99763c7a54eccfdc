// Number texts of the state files, and reading them back.
#include "rules/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace gp::test {
namespace {

TEST(NumberText, IntegersAndFlags) {
  EXPECT_EQ(number_text(0), " 0 ");
  EXPECT_EQ(number_text(5), " 5 ");
  EXPECT_EQ(number_text(-3), "-3 ");
  EXPECT_EQ(number_text(-32768), "-32768 ");
  EXPECT_EQ(flag_text(true), "-1 ");
  EXPECT_EQ(flag_text(false), " 0 ");
}

TEST(NumberText, SingleAndDoublePrecision) {
  struct Case {
    double value;
    bool single;
    const char* text;
  } cases[] = {
      {0.5, true, " .5 "},
      {0.1f, true, " .1 "},
      {9.9f, true, " 9.9 "},
      {1.0, true, " 1 "},
      {-0.25, true, "-.25 "},
      {1234567, true, " 1234567 "},
      {12345670, true, " 1.234567E+07 "},
      {0.0, true, " 0 "},
      {123.5, false, " 123.5 "},
      {0.1, false, " .1 "},
      {86399, false, " 86399 "},
      {1e16, false, " 1D+16 "},
      {1.0 / 3, false, " .3333333333333333 "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        c.single ? number_text_single(static_cast<float>(c.value)) : number_text_double(c.value),
        c.text)
        << c.value;
}

TEST(NumberText, CountersStopAtTheLargest16BitValue) {
  EXPECT_EQ(counter_plus(0), 1);
  EXPECT_EQ(counter_plus(32766), 32767);
  EXPECT_EQ(counter_plus(32767), 32767);
  EXPECT_EQ(counter_plus(32760, 10), 32767);
  EXPECT_EQ(counter_plus(-5), -4);
}

// Issue: a clock of 1.0000000000000001e29 was written 1D+29, read back as another value, then
// written wider than its print zone. A held clock's text fits the zone and reads back as the
// same value; whole seconds and short fractions are kept as they are.
TEST(NumberText, HeldClocksFitTheirZoneAndReadBackTheSame) {
  struct Case {
    double value;
    double held;
  } cases[] = {
      {0, 0},
      {-5, 0},
      {754.5, 754.5},
      {86399, 86399},
      {93.93, 93.93},
      {1.0000000000000001e29, kClockLimit},
      {kClockLimit + 0.4, kClockLimit},
      {1.0 / 3, 0.33333333333},
      {123456.789012345, 123456.78901},
      {1.5e-20, 1.5e-20},
      {1.2345678901234e-20, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), kClockLimit},
  };
  for (const Case& c : cases) EXPECT_EQ(held_clock(c.value), c.held) << c.value;

  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> exponent(-12, 30);
  for (int i = 0; i < 20000; ++i) {
    const double held = held_clock(std::pow(10.0, exponent(random)));
    const std::string text = number_text_double(held);
    ASSERT_LE(text.size(), static_cast<std::size_t>(kPrintZoneWidth)) << text;
    NumberReader reader(text);
    const std::optional<double> read = reader.next_double();
    ASSERT_TRUE(read.has_value()) << text;
    ASSERT_EQ(*read, held) << text;
    ASSERT_EQ(held_clock(*read), held) << text;
  }
}

// Seven digits (sixteen for double precision) do not tell every value apart: the settings'
// pause 0.333333343 was written " .3333333 " and read back as 0.333333313, and a clock of
// 1.0000000000000001e29 came back as 9.9999999999999991e28. Such a value gets the digits it
// needs, so what is read and written again stays the same.
TEST(NumberText, ValueThatSevenDigitsCannotHoldWasReadBackAsAnotherValue) {
  struct Case {
    double value;
    bool single;
    const char* text;
  } cases[] = {
      {1.0f / 3, true, " .33333334 "},
      {0.1f + 0.1f + 0.1f + 0.1f + 0.1f + 0.1f + 0.1f, true, " .70000005 "},  // Up pressed
      {12345678, true, " 12345678 "},
      {1.0000000000000001e29, false, " 1.0000000000000001D+29 "},
      {0.1 + 0.2, false, " .30000000000000004 "},
  };
  for (const Case& c : cases) {
    const std::string text =
        c.single ? number_text_single(static_cast<float>(c.value)) : number_text_double(c.value);
    EXPECT_EQ(text, c.text) << c.value;
    NumberReader r(text);
    if (c.single)
      EXPECT_EQ(r.next_single(), static_cast<float>(c.value)) << c.value;
    else
      EXPECT_EQ(r.next_double(), c.value) << c.value;
  }
}

TEST(NumberLine, PrintZonesAndPlainSeparation) {
  // 3, 5 and 2 in zones: digits in columns 2, 16 and 30, the line ends after column 31.
  const std::string zones = NumberLine().zone(" 3 ").zone(" 5 ").zone(" 2 ").finish();
  EXPECT_EQ(zones, " 3" + std::string(13, ' ') + "5" + std::string(13, ' ') + "2 \r\n");
  EXPECT_EQ(zones.find('5'), 15u);
  EXPECT_EQ(NumberLine().plain(" 1 ").plain(" 2 ").plain("-3 ").finish(), " 1  2 -3 \r\n");
}

TEST(NumberReader, SeparatorsAndTypes) {
  NumberReader r(" 1 ,-2\r\n.5 1E+07,\r\n1D+16   -32768 32767");
  EXPECT_EQ(r.next_int16(), 1);
  EXPECT_EQ(r.next_int16(), -2);
  EXPECT_EQ(r.next_single(), 0.5f);
  EXPECT_EQ(r.next_single(), 1e7f);
  EXPECT_EQ(r.next_double(), 1e16);
  EXPECT_EQ(r.next_int16(), -32768);
  EXPECT_EQ(r.next_int16(), 32767);
  EXPECT_EQ(r.next_int16(), std::nullopt) << "used up";
}

TEST(NumberReader, RejectsWhatDoesNotFit) {
  for (const char* text :
       {"32768", "-32769", "1.5", "abc", "1x", "-", ".", "1E", "", " \r\n", "1e99999"}) {
    NumberReader r(text);
    EXPECT_EQ(r.next_int16(), std::nullopt) << text;
  }
  EXPECT_EQ(NumberReader("1e39").next_single(), std::nullopt);
  EXPECT_EQ(NumberReader("1e999").next_double(), std::nullopt);
  EXPECT_EQ(NumberReader("+7").next_int16(), 7);
}

TEST(NumberReader, ReadsBackWhatIsWritten) {
  for (float v : {0.1f, 0.5f, 9.9f, 2.7f, 1e-8f, 3.4e38f}) {
    const std::string text = number_text_single(v);
    NumberReader r(text);
    EXPECT_EQ(r.next_single(), v) << v;
  }
  for (double v : {0.0, 12.5, 86399.0, 3600.25, 1e17, 2.5e-20}) {
    const std::string text = number_text_double(v);
    NumberReader r(text);
    EXPECT_EQ(r.next_double(), v) << v;
  }
}

}  // namespace
}  // namespace gp::test

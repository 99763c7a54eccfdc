// Number texts of the state files, and reading them back.
#include <gtest/gtest.h>

#include "rules/number_text.h"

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
      {0.5, true, " .5 "},          {0.1f, true, " .1 "},        {9.9f, true, " 9.9 "},
      {1.0, true, " 1 "},           {-0.25, true, "-.25 "},      {1234567, true, " 1234567 "},
      {12345678, true, " 1.234568E+07 "}, {0.0, true, " 0 "},    {123.5, false, " 123.5 "},
      {0.1, false, " .1 "},         {86399, false, " 86399 "},   {1e16, false, " 1D+16 "},
      {1.0 / 3, false, " .3333333333333333 "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.single ? number_text_single(static_cast<float>(c.value)) : number_text_double(c.value),
              c.text)
        << c.value;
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
  for (const char* text : {"32768", "-32769", "1.5", "abc", "1x", "-", ".", "1E", "", " \r\n",
                           "1e99999"}) {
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

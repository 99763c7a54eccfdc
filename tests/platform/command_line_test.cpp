/*
 * Runs argument lists through parse_options and compares the outcome with tables of expected
 * texts, then checks the version and help-hint texts. A case's arguments pass through parse, which
 * adds the program name, and a successful result is flattened by summary into one string, so a
 * single comparison covers options, values, operands and their order. Failing cases compare only
 * the problem text.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace gp::test {
namespace {

// A parsed option refers to its entry here by index, which is how summary finds the name. Only
// "level" takes a value, so it serves the cases about values.
constexpr std::array<OptionSpec, 3> kSpecs{{
    {"help", 'h', false},
    {"level", 'l', true},
    {"quiet", 'q', false},
}};

ParsedCommandLine parse(std::vector<const char*> args) {
  // The list is taken by value, so adding the program name in front leaves the case table
  // unchanged.
  args.insert(args.begin(), "program");
  return parse_options(static_cast<int>(args.size()), args.data(), kSpecs);
}

// The options as "name=value" (value only for those that take one), then the operands.
std::string summary(const ParsedCommandLine& parsed) {
  std::string out;
  for (const GivenOption& o : parsed.options) {
    out += std::string(kSpecs[o.spec].long_name);
    // The "=" depends on the option's kind, not on the value, so "--level=" gives "level=" and its
    // empty value stays visible.
    if (kSpecs[o.spec].takes_value) out += "=" + o.value;
    out += " ";
  }
  // The bar is written even with nothing around it: no arguments give "|", and "-" with "x" gives
  // "| - x".
  out += "|";
  for (const std::string& operand : parsed.operands) out += " " + operand;
  return out;
}

TEST(ParseOptions, LongShortGroupedAndEndOfOptions) {
  struct Case {
    std::vector<const char*> args;
    const char* summary;
  };
  const std::vector<Case> cases{
      {{}, "|"},
      {{"a", "--help", "b"}, "help | a b"},  // options and operands in any order
      {{"--level", "3", "x"}, "level=3 | x"},
      {{"--level=3"}, "level=3 |"},
      {{"--level="}, "level= |"},  // an empty value is the caller's to judge
      {{"--level=a=b"}, "level=a=b |"},
      {{"--level", "-q"}, "level=-q |"},  // the next argument is the value, whatever it is
      {{"-l3", "-l", "4"}, "level=3 level=4 |"},
      {{"-qh"}, "quiet help |"},
      {{"-ql5"}, "quiet level=5 |"},
      {{"-", "x"}, "| - x"},  // "-" alone is an operand
      {{"-q", "--", "--help", "-", "--"}, "quiet | --help - --"},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = parse(c.args);
    // The case without arguments has no args[0] to use as a label.
    const std::string first = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(parsed.problem, "") << first;
    EXPECT_EQ(summary(parsed), c.summary) << first;
  }
}

TEST(ParseOptions, TheFirstProblemIsOneLine) {
  struct Case {
    std::vector<const char*> args;
    const char* problem;
  };
  const std::vector<Case> cases{
      {{"--nope"}, "unknown option --nope"},
      {{"--nope=1"}, "unknown option --nope=1"},
      {{"--hel"}, "unknown option --hel"},  // no abbreviations
      {{"-x"}, "unknown option -x"},
      {{"-qx"}, "unknown option -x"},
      {{"--help=1"}, "option --help takes no value"},
      {{"--level"}, "option --level needs a value"},
      {{"-l"}, "option -l needs a value"},
      {{"--a", "--b"}, "unknown option --a"},
      {{"--\x1b[2J"}, "unknown option --?[2J"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.args).problem, c.problem) << c.args[0];
  const std::string long_argument = "--" + std::string(5000, 'y');
  // The argument needs a named string because parse receives only a pointer to its text. Its 5002
  // characters must come back shortened to fewer than 100, ending in "...".
  const std::string problem = parse({long_argument.c_str()}).problem;
  EXPECT_LT(problem.size(), 100u);
  EXPECT_TRUE(problem.ends_with("..."));
}

TEST(ProgramTexts, VersionAndWhereTheHelpIs) {
  const std::string version = program_version_text("tool");
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(version.rfind("tool ", 0), 0u);
  EXPECT_NE(version.find("\nCopyright (C) "), std::string::npos);
  EXPECT_NE(version.find("\nLicense MIT"), std::string::npos);
  EXPECT_EQ(try_help_text("tool", "unknown option --x"),
            "tool: unknown option --x\nTry 'tool -h' for more information.\n");
}

}  // namespace
}  // namespace gp::test

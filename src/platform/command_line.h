// The programs' command lines, read as GNU programs read theirs: a long option is "--name",
// "--name=VALUE" or "--name VALUE"; a short one "-x", "-xVALUE" or "-x VALUE", and short flags
// may be grouped ("-hV"). Options and operands may come in any order; "--" ends the options, so
// everything after it is an operand, and "-" alone is an operand (standard input, for a tool).
// Both programs use it, so their options, messages and --version read alike.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gp {

struct OptionSpec {
  std::string_view long_name;  // without the dashes; empty for none
  char short_name = 0;         // 0 for none
  bool takes_value = false;
};

struct GivenOption {
  std::size_t spec = 0;  // its index in the table of specs
  std::string value;     // for an option that takes one
};

struct ParsedCommandLine {
  std::vector<GivenOption> options;   // in the order given
  std::vector<std::string> operands;  // the other arguments, in the order given
  std::string problem;  // the first problem, one line ("unknown option --x"); empty when none
};

// argv[0] is the program and is skipped. Parsing stops at the first problem.
ParsedCommandLine parse_options(int argc, const char* const* argv,
                                std::span<const OptionSpec> specs);

// An argument or an environment value as it may be shown in a message: control characters as
// "?", and cut to a sane length, so that what a user typed cannot drive the terminal.
std::string printable_argument(std::string_view text);

// What --version prints: "PROGRAM VERSION", then the copyright and licence lines.
std::string program_version_text(std::string_view program);
// What a wrong command line prints on standard error: "PROGRAM: PROBLEM" and where to find help.
std::string try_help_text(std::string_view program, std::string_view problem);

}  // namespace gp

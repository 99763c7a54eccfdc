/*
 * Sorts command-line arguments into options and operands by a table of OptionSpec, and words the
 * version and usage-error texts. parse_options lends one ArgumentCursor to the long and short
 * option readers, so that either can take the following argument as a value. The readers append to
 * the shared result and return a problem text, empty on success. The first problem ends the parse,
 * and options read before it stay in the result.
 */
#include "platform/command_line.h"

#include <algorithm>

#ifndef GRIDPUCK_VERSION
#define GRIDPUCK_VERSION "0"
#endif

namespace gp {

namespace {

// The arguments still to be read, so that an option can take the next one as its value.
class ArgumentCursor {
 public:
  ArgumentCursor(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}
  bool done() const { return next_ >= argc_; }
  // Call only while done() is false: there is no bounds check here.
  std::string_view take() {
    const char* arg = argv_[next_++];
    return arg != nullptr ? arg : "";
  }

 private:
  int argc_;
  const char* const* argv_;
  int next_ = 1;
};

std::string long_name(std::string_view name) { return "--" + printable_argument(name); }
std::string short_name(char name) { return printable_argument(std::string{'-', name}); }

// "--name", "--name=VALUE" or "--name VALUE" (body is the argument without its dashes).
std::string read_long_option(std::string_view body, ArgumentCursor& args,
                             std::span<const OptionSpec> specs, ParsedCommandLine& parsed) {
  const std::size_t equals = body.find('=');
  const std::string_view name = body.substr(0, equals);
  const auto spec = std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& s) {
    // Without the emptiness test, "--=5", whose name is empty, would match an option that has no
    // long name.
    return !s.long_name.empty() && s.long_name == name;
  });
  if (spec == specs.end()) return "unknown option " + long_name(body);
  GivenOption given{static_cast<std::size_t>(spec - specs.begin()), {}};
  if (equals != std::string_view::npos) {
    if (!spec->takes_value) return "option " + long_name(name) + " takes no value";
    given.value = std::string(body.substr(equals + 1));
  } else if (spec->takes_value) {
    if (args.done()) return "option " + long_name(name) + " needs a value";
    // The next argument is taken whatever it looks like, even when it starts with a dash.
    given.value = std::string(args.take());
  }
  parsed.options.push_back(std::move(given));
  return "";
}

// "-x", "-xVALUE", "-x VALUE", or flags grouped as "-xy" (letters is the argument without "-").
std::string read_short_options(std::string_view letters, ArgumentCursor& args,
                               std::span<const OptionSpec> specs, ParsedCommandLine& parsed) {
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const auto spec = std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& s) {
      return s.short_name != 0 && s.short_name == letters[i];
    });
    if (spec == specs.end()) return "unknown option " + short_name(letters[i]);
    GivenOption given{static_cast<std::size_t>(spec - specs.begin()), {}};
    if (spec->takes_value) {
      // The rest of the group is the value: with a flag a and an option b that takes a value,
      // "-ab5" gives a, then b with "5".
      if (i + 1 < letters.size()) {
        given.value = std::string(letters.substr(i + 1));
      } else if (args.done()) {
        return "option " + short_name(letters[i]) + " needs a value";
      } else {
        given.value = std::string(args.take());
      }
      parsed.options.push_back(std::move(given));
      return "";
    }
    parsed.options.push_back(std::move(given));
  }
  return "";
}

}  // namespace

ParsedCommandLine parse_options(int argc, const char* const* argv,
                                std::span<const OptionSpec> specs) {
  ParsedCommandLine parsed;
  ArgumentCursor args(argc, argv);
  bool options_ended = false;
  while (!args.done() && parsed.problem.empty()) {
    const std::string_view arg = args.take();
    // An empty argument and a lone "-" are operands too, being shorter than two characters.
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      parsed.operands.emplace_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg[1] == '-') {
      parsed.problem = read_long_option(arg.substr(2), args, specs, parsed);
    } else {
      parsed.problem = read_short_options(arg.substr(1), args, specs, parsed);
    }
  }
  return parsed;
}

std::string printable_argument(std::string_view text) {
  constexpr std::size_t kLongest = 64;
  std::string out(text.substr(0, kLongest));
  for (char& c : out) {
    // Unsigned, because where char is signed a byte from 0x80 up would be negative, pass the test
    // below 0x20 and become '?'.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) c = '?';
  }
  if (text.size() > kLongest) out += "...";
  return out;
}

std::string program_version_text(std::string_view program) {
  return std::string(program) + " " + GRIDPUCK_VERSION +
         "\n"
         "Copyright (C) 2026 The GRIDPUCK developers\n"
         "License MIT: <https://opensource.org/licenses/MIT>\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

// The problem is inserted as it stands; the texts from parse_options have already had their
// arguments passed through printable_argument.
std::string try_help_text(std::string_view program, std::string_view problem) {
  const std::string name(program);
  return name + ": " + std::string(problem) + "\nTry '" + name + " -h' for more information.\n";
}

}  // namespace gp

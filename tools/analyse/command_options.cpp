/*
 * Splits a command's words into valued options, flags and plain words with the platform's option
 * reader, then looks values up by name. Names keep their leading "--" everywhere but in the specs
 * given to the reader. Problems are text in the caller's string, which a successful call leaves
 * alone, so several lookups can share one check.
 */
#include "tools/analyse/command_options.h"

#include <charconv>
#include <string_view>

#include "platform/command_line.h"

namespace gp {

std::optional<int> CommandOptions::number(const std::string& name, int lo, int hi, int fallback,
                                          std::string& problem) const {
  const auto it = values.find(name);
  // The fallback is returned without a range check, so a caller can pass one outside lo..hi.
  if (it == values.end()) return fallback;
  int value = 0;
  const std::string& t = it->second;
  const auto result = std::from_chars(t.data(), t.data() + t.size(), value);
  // Reading stops at the first character that is not part of the number, so the end is compared
  // too: "12x" reads as 12 but is refused, as are an empty value and one too big for an int.
  if (result.ec != std::errc{} || result.ptr != t.data() + t.size() || value < lo || value > hi) {
    problem =
        name + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    return std::nullopt;
  }
  return value;
}

std::string CommandOptions::text(const std::string& name, const std::string& fallback) const {
  const auto it = values.find(name);
  return it == values.end() ? fallback : it->second;
}

CommandOptions parse_command_options(const std::vector<std::string>& args,
                                     const std::set<std::string>& with_value,
                                     const std::set<std::string>& flags, std::string& problem) {
  // The same reader as the tool's own options, so "--game 2" and "--game=2" both work.
  std::vector<OptionSpec> specs;
  // The views point into the caller's sets, which outlive specs.
  for (const std::string& name : with_value)
    specs.push_back({std::string_view(name).substr(2), 0, true});
  for (const std::string& name : flags)
    specs.push_back({std::string_view(name).substr(2), 0, false});
  // Fills the program name's place, so that the reader starts at the first real word.
  std::vector<const char*> argv{"command"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  const ParsedCommandLine parsed = parse_options(static_cast<int>(argv.size()), argv.data(), specs);
  CommandOptions options;
  if (!parsed.problem.empty()) {
    problem = parsed.problem;
    return options;
  }
  for (const GivenOption& given : parsed.options) {
    const OptionSpec& spec = specs[given.spec];
    const std::string name = "--" + std::string(spec.long_name);
    if (spec.takes_value) {
      options.values[name] = given.value;
    } else {
      options.flags.insert(name);
    }
  }
  options.words = parsed.operands;
  return options;
}

bool takes_own_options(const std::string& command) {
  return command == "replay" || command == "review" || command == "hint" || command == "match";
}

}  // namespace gp

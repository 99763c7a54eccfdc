#include "tools/analyse/command_options.h"

#include <charconv>

namespace gp {

std::optional<int> CommandOptions::number(const std::string& name, int lo, int hi, int fallback,
                                          std::string& problem) const {
  const auto it = values.find(name);
  if (it == values.end()) return fallback;
  int value = 0;
  const std::string& t = it->second;
  const auto result = std::from_chars(t.data(), t.data() + t.size(), value);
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
  CommandOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() < 2 || arg[0] != '-') {
      options.words.push_back(arg);
    } else if (with_value.count(arg) > 0) {
      if (i + 1 >= args.size()) {
        problem = arg + " needs a value";
        return options;
      }
      options.values[arg] = args[++i];
    } else if (flags.count(arg) > 0) {
      options.flags.insert(arg);
    } else {
      problem = "unknown option " + arg;
      return options;
    }
  }
  return options;
}

bool takes_own_options(const std::string& command) {
  return command == "replay" || command == "review" || command == "hint" || command == "match";
}

}  // namespace gp

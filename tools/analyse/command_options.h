// The options of the commands that read their own: "--name VALUE" and flags after the command's
// words, checked against what the command knows.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace gp {

struct CommandOptions {
  std::vector<std::string> words;             // the words that are not options
  std::map<std::string, std::string> values;  // "--name VALUE"
  std::set<std::string> flags;                // "--name"

  bool has(const std::string& flag) const { return flags.count(flag) > 0; }
  // The option's value as a whole number in lo..hi; fallback when it was not given; nothing
  // (with the problem set) when it is not such a number.
  std::optional<int> number(const std::string& name, int lo, int hi, int fallback,
                            std::string& problem) const;
  std::string text(const std::string& name, const std::string& fallback) const;
};

// Sorts the words into options with values, flags and other words; the problem is set for an
// option that is neither, or one without its value.
CommandOptions parse_command_options(const std::vector<std::string>& args,
                                     const std::set<std::string>& with_value,
                                     const std::set<std::string>& flags, std::string& problem);

// The commands that read their options themselves, so that the tool's own parser hands every
// word after them on.
bool takes_own_options(const std::string& command);

}  // namespace gp

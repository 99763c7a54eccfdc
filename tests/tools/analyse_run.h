// Runs the analysis tool in-process, as its command line would, and keeps what it wrote.
#pragma once

#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "tools/analyse/analyse_tool.h"

namespace gp::test {

struct ToolRun {
  int status = 0;
  std::string out;
  std::string err;
};

// args are the words after the program's name; extra adds commands beside the tool's own.
inline ToolRun analyse(std::vector<std::string> args, std::span<const AnalyseCommand> extra = {}) {
  args.insert(args.begin(), "gridpuck-analyse");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  const int status = run_analyse(static_cast<int>(argv.size()), argv.data(), out, err, extra);
  return {status, out.str(), err.str()};
}

}  // namespace gp::test

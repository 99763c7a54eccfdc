// gridpuck-analyse: list moves, show the status, count the move tree or run the search on a
// position.
#include <iostream>

#include "tools/analyse/analyse_tool.h"

int main(int argc, char* argv[]) {
  const int status = gp::run_analyse(argc, argv, std::cin, std::cout, std::cerr);
  if (!std::cout.flush()) {
    std::cerr << "gridpuck-analyse: cannot write to standard output\n";
    return gp::kOutputError;
  }
  return status;
}

// gridpuck-analyse: list moves, show the status, count the move tree or run the search on a
// position.
#include <iostream>

#include "computer/analyse_search.h"
#include "rules/analyse.h"

int main(int argc, char* argv[]) {
  const gp::AnalyseCommand extra[] = {gp::search_command()};
  return gp::run_analyse(argc, argv, std::cout, std::cerr, extra);
}

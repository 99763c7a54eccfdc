// gridpuck-analyse: list moves, show the status or count the move tree of a position.
#include <iostream>

#include "rules/analyse.h"

int main(int argc, char* argv[]) { return gp::run_analyse(argc, argv, std::cout, std::cerr); }

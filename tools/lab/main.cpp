// vorlen-kesh-lab: the strategies without the screen.
#include <unistd.h>

#include <iostream>

#include "lab.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return LabMain(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                 isatty(STDERR_FILENO) == 1);
}

// png_same A B: exit 0 when the two PNG files hold the same pixels, 1 when they differ or one
// cannot be read.
#include <iostream>

#include "platform/desktop/png.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: png_same A.png B.png\n";
    return 2;
  }
  const auto a = ReadPng(argv[1]);
  const auto b = ReadPng(argv[2]);
  if (!a) std::cerr << "cannot read " << argv[1] << '\n';
  if (!b) std::cerr << "cannot read " << argv[2] << '\n';
  return a && b && *a == *b ? 0 : 1;
}

#include <cstdio>

#include "FormDesign.h"

// Prints what the test scripts take from the design: the window's outer width and height.
int main() {
  std::printf("%d %d\n", sa::design::Form1.Width, sa::design::Form1.Height);
  return 0;
}

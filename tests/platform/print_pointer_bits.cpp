// Prints the width of a pointer in the running program ("32-bit program running"), so that a
// test run can tell a program that ran from one the emulator ended without running it.

#include <cstdio>

int main() {
  std::printf("%d-bit program running\n", static_cast<int>(sizeof(void*) * 8));
  return 0;
}

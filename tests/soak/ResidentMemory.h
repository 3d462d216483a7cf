#pragma once

#include <fstream>
#include <string>

namespace sa::test {

// The process's resident memory in kilobytes, from /proc; 0 where there is none.
inline long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    long value = 0;
    if (key == "VmRSS:" && status >> value) return value;
    status.ignore(1 << 10, '\n');
  }
  return 0;
}

}  // namespace sa::test

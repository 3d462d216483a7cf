#include "TimeSlice.h"

#ifdef __linux__
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace sa {

#ifdef __linux__
namespace {

// The kernel's struct sched_attr, as sched_setattr(2) gives it (glibc has no wrapper before 2.41).
struct TSchedAttr {
  std::uint32_t Size;
  std::uint32_t Policy;
  std::uint64_t Flags;
  std::int32_t Nice;
  std::uint32_t Priority;
  std::uint64_t Runtime;  // for a thread of the fair scheduler: its slice, in nanoseconds
  std::uint64_t Deadline;
  std::uint64_t Period;
};

bool ReadOwnAttr(TSchedAttr& attr) {
  return syscall(SYS_sched_getattr, 0, &attr, sizeof(attr), 0) == 0;
}

}  // namespace

bool UseShortTimeSlice() {
  TSchedAttr attr{};
  if (!ReadOwnAttr(attr) || (attr.Policy != SCHED_OTHER && attr.Policy != SCHED_BATCH))
    return false;
  attr.Size = sizeof(attr);
  attr.Runtime = static_cast<std::uint64_t>(ShortTimeSlice.count());
  return syscall(SYS_sched_setattr, 0, &attr, 0) == 0 && OwnTimeSlice() == ShortTimeSlice;
}

std::chrono::nanoseconds OwnTimeSlice() {
  TSchedAttr attr{};
  if (!ReadOwnAttr(attr)) return std::chrono::nanoseconds(0);
  return std::chrono::nanoseconds(attr.Runtime);
}
#else
bool UseShortTimeSlice() { return false; }

std::chrono::nanoseconds OwnTimeSlice() { return std::chrono::nanoseconds(0); }
#endif

}  // namespace sa

#pragma once

namespace sa::test {

// AddressSanitizer keeps freed memory in quarantine, so resident memory grows without a leak;
// there LeakSanitizer looks for leaks instead.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool MemoryGrowthIsMeaningful = false;
#else
inline constexpr bool MemoryGrowthIsMeaningful = true;
#endif

}  // namespace sa::test

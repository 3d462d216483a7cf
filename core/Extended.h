#pragma once

#include <cfloat>

namespace sa {

// The extended real of the cells' values, their sums and the largest value: the x87's 80-bit
// format (64-bit significand) where the target has it, as long double on Linux x86-64 and
// MinGW; double elsewhere, where long double is binary128 done in software (arm64 Linux, many
// times slower than a step may take) or just double (MSVC). SA_EXTENDED_DOUBLE forces double,
// so that that build can be tried on any machine.
#if defined(SA_EXTENDED_X87) && LDBL_MANT_DIG != 64
#error "SA_EXTENDED_FORMAT=x87, but this target's long double is not the x87's 80-bit format"
#endif
#if !defined(SA_EXTENDED_DOUBLE) && LDBL_MANT_DIG == 64
#define SA_EXTENDED_IS_X87 1
using TExtended = long double;
inline constexpr bool ExtendedIsX87 = true;
#else
#define SA_EXTENDED_IS_X87 0
using TExtended = double;
inline constexpr bool ExtendedIsX87 = false;
#endif

// Has the x87 compute this thread's extended reals with their whole 64-bit significand, as the
// first thread of a program computes them: Windows starts every other thread at 53 bits, where
// a step would come out otherwise than on the first (MinGW sets 64 for the first alone).
inline void UseExtendedPrecision() {
#if SA_EXTENDED_IS_X87 && defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
  unsigned short control = 0;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  control = static_cast<unsigned short>(control | 0x0300);  // precision control: 64 bits
  __asm__ volatile("fldcw %0" : : "m"(control));
#endif
}

}  // namespace sa

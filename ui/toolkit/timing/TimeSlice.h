#pragma once

#include <chrono>

namespace sa {

// How long the scheduler lets the calling thread run before it may turn to another: asked for
// short, a thread that sleeps most of the time and wakes at a fixed pace runs as soon as it
// wakes, even beside threads that keep every processor busy. Linux 6.12 and later keep a slice
// of a thread's own (its fair scheduler's), which needs no privilege; elsewhere nothing changes.
inline constexpr std::chrono::nanoseconds ShortTimeSlice{100'000};

// Asks for ShortTimeSlice for the calling thread, its policy and its nice value kept; returns
// whether the system took it.
bool UseShortTimeSlice();
// The calling thread's own time slice, 0 where the system keeps none.
std::chrono::nanoseconds OwnTimeSlice();

}  // namespace sa

#include "Timer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <chrono>
#include <cstdint>

#include "UiTestSupport.h"

namespace sa {
namespace {

TEST(Timer, TicksWhileEnabledAndStopsWhenDisabled) {
  TTimer timer;
  timer.SetInterval(1);
  int ticks = 0;
  QObject::connect(&timer, &TTimer::OnTimer, [&] { ++ticks; });
  test::ProcessFor(30);
  EXPECT_EQ(ticks, 0);

  timer.SetEnabled(true);
  timer.SetEnabled(true);
  EXPECT_TRUE(test::ProcessUntil([&] { return ticks >= 20; }));
  timer.SetEnabled(false);
  const int stoppedAt = ticks;
  test::ProcessFor(30);
  EXPECT_EQ(ticks, stoppedAt);
}

TEST(Timer, TicksThatFallDueDuringAHandlerDoNotPileUp) {
  TTimer timer;
  timer.SetInterval(1);
  int ticks = 0;
  QObject::connect(&timer, &TTimer::OnTimer, [&] {
    ++ticks;
    QThread::msleep(10);
  });
  timer.SetEnabled(true);
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(test::ProcessUntil([&] { return ticks >= 5; }));
  timer.SetEnabled(false);
  // A handler of 10 ms leaves room for a tick every 10 ms, not for the ten that fell due.
  EXPECT_GE(ticks, 3);
  EXPECT_LE(ticks, 2 + static_cast<int>(clock.elapsed() / 10));
}

using std::chrono::milliseconds;

// The period the system is given is the interval, for as long as the timer ticks, and none once
// it is disabled: read back from the system, without timing a tick.
TEST(Timer, IsArmedWithItsIntervalAsThePeriodWhileEnabled) {
  TTimer timer;
  EXPECT_EQ(timer.ArmedPeriod(), milliseconds(0));
  for (const int interval : {1, 7, 1000, 1500}) {
    timer.SetInterval(interval);
    EXPECT_EQ(timer.ArmedPeriod(), milliseconds(0)) << interval << " ms, disabled";
    timer.SetEnabled(true);
    EXPECT_EQ(timer.ArmedPeriod(), milliseconds(interval)) << interval;
    timer.SetEnabled(false);
  }
  timer.SetEnabled(true);
  timer.SetInterval(3);  // a new interval while enabled takes effect at once
  EXPECT_EQ(timer.ArmedPeriod(), milliseconds(3));
}

// A held timer stays enabled but does not tick, while another of the same period ticks; once
// released, it ticks again.
TEST(Timer, HeldItDoesNotTickAndReleasedItTicksAgain) {
  TTimer timer;
  timer.SetInterval(1);
  int ticks = 0;
  QObject::connect(&timer, &TTimer::OnTimer, [&] { ++ticks; });
  TTimer reference;
  reference.SetInterval(1);
  int referenceTicks = 0;
  QObject::connect(&reference, &TTimer::OnTimer, [&] { ++referenceTicks; });

  timer.SetEnabled(true);
  timer.SetHeld(true);
  timer.SetHeld(true);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.ArmedPeriod(), milliseconds(0));
  reference.SetEnabled(true);
  ASSERT_TRUE(test::ProcessUntil([&] { return referenceTicks >= 20; }));
  EXPECT_EQ(ticks, 0);

  // Held while disabled, then enabled: still no tick.
  timer.SetEnabled(false);
  timer.SetEnabled(true);
  const int before = referenceTicks;
  ASSERT_TRUE(test::ProcessUntil([&] { return referenceTicks >= before + 20; }));
  EXPECT_EQ(ticks, 0);

  timer.SetHeld(false);
  EXPECT_EQ(timer.ArmedPeriod(), milliseconds(1));
  EXPECT_TRUE(test::ProcessUntil([&] { return ticks >= 5; }));
}

// Ticks that fall due while the event loop is kept from the timer are told as lost: the first
// tick's handler holds the loop until the timer's schedule, which starts when it is enabled, has
// passed a known number of further ticks, and the second tick counts all but one of them. Each
// bound holds however late the loop comes back, read on the clock of the system's timer.
TEST(Timer, CountsAsLostTheTicksMergedIntoOne) {
#ifndef __linux__
  GTEST_SKIP() << "the system does not tell how many ticks fell due";
#else
  using Clock = std::chrono::steady_clock;
  constexpr milliseconds Period{10};
  constexpr int Passed = 3;  // ticks that fall due while the loop is held
  TTimer timer;
  timer.SetInterval(static_cast<int>(Period.count()));
  int ticks = 0;
  std::uint64_t lost = 0;
  Clock::time_point back;
  // Ticks due by `time` on the schedule that began at `start`.
  auto due = [&](Clock::time_point start, Clock::time_point time) {
    return static_cast<std::uint64_t>((time - start) / Period);
  };
  const Clock::time_point earliestStart = Clock::now();
  timer.SetEnabled(true);
  const Clock::time_point latestStart = Clock::now();
  // Half a period past the tick after the `Passed`, on the latest start.
  const Clock::time_point held = latestStart + (Passed + 1) * Period + Period / 2;
  QObject::connect(&timer, &TTimer::OnTimer, [&] {
    if (++ticks == 1) {
      while (Clock::now() < held) QThread::usleep(500);
    } else if (ticks == 2) {
      back = Clock::now();
      lost = timer.LostTicks();
      timer.SetEnabled(false);
    }
  });
  ASSERT_TRUE(test::ProcessUntil([&] { return ticks >= 2; }));
  // All that fell due by the second tick's reading, less the two told.
  EXPECT_GE(lost, due(latestStart, held) - 2);
  EXPECT_LE(lost, due(earliestStart, back) - 2);
  EXPECT_GE(lost, static_cast<std::uint64_t>(Passed - 1));
#endif
}

}  // namespace
}  // namespace sa

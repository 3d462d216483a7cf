#include "Timer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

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

}  // namespace
}  // namespace sa

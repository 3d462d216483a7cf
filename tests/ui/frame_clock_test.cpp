#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QStringList>

#include "FrameClock.h"
#include "UiTestSupport.h"

namespace sa {
namespace {

// The end of a frame in its order, whatever the order of connections: every widget presents
// its part, then Presented tells that the frame is on its way whole, also for a frame whose part
// was prepared later.
TEST(FrameClock, PresentedComesAfterEveryPartIsPresented) {
  TFrameClock clock;
  QStringList order;
  // Connected before the parts, so that only the clock can put it after them.
  QObject::connect(&clock, &TFrameClock::Presented, [&] { order << QStringLiteral("presented"); });
  TFrameRequest first(
      &clock, [] {}, [&] { order << QStringLiteral("first"); });
  TFrameRequest later(
      &clock, [&] { clock.Defer(); }, [&] { order << QStringLiteral("later"); });

  first.Request();
  later.Request();
  ASSERT_TRUE(test::ProcessUntil([&] { return clock.FrameCount() == 1 && !clock.Waiting(); }));
  EXPECT_TRUE(order.isEmpty()) << "presented before its deferred part was prepared";
  clock.Prepared();
  EXPECT_EQ(order, QStringList({"first", "later", "presented"}));
}

}  // namespace
}  // namespace sa

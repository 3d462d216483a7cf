#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <cstdint>

#include "FrameClock.h"
#include "UiTestSupport.h"

namespace sa {
namespace {

// A window whose only content repaints itself when a frame marks it, and counts its paints.
class PaintCounter : public QWidget {
 public:
  int Paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++Paints; }
};

class FrameClock : public testing::Test {
 protected:
  void SetUp() override {
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    clock.SetTimeSource([this] { return now; });
    QObject::connect(&clock, &TFrameClock::Frame, [this] {
      ++frames;
      window.update();
    });
    QObject::connect(&clock, &TFrameClock::Presented,
                     [this] { paintsAtPresented = window.Paints; });
  }

  // Asks for a frame and lets it come.
  bool Frame() {
    const int before = frames;
    clock.Request();
    return test::ProcessUntil([&] { return frames > before && !clock.Waiting(); });
  }

  PaintCounter window;
  TFrameClock clock{&window};
  std::int64_t now = 0;
  int frames = 0;
  int paintsAtPresented = -1;
};

// What a frame marks for repainting is painted and sent by the time it is presented, in the
// frame itself rather than at the toolkit's next pass.
TEST_F(FrameClock, PresentedComesOnceWhatTheFrameMarkedIsPainted) {
  const int before = window.Paints;
  ASSERT_TRUE(Frame());
  EXPECT_EQ(paintsAtPresented, before + 1);
}

// Frames come no sooner than a frame's time after the last began, by the clock's time source:
// a request within it waits, however long the event loop runs, until that time has come.
TEST_F(FrameClock, AFrameComesNoSoonerThanAFramesTimeAfterTheLast) {
  ASSERT_TRUE(Frame());
  const std::uint64_t count = clock.FrameCount();
  clock.Request();
  test::ProcessFor(3 * TFrameClock::FrameMilliseconds);
  EXPECT_EQ(clock.FrameCount(), count);
  EXPECT_TRUE(clock.Waiting());

  now += TFrameClock::FrameNanoseconds;
  EXPECT_TRUE(test::ProcessUntil([&] { return clock.FrameCount() == count + 1; }));
  EXPECT_FALSE(clock.Waiting());
}

// While the window cannot be seen no frame begins; a request made meanwhile comes on its return.
TEST_F(FrameClock, UnseenItBeginsNoFrameAndMakesTheOneAskedForOnItsReturn) {
  ASSERT_TRUE(Frame());
  now += TFrameClock::FrameNanoseconds;
  clock.SetSeen(false);
  const std::uint64_t count = clock.FrameCount();
  clock.Request();
  test::ProcessFor(3 * TFrameClock::FrameMilliseconds);
  EXPECT_EQ(clock.FrameCount(), count);
  clock.SetSeen(true);
  EXPECT_TRUE(test::ProcessUntil([&] { return clock.FrameCount() == count + 1; }));
}

}  // namespace
}  // namespace sa

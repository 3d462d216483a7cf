// The main window's chart: what each step and set-up add to it, as its frames show them.
#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <cstdint>

#include "CellForm.h"
#include "Chart.h"
#include "FrameClock.h"
#include "WindowTestSupport.h"

namespace sa {
namespace {

using namespace test;

const QRect kPlot(50, 20, 300, 261);

// The main window's chart as the screen shows it: what the window last painted.
class FormChart : public testing::Test {
 protected:
  void SetUp() override {
    // Paused before the event loop first runs, so that no tick comes before the test's own.
    form.SetRunning(false);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  QImage OnScreen() {
    EXPECT_TRUE(test::ShowPendingFrames(form));
    // And what the widgets asked to repaint besides.
    QCoreApplication::sendPostedEvents();
    return form.windowHandle()
        ->screen()
        ->grabWindow(form.winId(), form.Chart1->x(), form.Chart1->y(), form.Chart1->width(),
                     form.Chart1->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
  int RedOnScreen() {
    const QImage image = OnScreen();
    return CountColour(image, kRed, image.rect());
  }
  TForm1 form;
};

TEST_F(FormChart, StartsWithScalesAndAnEmptyPlot) {
  EXPECT_EQ(form.Chart1->XScale().RangeLow(), 0);
  EXPECT_EQ(form.Chart1->XScale().RangeHigh(), 1000);
  EXPECT_EQ(form.Chart1->YScale().RangeLow(), -3);
  EXPECT_EQ(form.Chart1->YScale().RangeHigh(), 3);
  EXPECT_EQ(form.Chart1->ElementCount(), 1u);
  const QImage picture = test::Grab(form.Chart1);
  EXPECT_EQ(CountColour(picture, kWhite, kPlot), 300 * 261);
}

// The chart takes the run's new points in the frames that show them.
TEST_F(FormChart, EachStepAddsARedSegmentToTenTimesTheMaximum) {
  // The frame clock's time held, so that the step's frame is not yet due.
  std::int64_t now = 0;
  form.Frames().SetTimeSource([&] { return now; });
  const std::uint64_t frames = form.Frames().FrameCount();
  form.Run().StepNow();
  // The window hears of the step, and the frame that shows it is still to come (a platform may
  // have sent one it was asked for before: then that frame holds the point).
  QCoreApplication::sendPostedEvents();
  if (form.Frames().FrameCount() == frames) {
    EXPECT_EQ(form.Chart1->ElementCount(), 1u) << "a point before the frame that shows it";
  }
  now += TFrameClock::FrameNanoseconds;
  ASSERT_TRUE(ShowPendingFrames(form));
  EXPECT_EQ(form.Chart1->ElementCount(), 2u);
  form.Frames().SetTimeSource(
      [] { return std::chrono::steady_clock::now().time_since_epoch().count(); });
  EXPECT_EQ(form.Chart1->DataColor(), clRed);
  ASSERT_TRUE(StepAndShow(form, 200));
  EXPECT_EQ(form.Chart1->ElementCount(), 202u);
  const QImage picture = test::Grab(form.Chart1);
  const int red = CountColour(picture, kRed, picture.rect());
  EXPECT_GT(red, 200);
  EXPECT_EQ(CountColour(picture, kRed, kPlot), red);
  EXPECT_GT(RedOnScreen(), 200);
}

TEST_F(FormChart, NewSetupWhilePausedLeavesTheOldLineUntilTheNextRepaint) {
  ASSERT_TRUE(StepAndShow(form, 100));
  const int before = RedOnScreen();
  ASSERT_GT(before, 100);

  form.B_setupClick();
  EXPECT_EQ(RedOnScreen(), before);
  EXPECT_EQ(form.Chart1->ElementCount(), 1u);

  form.Chart1->update();
  EXPECT_EQ(RedOnScreen(), 0);
}

TEST_F(FormChart, NewSetupWhileRunningRedrawsFromTheOriginAtTheNextStep) {
  ASSERT_TRUE(StepAndShow(form, 100));
  ASSERT_GT(RedOnScreen(), 100);
  form.B_setupClick();
  form.Run().StepNow();
  const QImage image = OnScreen();
  const int red = CountColour(image, kRed, image.rect());
  EXPECT_GT(red, 100);
  EXPECT_EQ(CountColour(image, kRed, QRect(50, 0, 1, 320)), red);
}

TEST_F(FormChart, PlotsAtMost999SegmentsAndKeepsItsPictureAfterwards) {
  ASSERT_TRUE(StepAndShow(form, 999));
  EXPECT_EQ(form.Chart1->ElementCount(), 1000u);
  const QImage at999 = test::Grab(form.Chart1);
  ASSERT_TRUE(StepAndShow(form, 101));
  EXPECT_EQ(Steps(form), 1100);
  EXPECT_EQ(form.Chart1->ElementCount(), 1000u);
  EXPECT_EQ(test::Grab(form.Chart1), at999);
}

TEST_F(FormChart, StoppedStepAddsNothing) {
  form.Run().StepNow();
  SetAllStates(form, 0.0L);
  form.Run().StepNow();
  ASSERT_TRUE(ShowPendingFrames(form));
  EXPECT_EQ(form.Run().State().Mode, TRunMode::PausedAtZero);
  EXPECT_EQ(form.Chart1->ElementCount(), 2u);
}

}  // namespace
}  // namespace sa

// The main window's chart: what each tick and set-up add to it.
#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <QWindow>

#include "CellForm.h"
#include "Chart.h"
#include "Timer.h"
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

TEST_F(FormChart, EachStepAddsARedSegmentToTenTimesTheMaximum) {
  form.Timer1Timer();
  EXPECT_EQ(form.Chart1->ElementCount(), 2u);
  EXPECT_EQ(form.Chart1->DataColor(), clRed);
  for (int i = 0; i < 200; ++i) form.Timer1Timer();
  EXPECT_EQ(form.Chart1->ElementCount(), 202u);
  const QImage picture = test::Grab(form.Chart1);
  const int red = CountColour(picture, kRed, picture.rect());
  EXPECT_GT(red, 200);
  EXPECT_EQ(CountColour(picture, kRed, kPlot), red);
  EXPECT_GT(RedOnScreen(), 200);
}

TEST_F(FormChart, NewSetupWhilePausedLeavesTheOldLineUntilTheNextRepaint) {
  for (int i = 0; i < 100; ++i) form.Timer1Timer();
  const int before = RedOnScreen();
  ASSERT_GT(before, 100);

  form.B_setupClick();
  EXPECT_EQ(form.Chart1->ElementCount(), 1u);
  EXPECT_EQ(RedOnScreen(), before);

  form.Chart1->update();
  EXPECT_EQ(RedOnScreen(), 0);
}

TEST_F(FormChart, NewSetupWhileRunningRedrawsFromTheOriginAtTheNextStep) {
  for (int i = 0; i < 100; ++i) form.Timer1Timer();
  ASSERT_GT(RedOnScreen(), 100);
  form.B_setupClick();
  form.Timer1Timer();
  const QImage image = OnScreen();
  const int red = CountColour(image, kRed, image.rect());
  EXPECT_GT(red, 100);
  EXPECT_EQ(CountColour(image, kRed, QRect(50, 0, 1, 320)), red);
}

TEST_F(FormChart, PlotsAtMost999SegmentsAndKeepsItsPictureAfterwards) {
  for (int i = 0; i < 999; ++i) form.Timer1Timer();
  EXPECT_EQ(form.Chart1->ElementCount(), 1000u);
  const QImage at999 = test::Grab(form.Chart1);
  for (int i = 0; i < 101; ++i) form.Timer1Timer();
  EXPECT_EQ(form.CellGrid().StepCount(), 1100);
  EXPECT_EQ(form.Chart1->ElementCount(), 1000u);
  EXPECT_EQ(test::Grab(form.Chart1), at999);
}

TEST_F(FormChart, StoppedStepAddsNothing) {
  form.Timer1Timer();
  for (int row = 0; row < kGridCells; ++row)
    for (int col = 0; col < kGridCells; ++col) form.CellGrid().Cells(col, row).SetState(0.0L);
  form.Timer1Timer();
  EXPECT_EQ(form.Chart1->ElementCount(), 2u);
}

}  // namespace
}  // namespace sa

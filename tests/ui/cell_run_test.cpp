#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "BitmapCanvas.h"
#include "CellGrid.h"
#include "CellRun.h"
#include "FormDesign.h"
#include "TimeSlice.h"
#include "UiTestSupport.h"

namespace sa {
namespace {

constexpr int kSize = design::PanelSize;
constexpr std::uint32_t kSeed = 7;
using std::chrono::nanoseconds;

// A run of the window's panel from a fixed seed, going, with nothing to wait for on a screen.
class Run : public testing::Test {
 protected:
  void SetUp() override {
    run.SetWatched(false);
    // Received on this thread, as the window receives it.
    QObject::connect(&run, &TCellRun::Changed, &run, [this] { ++told; });
  }
  TRunState Take() { return run.Take(picture, points); }

  TCellRun run{kSize, kSize, design::TickMilliseconds, kSeed};
  TSquareCanvas picture{kSize, kSize, TCellGrid::CellSpacing};
  std::vector<TChartPoint> points;
  int told = 0;
};

// The run on its thread computes what the grid computes on its own: the same values, bit for bit,
// the same largest value, and a picture that shows what painting every cell into pixels shows.
TEST_F(Run, StepsAsTheGridDoesOnItsOwnBitForBit) {
  TCellGrid grid(kSize, kSize);
  grid.UseFixedSeed(kSeed);
  TBitmapCanvas bitmap(kSize, kSize);
  grid.SetupCells(bitmap);
  TStepResult last;
  for (int i = 0; i < 50; ++i) {
    run.StepNow();
    last = grid.Step(static_cast<Canvas&>(bitmap));
  }
  const TRunState state = Take();
  ASSERT_TRUE(state.LatestStep);
  EXPECT_EQ(state.StepCount, 50);
  EXPECT_EQ(state.LatestStep->Max, last.Max);
  EXPECT_EQ(state.LatestStep->MaxCol, last.MaxCol);
  EXPECT_EQ(state.LatestStep->MaxRow, last.MaxRow);
  run.WithGrid([&](TCellGrid& runs, TSquareCanvas&) {
    for (int row = 0; row < grid.RowCount(); ++row)
      for (int col = 0; col < grid.ColCount(); ++col)
        ASSERT_EQ(runs.Cells(col, row).State(), grid.Cells(col, row).State()) << col << ", " << row;
  });
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) ASSERT_EQ(picture.Pixel(x, y), bitmap.Pixel(x, y));
}

// What the window takes is one moment of the run: the count, the last step and a chart point
// for each step since the last take, (step, 10 x its largest value).
TEST_F(Run, HandsOverTheCountTheStepAndTheChartsPointsOfOneMoment) {
  std::vector<TExtended> maxima;
  for (int i = 0; i < 3; ++i) {
    run.StepNow();
    maxima.push_back(run.State().LatestStep->Max);
  }
  TRunState state = Take();
  EXPECT_EQ(state.StepCount, 3);
  ASSERT_EQ(points.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(points[i].X, static_cast<double>(i + 1));
    EXPECT_EQ(points[i].Y, static_cast<double>(maxima[i] * TExtended(10)));
  }
  run.StepNow();
  state = Take();
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].X, 4.0);
  // A new set-up starts the count and the chart anew: points not yet taken go with the old run.
  run.StepNow();
  state = run.NewSetup();
  EXPECT_EQ(state.StepCount, 0);
  EXPECT_FALSE(state.LatestStep);
  run.StepNow();
  state = Take();
  EXPECT_EQ(state.StepCount, 1);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].X, 1.0);
}

// The window hears once that something waits, however many steps come before it takes it.
TEST_F(Run, TellsTheWindowOnceUntilItTakes) {
  for (int i = 0; i < 5; ++i) run.StepNow();
  ASSERT_TRUE(test::ProcessUntil([&] { return told >= 1; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(told, 1);
  Take();
  run.StepNow();
  ASSERT_TRUE(test::ProcessUntil([&] { return told >= 2; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(told, 2);
}

// Paused, the run's timer is disarmed, so that its thread sleeps; going, it ticks at its period;
// told to pause, it makes no further step.
TEST_F(Run, PausedItsThreadSleepsAndGoingItTicksAtItsPeriod) {
  EXPECT_EQ(run.ArmedPeriod(), nanoseconds(0));
  run.SetRunning(true);
  EXPECT_EQ(run.ArmedPeriod(), std::chrono::milliseconds(design::TickMilliseconds));
  ASSERT_TRUE(test::ProcessUntil([&] { return run.State().StepCount >= 3; }));
  const TRunState paused = run.SetRunning(false);
  EXPECT_EQ(paused.Mode, TRunMode::Paused);
  EXPECT_EQ(run.ArmedPeriod(), nanoseconds(0));
  test::ProcessFor(20);
  EXPECT_EQ(run.State().StepCount, paused.StepCount);
}

// Where the system keeps a time slice of a thread's own (as a thread of the test's own finds),
// the run's thread has a short one, which lets it step on time beside busy threads.
TEST_F(Run, ItsThreadRunsInShortTimeSlices) {
  bool kept = false;
  std::thread([&] { kept = UseShortTimeSlice(); }).join();
  if (!kept) GTEST_SKIP() << "this system keeps no time slice of a thread's own";
  EXPECT_EQ(run.TimeSlice(), ShortTimeSlice);
}

// Watched, a set-up and the first step after it hold the run until the screen shows them; then
// it goes on. Unwatched, it waits for nothing.
TEST_F(Run, WatchedASetUpAndItsFirstStepWaitForTheScreen) {
  run.SetWatched(true);
  for (const bool newSetup : {false, true}) {
    TRunState state = newSetup ? run.NewSetup() : run.SetRunning(true);
    EXPECT_TRUE(state.Held);
    EXPECT_EQ(state.StepCount, 0);
    EXPECT_EQ(run.ArmedPeriod(), nanoseconds(0));
    run.Shown(state.Version);
    ASSERT_TRUE(test::ProcessUntil([&] { return run.State().StepCount == 1 && run.State().Held; }));
    EXPECT_EQ(run.ArmedPeriod(), nanoseconds(0));
    run.Shown(run.State().Version);
    EXPECT_TRUE(test::ProcessUntil([&] { return run.State().StepCount >= 3; }));
  }
  TRunState state = run.NewSetup();
  EXPECT_TRUE(state.Held);
  run.SetWatched(false);
  EXPECT_FALSE(run.State().Held);
  EXPECT_TRUE(test::ProcessUntil([&] { return run.State().StepCount >= 3; }));
  run.SetRunning(false);
}

// A step that finds every value 0 pauses the run, which "stop" leaves so and a new set-up only
// pauses.
TEST_F(Run, AStepOfZerosPausesItUntilANewSetUp) {
  run.SetRunning(true);
  run.WithGrid([](TCellGrid& grid, TSquareCanvas&) {
    for (int row = 0; row < grid.RowCount(); ++row)
      for (int col = 0; col < grid.ColCount(); ++col) grid.Cells(col, row).SetState(0);
  });
  ASSERT_TRUE(test::ProcessUntil([&] { return run.State().Mode == TRunMode::PausedAtZero; }));
  EXPECT_EQ(run.SetRunning(false).Mode, TRunMode::PausedAtZero);
  EXPECT_EQ(run.NewSetup().Mode, TRunMode::Paused);
}

}  // namespace
}  // namespace sa

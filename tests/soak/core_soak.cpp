// 100 000 steps on the main window's grid, with a new set-up every 5 000 steps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "BitmapCanvas.h"
#include "CellGrid.h"
#include "ResidentMemory.h"
#include "Sanitizer.h"

namespace sa {
namespace {

TEST(CoreSoak, HundredThousandStepsWithSetUpsInBetween) {
  TBitmapCanvas canvas(404, 404);
  TCellGrid grid(404, 404);
  grid.SetupCells(canvas);
  long afterFirstThousand = 0;
  for (int step = 1; step <= 100000; ++step) {
    const TStepResult result = grid.Step(canvas);
    ASSERT_FALSE(result.Stopped) << "step " << step;
    ASSERT_TRUE(std::isfinite(result.Max));
    ASSERT_LE(std::fabs(result.Max), 1.0L);
    ASSERT_GE(result.MaxCol, 0);
    ASSERT_LT(result.MaxCol, 67);
    if (step == 1000) afterFirstThousand = test::ResidentKilobytes();
    if (step % 5000 == 0) {
      grid.ResetCells(canvas);
      grid.SetStepCount(0);
    }
  }
  for (int row = 0; row < 67; ++row)
    for (int col = 0; col < 67; ++col) ASSERT_LE(grid.Cells(col, row).GreyLevel, 255);
  const long growth = test::ResidentKilobytes() - afterFirstThousand;
  RecordProperty("ResidentGrowthKiB", static_cast<int>(growth));
  std::printf("resident memory grew by %ld KiB after step 1000\n", growth);
  if (test::MemoryGrowthIsMeaningful) {
    EXPECT_LE(growth, 256);
  }
}

}  // namespace
}  // namespace sa

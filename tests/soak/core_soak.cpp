// 100 000 steps on the main window's grid, with a new set-up every 5 000 steps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "BitmapCanvas.h"
#include "CellGrid.h"
#include "FormDesign.h"
#include "ResidentMemory.h"
#include "Sanitizer.h"

namespace sa {
namespace {

TEST(CoreSoak, HundredThousandStepsWithSetUpsInBetween) {
  TBitmapCanvas canvas(design::PanelSize, design::PanelSize);
  TCellGrid grid(design::PanelSize, design::PanelSize);
  grid.SetupCells(canvas);
  long afterFirstThousand = 0;
  for (int step = 1; step <= 100000; ++step) {
    const TStepResult result = grid.Step(canvas);
    ASSERT_FALSE(result.Stopped) << "step " << step;
    ASSERT_TRUE(std::isfinite(result.Max));
    ASSERT_LE(std::fabs(result.Max), 1.0L);
    ASSERT_GE(result.MaxCol, 0);
    ASSERT_LT(result.MaxCol, grid.ColCount());
    if (step == 1000) afterFirstThousand = test::ResidentKilobytes();
    if (step % 5000 == 0) {
      grid.ResetCells(canvas);
      grid.SetStepCount(0);
    }
  }
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col) ASSERT_LE(grid.Cells(col, row).GreyLevel, 255);
  const long growth = test::ResidentKilobytes() - afterFirstThousand;
  RecordProperty("ResidentGrowthKiB", static_cast<int>(growth));
  std::printf("resident memory grew by %ld KiB after step 1000\n", growth);
  if (test::MemoryGrowthIsMeaningful) {
    EXPECT_LE(growth, 256);
  }
}

}  // namespace
}  // namespace sa

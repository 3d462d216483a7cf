// 20 000 ticks of the real window with the chart running, "new setup", "stop" and "go on"
// clicked in between, and a bad alpha text now and then.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cstdio>

#include "../ui/UiTestSupport.h"
#include "CellForm.h"
#include "Chart.h"
#include "ErrorBoxApplication.h"
#include "ResidentMemory.h"
#include "Sanitizer.h"

namespace sa {
namespace {

TEST(WindowSoak, TwentyThousandTicksWithClicksInBetween) {
  // Counted on the run's thread, at each tick of its timer; they outlive the window's run.
  std::atomic<int> ticks = 0;
  // By tick 2000 every kind of click and the first error box have been seen once.
  std::atomic<long> afterWarmUp = 0;
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTimer closeBoxes;
  QObject::connect(&closeBoxes, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
      box->done(QMessageBox::Ok);
  });
  closeBoxes.start(5);

  form.Run().SetOnTick([&] {
    if (++ticks == 2000) afterWarmUp = test::ResidentKilobytes();
  });
  auto running = [&] { return form.Run().State().Mode == TRunMode::Running; };
  int clicks = 0;
  while (ticks < 20000) {
    const int target = ticks + 400;
    ASSERT_TRUE(test::ProcessUntil([&] { return ticks >= target || !running(); }));
    switch (clicks++ % 4) {
      case 0:
        QTest::mouseClick(form.B_setup, Qt::LeftButton);
        break;
      case 1:
        QTest::mouseClick(form.B_stop, Qt::LeftButton);
        test::ProcessFor(3);
        QTest::mouseClick(form.B_go, Qt::LeftButton);
        break;
      case 2: {
        // The click's error box opens, and the timer above closes it; the run stays paused.
        form.Edit_alpha->setText(QStringLiteral("x"));
        const int boxes = test::App().ExceptionsShown();
        QTest::mouseClick(form.B_go, Qt::LeftButton);
        ASSERT_EQ(test::App().ExceptionsShown(), boxes + 1);
        ASSERT_FALSE(running());
        form.Edit_alpha->setText(QStringLiteral("2"));
        QTest::mouseClick(form.B_start, Qt::LeftButton);
        break;
      }
      default:
        break;
    }
    ASSERT_TRUE(running());
    ASSERT_LE(form.Chart1->ElementCount(), 1000u);
  }
  const long growth = test::ResidentKilobytes() - afterWarmUp;
  std::printf("resident memory grew by %ld KiB after tick 2000\n", growth);
  if (test::MemoryGrowthIsMeaningful) {
    EXPECT_LE(growth, 512);
  }
}

}  // namespace
}  // namespace sa

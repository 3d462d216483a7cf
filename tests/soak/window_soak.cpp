// 20 000 ticks of the real window with the chart running, "new setup", "stop" and "go on"
// clicked in between, and a bad alpha text now and then.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "../ui/UiTestSupport.h"
#include "ErrorBoxApplication.h"
#include "CellForm.h"
#include "Chart.h"
#include "ResidentMemory.h"
#include "Sanitizer.h"
#include "Timer.h"

namespace sa {
namespace {

TEST(WindowSoak, TwentyThousandTicksWithClicksInBetween) {
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTimer closeBoxes;
  QObject::connect(&closeBoxes, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
      box->done(QMessageBox::Ok);
  });
  closeBoxes.start(5);

  int ticks = 0;
  // By tick 2000 every kind of click and the first error box have been seen once.
  long afterWarmUp = 0;
  QObject::connect(form.Timer1, &TTimer::OnTimer, [&] {
    ++ticks;
    if (ticks == 2000) afterWarmUp = test::ResidentKilobytes();
  });
  int clicks = 0;
  while (ticks < 20000) {
    const int target = ticks + 400;
    ASSERT_TRUE(test::ProcessUntil([&] { return ticks >= target || !form.Timer1->Enabled(); }));
    switch (clicks++ % 4) {
      case 0:
        QTest::mouseClick(form.B_setup, Qt::LeftButton);
        break;
      case 1:
        QTest::mouseClick(form.B_stop, Qt::LeftButton);
        test::ProcessFor(3);
        QTest::mouseClick(form.B_go, Qt::LeftButton);
        break;
      case 2:
        form.Edit_alpha->setText(QStringLiteral("x"));
        form.B_goClick();
        ASSERT_TRUE(test::ProcessUntil([&] { return !form.Timer1->Enabled(); }));
        form.Edit_alpha->setText(QStringLiteral("2"));
        QTest::mouseClick(form.B_start, Qt::LeftButton);
        break;
      default:
        break;
    }
    ASSERT_TRUE(form.Timer1->Enabled());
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

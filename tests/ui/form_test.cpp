#include <gtest/gtest.h>

#include <QAccessible>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "CellForm.h"
#include "CellImage.h"
#include "Chart.h"
#include "CountLabel.h"
#include "FrameClock.h"
#include "MaxValueChart.h"
#include "Timer.h"
#include "WindowTestSupport.h"

namespace sa {
namespace {

using namespace test;

// A shown main window, paused so that each test decides when the run goes.
class Form : public testing::Test {
 protected:
  void SetUp() override {
    // Paused before the event loop first runs, so that no tick comes before the test's own.
    form.SetRunning(false);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(ShowPendingFrames(form));
  }

  TRunMode Mode() { return form.Run().State().Mode; }
  // A copy of the cell at (col, row) as the run holds it now.
  TCell Cell(int col, int row) {
    return form.Run().WithGrid(
        [&](TCellGrid& grid, TSquareCanvas&) { return grid.Cells(col, row); });
  }

  // The colour of the middle of cell (col, row) in the panel as it paints itself.
  static QRgb CellColour(const QImage& panel, int col, int row) {
    return panel.pixel(kPanelEdge + kCellPitch * col + 2, kPanelEdge + kCellPitch * row + 2);
  }
  // The colours of the cells that the panel shows whole.
  std::map<QRgb, int> Colours(const QImage& panel) {
    std::map<QRgb, int> count;
    for (int row = 0; row < kWholeCells; ++row)
      for (int col = 0; col < kWholeCells; ++col) ++count[CellColour(panel, col, row)];
    return count;
  }
  QImage Panel() { return test::Grab(form.ZeichenPanel); }

  TForm1 form;
};

TEST_F(Form, ComponentsSitAtTheirPlacesWithTheirCaptions) {
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Spatial Averaging"));
  EXPECT_EQ(form.ZeichenPanel->geometry(), Place(design::ZeichenPanel));
  EXPECT_EQ(form.ZeichenPanel->contentsRect(),
            QRect(kPanelEdge, kPanelEdge, kPanelInside, kPanelInside));
  EXPECT_EQ(form.B_setup->geometry(), Place(design::B_setup));
  EXPECT_EQ(form.B_start->geometry(), Place(design::B_start));
  EXPECT_EQ(form.B_stop->geometry(), Place(design::B_stop));
  EXPECT_EQ(form.B_go->geometry(), Place(design::B_go));
  EXPECT_EQ(form.Edit_alpha->geometry(), Place(design::Edit_alpha));
  EXPECT_EQ(form.Chart1->geometry(), Place(design::Chart1));
  EXPECT_EQ(form.lbl_Steps->geometry().right() + 1, kCountRight);
  EXPECT_EQ(form.lbl_Steps->y(), kCountTop);
  EXPECT_EQ(form.lbl_timesteps->pos(), Place(design::lbl_timesteps));
  EXPECT_EQ(form.Label2->pos(), Place(design::Label2));
  EXPECT_EQ(form.B_setup->text(), QStringLiteral("new setup"));
  EXPECT_EQ(form.B_start->text(), QStringLiteral("re-start"));
  EXPECT_EQ(form.B_stop->text(), QStringLiteral("stop"));
  EXPECT_EQ(form.B_go->text(), QStringLiteral("go on"));
  EXPECT_EQ(form.lbl_Steps->text(), QStringLiteral("lbl_Steps"));
  EXPECT_EQ(form.lbl_timesteps->text(), QStringLiteral(": timesteps"));
  EXPECT_EQ(form.Label2->text(), QStringLiteral(": alpha scale"));
  EXPECT_EQ(form.Edit_alpha->text(), QStringLiteral("2"));
  EXPECT_EQ(form.Chart1->Caption(), QStringLiteral("Maximalwert der Zellen"));
  EXPECT_EQ(form.font().pixelSize(), 10);
  EXPECT_EQ(form.Run().Interval(), design::TickMilliseconds);

  // Every control shows whole in the client area, also after the window is resized.
  for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    EXPECT_TRUE(form.rect().contains(child->geometry())) << child->metaObject()->className();
    if (auto* label = qobject_cast<QLabel*>(child)) {
      EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }
  }
  // It cannot be made smaller than its layout, which would cut controls off; resized, every
  // control keeps its place.
  EXPECT_EQ(form.minimumSize(), TForm1::LayoutSize);
  form.resize(500, 300);
  EXPECT_EQ(form.size(), TForm1::LayoutSize);
  form.resize(1200, 900);
  EXPECT_EQ(form.B_go->geometry(), Place(design::B_go));
  EXPECT_EQ(form.Chart1->geometry(), Place(design::Chart1));
}

TEST_F(Form, TheWindowShowsTheProgramsOwnIconWithoutAnInstallation) {
  ASSERT_TRUE(QFile::exists(QStringLiteral(":/spatial-averaging.svg")));
  const QImage icon =
      form.windowIcon().pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(icon.isNull());
  // The green cell of the picture, third row, second column.
  EXPECT_EQ(icon.pixel(19, 30), kGreen);
}

TEST_F(Form, CellImageFillsThePanelsInsideAndIsClippedToIt) {
  EXPECT_EQ(form.CellImage->size(), QSize(kPanelSize, kPanelSize));
  EXPECT_EQ(form.CellImage->mapTo(form.ZeichenPanel, QPoint(0, 0)), QPoint(kPanelEdge, kPanelEdge));
  EXPECT_EQ(form.CellImage->visibleRegion().boundingRect(),
            QRect(0, 0, kPanelInside, kPanelInside));
  EXPECT_EQ(form.Run().ColCount(), kGridCells);
  EXPECT_EQ(form.Run().RowCount(), kGridCells);
}

TEST_F(Form, TabOrderRunsFromNewSetupToGoOnAndFocusStartsOnNewSetup) {
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QWidget* const first = form.Focusable(design::TabOrder[0]);
  EXPECT_EQ(first, form.B_setup);
  EXPECT_EQ(QApplication::focusWidget(), first);
  std::vector<QWidget*> order;
  QWidget* widget = first;
  do {
    order.push_back(widget);
    widget = widget->nextInFocusChain();
    while (widget->focusPolicy() & Qt::TabFocus ? false : widget != first)
      widget = widget->nextInFocusChain();
  } while (widget != first && order.size() < 20);
  std::vector<QWidget*> designed;
  for (const design::TFocusable control : design::TabOrder)
    designed.push_back(form.Focusable(control));
  EXPECT_EQ(order, designed);
  EXPECT_EQ(form.ZeichenPanel->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(form.Chart1->focusPolicy(), Qt::NoFocus);
}

TEST_F(Form, SpaceAndEnterOnNewSetupStartANewSetup) {
  const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Space, Qt::NoModifier},
                                                            {Qt::Key_Return, Qt::NoModifier},
                                                            {Qt::Key_Enter, Qt::KeypadModifier}};
  for (const auto& [key, modifiers] : keys) {
    form.Run().StepNow();
    ASSERT_EQ(Steps(form), 1);
    form.B_setup->setFocus();
    QTest::keyClick(form.B_setup, key, modifiers);
    EXPECT_EQ(Steps(form), 0) << key;
  }
}

TEST_F(Form, EnterOnAFocusedButtonClicksItAndMakesNoButtonTheDefault) {
  QPushButton* const buttons[] = {form.B_setup, form.B_start, form.B_stop, form.B_go};
  for (QPushButton* button : buttons) {
    SCOPED_TRACE(button->text().toStdString());
    int clicks = 0;
    const QMetaObject::Connection counted =
        QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    QObject::disconnect(counted);
    // A screen reader names a default button on its status command.
    for (QPushButton* any : buttons) {
      EXPECT_FALSE(any->isDefault()) << any->text().toStdString();
      EXPECT_FALSE(QAccessible::queryAccessibleInterface(any)->state().defaultButton)
          << any->text().toStdString();
    }
  }
  form.B_stopClick();
}

TEST_F(Form, StartsRunningWithABlackAndWhitePattern) {
  TForm1 fresh;
  EXPECT_EQ(fresh.Run().State().Mode, TRunMode::Running);
  EXPECT_EQ(Steps(fresh), 0);
  fresh.SetRunning(false);
  const QImage panel = test::Grab(fresh.ZeichenPanel);
  const std::map<QRgb, int> colours = Colours(panel);
  EXPECT_EQ(colours.size(), 2u);
  EXPECT_GT(colours.count(kWhite), 0u);
  EXPECT_GT(colours.count(kBlack), 0u);
  fresh.Run().WithGrid([&](TCellGrid& grid, TSquareCanvas&) {
    for (int row = 0; row < kWholeCells; ++row)
      for (int col = 0; col < kWholeCells; ++col)
        ASSERT_EQ(CellColour(panel, col, row), grid.Cells(col, row).State() > 0 ? kWhite : kBlack);
  });
}

TEST(FirstFrame, ShowsTheSetUpBeforeTheFirstTick) {
  // What the screen holds when the first step is about to run, the window running from its
  // creation: the count's caption and the black-and-white set-up, never a step. The run's thread
  // waits while the window's thread reads the screen.
  // Made before the window, so that they outlive its run.
  QImage atFirstTick;
  std::atomic<bool> first{true};
  TForm1 form;
  TForm1 reference;
  reference.SetRunning(false);
  form.Run().SetOnTick([&] {
    if (!first.exchange(false)) return;
    QMetaObject::invokeMethod(
        &form,
        [&] {
          atFirstTick = form.windowHandle()->screen()->grabWindow(form.winId()).toImage();
          form.SetRunning(false);
        },
        Qt::BlockingQueuedConnection);
  });
  form.show();
  ASSERT_TRUE(test::ProcessUntil([&] { return !atFirstTick.isNull(); }));
  atFirstTick = atFirstTick.convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(atFirstTick.size(), form.size()) << "a screen of one device pixel to a pixel";

  const QRect caption = reference.lbl_Steps->geometry();
  EXPECT_EQ(atFirstTick.copy(caption), test::Grab(reference.lbl_Steps));
  const QImage panel = atFirstTick.copy(form.ZeichenPanel->geometry());
  std::map<QRgb, int> colours;
  for (int row = 0; row < kWholeCells; ++row)
    for (int col = 0; col < kWholeCells; ++col)
      ++colours[panel.pixel(kPanelEdge + kCellPitch * col + 2, kPanelEdge + kCellPitch * row + 2)];
  EXPECT_EQ(colours.size(), 2u);
  EXPECT_GT(colours[kWhite], 0);
  EXPECT_GT(colours[kBlack], 0);
}

// Enabled from the start, the run waits until the set-up is on the screen: while the window is
// not shown its timer is held, and another timer of the same period ticks while the run makes
// no step; shown, the window runs.
TEST(Hold, TheRunWaitsForTheFirstFrameOnTheScreen) {
  TForm1 form;
  EXPECT_EQ(form.Run().State().Mode, TRunMode::Running);
  EXPECT_TRUE(form.Run().State().Held);
  EXPECT_EQ(form.Run().ArmedPeriod(), std::chrono::nanoseconds(0));
  TTimer reference;
  reference.SetInterval(design::TickMilliseconds);
  int ticks = 0;
  QObject::connect(&reference, &TTimer::OnTimer, [&] { ++ticks; });
  reference.SetEnabled(true);
  ASSERT_TRUE(test::ProcessUntil([&] { return ticks >= 20; }));
  EXPECT_EQ(Steps(form), 0);

  form.show();
  EXPECT_TRUE(test::ProcessUntil([&] { return Steps(form) >= 2; }));
}

// After a new set-up the run is held until a frame that shows it has been presented: when that
// frame takes the run's state, no step has been made since the click, and the run then goes on.
TEST_F(Form, ANewSetUpHoldsTheRunUntilAFrameShowsIt) {
  form.B_goClick();
  ASSERT_TRUE(test::ProcessUntil([&] { return Steps(form) >= 5; }));
  const std::uint64_t framesAtClick = form.Frames().FrameCount();
  int stepsAtFrame = -1;
  // Connected after the window's own: the frame has taken the state when this runs.
  QObject::connect(&form.Frames(), &TFrameClock::Frame, [&] {
    if (stepsAtFrame < 0 && form.Frames().FrameCount() == framesAtClick + 1)
      stepsAtFrame = Steps(form);
  });
  QTest::mouseClick(form.B_setup, Qt::LeftButton);
  EXPECT_EQ(Mode(), TRunMode::Running);
  EXPECT_TRUE(form.Run().State().Held);
  EXPECT_EQ(Steps(form), 0);
  ASSERT_TRUE(test::ProcessUntil([&] { return Steps(form) >= 2; }));
  EXPECT_EQ(stepsAtFrame, 0);
}

// The run's steps reach the screen in a frame, no sooner than a frame's time after the last, and
// that frame shows the count, the panel and the chart of one step, the count's too when its
// number of digits changes. The test keeps the frame clock's time.
TEST(Frames, TheCountThePanelAndTheChartReachTheScreenTogether) {
  for (const int shown : {0, 9, 99, 99999}) {
    TForm1 form;
    form.SetRunning(false);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(ShowPendingFrames(form));
    std::int64_t now = 0;
    form.Frames().SetTimeSource([&] { return now; });
    auto screen = [&] { return test::OnScreen(&form); };
    if (shown > 0) {
      form.Run().WithGrid([&](TCellGrid& grid, TSquareCanvas&) { grid.SetStepCount(shown - 1); });
      now += TFrameClock::FrameNanoseconds;
      ASSERT_TRUE(StepAndShow(form));
    }
    const QImage before = screen();
    ASSERT_EQ(before.size(), form.size()) << "a screen of one device pixel to a pixel";
    const std::uint64_t frames = form.Frames().FrameCount();
    form.Run().StepNow();  // within the last frame's time
    ASSERT_TRUE(test::ProcessUntil([&] { return form.Frames().Waiting(); }));
    test::ProcessFor(3 * TFrameClock::FrameMilliseconds);
    EXPECT_EQ(form.Frames().FrameCount(), frames);
    EXPECT_EQ(screen(), before) << "the step after " << shown << " showed before its frame";

    form.Run().StepNow();
    now += TFrameClock::FrameNanoseconds;
    ASSERT_TRUE(ShowPendingFrames(form));
    EXPECT_EQ(form.Frames().FrameCount(), frames + 1);
    const QImage after = screen();
    EXPECT_EQ(after.copy(form.lbl_Steps->geometry()), test::Grab(form.lbl_Steps)) << shown;
    EXPECT_EQ(form.lbl_Steps->text(), QString::number(shown + 2));
    // The pen's start and a segment to each step plotted.
    const std::size_t plotted = shown >= design::PlotSteps ? 0 : shown > 0 ? 3 : 2;
    EXPECT_EQ(form.Chart1->ElementCount(), 1u + plotted) << shown;
    EXPECT_EQ(after.copy(form.ZeichenPanel->geometry()), test::Grab(form.ZeichenPanel)) << shown;
    EXPECT_EQ(after.copy(form.Chart1->geometry()), test::Grab(form.Chart1)) << shown;
  }
}

// "new setup" while the run goes: the screen shows the fresh black-and-white pattern before the
// next step, and that step (the count at 1, the chart's first segment from the origin) before
// the one after it. The screen is read as each of the two steps is about to run, the run's
// thread waiting meanwhile.
TEST_F(Form, NewSetupWhileRunningShowsTheSetUpAndThenItsFirstStep) {
  form.B_goClick();
  ASSERT_TRUE(test::ProcessUntil([&] { return Steps(form) >= 5; }));
  std::atomic<bool> watching{false};
  int ticks = 0;
  QImage atFirst, atSecond, stepOne, countOne, chartOne;
  QString labelOne;
  std::size_t elementsOne = 0;
  auto screen = [&] { return test::OnScreen(&form); };
  form.Run().SetOnTick([&] {
    if (!watching) return;
    QMetaObject::invokeMethod(
        &form,
        [&] {
          if (ticks >= 2) return;
          if (++ticks == 1) {
            atFirst = screen();
            return;
          }
          atSecond = screen();
          // Step 1 as it should reach the screen.
          stepOne = test::Grab(form.ZeichenPanel);
          countOne = test::Grab(form.lbl_Steps);
          chartOne = test::Grab(form.Chart1);
          labelOne = form.lbl_Steps->text();
          elementsOne = form.Chart1->ElementCount();
          form.SetRunning(false);
        },
        Qt::BlockingQueuedConnection);
  });
  QTest::mouseClick(form.B_setup, Qt::LeftButton);
  std::vector<bool> white;  // the set-up, cell by cell
  form.Run().WithGrid([&](TCellGrid& grid, TSquareCanvas&) {
    for (int row = 0; row < kWholeCells; ++row)
      for (int col = 0; col < kWholeCells; ++col) white.push_back(grid.Cells(col, row).State() > 0);
  });
  watching = true;
  ASSERT_TRUE(test::ProcessUntil([&] { return ticks == 2; }));
  form.Run().SetOnTick(nullptr);
  ASSERT_EQ(atFirst.size(), form.size()) << "a screen of one device pixel to a pixel";

  // At the first step: the set-up, with at most the last step's green cell left.
  const QImage panel = atFirst.copy(form.ZeichenPanel->geometry());
  int wrong = 0, green = 0;
  for (int row = 0; row < kWholeCells; ++row) {
    for (int col = 0; col < kWholeCells; ++col) {
      const QRgb colour = CellColour(panel, col, row);
      green += colour == kGreen;
      wrong += colour != kGreen && colour != (white[row * kWholeCells + col] ? kWhite : kBlack);
    }
  }
  EXPECT_EQ(wrong, 0) << "cells not as set up when the first step came";
  EXPECT_LE(green, 1);
  // At the second: step 1 everywhere.
  EXPECT_EQ(labelOne, QStringLiteral("1"));
  EXPECT_EQ(elementsOne, 2u);
  EXPECT_EQ(atSecond.copy(form.ZeichenPanel->geometry()), stepOne);
  EXPECT_EQ(atSecond.copy(form.lbl_Steps->geometry()), countOne);
  EXPECT_EQ(atSecond.copy(form.Chart1->geometry()), chartOne);
}

TEST(WindowSize, IsItsOuterSizeWithinAnyFrameAndNeverSmallerThanTheLayout) {
  struct Case {
    QMargins frame;
    QSize client;
  };
  const QSize outer(design::Form1.Width, design::Form1.Height);
  for (const Case& c :
       {Case{QMargins(), outer}, Case{QMargins(1, 25, 1, 1), outer - QSize(2, 26)},  // a title bar
        Case{QMargins(4, 28, 3, 4), outer - QSize(7, 32)},  // Windows 7's frame: the layout's
        Case{QMargins(10, 40, 10, 10), TForm1::LayoutSize}}) {
    EXPECT_EQ(TForm1::ClientSizeWithin(c.frame), c.client)
        << c.frame.left() << ", " << c.frame.top();
  }
  TForm1 form;
  form.SetRunning(false);
  // The layout: its components, with the panel's margin from the window's edge beside and below
  // whichever reaches furthest.
  QRect components;
  for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    components |= child->geometry();
  EXPECT_EQ(TForm1::LayoutSize, QSize(components.right() + 1, components.bottom() + 1) +
                                    QSize(TForm1::LayoutMargin, TForm1::LayoutMargin));
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.frameGeometry().size(), TForm1::OuterSize);
}

TEST_F(Form, AStepPaintsGreyLevelsWithOneGreenCellAndCounts) {
  ASSERT_TRUE(StepAndShow(form, 2));
  EXPECT_EQ(form.lbl_Steps->text(), QStringLiteral("2"));
  EXPECT_EQ(form.lbl_Steps->geometry().right() + 1, kCountRight);
  const QImage panel = Panel();
  int green = 0;
  for (int row = 0; row < kWholeCells; ++row) {
    for (int col = 0; col < kWholeCells; ++col) {
      const TCell cell = Cell(col, row);
      const QRgb colour = CellColour(panel, col, row);
      if (cell.Highlighted) {
        ++green;
        EXPECT_EQ(colour, kGreen);
      } else {
        const int g = cell.GreyLevel & 0xFF;
        ASSERT_EQ(colour, qRgb(g, g, g)) << col << ", " << row;
      }
    }
  }
  EXPECT_LE(green, 1);
  // The cut-off last row and column: 4 of their 6 pixels show, inside the sunken edge.
  EXPECT_EQ(panel.pixel(kPanelEdge + kPanelInside - 1, 100), CellColour(panel, kWholeCells, 16));
}

// Stopped, the run makes no further step, its thread sleeps, and "Paused at step N" names the
// step the picture shows.
TEST_F(Form, StopPausesAndReStartOrGoOnResume) {
  for (QPushButton* resume : {form.B_start, form.B_go}) {
    QTest::mouseClick(resume, Qt::LeftButton);
    EXPECT_EQ(Mode(), TRunMode::Running);
    const int before = Steps(form);
    EXPECT_TRUE(test::ProcessUntil([&] { return Steps(form) >= before + 5; }));
    QTest::mouseClick(form.B_stop, Qt::LeftButton);
    EXPECT_EQ(Mode(), TRunMode::Paused);
    const int stoppedAt = Steps(form);
    EXPECT_EQ(form.Announced(), QStringLiteral("Paused at step %1").arg(stoppedAt));
    EXPECT_TRUE(test::ProcessUntil(
        [&] { return form.Run().ArmedPeriod() == std::chrono::nanoseconds(0); }));
    test::ProcessFor(20);
    EXPECT_EQ(Steps(form), stoppedAt);
    ASSERT_TRUE(ShowPendingFrames(form));
    EXPECT_EQ(form.lbl_Steps->text(), QString::number(stoppedAt));
  }
}

// The run needs nothing of the window's thread to step: while that thread is busy and handles
// no event, the run goes on.
TEST_F(Form, TheRunStepsOnWhileTheWindowsThreadIsBusy) {
  form.B_goClick();
  ASSERT_TRUE(test::ProcessUntil([&] { return Steps(form) >= 2; }));
  const int before = Steps(form);
  QElapsedTimer clock;
  clock.start();
  while (Steps(form) < before + 50 && clock.elapsed() < 60000) QThread::yieldCurrentThread();
  EXPECT_GE(Steps(form), before + 50);
  form.B_stopClick();
}

TEST_F(Form, AnyEditOfTheAlphaFieldPauses) {
  form.SetRunning(true);
  QTest::keyClick(form.Edit_alpha, Qt::Key_5);
  EXPECT_EQ(Mode(), TRunMode::Paused);
  form.B_goClick();
  QTest::keyClick(form.Edit_alpha, Qt::Key_Backspace);
  EXPECT_EQ(Mode(), TRunMode::Paused);
  form.B_goClick();
  form.Edit_alpha->selectAll();
  form.Edit_alpha->insert(QStringLiteral("3.5"));
  EXPECT_EQ(Mode(), TRunMode::Paused);
}

TEST_F(Form, NewSetupWhilePausedShowsAFreshPatternAndKeepsTheLabel) {
  ASSERT_TRUE(StepAndShow(form, 3));
  int highlightedCol = -1, highlightedRow = -1;
  form.Run().WithGrid([&](TCellGrid& grid, TSquareCanvas&) {
    for (int row = 0; row < kGridCells; ++row)
      for (int col = 0; col < kGridCells; ++col)
        if (grid.Cells(col, row).Highlighted) highlightedCol = col, highlightedRow = row;
  });
  ASSERT_GE(highlightedCol, 0);

  QTest::mouseClick(form.B_setup, Qt::LeftButton);
  EXPECT_EQ(Mode(), TRunMode::Paused);
  EXPECT_EQ(Steps(form), 0);
  ASSERT_TRUE(ShowPendingFrames(form));
  EXPECT_EQ(form.lbl_Steps->text(), QStringLiteral("3"));
  EXPECT_EQ(form.Chart1->ElementCount(), 1u);
  const std::map<QRgb, int> colours = Colours(Panel());
  EXPECT_EQ(colours.size(), colours.count(kGreen) ? 3u : 2u);
  EXPECT_TRUE(Cell(highlightedCol, highlightedRow).Highlighted);

  ASSERT_TRUE(StepAndShow(form));
  EXPECT_EQ(form.lbl_Steps->text(), QStringLiteral("1"));
}

TEST_F(Form, AllZeroGridPausesItselfWithoutChangingThePicture) {
  ASSERT_TRUE(StepAndShow(form));
  SetAllStates(form, 0.0L);
  const QImage before = Panel();
  form.B_goClick();
  // Heard at once, whichever control has the focus.
  EXPECT_TRUE(test::ProcessUntil(
      [&] { return form.Announced() == QStringLiteral("Paused at step 1, every value is 0"); }));
  EXPECT_EQ(Mode(), TRunMode::PausedAtZero);
  EXPECT_EQ(Steps(form), 1);
  ASSERT_TRUE(ShowPendingFrames(form));
  EXPECT_EQ(form.lbl_Steps->text(), QStringLiteral("1"));
  // Resumed, it runs one more tick, which pauses it again: two changes of its mode, however soon
  // the second follows the first.
  const std::uint64_t resumedFrom = form.Run().State().Version;
  form.B_startClick();
  EXPECT_TRUE(test::ProcessUntil([&] {
    const TRunState state = form.Run().State();
    return state.Mode == TRunMode::PausedAtZero && state.Version >= resumedFrom + 2;
  }));
  EXPECT_EQ(Steps(form), 1);
  ASSERT_TRUE(ShowPendingFrames(form));
  EXPECT_EQ(Panel(), before);
  EXPECT_EQ(form.Chart1->ElementCount(), 2u);
}

// Closes every error box that opens and notes what the run looked like while it was open.
struct BoxWatcher {
  explicit BoxWatcher(TForm1& form) : Form(form) {
    QObject::connect(&Poll, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      ++Boxes;
      Text = box->text();
      Format = box->textFormat();
      StepsWhileOpen = Steps(Form);
      box->done(QMessageBox::Ok);
    });
    Poll.start(2);
  }
  TForm1& Form;
  QTimer Poll;
  int Boxes = 0;
  QString Text;
  Qt::TextFormat Format = Qt::AutoText;
  int StepsWhileOpen = -1;
};

struct AlphaCase {
  std::string name;
  std::string text;  // UTF-8
  bool mayBeAccepted;
};

void PrintTo(const AlphaCase& c, std::ostream* out) { *out << c.name; }

class AlphaText : public Form, public testing::WithParamInterface<AlphaCase> {};

TEST_P(AlphaText, ResumingWithItShowsOneBoxChangingNothingAndResumesOnceMended) {
  const QString text = QString::fromStdString(GetParam().text);
  ASSERT_TRUE(StepAndShow(form));
  const int steps = Steps(form);
  const QString label = form.lbl_Steps->text();
  const TExtended state = Cell(10, 20).State();
  const std::size_t elements = form.Chart1->ElementCount();
  const QImage picture = Panel();
  const int shownBefore = test::App().ExceptionsShown();

  const QPalette look = form.Edit_alpha->palette();
  form.Edit_alpha->setText(text);
  EXPECT_EQ(Mode(), TRunMode::Paused);
  // At once, before any resuming: a look, and a word for assistive technology.
  const bool marked = form.Edit_alpha->accessibleDescription() == QStringLiteral("not a number");
  EXPECT_EQ(marked, form.Edit_alpha->palette().color(QPalette::Base) != look.color(QPalette::Base));
  BoxWatcher watcher(form);
  QTest::mouseClick(form.B_go, Qt::LeftButton);
  test::ProcessUntil([&] { return watcher.Boxes > 0 || Steps(form) > steps + 20; });
  test::ProcessFor(30);
  if (watcher.Boxes == 0) {
    ASSERT_TRUE(GetParam().mayBeAccepted) << "neither a box nor a failure";
    EXPECT_FALSE(marked);
    EXPECT_EQ(Mode(), TRunMode::Running);
    form.B_stopClick();
    ASSERT_TRUE(ShowPendingFrames(form));
    EXPECT_EQ(form.lbl_Steps->text(), QString::number(Steps(form)));
    return;
  }

  EXPECT_TRUE(marked);
  EXPECT_EQ(watcher.Boxes, 1);
  EXPECT_EQ(test::App().ExceptionsShown(), shownBefore + 1);
  // The box shows the whole text, and what the field takes; a NUL in it shows as the
  // replacement character.
  const QString shown = QString(text).replace(QChar(0), QChar::ReplacementCharacter);
  EXPECT_EQ(watcher.Text, QStringLiteral("\u201C%1\u201D is not a number. The alpha scale takes a "
                                         "number, such as 2 or 0.5.")
                              .arg(shown));
  // Closed, it leaves the focus where the text is to be mended, the text selected.
  EXPECT_EQ(form.focusWidget(), form.Edit_alpha);
  EXPECT_EQ(form.Edit_alpha->selectedText(), form.Edit_alpha->text());
  // As it is: a tag, an entity or an image in it is shown as typed, never interpreted.
  EXPECT_EQ(watcher.Format, Qt::PlainText);
  EXPECT_EQ(watcher.StepsWhileOpen, steps);
  EXPECT_EQ(Mode(), TRunMode::Paused);
  // Nothing told the run to go in between.
  EXPECT_NE(form.Announced(), QStringLiteral("Running"));
  EXPECT_EQ(Steps(form), steps);
  ASSERT_TRUE(ShowPendingFrames(form));
  EXPECT_EQ(form.lbl_Steps->text(), label);
  EXPECT_EQ(Cell(10, 20).State(), state);
  EXPECT_EQ(form.Chart1->ElementCount(), elements);
  EXPECT_EQ(Panel(), picture);

  form.Edit_alpha->setText(QStringLiteral("2"));
  EXPECT_EQ(Mode(), TRunMode::Paused);
  EXPECT_EQ(form.Edit_alpha->accessibleDescription(), QString());
  EXPECT_EQ(form.Edit_alpha->palette().color(QPalette::Base), look.color(QPalette::Base));
  QTest::mouseClick(form.B_go, Qt::LeftButton);
  EXPECT_TRUE(test::ProcessUntil([&] { return Steps(form) > steps + 3; }));
  form.B_stopClick();
  EXPECT_EQ(watcher.Boxes, 1);
  ASSERT_TRUE(ShowPendingFrames(form));
  EXPECT_EQ(form.lbl_Steps->text(), QString::number(Steps(form)));
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, AlphaText,
    testing::Values(
        AlphaCase{"empty", "", false}, AlphaCase{"letters", "abc", false},
        AlphaCase{"double comma", "1,,5", false}, AlphaCase{"double minus", "--2", false},
        AlphaCase{"300 characters", std::string(150, '7').append(1, 'x').append(149, '7'), false},
        AlphaCase{"beyond extended", "1e99999", false}, AlphaCase{"beyond double", "-1e400", true},
        AlphaCase{"400 digits", std::string(1, '9').append(399, '0'), true},
        AlphaCase{"non-ASCII",
                  "2\xe2\x80\xaf"
                  "5 \xc3\xbc\xe2\x82\xac \xe4\xb8\x80",
                  false},
        AlphaCase{"control characters",
                  std::string("2\0"
                              "5",
                              3),
                  false},
        AlphaCase{"bold tag", "<b>x</b>", false},
        AlphaCase{"image of a device", "<img src=\"/dev/zero\">", false},
        AlphaCase{"entity", "&amp;", false}, AlphaCase{"line break tag", "a<br>b", false},
        AlphaCase{"newline", "2\n5", false}));

TEST_F(Form, AHandlersErrorIsShownBeforeTheSignalThatRanItReturns) {
  form.Edit_alpha->setText(QStringLiteral("x"));
  const int shownBefore = test::App().ExceptionsShown();
  BoxWatcher watcher(form);
  // A click as the button sends it: the failing conversion must not come out of the emission,
  // and its box has been shown and closed by the time the emission returns.
  EXPECT_NO_THROW(emit form.B_go->clicked());
  EXPECT_EQ(watcher.Boxes, 1);
  EXPECT_EQ(test::App().ExceptionsShown(), shownBefore + 1);
  EXPECT_EQ(watcher.Text, QStringLiteral("\u201Cx\u201D is not a number. The alpha scale takes a "
                                         "number, such as 2 or 0.5."));
  EXPECT_EQ(Mode(), TRunMode::Paused);
}

TEST_F(Form, AtTheEndOfItsCountTheLabelStaysAndTheChartTakesNoMore) {
  form.Run().WithGrid([](TCellGrid& grid, TSquareCanvas&) {
    grid.SetStepCount(std::numeric_limits<std::int32_t>::max() - 1);
  });
  const std::size_t elements = form.Chart1->ElementCount();
  ASSERT_TRUE(StepAndShow(form, 3));
  EXPECT_EQ(form.lbl_Steps->text(), QStringLiteral("2147483647"));
  EXPECT_EQ(form.Chart1->ElementCount(), elements);
}

TEST_F(Form, TheCountGrowsToTheLeft) {
  form.Run().WithGrid([](TCellGrid& grid, TSquareCanvas&) { grid.SetStepCount(123455); });
  ASSERT_TRUE(StepAndShow(form));
  EXPECT_EQ(form.lbl_Steps->text(), QStringLiteral("123456"));
  EXPECT_EQ(form.lbl_Steps->geometry().right() + 1, kCountRight);
  EXPECT_GE(form.lbl_Steps->width(), form.lbl_Steps->sizeHint().width());
}

TEST_F(Form, RunsAtTheTimersPaceOnAThreadOfItsOwn) {
  std::atomic<bool> onOwnThread{true};
  QThread* const windows = QThread::currentThread();
  form.Run().SetOnTick([&] { onOwnThread = onOwnThread && QThread::currentThread() != windows; });
  form.B_startClick();
  EXPECT_TRUE(test::ProcessUntil([&] { return Steps(form) >= 100; }));
  // The pace the system keeps, read back from it rather than timed.
  EXPECT_EQ(form.Run().ArmedPeriod(), std::chrono::milliseconds(design::TickMilliseconds));
  form.B_stopClick();
  form.Run().SetOnTick(nullptr);
  EXPECT_TRUE(onOwnThread);
  ASSERT_TRUE(ShowPendingFrames(form));
  EXPECT_EQ(form.lbl_Steps->text(), QString::number(Steps(form)));
}

TEST_F(Form, TheScreenShowsThePictureWhenFramesRepaintOnlyWhatChangedAtThePixelRatio) {
  // A run in the event loop, frames repainting the changed squares only, then the screen
  // against the picture painted whole.
  form.B_goClick();
  ASSERT_TRUE(test::ProcessUntil([&] { return Steps(form) > 200; }));
  form.B_stopClick();
  ASSERT_TRUE(test::ShowPendingFrames(form));
  // The offscreen screen cuts a grab at the window's size counted in device pixels: at a
  // ratio above 1 the upper left of the panel, 30 by 16 cells, is what it can give.
  const QSize size =
      form.devicePixelRatioF() > 1 ? QSize(180, 100) : QSize(kPanelInside, kPanelInside);
  const QImage screen = form.windowHandle()
                            ->screen()
                            ->grabWindow(form.winId(), 10, 11, size.width(), size.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
  const QImage whole = form.CellImage->grab(QRect(QPoint(0, 0), size))
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(screen.size(), whole.size());
  EXPECT_EQ(screen, whole);
}

TEST_F(Form, TheCellImagePaintsTheSamePictureOnADeviceThatIsNoImage) {
  // A picture records what is painted as commands, so the image takes its other way there.
  ASSERT_TRUE(StepAndShow(form));
  QPicture recording;
  form.CellImage->render(&recording, QPoint(), QRegion(0, 0, kPanelInside, kPanelInside));
  QImage replayed(kPanelInside, kPanelInside, QImage::Format_RGB32);
  replayed.fill(Qt::blue);
  QPainter painter(&replayed);
  painter.drawPicture(0, 0, recording);
  painter.end();
  EXPECT_EQ(replayed, form.CellImage->grab(QRect(0, 0, kPanelInside, kPanelInside))
                          .toImage()
                          .convertToFormat(QImage::Format_RGB32));
}

TEST_F(Form, CellsStaySharpAtTheScreensPixelRatio) {
  const double ratio = qEnvironmentVariableIsSet("SA_EXPECT_PIXEL_RATIO")
                           ? qEnvironmentVariable("SA_EXPECT_PIXEL_RATIO").toDouble()
                           : 1.0;
  ASSERT_TRUE(StepAndShow(form));
  const QImage image = form.CellImage->grab(QRect(0, 0, kPanelInside, kPanelInside))
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(image.width(), qRound(kPanelInside * ratio));
  const int block = qRound(kCellPitch * ratio);
  for (int row = 0; row < kWholeCells; row += 5) {
    for (int col = 0; col < kWholeCells; col += 3) {
      const QRgb inside = image.pixel(col * block + block / 2, row * block + block / 2);
      const TCell cell = Cell(col, row);
      if (cell.Highlighted) continue;
      for (int y = 0; y < block; ++y)
        for (int x = 0; x < block; ++x)
          ASSERT_EQ(image.pixel(col * block + x, row * block + y), inside) << col << ", " << row;
      const int g = cell.GreyLevel & 0xFF;
      ASSERT_EQ(inside, qRgb(g, g, g));
    }
  }
}

}  // namespace
}  // namespace sa

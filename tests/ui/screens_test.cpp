// The main window on an X server of two monitors of scales 1 and 2 (on_two_monitors.sh): its
// size and its picture as the window system moves it from one to the other, its frames while
// no one can see it, and its word when a screen cannot hold it.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "CellForm.h"
#include "CellImage.h"
#include "Chart.h"
#include "CountLabel.h"
#include "WindowTestSupport.h"

namespace sa {
namespace {

using namespace test;

xcb_connection_t* Connection() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// Moves the window on the server as a window manager does when the user drags it there: the
// toolkit learns of it only afterwards.
void MoveOnServer(const QWidget& window, QPoint devicePixels) {
  const std::uint32_t place[] = {static_cast<std::uint32_t>(devicePixels.x()),
                                 static_cast<std::uint32_t>(devicePixels.y())};
  xcb_configure_window(Connection(), static_cast<xcb_window_t>(window.winId()),
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
  xcb_flush(Connection());
}

// The window's size on the server, in device pixels.
QSize SizeOnServer(const QWidget& window) {
  xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(
      Connection(), xcb_get_geometry(Connection(), static_cast<xcb_window_t>(window.winId())),
      nullptr);
  if (!reply) return QSize();
  const QSize size(reply->width, reply->height);
  std::free(reply);
  return size;
}

QString ScreenName(const QWidget& window) {
  return window.windowHandle() && window.windowHandle()->screen()
             ? window.windowHandle()->screen()->name()
             : QString();
}

QRgb ScreenColour(TColor colour) {
  return qRgb(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
              static_cast<int>((colour >> 16) & 0xFF));
}

// How many device pixels of the panel's inside, as the screen shows them, differ from the
// picture's pixel under each one's centre: 0 where the panel is whole and crisp.
int PanelMismatches(TForm1& form) {
  const QImage screen = OnScreen(&form);
  const qreal ratio = form.devicePixelRatioF();
  const QPointF origin = QPointF(form.CellImage->mapTo(&form, QPoint(0, 0))) * ratio;
  const auto size = static_cast<int>(std::lround(kPanelInside * ratio));
  // The picture the last frame took.
  const TSquareCanvas& picture = form.CellImage->Picture();
  int wrong = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const QPoint device(static_cast<int>(origin.x()) + x, static_cast<int>(origin.y()) + y);
      const QRgb expected = ScreenColour(
          picture.Pixel(static_cast<int>((x + 0.5) / ratio), static_cast<int>((y + 0.5) / ratio)));
      wrong += !screen.rect().contains(device) || screen.pixel(device) != expected;
    }
  return wrong;
}

// Whether the screen shows the chart as it paints itself now, at one device pixel to a pixel.
bool ChartWhole(TForm1& form) {
  const QRect place(form.Chart1->mapTo(&form, QPoint(0, 0)), form.Chart1->size());
  return OnScreen(&form).copy(place) == Grab(form.Chart1);
}

// The window on monitor A, paused after `steps` steps with every frame on the screen.
void ShowOnA(TForm1& form, int steps) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  MoveOnServer(form, QPoint(0, 0));
  ASSERT_TRUE(ProcessUntil([&] { return ScreenName(form) == QLatin1String("A"); }));
  ASSERT_TRUE(ProcessUntil([&] { return Steps(form) >= steps; }));
  form.B_stopClick();
  ASSERT_TRUE(ShowPendingFrames(form));
}

TEST(TwoMonitors, TheWindowKeepsItsLayoutsSizeAndACrispPanelOnScales1And2) {
  TForm1 form;
  ASSERT_NO_FATAL_FAILURE(ShowOnA(form, 5));
  const QSize size = form.size();
  ASSERT_EQ(size, TForm1::ClientSizeWithin(QMargins()));
  struct TMonitor {
    const char* Name;
    QPoint Place;  // in device pixels of the server's one screen
    qreal Ratio;
  };
  for (const TMonitor& monitor :
       {TMonitor{"B", {TForm1::OuterSize.width(), 0}, 2.0}, TMonitor{"A", {0, 0}, 1.0},
        TMonitor{"B", {TForm1::OuterSize.width(), 0}, 2.0}}) {
    SCOPED_TRACE(monitor.Name);
    MoveOnServer(form, monitor.Place);
    // The window system's move first gives the toolkit a window of the old device size.
    ASSERT_TRUE(ProcessUntil(
        [&] {
          return ScreenName(form) == QLatin1String(monitor.Name) && form.size() == size &&
                 SizeOnServer(form) == size * monitor.Ratio;
        },
        20000))
        << qPrintable(ScreenName(form)) << " " << form.width() << " x " << form.height();
    EXPECT_EQ(form.devicePixelRatioF(), monitor.Ratio);
    ASSERT_TRUE(ShowPendingFrames(form));
    // Repainted at the new ratio as soon as the toolkit has painted the resized window.
    EXPECT_TRUE(ProcessUntil([&] { return PanelMismatches(form) == 0; }, 20000))
        << PanelMismatches(form) << " device pixels differ";
    EXPECT_TRUE(QRect(QPoint(), form.size()).contains(QRect(QPoint(), TForm1::LayoutSize)));
  }
}

// Moved by the program, the toolkit keeps the logical size itself; a size set there afterwards
// is the window's, not undone for the earlier change of scale.
TEST(TwoMonitors, ASizeSetOnTheNewMonitorIsKept) {
  TForm1 form;
  ASSERT_NO_FATAL_FAILURE(ShowOnA(form, 5));
  const QSize size = form.size();
  const QScreen* b = nullptr;
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->name() == QLatin1String("B")) b = screen;
  ASSERT_TRUE(b);
  form.move(b->geometry().topLeft());
  ASSERT_TRUE(ProcessUntil([&] { return ScreenName(form) == QLatin1String("B"); }, 20000));
  ASSERT_TRUE(ProcessUntil([&] { return SizeOnServer(form) == size * 2.0; }, 20000));
  // The event loop runs once between the move and anything the user does next.
  QCoreApplication::sendPostedEvents();
  const QSize larger = size + QSize(20, 10);
  form.resize(larger);
  ASSERT_TRUE(ProcessUntil([&] { return SizeOnServer(form) == larger * 2.0; }, 20000));
  // Whatever the window system and the toolkit still had to say has been said.
  ASSERT_TRUE(ShowPendingFrames(form));
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(form.size(), larger);
  EXPECT_EQ(SizeOnServer(form), larger * 2.0);
}

// What hides the window from everyone, and brings it back.
struct THiding {
  const char* Name;
  std::function<void(TForm1&, std::unique_ptr<QWidget>&)> Hide;
  std::function<void(TForm1&, std::unique_ptr<QWidget>&)> Show;
};

class Unseen : public testing::TestWithParam<THiding> {};

TEST_P(Unseen, TheWindowPreparesNoFrameAndShowsACurrentOneOnItsReturn) {
  TForm1 form;
  ASSERT_NO_FATAL_FAILURE(ShowOnA(form, 5));
  std::unique_ptr<QWidget> other;
  GetParam().Hide(form, other);
  ASSERT_TRUE(ProcessUntil([&] { return !form.Frames().Seen(); }, 20000));
  const std::uint64_t frames = form.Frames().FrameCount();
  const int steps = Steps(form);
  // The run goes on, the chart still growing, with nothing prepared for the screen; a new
  // set-up and its first step wait for no frame.
  form.B_setupClick();
  form.B_goClick();
  ASSERT_TRUE(ProcessUntil([&] { return Steps(form) >= steps + 200; }));
  form.B_stopClick();
  EXPECT_EQ(form.Frames().FrameCount(), frames);
  GetParam().Show(form, other);
  ASSERT_TRUE(ProcessUntil([&] { return form.Frames().Seen(); }, 20000));
  // The first frame after the return, when the platform asks for it, shows the state then: the
  // count, the panel, the chart.
  ASSERT_TRUE(ShowPendingFrames(form));
  EXPECT_EQ(form.Frames().FrameCount(), frames + 1);
  EXPECT_TRUE(ProcessUntil([&] { return PanelMismatches(form) == 0; }, 20000))
      << PanelMismatches(form) << " device pixels differ";
  EXPECT_TRUE(ProcessUntil([&] { return ChartWhole(form); }, 20000));
  EXPECT_EQ(form.lbl_Steps->text().toInt(), Steps(form));
}

// Run offscreen at the scales of a table: where the screen's free area cannot hold the window,
// that is said once on the standard error, and nothing where it can.
TEST(ScreenRoom, AScreenThatCannotHoldTheWindowIsSaidOnce) {
  testing::internal::CaptureStderr();
  {
    TForm1 form;
    form.SetRunning(false);
    for (int shown = 0; shown < 2; ++shown) {
      form.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
      form.resize(form.size() - QSize(1, 1));
      form.resize(form.size() + QSize(1, 1));
      // The check waits for the toolkit's own events on the window.
      QCoreApplication::sendPostedEvents();
      QCoreApplication::sendPostedEvents();
      form.hide();
    }
  }
  const std::string said = testing::internal::GetCapturedStderr();
  const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
  const bool fits =
      TForm1::OuterSize.width() <= room.width() && TForm1::OuterSize.height() <= room.height();
  if (fits) {
    EXPECT_EQ(said.find("spatial-averaging:"), std::string::npos) << said;
  } else {
    const std::string line =
        "spatial-averaging: the window (" + std::to_string(TForm1::OuterSize.width()) + " x " +
        std::to_string(TForm1::OuterSize.height()) + ") is larger than its screen";
    EXPECT_EQ(said.find(line), 0U) << said;
    EXPECT_EQ(said.find(line, 1), std::string::npos) << said;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Window, Unseen,
    testing::Values(
        THiding{"Covered",
                [](TForm1& form, std::unique_ptr<QWidget>& cover) {
                  // A window mapped later lies above: without a window manager, on top.
                  cover = std::make_unique<QWidget>();
                  cover->setGeometry(form.geometry().adjusted(-10, -10, 10, 10));
                  cover->show();
                },
                [](TForm1&, std::unique_ptr<QWidget>& cover) { cover->hide(); }},
        THiding{"Minimised", [](TForm1& form, std::unique_ptr<QWidget>&) { form.showMinimized(); },
                [](TForm1& form, std::unique_ptr<QWidget>&) { form.showNormal(); }},
        THiding{
            "OffScreen",
            [](TForm1& form, std::unique_ptr<QWidget>&) { MoveOnServer(form, QPoint(5000, 0)); },
            [](TForm1& form, std::unique_ptr<QWidget>&) { MoveOnServer(form, QPoint(0, 0)); }}),
    [](const testing::TestParamInfo<THiding>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace sa

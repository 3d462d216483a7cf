#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "Application.h"
#include "CellForm.h"
#include "CellImage.h"

namespace sa::test {

// The window's layout: the panel, its sunken edge and the grid of cells laid over it.
inline constexpr int kPanelSize = 404;  // the panel's outer width and height
inline constexpr int kPanelEdge = 2;    // the sunken edge, on each side
inline constexpr int kPanelInside = kPanelSize - 2 * kPanelEdge;
inline constexpr int kCellPitch = 6;
inline constexpr int kGridCells = 67;   // columns and rows: 404 / 6, rounded
inline constexpr int kWholeCells = 66;  // of them, those the inside shows whole

// Colours as a screen image holds them, 0xAARRGGBB.
inline constexpr QRgb kRed = 0xFFFF0000;
inline constexpr QRgb kBlue = 0xFF0000FF;
inline constexpr QRgb kGreen = 0xFF008000;
inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kBlack = 0xFF000000;

inline TApplication& App() { return *static_cast<TApplication*>(QCoreApplication::instance()); }

// Runs the event loop until `done` holds or `milliseconds` have passed; whether it held. The
// default only ends a wait that would never end: how soon the condition holds depends on the
// machine (qemu, busy cores), so no test counts on it.
inline bool ProcessUntil(const std::function<bool()>& done, int milliseconds = 60000) {
  QElapsedTimer clock;
  clock.start();
  // Wakes the loop now and then, so that waiting for events never waits for ever.
  QTimer wake;
  wake.start(2);
  while (!done()) {
    if (clock.elapsed() > milliseconds) return false;
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

inline void ProcessFor(int milliseconds) {
  ProcessUntil([] { return false; }, milliseconds);
}

// Runs the event loop until the frame that shows what the handlers left has gone out whole,
// then paints what it asked for: the screen then shows the window's latest state.
inline bool ShowPendingFrames(TForm1& form) {
  const bool shown =
      ProcessUntil([&] { return !form.Frames().Waiting() && !form.CellImage->FrameInProgress(); });
  QCoreApplication::sendPostedEvents();
  return shown;
}

// The widget as it paints itself now, one image pixel per logical pixel.
inline QImage Grab(QWidget* widget) {
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace sa::test

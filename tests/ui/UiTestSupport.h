#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "ErrorBoxApplication.h"

namespace sa::test {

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

// How many pixels of `image` within `within` are `colour`.
inline int CountColour(const QImage& image, QRgb colour, const QRect& within) {
  int count = 0;
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x) count += image.pixel(x, y) == colour;
  return count;
}

// The widget as it paints itself now, one image pixel per logical pixel.
inline QImage Grab(QWidget* widget) {
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The window as the screen shows it now: what it last painted and sent.
inline QImage OnScreen(QWidget* window) {
  return window->windowHandle()
      ->screen()
      ->grabWindow(window->winId())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

}  // namespace sa::test

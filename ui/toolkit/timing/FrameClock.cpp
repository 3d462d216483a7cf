#include "FrameClock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace sa {

TFrameClock::TFrameClock(QWidget* window)
    : QObject(window),
      FWindow(window),
      FPlatformPaces(QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
  FClock.start();
  FNow = [this] { return FClock.nsecsElapsed(); };
  FLater.setSingleShot(true);
  FLater.setTimerType(Qt::PreciseTimer);
  connect(&FLater, &QTimer::timeout, this, &TFrameClock::Request);
  FWindow->installEventFilter(this);
}

void TFrameClock::SetTimeSource(TTimeSource now) {
  FNow = std::move(now);
  FStart = FNow();
}

void TFrameClock::Request() {
  FWanted = true;
  if (!FSeen || FAsked || FLater.isActive()) return;
  // Its time is read anew when the wait ends: the frame is due by the clock's time source.
  const std::int64_t sinceStart = FNow() - FStart;
  if (FPlatformPaces || FFrames == 0 || sinceStart >= FrameNanoseconds)
    AskPlatform();
  else
    FLater.start(static_cast<int>((FrameNanoseconds - sinceStart + 999'999) / 1'000'000));
}

void TFrameClock::AskPlatform() {
  // Without a native window there is nothing to show yet: the request waits for it.
  Watch();
  if (!FWatched || !FWanted || !FSeen) return;
  FAsked = true;
  FWatched->requestUpdate();
}

void TFrameClock::Watch() {
  QWindow* window = FWindow->windowHandle();
  if (!window || window == FWatched) return;
  if (FWatched) FWatched->removeEventFilter(this);
  FWatched = window;
  FWatched->installEventFilter(this);
}

bool TFrameClock::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FWindow) {
    if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange) {
      Watch();
      if (FWanted && !FAsked) Request();
    }
    return false;
  }
  // The window's own update request repaints the whole window: one the clock asked for paints
  // what its frame changed instead.
  if (watched != FWatched || event->type() != QEvent::UpdateRequest || !FAsked) return false;
  FAsked = false;
  if (FSeen && FWanted) RunFrame();
  return true;
}

void TFrameClock::RunFrame() {
  FWanted = false;
  FStart = FNow();
  ++FFrames;
  emit Frame();
  // What the frame marked for repainting is painted and sent now, in one update.
  QCoreApplication::sendPostedEvents(FWindow, QEvent::UpdateRequest);
  emit Presented();
}

void TFrameClock::SetSeen(bool seen) {
  if (seen == FSeen) return;
  FSeen = seen;
  if (!seen) {
    // An update request may never come for a window no one sees (Wayland asks for no frame
    // then): the clock asks anew on its return.
    FLater.stop();
    FAsked = false;
    return;
  }
  if (FWanted) Request();
}

}  // namespace sa

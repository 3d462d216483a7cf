#include "RepaintLimiter.h"

#include <QWidget>
#include <algorithm>

namespace sa {
namespace {

// The frames all widgets share: when the current one started, and its number (from 1).
struct TFrames {
  QElapsedTimer Clock;
  std::int64_t Start = 0;
  std::uint64_t Number = 0;
  TFrames() { Clock.start(); }
};

TFrames& Frames() {
  static TFrames frames;
  return frames;
}

constexpr std::int64_t FrameNanoseconds = TRepaintLimiter::FrameMilliseconds * 1'000'000LL;

}  // namespace

TRepaintLimiter::TRepaintLimiter(QWidget* target) : QObject(target), FTarget(target) {
  FTimer.setSingleShot(true);
  FTimer.setTimerType(Qt::PreciseTimer);
  connect(&FTimer, &QTimer::timeout, this, [this] {
    StartFrame();
    Repaint();
  });
}

bool TRepaintLimiter::StartFrame() {
  TFrames& frames = Frames();
  const std::int64_t now = frames.Clock.nsecsElapsed();
  if (frames.Number != 0 && now - frames.Start < FrameNanoseconds) return false;
  frames.Start = now;
  ++frames.Number;
  return true;
}

void TRepaintLimiter::Request(const QRect& area) {
  if (area.isEmpty())
    FWhole = true;
  else
    FArea |= area;
  if (StartFrame()) {
    Repaint();
    return;
  }
  const TFrames& frames = Frames();
  const std::int64_t sinceStart = frames.Clock.nsecsElapsed() - frames.Start;
  if (FRepaintedIn != frames.Number && sinceStart < JoinNanoseconds) {
    Repaint();
  } else if (!FTimer.isActive()) {
    const std::int64_t rest = std::max<std::int64_t>(FrameNanoseconds - sinceStart, 0);
    FTimer.start(static_cast<int>(rest / 1'000'000) + GraceMilliseconds);
  }
}

void TRepaintLimiter::Repaint() {
  FTimer.stop();
  FRepaintedIn = Frames().Number;
  if (FOnRepaint) FOnRepaint();
  if (FChanged) {
    const QRegion changed = FChanged();
    if (!changed.isEmpty()) FTarget->update(changed);
  } else if (FWhole) {
    FTarget->update();
  } else {
    FTarget->update(FArea);
  }
  FWhole = false;
  FArea = QRect();
}

}  // namespace sa

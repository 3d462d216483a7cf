/*
 * Unites requested areas and passes them to the target's update() in one go.
 */
#include "RepaintLimiter.h"

#include <QWidget>

namespace sa {

TRepaintLimiter::TRepaintLimiter(QWidget* target) : QObject(target), FTarget(target) {
  FTimer.setSingleShot(true);
  FTimer.setTimerType(Qt::PreciseTimer);
  connect(&FTimer, &QTimer::timeout, this, &TRepaintLimiter::Repaint);
}

void TRepaintLimiter::Request(const QRect& area) {
  if (area.isEmpty())
    FWhole = true;
  else
    FArea |= area;
  // Before the first repaint a full frame counts as passed, so it runs at once. A request 10 ms
  // after a repaint sets the timer to 16 - 10 + 4 = 10 ms.
  const qint64 since = FSinceRepaint.isValid() ? FSinceRepaint.elapsed() : FrameMilliseconds;
  if (since >= FrameMilliseconds)
    Repaint();
  else if (!FTimer.isActive())
    FTimer.start(static_cast<int>(FrameMilliseconds - since) + GraceMilliseconds);
}

void TRepaintLimiter::Repaint() {
  FTimer.stop();
  if (FOnRepaint) FOnRepaint();
  if (FWhole)
    FTarget->update();
  else
    FTarget->update(FArea);
  FWhole = false;
  FArea = QRect();
  FSinceRepaint.start();
}

}  // namespace sa

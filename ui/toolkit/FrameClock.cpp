#include "FrameClock.h"

#include <utility>

namespace sa {

TFrameClock::TFrameClock(QObject* parent) : QObject(parent) {
  FClock.start();
  FNow = [this] { return FClock.nsecsElapsed(); };
  FLater.setSingleShot(true);
  FLater.setTimerType(Qt::PreciseTimer);
  connect(&FLater, &QTimer::timeout, this, &TFrameClock::RunFrame);
}

void TFrameClock::SetTimeSource(TTimeSource now) {
  FNow = std::move(now);
  FStart = FNow();
}

void TFrameClock::Request() {
  if (FPosted) return;
  const std::int64_t sinceStart = FNow() - FStart;
  if (FFrames == 0 || sinceStart >= FrameNanoseconds) {
    FLater.stop();
    FPosted = true;
    QMetaObject::invokeMethod(this, &TFrameClock::RunFrame, Qt::QueuedConnection);
  } else if (!FLater.isActive()) {
    FLater.start(static_cast<int>((FrameNanoseconds - sinceStart) / 1'000'000) + GraceMilliseconds);
  }
}

void TFrameClock::RunFrame() {
  FLater.stop();
  FPosted = false;
  FStart = FNow();
  ++FFrames;
  emit Frame();
}

TFrameRequest::TFrameRequest(TFrameClock* clock, std::function<void()> show)
    : FClock(clock), FShow(std::move(show)) {
  if (!FClock) return;
  FConnection = QObject::connect(FClock, &TFrameClock::Frame, [this] {
    if (!FRequested) return;
    FRequested = false;
    FShow();
  });
}

TFrameRequest::~TFrameRequest() { QObject::disconnect(FConnection); }

void TFrameRequest::Request() {
  if (!FClock) {
    FShow();
    return;
  }
  FRequested = true;
  FClock->Request();
}

}  // namespace sa

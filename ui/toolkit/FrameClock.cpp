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
  if (!FSeen) {
    FRequestedUnseen = true;
    return;
  }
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
  if (!FSeen) {
    FRequestedUnseen = true;
    return;
  }
  // The last frame goes to the screen whole before the next begins.
  if (FDeferred > 0) emit Hurry();
  FDeferred = 0;
  FStart = FNow();
  ++FFrames;
  emit Frame();
  if (FDeferred == 0) PresentFrame();
}

void TFrameClock::RunWholeFrame() {
  RunFrame();
  if (FDeferred > 0) emit Hurry();
}

void TFrameClock::SetSeen(bool seen) {
  if (seen == FSeen) return;
  // Hidden: what waits goes out now, so that nothing waits for a frame that does not come.
  if (!seen && (Waiting() || Preparing())) {
    if (Waiting())
      RunWholeFrame();
    else
      emit Hurry();
  }
  FSeen = seen;
  if (seen && std::exchange(FRequestedUnseen, false)) RunWholeFrame();
}

void TFrameClock::Prepared() {
  if (FDeferred > 0 && --FDeferred == 0) PresentFrame();
}

void TFrameClock::PresentFrame() {
  emit Present();
  emit Presented();
}

TFrameRequest::TFrameRequest(TFrameClock* clock, std::function<void()> take,
                             std::function<void()> present)
    : FClock(clock), FTake(std::move(take)), FPresent(std::move(present)) {
  if (!FClock) return;
  FFrameConnection = QObject::connect(FClock, &TFrameClock::Frame, [this] {
    if (!FRequested) return;
    FRequested = false;
    FTaken = true;
    FTake();
  });
  FPresentConnection = QObject::connect(FClock, &TFrameClock::Present, [this] {
    if (!FTaken) return;
    FTaken = false;
    if (FPresent) FPresent();
  });
}

TFrameRequest::~TFrameRequest() {
  QObject::disconnect(FFrameConnection);
  QObject::disconnect(FPresentConnection);
}

void TFrameRequest::Request() {
  if (!FClock) {
    FTake();
    if (FPresent) FPresent();
    return;
  }
  FRequested = true;
  FClock->Request();
}

}  // namespace sa

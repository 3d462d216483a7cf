#include "FrameClock.h"

#include <utility>

namespace sa {
namespace {

constexpr std::int64_t FrameNanoseconds = TFrameClock::FrameMilliseconds * 1'000'000LL;

}  // namespace

TFrameClock::TFrameClock(QObject* parent) : QObject(parent) {
  FClock.start();
  FLater.setSingleShot(true);
  FLater.setTimerType(Qt::PreciseTimer);
  connect(&FLater, &QTimer::timeout, this, &TFrameClock::RunFrame);
}

void TFrameClock::Request() {
  if (FPosted) return;
  const std::int64_t sinceStart = FClock.nsecsElapsed() - FStart;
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
  FStart = FClock.nsecsElapsed();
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

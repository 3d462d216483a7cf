#include "Timer.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cstdint>

#ifdef __linux__
#include <sys/timerfd.h>
#include <unistd.h>
#endif
#ifdef _WIN32
#include <windows.h>
// windows.h first: timeapi.h builds on its types.
#include <timeapi.h>
#endif

namespace sa {

TTimer::TTimer(QObject* parent) : QObject(parent) {
#ifdef __linux__
  FTimerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (FTimerFd >= 0) {
    FNotifier = new QSocketNotifier(static_cast<qintptr>(FTimerFd), QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TTimer::Expired);
    return;
  }
#endif
  FFallback = new QTimer(this);
  FFallback->setTimerType(Qt::PreciseTimer);
  connect(FFallback, &QTimer::timeout, this, &TTimer::OnTimer);
}

TTimer::~TTimer() {
  HoldFinePeriod(false);
#ifdef __linux__
  if (FTimerFd >= 0) {
    delete FNotifier;
    close(FTimerFd);
  }
#endif
}

void TTimer::SetInterval(int milliseconds) {
  FInterval = std::max(milliseconds, 1);
  if (FEnabled) Arm();
}

void TTimer::SetEnabled(bool enabled) noexcept {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  Arm();
}

void TTimer::SetHeld(bool held) noexcept {
  if (held == FHeld) return;
  FHeld = held;
  if (FEnabled) Arm();
}

void TTimer::Arm() noexcept {
  const bool ticking = FEnabled && !FHeld;
  if (FFallback) {
    if (ticking)
      FFallback->start(FInterval);
    else
      FFallback->stop();
    HoldFinePeriod(ticking);
    return;
  }
#ifdef __linux__
  itimerspec period{};
  if (ticking) {
    period.it_interval.tv_sec = FInterval / 1000;
    period.it_interval.tv_nsec = static_cast<long>(FInterval % 1000) * 1000000L;
    period.it_value = period.it_interval;
  }
  // Setting the time also discards expirations not yet read.
  timerfd_settime(FTimerFd, 0, &period, nullptr);
#endif
}

std::chrono::nanoseconds TTimer::ArmedPeriod() const {
  using std::chrono::milliseconds, std::chrono::nanoseconds, std::chrono::seconds;
  if (FFallback)
    return FFallback->isActive() ? milliseconds(FFallback->interval()) : nanoseconds(0);
#ifdef __linux__
  itimerspec armed{};
  if (timerfd_gettime(FTimerFd, &armed) == 0)
    return seconds(armed.it_interval.tv_sec) + nanoseconds(armed.it_interval.tv_nsec);
#endif
  return nanoseconds(0);
}

void TTimer::HoldFinePeriod(bool fine) noexcept {
#ifdef _WIN32
  // Windows wakes waiting threads, Qt's precise (multimedia) timer included, on the system's
  // timer period: 15.6 ms unless a program asks for less. Asked for while the timer ticks, and
  // given back when it stops, the finest period lets a 1 ms tick fall due on time.
  if (fine == FFinePeriod) return;
  if (fine) {
    TIMECAPS caps{};
    FFinePeriodMs = timeGetDevCaps(&caps, sizeof caps) == MMSYSERR_NOERROR
                        ? std::max<UINT>(caps.wPeriodMin, 1)
                        : 1;
    FFinePeriod = timeBeginPeriod(FFinePeriodMs) == TIMERR_NOERROR;
  } else {
    timeEndPeriod(FFinePeriodMs);
    FFinePeriod = false;
  }
#else
  (void)fine;
#endif
}

void TTimer::Expired() {
#ifdef __linux__
  std::uint64_t expirations = 0;
  if (read(FTimerFd, &expirations, sizeof expirations) != sizeof expirations) return;
  if (expirations > 1) FLostTicks += expirations - 1;
  // Only a ticking timer is armed, and arming it otherwise discards what was not read: a read
  // expiration is always a tick.
  emit OnTimer();
#endif
}

}  // namespace sa

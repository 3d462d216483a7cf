#pragma once

#include <QObject>
#include <chrono>
#include <cstdint>

class QSocketNotifier;
class QTimer;

namespace sa {

// A repeating timer of the event loop that keeps its period: ticks fall due on a fixed schedule
// from the moment it is enabled, not from the end of the previous tick. Ticks that fall due while
// a handler runs are merged into one, so they never pile up. On Linux it is a kernel periodic
// timer watched by the event loop; elsewhere a precise Qt timer, on Windows with the system's
// timer period at its finest (1 ms) while the timer ticks.
class TTimer : public QObject {
  Q_OBJECT

 public:
  explicit TTimer(QObject* parent = nullptr);
  ~TTimer() override;

  // Milliseconds between ticks, at least 1.
  int Interval() const { return FInterval; }
  void SetInterval(int milliseconds);
  bool Enabled() const { return FEnabled; }
  // Enabling an enabled timer or disabling a disabled one changes nothing.
  void SetEnabled(bool enabled) noexcept;
  // A held timer keeps its Enabled state but does not tick; once released, an enabled one starts
  // its schedule from that moment.
  void SetHeld(bool held) noexcept;
  // Ticks that fell due while an earlier one waited to be handled and were merged into it, since
  // the timer was made (always 0 where the platform does not tell).
  std::uint64_t LostTicks() const { return FLostTicks; }
  // The period the system holds for the timer now, read back from it: 0 while the timer does not
  // tick (disabled or held).
  std::chrono::nanoseconds ArmedPeriod() const;

 signals:
  void OnTimer();

 private:
  void Arm() noexcept;
  void Expired();
  // Asks for the system's finest timer period while fine is true, where the system has one.
  void HoldFinePeriod(bool fine) noexcept;

  int FInterval = 1000;
  bool FEnabled = false;
  bool FHeld = false;
  int FTimerFd = -1;
  bool FFinePeriod = false;
  unsigned FFinePeriodMs = 1;
  std::uint64_t FLostTicks = 0;
  QSocketNotifier* FNotifier = nullptr;
  QTimer* FFallback = nullptr;
};

}  // namespace sa

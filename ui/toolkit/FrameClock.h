#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace sa {

// When the window's widgets show what the handlers left them: one frame at a time, at most one
// every FrameMilliseconds. A widget whose picture or text has changed asks for a frame; the frame
// comes once the handler that asked has returned to the event loop, so it reads the state that
// handler finished with. If a frame's time has passed since the last frame began, that is
// straight after the handler (after a tick, then, which leaves the most time before the next
// one); otherwise at the first request after that time, or a grace later if none comes. 16 ms is
// about one refresh of a 60 Hz screen, where painting more often would only cost time.
class TFrameClock : public QObject {
  Q_OBJECT

 public:
  static constexpr int FrameMilliseconds = 16;
  static constexpr std::int64_t FrameNanoseconds = FrameMilliseconds * 1'000'000LL;
  // How long after a frame's time waiting requests are shown if nothing else asks.
  static constexpr int GraceMilliseconds = 4;

  // A monotonic time in nanoseconds: when frames fall due.
  using TTimeSource = std::function<std::int64_t()>;

  explicit TFrameClock(QObject* parent = nullptr);

  // Reads the time from `now` from here on, as when a test drives the clock; the last frame is
  // taken to have begun at its first reading.
  void SetTimeSource(TTimeSource now);
  // Something has changed that a frame should show; costs a reading of the clock.
  void Request();
  // Whether a frame has been asked for and has not yet come.
  bool Waiting() const { return FPosted || FLater.isActive(); }

 signals:
  // A frame: each widget that asked for it shows its picture and texts anew.
  void Frame();

 private:
  void RunFrame();

  QElapsedTimer FClock;
  TTimeSource FNow;
  std::int64_t FStart = 0;  // when the last frame began, in nanoseconds of FNow
  std::uint64_t FFrames = 0;
  bool FPosted = false;  // a frame comes as soon as the event loop is back
  QTimer FLater;         // the grace for requests that fall within a frame's time
};

// One widget's part in the frames of its window's clock: `show` runs in the first frame after a
// request, once however often it was asked for. Without a clock it runs at each request.
class TFrameRequest {
 public:
  TFrameRequest(TFrameClock* clock, std::function<void()> show);
  ~TFrameRequest();
  TFrameRequest(const TFrameRequest&) = delete;
  TFrameRequest& operator=(const TFrameRequest&) = delete;

  void Request();

 private:
  TFrameClock* FClock;
  std::function<void()> FShow;
  bool FRequested = false;
  QMetaObject::Connection FConnection;
};

}  // namespace sa

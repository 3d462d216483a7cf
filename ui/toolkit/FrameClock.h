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
//
// A frame has two halves: each widget that asked takes what it is to show, then all of them
// present it at once, so that one update of the screen holds the whole frame. A widget whose
// part takes longer than a tick's gap prepares it off the screen over the ticks that follow; the
// frame is presented once every part is ready.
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
  // The time frames fall due by, in nanoseconds.
  std::int64_t Now() const { return FNow(); }
  // How many frames have begun.
  std::uint64_t FrameCount() const { return FFrames; }

  // Within a frame: a part of it is still being prepared. Until each such part is Prepared, the
  // frame is not presented; a frame that falls due first has the parts finish at once.
  void Defer() { ++FDeferred; }
  void Prepared();
  // Whether the last frame still waits for a part of it.
  bool Preparing() const { return FDeferred > 0; }

  // Whether the window can be seen. While it cannot, no frame begins: requests wait, and a
  // frame that was waiting goes out whole as it is hidden. Seen again, the window has a frame
  // of its state then, whole, before it next paints.
  void SetSeen(bool seen);
  bool Seen() const { return FSeen; }

 signals:
  // A frame begins: each widget that asked for it takes its picture and texts as they are now.
  void Frame();
  // What the frame took goes to the screen: each widget that took something repaints it.
  void Present();
  // Every widget has had its Present: what the frame shows is on its way to the screen, and the
  // texts the widgets hold are those it shows.
  void Presented();
  // The next frame is due while a part of this one is being prepared: finish it now.
  void Hurry();

 private:
  void RunFrame();
  // Present, then Presented: the order of a frame's end, whatever the order of connections.
  void PresentFrame();
  // Runs a frame now and has every part of it prepared at once.
  void RunWholeFrame();

  QElapsedTimer FClock;
  TTimeSource FNow;
  std::int64_t FStart = 0;  // when the last frame began, in nanoseconds of FNow
  std::uint64_t FFrames = 0;
  int FDeferred = 0;     // parts of the last frame still being prepared
  bool FPosted = false;  // a frame comes as soon as the event loop is back
  bool FSeen = true;
  bool FRequestedUnseen = false;  // asked for while the window could not be seen
  QTimer FLater;                  // the grace for requests that fall within a frame's time
};

// One widget's part in the frames of its window's clock: `take` runs in the first frame after a
// request, once however often it was asked for, and `present`, where there is one, when that
// frame is presented. Without a clock both run at each request.
class TFrameRequest {
 public:
  TFrameRequest(TFrameClock* clock, std::function<void()> take,
                std::function<void()> present = nullptr);
  ~TFrameRequest();
  TFrameRequest(const TFrameRequest&) = delete;
  TFrameRequest& operator=(const TFrameRequest&) = delete;

  void Request();

 private:
  TFrameClock* FClock;
  std::function<void()> FTake;
  std::function<void()> FPresent;
  bool FRequested = false;
  bool FTaken = false;  // the last frame took this part and has not yet presented it
  QMetaObject::Connection FFrameConnection;
  QMetaObject::Connection FPresentConnection;
};

}  // namespace sa

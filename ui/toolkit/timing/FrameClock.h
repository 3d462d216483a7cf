#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>

class QWidget;
class QWindow;

namespace sa {

// When a window shows what has changed: a frame at a time, when the display asks for it. A
// change asks for a frame (Request); the frame comes through Qt's update request of the window
// (QWindow::requestUpdate), which Qt delivers when the platform is ready for one: on Wayland at
// the compositor's frame callback, so that nothing is committed that it has not asked for.
// Where the platform paces nothing itself (X11, Windows, offscreen) Qt delivers it at once, and
// the clock asks no sooner than FrameMilliseconds after the last frame began: about one refresh
// of a 60 Hz screen, where painting more often would only cost time.
//
// A frame: Frame, where each part takes what it shows and marks what changed for repainting;
// then the window paints that and sends it to the screen at once, in one update; then
// Presented. While the window cannot be seen no frame begins; a request waits for its return.
class TFrameClock : public QObject {
  Q_OBJECT

 public:
  static constexpr int FrameMilliseconds = 16;
  static constexpr std::int64_t FrameNanoseconds = FrameMilliseconds * 1'000'000LL;

  // A monotonic time in nanoseconds: when frames fall due.
  using TTimeSource = std::function<std::int64_t()>;

  // The frames of `window`, a top-level widget, which the clock outlives not.
  explicit TFrameClock(QWidget* window);

  // Reads the time from `now` from here on, as when a test drives the clock; the last frame is
  // taken to have begun at its first reading.
  void SetTimeSource(TTimeSource now);
  // Something has changed that a frame should show.
  void Request();
  // Whether a frame has been asked for and has not yet come.
  bool Waiting() const { return FWanted; }
  // The time frames fall due by, in nanoseconds.
  std::int64_t Now() const { return FNow(); }
  // How many frames have begun.
  std::uint64_t FrameCount() const { return FFrames; }

  // Whether the window can be seen: while it cannot, no frame begins.
  void SetSeen(bool seen);
  bool Seen() const { return FSeen; }

 signals:
  void Frame();
  void Presented();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Asks the window's platform for a frame now.
  void AskPlatform();
  void RunFrame();
  // Watches the window's native window, once there is one.
  void Watch();

  QWidget* FWindow;
  QPointer<QWindow> FWatched;
  QElapsedTimer FClock;
  TTimeSource FNow;
  std::int64_t FStart = 0;  // when the last frame began, in nanoseconds of FNow
  std::uint64_t FFrames = 0;
  bool FWanted = false;  // a frame has been asked for and has not come
  bool FAsked = false;   // the platform has been asked for it
  bool FSeen = true;
  // Whether the platform delivers update requests at its display's pace by itself.
  const bool FPlatformPaces;
  QTimer FLater;  // asks the platform once a frame's time has passed since the last
};

}  // namespace sa

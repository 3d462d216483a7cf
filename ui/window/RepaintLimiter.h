#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QRegion>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <utility>

class QWidget;

namespace sa {

// Merges repaint requests for a widget into at most one repaint per frame, with the frames
// shared by all widgets: the first request once a frame has passed starts a new frame and
// repaints at once, requests from other widgets at that moment (in the same tick of the run)
// join it, and all later ones wait for the next frame. So the window paints and sends its
// picture once a frame, straight after a tick, which then has the most time before the next
// one. When no further request comes, the waiting ones are repainted a little after the
// frame's end. A screen shows no more frames than that, so repainting more often would only
// cost time.
class TRepaintLimiter : public QObject {
 public:
  static constexpr int FrameMilliseconds = 16;
  // How long after a frame's end waiting requests are repainted if nothing else asks.
  static constexpr int GraceMilliseconds = 4;
  // How soon after a frame's start a request still joins it.
  static constexpr std::int64_t JoinNanoseconds = 500'000;

  explicit TRepaintLimiter(QWidget* target);

  // The target repaints `area` (all of it when empty) within a frame and a grace from now.
  void Request(const QRect& area = {});
  // Runs `handler` whenever a repaint is asked of the target: once a frame at most.
  void SetOnRepaint(std::function<void()> handler) { FOnRepaint = std::move(handler); }
  // The target then repaints what `changed` gives, instead of the areas requested: nothing
  // where it gives nothing.
  void SetChangedAreas(std::function<QRegion()> changed) { FChanged = std::move(changed); }

 private:
  // Starts a new frame if the last one has passed; whether it did.
  static bool StartFrame();
  void Repaint();

  QWidget* FTarget;
  std::function<void()> FOnRepaint;
  std::function<QRegion()> FChanged;
  QTimer FTimer;
  std::uint64_t FRepaintedIn = 0;  // the frame of the last repaint
  QRect FArea;
  bool FWhole = false;
};

}  // namespace sa

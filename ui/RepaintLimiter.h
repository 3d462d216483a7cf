#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QTimer>
#include <functional>
#include <utility>

class QWidget;

namespace sa {

// Merges repaint requests for a widget into at most one repaint per frame. A request once a
// frame has passed since the last repaint repaints at once; requests within the frame wait for
// the first request after its end, so that a repaint follows straight on whatever asked for it
// (a tick of the run, which then has the most time before the next one) and never starts just
// before a tick falls due. When no further request comes, the waiting ones are repainted a
// little after the frame's end. A screen shows no more frames than that, so repainting more
// often would only cost time.
class TRepaintLimiter : public QObject {
 public:
  static constexpr int FrameMilliseconds = 16;
  // How long after a frame's end waiting requests are repainted if nothing else asks.
  static constexpr int GraceMilliseconds = 4;

  explicit TRepaintLimiter(QWidget* target);

  // The target repaints `area` (all of it when empty) within a frame and a grace from now.
  void Request(const QRect& area = {});
  // Runs `handler` whenever a repaint is asked of the target: once a frame at most.
  void SetOnRepaint(std::function<void()> handler) { FOnRepaint = std::move(handler); }

 private:
  void Repaint();

  QWidget* FTarget;
  std::function<void()> FOnRepaint;
  QTimer FTimer;
  QElapsedTimer FSinceRepaint;
  QRect FArea;
  bool FWhole = false;
};

}  // namespace sa

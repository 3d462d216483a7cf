#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QTimer>

class QWidget;

namespace sa {

// Merges repaint requests for a widget into at most one repaint per frame: the first request
// after a quiet frame repaints at once, later ones within the frame wait for its end. A screen
// shows no more frames than that, so repainting more often would only cost time.
class TRepaintLimiter : public QObject {
 public:
  static constexpr int FrameMilliseconds = 16;

  explicit TRepaintLimiter(QWidget* target);

  // The target repaints `area` (all of it when empty) within one frame from now.
  void Request(const QRect& area = {});

 private:
  void Repaint();

  QWidget* FTarget;
  QTimer FTimer;
  QElapsedTimer FSinceRepaint;
  QRect FArea;
  bool FWhole = false;
};

}  // namespace sa

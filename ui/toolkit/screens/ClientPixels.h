#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace sa {

// Keeps every device pixel of a top-level window's client area on the screen. At a fractional
// scale under a title bar the toolkit draws itself (Qt 6.8 on Wayland, where the compositor
// draws none), the image the client area is painted into is the window's buffer less the
// frame's margins, each rounded to device pixels on its own, and can come out a device pixel
// narrower or lower than the client area: its last column or row is then never painted, and
// the screen shows what lies behind the window there. The window is then made a pixel wider or
// taller, which the image holds whole.
class TKeepClientPixels : public QObject {
 public:
  explicit TKeepClientPixels(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* FWindow;
  // The size the window was last made, which is not made larger again.
  QSize FMade;
};

}  // namespace sa

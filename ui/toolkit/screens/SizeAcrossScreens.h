#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace sa {

// A top-level window's size on its screen. It is kept in logical pixels when the window's
// screen or device pixel ratio changes: moved by the window system onto a screen of another
// scale, Qt 6.4 on X11 keeps the window's device pixels, which at the new ratio make another
// logical size (half the window at twice the scale, the layout cut off); Qt 6.8 does the same
// just before it tells of the new screen. The size the window
// had is asked for again at the new ratio, once the toolkit has settled it; a size set at the
// same ratio (by the program or the user) is the one kept from then on. Where the free area
// of the window's screen cannot hold that size, frame included, it is said once on the
// standard error.
class TSizeAcrossScreens : public QObject {
 public:
  explicit TSizeAcrossScreens(QWidget* window);

  // Whether the window has been said to be larger than its screen.
  bool SaidTooLarge() const { return FSaidTooLarge; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Settle();
  void Restore();
  void CheckScreen();

  QWidget* FWindow;
  QSize FSize;       // the logical size to keep
  qreal FRatio = 0;  // the device pixel ratio FSize was set at
  // The size before the last one set, and its ratio.
  QSize FFormerSize;
  qreal FFormerRatio = 0;
  bool FRestoring = false;
  bool FChecking = false;  // a check of the screen is on its way
  bool FSaidTooLarge = false;
};

}  // namespace sa

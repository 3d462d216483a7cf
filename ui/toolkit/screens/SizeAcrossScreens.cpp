#include "SizeAcrossScreens.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace sa {

TSizeAcrossScreens::TSizeAcrossScreens(QWidget* window) : QObject(window), FWindow(window) {
  FWindow->installEventFilter(this);
}

bool TSizeAcrossScreens::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched != FWindow || !FWindow->isWindow() ||
      (type != QEvent::Resize && type != QEvent::Show && type != QEvent::ScreenChangeInternal))
    return false;
  const qreal ratio = FWindow->devicePixelRatioF();
  // Where the toolkit keeps the logical size itself, no resize follows: the new ratio is the
  // one the size is kept at.
  if (type == QEvent::ScreenChangeInternal)
    QMetaObject::invokeMethod(this, &TSizeAcrossScreens::Settle, Qt::QueuedConnection);
  if (type == QEvent::Resize && (FRatio == 0 || (ratio == FRatio && !FRestoring))) {
    FFormerSize = FSize;
    FFormerRatio = FRatio;
    FSize = FWindow->size();
    FRatio = ratio;
  } else if (type == QEvent::Resize && ratio != FRatio && !FRestoring) {
    // The toolkit's own resize for the new ratio: the size is asked for again once it is done.
    FRestoring = true;
    FRatio = ratio;
    QMetaObject::invokeMethod(this, &TSizeAcrossScreens::Restore, Qt::QueuedConnection);
  }
  if (!FChecking && !FSaidTooLarge) {
    FChecking = true;
    QMetaObject::invokeMethod(this, &TSizeAcrossScreens::CheckScreen, Qt::QueuedConnection);
  }
  return false;
}

void TSizeAcrossScreens::Settle() {
  if (FRestoring) return;
  const qreal ratio = FWindow->devicePixelRatioF();
  const QSize size = FWindow->size();
  // Qt 6.8 resizes the window to the old device size before it tells of the new screen: that
  // resize was the toolkit's, and the size before it is the one to keep.
  if (ratio != FRatio && FFormerSize.isValid() && size != FFormerSize &&
      qRound(size.width() * ratio) == qRound(FFormerSize.width() * FFormerRatio) &&
      qRound(size.height() * ratio) == qRound(FFormerSize.height() * FFormerRatio)) {
    FSize = FFormerSize;
    FRatio = ratio;
    FWindow->resize(FSize);
    return;
  }
  if (size == FSize) FRatio = ratio;
}

void TSizeAcrossScreens::Restore() {
  FRestoring = false;
  FRatio = FWindow->devicePixelRatioF();
  if (FWindow->size() != FSize) FWindow->resize(FSize);
}

void TSizeAcrossScreens::CheckScreen() {
  FChecking = false;
  const QScreen* screen = FWindow->screen();
  if (FSaidTooLarge || FRestoring || !screen || !FWindow->isVisible() || !FSize.isValid()) return;
  const QMargins frame =
      FWindow->windowHandle() ? FWindow->windowHandle()->frameMargins() : QMargins();
  const QSize window = FSize.grownBy(frame);
  const QSize room = screen->availableGeometry().size();
  if (window.width() <= room.width() && window.height() <= room.height()) return;
  FSaidTooLarge = true;
  std::fprintf(stderr,
               "spatial-averaging: the window (%d x %d) is larger than its screen '%s' (%d x %d "
               "at scale %g): part of it is off the screen\n",
               window.width(), window.height(), qPrintable(screen->name()), room.width(),
               room.height(), screen->devicePixelRatio());
  std::fflush(stderr);
}

}  // namespace sa

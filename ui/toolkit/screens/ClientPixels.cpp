#include "ClientPixels.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QPaintDevice>
#include <QWidget>
#include <cmath>

namespace sa {
namespace {

// The device pixels that lie wholly within `length` logical pixels at `ratio`.
int WholeDevicePixels(int length, qreal ratio) {
  return static_cast<int>(std::floor(length * ratio + 1e-9));
}

}  // namespace

TKeepClientPixels::TKeepClientPixels(QWidget* window) : QObject(window), FWindow(window) {
  FWindow->installEventFilter(this);
}

bool TKeepClientPixels::eventFilter(QObject* watched, QEvent* event) {
  if (watched != FWindow || event->type() != QEvent::Paint || !FWindow->isWindow()) return false;
  // While the window paints, its backing store holds the image it paints into.
  QBackingStore* store = FWindow->backingStore();
  QPaintDevice* device = store ? store->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image) return false;
  const auto& image = *static_cast<const QImage*>(device);
  const qreal ratio = FWindow->devicePixelRatioF();
  // An image at another ratio: the window is moving between screens, and the toolkit paints it
  // at its former device size for a while.
  if (image.devicePixelRatio() != ratio) return false;
  const QSize pixels = image.size();
  const QSize size = FWindow->size();
  const QSize lost(pixels.width() < WholeDevicePixels(size.width(), ratio) ? 1 : 0,
                   pixels.height() < WholeDevicePixels(size.height(), ratio) ? 1 : 0);
  if (lost.isNull() || size == FMade) return false;
  FMade = size + lost;
  QMetaObject::invokeMethod(
      this, [this] { FWindow->resize(FMade); }, Qt::QueuedConnection);
  return false;
}

}  // namespace sa

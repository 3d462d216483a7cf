#include "WindowVisibility.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <utility>

#if defined(SA_HAVE_XCB) && QT_CONFIG(xcb)
#define SA_X11_VISIBILITY 1
#include <xcb/xcb.h>
#endif

namespace sa {

// The X11 server's word on whether a window is wholly covered: a visibility notification, which
// the window must select.
class TX11Visibility : public QAbstractNativeEventFilter {
 public:
  TX11Visibility(WId window, std::function<void(bool covered)> changed)
      : FWindow(window), FChanged(std::move(changed)) {}

  // Asks the server for the window's visibility notifications; false where it is no X11
  // window.
  bool Select() {
#if SA_X11_VISIBILITY
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return false;
    xcb_connection_t* connection = x11->connection();
    const auto window = static_cast<xcb_window_t>(FWindow);
    // The window's events are selected for each client: the toolkit's own stay.
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    if (!attributes) return false;
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
    return true;
#else
    return false;
#endif
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
#if SA_X11_VISIBILITY
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY) return false;
    const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(message);
    if (visibility->window == static_cast<xcb_window_t>(FWindow))
      FChanged(visibility->state == XCB_VISIBILITY_FULLY_OBSCURED);
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
  }

 private:
  WId FWindow;
  std::function<void(bool)> FChanged;
};

TWindowVisibility::TWindowVisibility(QWidget* window, std::function<void(bool seen)> changed)
    : QObject(window), FWindow(window), FChanged(std::move(changed)) {
  FWindow->installEventFilter(this);
}

TWindowVisibility::~TWindowVisibility() = default;

bool TWindowVisibility::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
      if (watched == FWindow) Watch();
      break;
    case QEvent::Expose:
      // The filter sees an expose before the window paints for it: a window seen again has
      // its frame made first.
      if (watched == FWatched && FWatched->isExposed()) FShownOnce = true;
      break;
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ScreenChangeInternal:
      break;
    default:
      return false;
  }
  Update();
  return false;
}

void TWindowVisibility::Watch() {
  QWindow* window = FWindow->windowHandle();
  if (!window || window == FWatched) return;
  if (FWatched) FWatched->removeEventFilter(this);
  FWatched = window;
  FWatched->installEventFilter(this);
  FX11 = std::make_unique<TX11Visibility>(FWindow->winId(), [this](bool covered) {
    FCovered = covered;
    Update();
  });
  if (!FX11->Select()) FX11.reset();
}

bool TWindowVisibility::CanBeSeen() const {
  if (!FShownOnce) return true;
  if (!FWindow->isVisible() || FWindow->isMinimized() || !FWatched || !FWatched->isExposed() ||
      FCovered)
    return false;
  const QRect frame = FWindow->frameGeometry();
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->geometry().intersects(frame)) return true;
  return false;
}

void TWindowVisibility::Update() {
  const bool seen = CanBeSeen();
  if (seen == FSeen) return;
  FSeen = seen;
  FChanged(seen);
}

}  // namespace sa

#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QWidget;
class QWindow;

namespace sa {

class TX11Visibility;

// Tells whether a top-level window can be seen: it cannot while it is hidden or minimised, not
// exposed (as a Wayland compositor says of a window whose frames it no longer asks for), lies
// wholly off every screen, or on X11 is wholly covered by other windows (the server's
// visibility notifications, which the toolkit does not ask for). Until it has first been shown
// on the screen, it counts as seen.
class TWindowVisibility : public QObject {
 public:
  // Calls `changed` with the new answer whenever it changes.
  TWindowVisibility(QWidget* window, std::function<void(bool seen)> changed);
  ~TWindowVisibility() override;

  bool Seen() const { return FSeen; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Watches the native window once there is one.
  void Watch();
  void Update();
  bool CanBeSeen() const;

  QWidget* FWindow;
  std::function<void(bool)> FChanged;
  QWindow* FWatched = nullptr;
  bool FShownOnce = false;
  bool FSeen = true;
  bool FCovered = false;
  std::unique_ptr<TX11Visibility> FX11;
};

}  // namespace sa

#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

namespace sa {

// A part of a window that assistive technology finds although no widget stands for it, with a
// role and a name made when asked for: a status bar that a screen reader reads on request, a
// notification it speaks as it appears. It has no place on the screen, draws nothing and takes
// no focus. Made by AddAccessiblePart, which gives it to the toolkit for the window's life.
class TAccessiblePart : public QAccessibleInterface {
 public:
  using TName = std::function<QString()>;

  TAccessiblePart(QWidget* window, QAccessible::Role role, TName name);

  bool isValid() const override { return !FWindow.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text kind) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return QRect(); }
  QAccessible::Role role() const override { return FRole; }
  QAccessible::State state() const override;

 private:
  QPointer<QWidget> FWindow;
  QAccessible::Role FRole;
  TName FName;
};

// Adds `part` to what assistive technology finds in `window`, after its child widgets, for as
// long as the window lives, once it is made accessible (MakeAccessible).
TAccessiblePart* AddAccessiblePart(QWidget* window, QAccessible::Role role,
                                   TAccessiblePart::TName name);

}  // namespace sa

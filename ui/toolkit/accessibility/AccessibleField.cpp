#include "AccessibleField.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QSet>

namespace sa {
namespace {

QSet<const QObject*>& Fields() {
  static QSet<const QObject*> fields;
  return fields;
}

// A single-line field as the toolkit's own interface shows it, with one run of attributes
// (none) over the whole text.
class TAccessibleField : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface {
 public:
  explicit TAccessibleField(QLineEdit* field)
      : QAccessibleWidget(field, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return Field()->text();
    return QAccessibleWidget::text(kind);
  }
  void setText(QAccessible::Text kind, const QString& text) override {
    if (kind == QAccessible::Value)
      Field()->setText(text);
    else
      QAccessibleWidget::setText(kind, text);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = Field()->isReadOnly();
    state.editable = !Field()->isReadOnly();
    state.selectableText = true;
    return state;
  }

  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
  }
  QString text(int startOffset, int endOffset) const override {
    if (startOffset > endOffset) return QString();
    return Field()->text().mid(startOffset, endOffset - startOffset);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                       int* endOffset) const override {
    if (boundary != QAccessible::LineBoundary)
      return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
    *startOffset = 0;
    *endOffset = characterCount();
    return Field()->text();
  }
  int characterCount() const override { return static_cast<int>(Field()->text().size()); }
  void selection(int index, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    if (index != 0 || !Field()->hasSelectedText()) return;
    *startOffset = Field()->selectionStart();
    *endOffset = Field()->selectionEnd();
  }
  int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
  void addSelection(int startOffset, int endOffset) override {
    setSelection(0, startOffset, endOffset);
  }
  void removeSelection(int index) override {
    if (index == 0) Field()->deselect();
  }
  void setSelection(int index, int startOffset, int endOffset) override {
    if (index == 0) Field()->setSelection(startOffset, endOffset - startOffset);
  }
  int cursorPosition() const override { return Field()->cursorPosition(); }
  void setCursorPosition(int position) override { Field()->setCursorPosition(position); }
  // The character's box where the toolkit's own interface puts it: from the field's top left,
  // as far as the text before it reaches.
  QRect characterRect(int offset) const override {
    const QString text = Field()->text();
    if (offset < 0 || offset >= text.size()) return QRect();
    const QFontMetrics metrics(Field()->font());
    const QPoint topLeft =
        Field()->mapToGlobal(QPoint(metrics.horizontalAdvance(text.left(offset)), 0));
    return QRect(topLeft, QSize(metrics.horizontalAdvance(text.at(offset)), metrics.height()));
  }
  int offsetAtPoint(const QPoint& point) const override {
    return Field()->cursorPositionAt(Field()->mapFromGlobal(point));
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    Field()->setCursorPosition(endIndex);
    Field()->setCursorPosition(startIndex);
  }

  void deleteText(int startOffset, int endOffset) override {
    Field()->setText(Field()->text().remove(startOffset, endOffset - startOffset));
  }
  void insertText(int offset, const QString& text) override {
    Field()->setText(Field()->text().insert(offset, text));
  }
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    Field()->setText(Field()->text().replace(startOffset, endOffset - startOffset, text));
  }

 private:
  QLineEdit* Field() const { return static_cast<QLineEdit*>(widget()); }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (!Fields().contains(object)) return nullptr;
  return new TAccessibleField(static_cast<QLineEdit*>(object));
}

}  // namespace

void MakeFieldAccessible(QLineEdit* field) {
  static const bool installed = (QAccessible::installFactory(Factory), true);
  (void)installed;
  Fields().insert(field);
  QObject::connect(field, &QObject::destroyed, [field] { Fields().remove(field); });
}

}  // namespace sa

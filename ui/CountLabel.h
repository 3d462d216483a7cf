#pragma once

#include <QFontMetrics>
#include <QString>
#include <QWidget>

#include "RepaintLimiter.h"

namespace sa {

// A label for a number that changes on every step: it sizes itself to its text with its right
// edge in place, so a growing count grows to the left, and repaints at most once a frame.
class TCountLabel : public QWidget {
 public:
  // A label whose right edge stays at `rightEdge` of the parent; its top at `top`.
  TCountLabel(QWidget* parent, int rightEdge, int top);

  QString text() const { return FText; }
  void setText(const QString& text);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FitToText();

  QString FText;
  // The font's measures, kept: the width is asked for on every step.
  QFontMetrics FMetrics;
  int FRightEdge;
  TRepaintLimiter FRepaint;
};

}  // namespace sa

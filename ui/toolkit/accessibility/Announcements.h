#pragma once

#include <QAccessible>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "FrameClock.h"

namespace sa {

// What assistive technology hears of texts that change with every frame: at most once an
// interval while they keep changing, and at the next frame where the window asks for it (the
// run pauses, a new set-up begins), so that a screen reader speaks the run at a human pace
// rather than sixty times a second. It reads the time of the window's frame clock, so that a
// test drives both with one time source.
class TAnnouncements {
 public:
  static constexpr std::int64_t IntervalNanoseconds = 2'000'000'000;

  explicit TAnnouncements(TFrameClock& frames) : FFrames(frames) {}

  // Tells of changes to `widget`'s text of `kind`, its name or its description, from now on.
  void Watch(QWidget* widget, QAccessible::Text kind);
  // The next frame tells what has changed, however soon after the last telling.
  void Urge();
  // At the end of each frame's presentation, when the widgets' texts are those it shows.
  void FramePresented();

 private:
  struct TWatched {
    QPointer<QWidget> Widget;
    QAccessible::Text Kind;
    QString Told;
  };
  static QString Read(QWidget* widget, QAccessible::Text kind);

  TFrameClock& FFrames;
  std::vector<TWatched> FWatched;
  std::int64_t FLastTold = 0;
  bool FTold = false;
  bool FUrged = false;
};

}  // namespace sa

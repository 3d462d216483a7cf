#include <gtest/gtest.h>

#include <QAccessible>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "CellForm.h"
#include "CellImage.h"
#include "Chart.h"
#include "CountLabel.h"
#include "FrameClock.h"
#include "WindowTestSupport.h"

namespace sa {
namespace {

using namespace test;

QAccessibleInterface* Interface(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}
QString Name(QObject* object) { return Interface(object)->text(QAccessible::Name); }
QString Description(QObject* object) { return Interface(object)->text(QAccessible::Description); }
// The main window's grid in words, and the panel's description after a set-up.
QString GridInWords() { return QStringLiteral("%1 by %1 cells").arg(kGridCells); }
QString SetUpInWords() {
  return GridInWords() + QStringLiteral(", each +1 in white or -1 in black, as set up.");
}

class Accessibility : public testing::Test {
 protected:
  void SetUp() override {
    form.SetRunning(false);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  // Whether the accessibility bridge is active, as CTest's run with one expects (a failure
  // where it does not come); where none is expected, the test is skipped.
  bool ActiveBridge() {
    const bool expected = qEnvironmentVariableIsSet("SA_EXPECT_ACCESSIBILITY");
    test::ProcessUntil([] { return QAccessible::isActive(); }, expected ? 60000 : 0);
    if (QAccessible::isActive()) return true;
    [expected] {
      if (expected) FAIL() << "no active accessibility bridge";
      GTEST_SKIP() << "no active accessibility bridge here";
    }();
    return false;
  }
  TForm1 form;
};

TEST_F(Accessibility, EveryControlHasARoleAndANameThatSaysWhatItIs) {
  struct Control {
    QObject* object;
    QAccessible::Role role;
    QString name;
  };
  const Control controls[] = {
      {form.B_setup, QAccessible::Button, QStringLiteral("new setup")},
      {form.B_start, QAccessible::Button, QStringLiteral("re-start")},
      {form.B_stop, QAccessible::Button, QStringLiteral("stop")},
      {form.B_go, QAccessible::Button, QStringLiteral("go on")},
      {form.Edit_alpha, QAccessible::EditableText, QStringLiteral("alpha scale")},
      {form.lbl_Steps, QAccessible::StaticText, QStringLiteral("lbl_Steps")},
      {form.Chart1, QAccessible::Graphic, QStringLiteral("Maximalwert der Zellen")},
      {form.ZeichenPanel, QAccessible::Graphic, QStringLiteral("Cell grid")}};
  for (const Control& control : controls) {
    ASSERT_NE(Interface(control.object), nullptr) << control.name.toStdString();
    EXPECT_EQ(Interface(control.object)->role(), control.role) << control.name.toStdString();
    EXPECT_EQ(Name(control.object), control.name);
  }
  EXPECT_TRUE(Description(form.Chart1).contains(QStringLiteral("largest value")));
  EXPECT_EQ(Description(form.ZeichenPanel), SetUpInWords());
}

TEST_F(Accessibility, TheLabelReadsTheCountAndThePanelTheLastFrame) {
  ASSERT_TRUE(test::ShowPendingFrames(form));
  const QString before = Name(form.lbl_Steps);
  for (int i = 0; i < 3; ++i) form.Run().StepNow();
  // The count and the panel are read as the screen shows them: from the frame after the steps
  // on, not when the window hears of them.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(Name(form.lbl_Steps), before);
  EXPECT_EQ(Description(form.ZeichenPanel), SetUpInWords());
  ASSERT_TRUE(test::ShowPendingFrames(form));
  EXPECT_EQ(Name(form.lbl_Steps), QStringLiteral("3"));
  const TStepResult result = form.Run().WithGrid([](TCellGrid& grid, TSquareCanvas&) {
    TStepResult last;
    for (int row = 0; row < kGridCells; ++row)
      for (int col = 0; col < kGridCells; ++col)
        if (grid.Cells(col, row).Highlighted) {
          last.MaxCol = col;
          last.MaxRow = row;
          last.Max = grid.Cells(col, row).State();
        }
    return last;
  });
  EXPECT_EQ(Description(form.ZeichenPanel),
            QStringLiteral("Largest value %1 in the green cell, column %2, row %3 from top left. ")
                    .arg(QString::number(static_cast<double>(result.Max), 'g', 6))
                    .arg(result.MaxCol)
                    .arg(result.MaxRow) +
                GridInWords() + QStringLiteral(", grey levels scaled to it."));
  form.B_setupClick();
  EXPECT_TRUE(test::ProcessUntil(
      [&] { return Description(form.ZeichenPanel).endsWith(QStringLiteral("as set up.")); }));
}

TEST_F(Accessibility, AfterStopAndNewSetupThePanelDescribesTheNewSetup) {
  QTest::mouseClick(form.B_go, Qt::LeftButton);
  ASSERT_TRUE(test::ProcessUntil([&] { return Steps(form) > 20; }));
  QTest::mouseClick(form.B_stop, Qt::LeftButton);
  ASSERT_TRUE(test::ProcessUntil(
      [&] { return Description(form.ZeichenPanel).contains(QStringLiteral("green cell")); }));
  // Long after the last frame, so that the set-up's frame may come at once.
  test::ProcessFor(3 * TFrameClock::FrameMilliseconds);
  QTest::mouseClick(form.B_setup, Qt::LeftButton);
  EXPECT_TRUE(test::ProcessUntil([&] { return Description(form.ZeichenPanel) == SetUpInWords(); }))
      << Description(form.ZeichenPanel).toStdString();
}

// A screen reader says the window's description after its name as the window comes up: the
// run's state at start-up.
TEST(AccessibleWindow, TellsTheRunsStateAtStartUpAfterItsName) {
  TForm1 fresh;
  EXPECT_EQ(Name(&fresh), QStringLiteral("Spatial Averaging"));
  EXPECT_EQ(Description(&fresh), QStringLiteral("Running"));
  fresh.SetRunning(false);
  EXPECT_EQ(Description(&fresh), QString());
}

// The alpha field's text is one run of text attributes, none, as a screen reader asks for them
// to split what it reads by language: a run that ends where it begins cuts the text short.
TEST_F(Accessibility, TheAlphaFieldsTextIsOneRunOfAttributes) {
  form.Edit_alpha->setText(QStringLiteral("0.5"));
  QAccessibleTextInterface* text = Interface(form.Edit_alpha)->textInterface();
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(text->characterCount(), 3);
  for (int offset = 0; offset < 3; ++offset) {
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->attributes(offset, &start, &end), QString()) << offset;
    EXPECT_EQ(start, 0) << offset;
    EXPECT_EQ(end, 3) << offset;
  }
  EXPECT_EQ(text->text(0, 3), QStringLiteral("0.5"));
}

// The alpha field's descriptions as assistive technology reads them when the field tells that
// its description changed: what a screen reader keeps of it until the next change.
std::vector<QString>& FieldDescriptionsTold() {
  static std::vector<QString> told;
  return told;
}
QObject* WatchedField = nullptr;
void KeepFieldDescription(QAccessibleEvent* event) {
  if (event->object() == WatchedField && event->type() == QAccessible::DescriptionChanged)
    FieldDescriptionsTold().push_back(Description(WatchedField));
}

// With an active bridge: a text that is no number is told as "not a number", and once it is
// mended the field tells a description that is empty, not the words of the text gone, which its
// tooltip still held.
TEST_F(Accessibility, TheAlphaFieldTellsWhetherItHoldsANumberAsItChanges) {
  if (!ActiveBridge()) return;
  WatchedField = form.Edit_alpha;
  FieldDescriptionsTold().clear();
  const QAccessible::UpdateHandler previous =
      QAccessible::installUpdateHandler(KeepFieldDescription);
  form.Edit_alpha->setText(QStringLiteral("abc"));
  form.Edit_alpha->setText(QStringLiteral("abcd"));
  form.Edit_alpha->setText(QStringLiteral("2"));
  QAccessible::installUpdateHandler(previous);
  WatchedField = nullptr;
  ASSERT_FALSE(FieldDescriptionsTold().empty());
  for (const QString& told : FieldDescriptionsTold())
    EXPECT_TRUE(told == QStringLiteral("not a number") || told.isEmpty()) << told.toStdString();
  EXPECT_EQ(FieldDescriptionsTold().front(), QStringLiteral("not a number"));
  EXPECT_EQ(FieldDescriptionsTold().back(), QString());
  EXPECT_EQ(Description(form.Edit_alpha), QString());
}

// Counts what the widgets tell assistive technology, in place of the bridge to it.
std::map<QObject*, int>& Told() {
  static std::map<QObject*, int> told;
  return told;
}
void CountEvent(QAccessibleEvent* event) { ++Told()[event->object()]; }

// With an active bridge (CTest runs this once with one, on a private D-Bus session and X
// server): a run of a thousand steps a second tells of a new count and a new picture at most
// once a frame. Without one nothing is told, and nothing is made to be told.
TEST_F(Accessibility, ChangesAreToldAtMostOnceAFrameWhileAssistiveTechnologyIsActive) {
  if (!ActiveBridge()) return;
  const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(CountEvent);
  Told().clear();
  QElapsedTimer clock;
  clock.start();
  form.B_goClick();
  ASSERT_TRUE(test::ProcessUntil([&] { return Steps(form) > 300; }));
  form.B_stopClick();
  ASSERT_TRUE(test::ShowPendingFrames(form));
  QAccessible::installUpdateHandler(previous);
  const int frames = static_cast<int>(clock.elapsed() / 16) + 2;
  EXPECT_GE(Told()[form.lbl_Steps], 1);
  EXPECT_LE(Told()[form.lbl_Steps], frames) << "in " << clock.elapsed() << " ms";
  EXPECT_GE(Told()[form.ZeichenPanel], 1);
  EXPECT_LE(Told()[form.ZeichenPanel], frames) << "in " << clock.elapsed() << " ms";
}

// What each widget told, by kind of event.
std::map<std::pair<QObject*, QAccessible::Event>, int>& ToldByKind() {
  static std::map<std::pair<QObject*, QAccessible::Event>, int> told;
  return told;
}
void CountEventByKind(QAccessibleEvent* event) { ++ToldByKind()[{event->object(), event->type()}]; }

// With an active bridge: five seconds of a run at a thousand steps a second tell the count, the
// panel and the chart at most once every two seconds each, not at every frame; a pause tells the
// state at once, and the final count and pictures at the next frame. The test drives the frame
// clock's time, a millisecond a step of its own, and waits for a frame every 16 of them, however
// many more steps the run makes by itself meanwhile.
TEST_F(Accessibility, ARunIsToldAtAHumanPaceAndAPauseAtOnce) {
  if (!ActiveBridge()) return;
  ASSERT_TRUE(test::ShowPendingFrames(form));
  std::int64_t now = 0;
  form.Frames().SetTimeSource([&] { return now; });
  const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(CountEventByKind);
  ToldByKind().clear();
  auto told = [](QObject* object, QAccessible::Event kind) { return ToldByKind()[{object, kind}]; };
  // The test's ticks alone, however slow the machine: the run's own timer would add steps of
  // its own, and many of them would even the values out until the panel's words no longer change.
  form.Run().SetDrivenByHand(true);
  form.B_goClick();
  constexpr int Ticks = 5000;
  for (int tick = 1; tick <= Ticks; ++tick) {
    now += 1'000'000;
    form.Run().StepNow();
    if (tick % 16 != 0) continue;
    const std::uint64_t frames = form.Frames().FrameCount();
    ASSERT_TRUE(test::ProcessUntil([&] { return form.Frames().FrameCount() > frames; }));
  }
  // Once when the run began and once every two seconds: at most 1 + 5 / 2 times.
  const int most = 1 + Ticks / 2000;
  EXPECT_GE(told(form.lbl_Steps, QAccessible::NameChanged), 2);
  EXPECT_LE(told(form.lbl_Steps, QAccessible::NameChanged), most);
  EXPECT_LE(told(form.lbl_Steps, QAccessible::TextUpdated), most);
  EXPECT_GE(told(form.ZeichenPanel, QAccessible::DescriptionChanged), 2);
  EXPECT_LE(told(form.ZeichenPanel, QAccessible::DescriptionChanged), most);
  EXPECT_GE(told(form.Chart1, QAccessible::DescriptionChanged), 1);
  EXPECT_LE(told(form.Chart1, QAccessible::DescriptionChanged), most);
  EXPECT_EQ(Description(form.lbl_Steps), QStringLiteral("Running"));

  // A pause, a step after the last telling: the state now, the rest at the next frame.
  ToldByKind().clear();
  now += 1'000'000;
  form.Run().StepNow();
  form.B_stopClick();
  EXPECT_EQ(Description(form.lbl_Steps), QStringLiteral("Paused"));
  EXPECT_EQ(told(form.lbl_Steps, QAccessible::DescriptionChanged), 1);
  // The frame that shows it, once its time has come by the test's clock.
  now += TFrameClock::FrameNanoseconds;
  ASSERT_TRUE(test::ShowPendingFrames(form));
  QAccessible::installUpdateHandler(previous);
  EXPECT_EQ(told(form.lbl_Steps, QAccessible::NameChanged), 1);
  ASSERT_GT(Steps(form), Ticks);
  EXPECT_EQ(Name(form.lbl_Steps), QString::number(Steps(form)));
  QAccessibleTextInterface* text = Interface(form.lbl_Steps)->textInterface();
  ASSERT_NE(text, nullptr) << "the count reads as text";
  EXPECT_EQ(text->text(0, text->characterCount()), QString::number(Steps(form)));
  EXPECT_EQ(told(form.ZeichenPanel, QAccessible::DescriptionChanged), 1);
  EXPECT_TRUE(Description(form.Chart1).contains(QStringLiteral("The latest point: 999 across,")))
      << Description(form.Chart1).toStdString();
}

// The window's parts for assistive technology that no widget stands for, of `role`.
QAccessibleInterface* WindowPart(TForm1& form, QAccessible::Role role) {
  QAccessibleInterface* window = Interface(&form);
  for (int i = 0; i < window->childCount(); ++i) {
    QAccessibleInterface* child = window->child(i);
    if (child && !child->object() && child->role() == role) return child;
  }
  return nullptr;
}

// Every object that assistive technology finds in `top`, `top` included.
void Walk(QAccessibleInterface* top, const std::function<void(QAccessibleInterface*)>& visit) {
  visit(top);
  for (int i = 0; i < top->childCount(); ++i)
    if (QAccessibleInterface* child = top->child(i)) Walk(child, visit);
}

int Words(const QString& text) {
  return static_cast<int>(text.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
}

// The names of the window's parts that appeared, as they were named then, and the parts.
std::vector<QString>& PartsShown() {
  static std::vector<QString> shown;
  return shown;
}
std::vector<std::pair<QAccessibleInterface*, QString>>& PartsEverShown() {
  static std::vector<std::pair<QAccessibleInterface*, QString>> shown;
  return shown;
}
void KeepPartShown(QAccessibleEvent* event) {
  if (event->object() || event->type() != QAccessible::ObjectShow) return;
  QAccessibleInterface* part = event->accessibleInterface();
  PartsShown().push_back(part->text(QAccessible::Name));
  PartsEverShown().emplace_back(part, part->text(QAccessible::Name));
}

// What a screen reader is told at once of each change of the run, whichever control has the
// focus, and what its status command reads then: the run's state and the step it is at. Where
// an active bridge is there, a notification with the words appears once for each, and none for
// a press that changes nothing.
TEST_F(Accessibility, EveryChangeOfTheRunIsToldAtOnceInWords) {
  QAccessibleInterface* status = WindowPart(form, QAccessible::StatusBar);
  ASSERT_NE(status, nullptr) << "no status bar";
  ASSERT_NE(WindowPart(form, QAccessible::Notification), nullptr) << "no notification";
  // The table's steps alone, whatever frames come: the run's own timer makes none.
  form.Run().SetDrivenByHand(true);
  form.B_setupClick();
  const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(KeepPartShown);
  auto step = [&](int steps) {
    for (int i = 0; i < steps; ++i) form.Run().StepNow();
  };
  auto zero = [&] {
    SetAllStates(form, 0);
    form.Run().StepNow();
    // The run's word of its pause, which the window hears in its event loop.
    QCoreApplication::sendPostedEvents();
  };
  struct Change {
    const char* what;
    std::function<void()> act;
    QString told;  // null where nothing is told
    QString status;
    TRunMode run;
  };
  const Change changes[] = {
      {"go on", [&] { form.B_goClick(); }, "Running", "Running, step 0", TRunMode::Running},
      {"three steps", [&] { step(3); }, {}, "Running, step 3", TRunMode::Running},
      {"stop", [&] { form.B_stopClick(); }, "Paused at step 3", "Paused at step 3",
       TRunMode::Paused},
      {"stop again", [&] { form.B_stopClick(); }, {}, "Paused at step 3", TRunMode::Paused},
      {"new setup, paused", [&] { form.B_setupClick(); }, "New set-up, paused", "Paused at step 0",
       TRunMode::Paused},
      {"re-start", [&] { QTest::mouseClick(form.B_start, Qt::LeftButton); }, "Running",
       "Running, step 0", TRunMode::Running},
      {"re-start again", [&] { form.B_startClick(); }, {}, "Running, step 0", TRunMode::Running},
      {"new setup, running", [&] { form.B_setupClick(); }, "New set-up", "Running, step 0",
       TRunMode::Running},
      {"two steps and an edit", [&] { step(2), QTest::keyClick(form.Edit_alpha, Qt::Key_5); },
       "Paused at step 2", "Paused at step 2", TRunMode::Paused},
      {"another edit",
       [&] { QTest::keyClick(form.Edit_alpha, Qt::Key_Backspace); },
       {},
       "Paused at step 2",
       TRunMode::Paused},
      {"go on", [&] { form.B_goClick(); }, "Running", "Running, step 2", TRunMode::Running},
      {"a step that finds every value 0", zero, "Paused at step 2, every value is 0",
       "Paused at step 2, every value is 0", TRunMode::PausedAtZero},
      {"stop at zeros",
       [&] { form.B_stopClick(); },
       {},
       "Paused at step 2, every value is 0",
       TRunMode::PausedAtZero},
      {"new setup at zeros", [&] { form.B_setupClick(); }, "New set-up, paused", "Paused at step 0",
       TRunMode::Paused},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const QString before = form.Announced();
    PartsShown().clear();
    change.act();
    EXPECT_EQ(form.Announced(), change.told.isNull() ? before : change.told);
    EXPECT_EQ(status->text(QAccessible::Name), change.status);
    EXPECT_EQ(form.Run().State().Mode, change.run);
    // The window's description tells the state at start-up only: afterwards the notifications
    // do, which a description would only repeat.
    EXPECT_EQ(Description(&form), QString());
    if (!QAccessible::isActive()) continue;
    EXPECT_EQ(PartsShown(),
              change.told.isNull() ? std::vector<QString>{} : std::vector<QString>{change.told});
  }
  QAccessible::installUpdateHandler(previous);
  // A screen reader that comes late to a showing reads what it was shown with: the last
  // notifications keep their words while the next ones are told.
  const std::vector<std::pair<QAccessibleInterface*, QString>>& shown = PartsEverShown();
  // At least the last two, whatever the number of notifications.
  const std::size_t kept =
      std::min(shown.size(), std::max<std::size_t>(TSpokenStatus::Notifications, 2));
  for (std::size_t i = shown.size() - kept; i < shown.size(); ++i)
    EXPECT_EQ(shown[i].first->text(QAccessible::Name), shown[i].second) << i;
  EXPECT_EQ(kept == 0, !QAccessible::isActive());
}

// Names read as a person says them, without the captions' leading colon; the descriptions of
// the pictures begin with what changes and stay short.
TEST_F(Accessibility, NamesAreSaidAsAPersonSaysThemAndDescriptionsBeginWithWhatChanges) {
  ASSERT_TRUE(test::StepAndShow(form, 3));
  const QRegularExpression punctuationFirst(QStringLiteral("^[^\\w\\s]"));
  Walk(Interface(&form), [&](QAccessibleInterface* object) {
    const QString name = object->text(QAccessible::Name);
    EXPECT_FALSE(punctuationFirst.match(name).hasMatch()) << name.toStdString();
  });
  EXPECT_EQ(Name(form.lbl_timesteps), QStringLiteral("timesteps"));
  EXPECT_EQ(Name(form.Label2), QStringLiteral("alpha scale"));
  const QString panel = Description(form.ZeichenPanel);
  const QString chart = Description(form.Chart1);
  EXPECT_TRUE(panel.startsWith(QStringLiteral("Largest value "))) << panel.toStdString();
  EXPECT_TRUE(chart.startsWith(QStringLiteral("The latest point: 3 across, ")))
      << chart.toStdString();
  EXPECT_LT(Words(panel), 25) << panel.toStdString();
  EXPECT_LT(Words(chart), 25) << chart.toStdString();
}

}  // namespace
}  // namespace sa

// Runs the main window and closes it in one of three situations; the process must end by itself
// with exit code 0:
//   running  - while the run is going,
//   box      - while an error box is open,
//   zero     - after the run has paused itself on an all-zero grid.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "CellForm.h"
#include "ErrorBoxApplication.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s running|box|zero\n", argv[0]);
    return 2;
  }
  const char* scenario = argv[1];
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  sa::TApplication application(argc, argv);
  sa::TForm1 form;
  form.show();

  QTimer poll;
  poll.start(5);
  bool clicked = false;  // "go on", in the box scenario
  if (std::strcmp(scenario, "running") == 0) {
    QObject::connect(&poll, &QTimer::timeout, [&] {
      const sa::TRunState state = form.Run().State();
      if (state.StepCount >= 100 && state.Mode == sa::TRunMode::Running) form.close();
    });
  } else if (std::strcmp(scenario, "box") == 0) {
    form.Edit_alpha->setText(QStringLiteral("abc"));
    // "go on" clicked on the active window, in the event loop: its error box opens over it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        form.close();
      } else if (!clicked && form.isActiveWindow()) {
        // Not in this timer's handler, which does not run again while the box is open.
        clicked = true;
        QTimer::singleShot(0, form.B_go, &QPushButton::click);
      }
    });
  } else if (std::strcmp(scenario, "zero") == 0) {
    form.Run().WithGrid([](sa::TCellGrid& grid, sa::TSquareCanvas&) {
      for (int row = 0; row < grid.RowCount(); ++row)
        for (int col = 0; col < grid.ColCount(); ++col) grid.Cells(col, row).SetState(0.0L);
    });
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (form.Run().State().Mode == sa::TRunMode::PausedAtZero) form.close();
    });
  } else {
    std::fprintf(stderr, "unknown scenario %s\n", scenario);
    return 2;
  }
  const int code = application.exec();
  std::printf("%s: event loop ended with %d\n", scenario, code);
  return code;
}

// Runs the main window and closes it in one of three situations; the process must end by itself
// with exit code 0:
//   running  - while the run is going,
//   box      - while an error box is open,
//   zero     - after the run has paused itself on an all-zero grid.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "ErrorBoxApplication.h"
#include "CellForm.h"
#include "Timer.h"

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
  if (std::strcmp(scenario, "running") == 0) {
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (form.CellGrid().StepCount() >= 100 && form.Timer1->Enabled()) form.close();
    });
  } else if (std::strcmp(scenario, "box") == 0) {
    form.Edit_alpha->setText(QStringLiteral("abc"));
    form.B_goClick();
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) form.close();
    });
  } else if (std::strcmp(scenario, "zero") == 0) {
    for (int row = 0; row < form.CellGrid().RowCount(); ++row)
      for (int col = 0; col < form.CellGrid().ColCount(); ++col)
        form.CellGrid().Cells(col, row).SetState(0.0L);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (!form.Timer1->Enabled()) form.close();
    });
  } else {
    std::fprintf(stderr, "unknown scenario %s\n", scenario);
    return 2;
  }
  const int code = application.exec();
  std::printf("%s: event loop ended with %d\n", scenario, code);
  return code;
}

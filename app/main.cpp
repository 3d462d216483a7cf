#include <memory>

#include "ErrorBoxApplication.h"
#include "CellForm.h"
#include "CommandLine.h"
#include "DisplayGuard.h"
#include "ParentConsole.h"

int main(int argc, char* argv[]) {
  sa::UseParentConsole();
  if (const auto status = sa::AnswerBeforeTheWindow(argc, argv)) return *status;
  std::unique_ptr<sa::TApplication> application;
  {
    const sa::TNoDisplayGuard guard(argc, argv);
    application = std::make_unique<sa::TApplication>(argc, argv);
  }
  sa::EndOnDisplayLoss(argc, argv);
  sa::TForm1 Form1;
  Form1.show();
  return application->exec();
}

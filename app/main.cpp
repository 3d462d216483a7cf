#include <memory>

#include "Application.h"
#include "CellForm.h"
#include "CommandLine.h"

int main(int argc, char* argv[]) {
  if (const auto status = sa::AnswerBeforeTheWindow(argc, argv)) return *status;
  std::unique_ptr<sa::TApplication> application;
  {
    const sa::TNoDisplayGuard guard;
    application = std::make_unique<sa::TApplication>(argc, argv);
  }
  // The toolkit has taken its own options out of argv.
  if (const auto status = sa::RejectLeftArguments(argc, argv)) return *status;
  sa::TForm1 Form1;
  Form1.show();
  return application->exec();
}

#include "Application.h"
#include "CellForm.h"

int main(int argc, char* argv[]) {
  sa::TApplication application(argc, argv);
  sa::TForm1 Form1;
  Form1.show();
  return application.exec();
}

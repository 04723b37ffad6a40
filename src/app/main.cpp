// The window program: started in a folder of record files, it shows the main
// window and converts them on a click. It reads no command line of its own;
// Qt takes its own options (such as -platform) from it.
#include <QApplication>
#include <QIcon>

#include "app/Unit1.h"
#include "conversion/Exception.h"
#include "platform/Application.h"
#include "platform/qt/QtBackend.h"

int main(int argc, char* argv[]) {
  QApplication qt(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON.png")));
  QtBackend backend;
  Application->SetBackend(&backend);
  try {
    Application->Initialize(argc > 0 ? argv[0] : "");
    Application->CreateForm<TForm1>();
    Application->Run();
  } catch (const Exception& error) {
    // Start-up failed: the box is shown and the program ends without a window.
    Application->ShowException(error);
  }
  Application->SetBackend(nullptr);
  Application->DestroyForms();
  return 0;
}

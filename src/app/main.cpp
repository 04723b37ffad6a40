// The window program: started in a folder of record files, it shows the main
// window and converts them on a click. It reads no command line of its own;
// Qt takes its own options (such as -platform) from it.
#include <QApplication>
#include <QIcon>

#include "app/RunMainWindow.h"
#include "platform/qt/QtBackend.h"

int main(int argc, char* argv[]) {
  QApplication qt(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON.png")));
  QtBackend backend;
  return RunMainWindow(backend, argc > 0 ? argv[0] : "");
}

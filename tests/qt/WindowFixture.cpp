#include "WindowFixture.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPushButton>

namespace window_testing {

BoxCloser::BoxCloser(BoxSeen& seen) {
  timer_.setInterval(0);
  QObject::connect(&timer_, &QTimer::timeout, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    ++seen.count;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.format = box->textFormat();
    seen.icon = box->icon();
    seen.buttons = box->standardButtons();
    seen.modality = box->windowModality();
    seen.parent = box->parentWidget();
    const QCursor* cursor = QGuiApplication::overrideCursor();
    seen.cursor = cursor != nullptr ? cursor->shape() : Qt::BlankCursor;
    box->button(QMessageBox::Ok)->click();
  });
  timer_.start();
}

}  // namespace window_testing

/*
 * Runs a stack-built modal box, reading the title as code page 932 and the text as UTF-8.
 */
#include "platform/forms/qt/QtErrorBox.h"

#include <QGuiApplication>
#include <QMessageBox>

#include "platform/text/CodePage.h"

void RunErrorBox(const ErrorBox& box, QWidget* parent) {
  QMessageBox message(QMessageBox::Critical, QString::fromStdString(Cp932ToUtf8(box.Title)),
                      QString::fromStdString(box.DisplayText), QMessageBox::Ok, parent);
  // A file name may hold "<"; it is never markup.
  message.setTextFormat(Qt::PlainText);
  // Override cursors stack, so the restore below uncovers any hourglass set before.
  QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  message.exec();
  QGuiApplication::restoreOverrideCursor();
}

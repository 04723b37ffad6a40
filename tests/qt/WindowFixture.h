// A test fixture that starts the main window with the Qt backend in a fresh
// temporary folder, and helpers to reach the widgets and the error box.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QMessageBox>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <ostream>
#include <stdexcept>
#include <string>

#include "app/Unit1.h"
#include "platform/forms/Application.h"
#include "platform/forms/qt/QtBackend.h"
#include "support/TempFolder.h"

namespace window_testing {

class WindowFixture : public ::testing::Test {
 protected:
  WindowFixture() {
    Application->Initialize("vantrel2sgf");
    Application->SetBackend(&backend_);
  }
  ~WindowFixture() override {
    Application->SetBackend(nullptr);
    Application->DestroyForms();
  }

  // Creates the main window in the temporary folder, as the program does.
  TForm1& Create() { return *Application->CreateForm<TForm1>(); }
  // Creates it and shows it, without running the message loop.
  TForm1& Start() {
    TForm1& form = Create();
    backend_.Show(form);
    return form;
  }

  template <class Widget>
  static Widget& W(const TControl& control) {
    auto* widget = dynamic_cast<Widget*>(QtBackend::Widget(control));
    if (widget == nullptr) throw std::logic_error("no widget of that kind for " + control.Name());
    return *widget;
  }

  testing_support::TempFolder folder_;
  QtBackend backend_;
};

// What a modal message box showed before it was closed.
struct BoxSeen {
  int count = 0;
  QString title;
  QString text;
  Qt::TextFormat format = Qt::AutoText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  Qt::WindowModality modality = Qt::NonModal;
  QWidget* parent = nullptr;
  Qt::CursorShape cursor = Qt::BlankCursor;  // the pointer over the box
};

// Closes, with its OK button, each message box that is shown modally while
// this lives: its event loop runs the zero timer first. Nothing waits on time.
class BoxCloser {
 public:
  explicit BoxCloser(BoxSeen& seen);

 private:
  QTimer timer_;
};

// A UTF-8 literal as a QString.
inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace window_testing

// Readable failure messages for the Qt values the tests compare.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QRect& r, std::ostream* out) {
  *out << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}
inline void PrintTo(const QPoint& p, std::ostream* out) { *out << p.x() << ',' << p.y(); }
inline void PrintTo(const QSize& s, std::ostream* out) { *out << s.width() << 'x' << s.height(); }
inline void PrintTo(const QColor& c, std::ostream* out) { *out << c.name().toStdString(); }

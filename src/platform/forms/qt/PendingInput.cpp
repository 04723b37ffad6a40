#include "platform/forms/qt/PendingInput.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>

namespace {

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

// Swallows the user's input sent to any object of the application.
class InputSwallower : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return IsUserInput(event->type()) || QObject::eventFilter(watched, event);
  }
};

}  // namespace

void DropPendingInput() {
  auto* application = QCoreApplication::instance();
  if (application == nullptr) return;
  InputSwallower swallower;
  application->installEventFilter(&swallower);
  // Delivers the events queued now, asks the window system for all it still
  // holds (a round trip to the X server), and delivers those too.
  QGuiApplication::sync();
  application->removeEventFilter(&swallower);
}

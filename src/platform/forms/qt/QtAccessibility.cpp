/*
 * A dynamic property set on the widget is what the accessibility factory later looks for, so other
 * plain QWidgets fall through to Qt's own interfaces.
 */
#include "platform/forms/qt/QtAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>
#include <QWidget>

namespace {

constexpr const char* kFormWindow = "vantrelFormWindow";

QAccessibleInterface* FormWindowInterface(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String("QWidget") || object == nullptr || !object->isWidgetType() ||
      !object->property(kFormWindow).toBool()) {
    return nullptr;
  }
  // Its name is the window's title, as for any top-level widget.
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

void ExposeAsWindow(QWidget& widget) {
  // The static's initialiser runs once, so further forms do not install the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(FormWindowInterface);
    return true;
  }();
  (void)installed;
  widget.setProperty(kFormWindow, true);
}

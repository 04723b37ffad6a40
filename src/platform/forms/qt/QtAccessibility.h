// What screen readers are told of the forms: each form's top-level widget is a
// window (a frame over AT-SPI) named with its caption, as the desktop's own
// windows are, where a plain widget would be a nameless panel (a filler).
// The controls are what Qt tells of its own widgets.
#pragma once

class QWidget;

// Marks WIDGET as a form's window; installs, the first time, the factory that
// makes its accessible interface.
void ExposeAsWindow(QWidget& widget);

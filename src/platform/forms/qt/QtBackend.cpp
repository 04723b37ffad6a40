#include "platform/forms/qt/QtBackend.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <exception>
#include <new>
#include <optional>

#include "conversion/marks/Exception.h"
#include "platform/files/Errors.h"
#include "platform/forms/Application.h"
#include "platform/forms/qt/OuterFrameSizer.h"
#include "platform/forms/qt/PendingInput.h"
#include "platform/forms/qt/QtAccessibility.h"
#include "platform/forms/qt/QtColors.h"
#include "platform/forms/qt/QtErrorBox.h"
#include "platform/forms/qt/QtFonts.h"
#include "platform/text/CodePage.h"

struct QtBackend::Window {
  const TForm* form;
  std::unique_ptr<QWidget> widget;
  OuterFrameSizer* sizer;       // owned by the widget
  std::optional<QRect> bounds;  // the form's bounds as last given to the widget
};

namespace {

QString Text(const std::string& cp932) { return QString::fromStdString(Cp932ToUtf8(cp932)); }

// The palette role a control's font colour paints.
QPalette::ColorRole TextRole(TControl::Kind kind) {
  switch (kind) {
    case TControl::Kind::Button:
      return QPalette::ButtonText;
    case TControl::Kind::Memo:
      return QPalette::Text;
    case TControl::Kind::Form:
    case TControl::Kind::Label:
      break;
  }
  return QPalette::WindowText;
}

// Only the roles a plain colour sets are fixed; the others, and every colour
// of a disabled control, come from the system's palette.
QPalette PaletteFor(const TControl& control) {
  QPalette palette;
  const TFont& font = control.ParentFont() && control.Owner() != &control ? control.Owner()->Font()
                                                                          : control.Font();
  const auto set = [&palette](QPalette::ColorRole role, const std::optional<QColor>& color) {
    if (!color) return;
    palette.setColor(QPalette::Active, role, *color);
    palette.setColor(QPalette::Inactive, role, *color);
  };
  set(TextRole(control.ControlKind()), ToQColor(font.Color));
  if (control.ControlKind() == TControl::Kind::Form) {
    set(QPalette::Window, ToQColor(static_cast<const TForm&>(control).Color()));
  }
  return palette;
}

// A click reaches the stand-in's button, which shows the errors of the
// program's family itself (memory that runs out as EOutOfMemory). Nothing may
// leave a slot into Qt's event loop, so any other error is shown the same way
// here, and memory that ran out again while the box was made as EOutOfMemory.
//
// The handler runs without the message loop: what the user clicked or typed
// meanwhile waited in the queue, and would press the button again (a
// double-click, an impatient space bar), which by then may read "Close". It
// is dropped, as the window took no input while the handler ran.
void Dispatch(TButton& button) {
  try {
    button.Click();
  } catch (const std::bad_alloc&) {
    Application->ShowException(EOutOfMemory());
  } catch (const std::exception& error) {
    Application->ShowException(Exception(error.what()));
  }
  DropPendingInput();
}

}  // namespace

QtBackend::QtBackend() { InstallFontSubstitutions(); }

QtBackend::~QtBackend() {
  if (hourglass_) QGuiApplication::restoreOverrideCursor();
}

QWidget* QtBackend::Widget(const TControl& control) {
  return static_cast<QWidget*>(control.Peer());
}

QtBackend::Window* QtBackend::WindowOf(const TForm& form) {
  for (const auto& window : windows_) {
    if (window->form == &form) return window.get();
  }
  return nullptr;
}

void QtBackend::FormCreated(TForm& form) {
  auto window = std::make_unique<Window>();
  window->form = &form;
  window->widget = std::make_unique<QWidget>();
  QWidget* top = window->widget.get();
  ExposeAsWindow(*top);
  window->sizer = new OuterFrameSizer(*top);
  form.SetPeer(top);
  for (TControl* control : form.Controls()) {
    QWidget* widget = nullptr;
    switch (control->ControlKind()) {
      case TControl::Kind::Label: {
        auto* label = new QLabel(top);
        label->setTextFormat(Qt::PlainText);
        widget = label;
        break;
      }
      case TControl::Kind::Button: {
        auto* push = new QPushButton(top);
        // Enter presses the focused button too, not only the space bar.
        push->setAutoDefault(true);
        auto* button = static_cast<TButton*>(control);
        QObject::connect(push, &QPushButton::clicked, push, [button] { Dispatch(*button); });
        widget = push;
        break;
      }
      case TControl::Kind::Memo:
        // Only a stand-in for the buffer's place on the form: the text stays
        // in the memo object, where the batch reads and writes it.
        widget = new QPlainTextEdit(top);
        break;
      case TControl::Kind::Form:
        continue;
    }
    control->SetPeer(widget);
  }
  if (main_form_ == nullptr) main_form_ = &form;
  windows_.push_back(std::move(window));

  Apply(form);
  ApplyFormBounds(form);
  for (TControl* control : form.Controls()) Apply(*control);
}

void QtBackend::ControlChanged(TControl& control) {
  if (Widget(control) == nullptr) return;  // still being built; FormCreated applies it all
  Apply(control);
  if (control.ControlKind() == TControl::Kind::Form) {
    ApplyFormBounds(static_cast<TForm&>(control));
    // The form's font and colour reach the controls that use the form's.
    for (TControl* child : static_cast<TForm&>(control).Controls()) {
      if (child->ParentFont()) Apply(*child);
    }
  }
}

void QtBackend::Apply(TControl& control) {
  QWidget* widget = Widget(control);
  const QString caption = Text(control.Caption());
  widget->setEnabled(control.Enabled());
  widget->setFont(control.ParentFont() && control.ControlKind() != TControl::Kind::Form
                      ? QFont()
                      : ToQFont(control.Font()));
  widget->setPalette(PaletteFor(control));
  switch (control.ControlKind()) {
    case TControl::Kind::Form:
      widget->setWindowTitle(caption);
      return;  // shown by Show, placed by ApplyFormBounds
    case TControl::Kind::Label: {
      auto* label = static_cast<QLabel*>(widget);
      label->setText(caption);
      label->move(control.Left(), control.Top());
      label->adjustSize();  // labels size themselves to their text
      break;
    }
    case TControl::Kind::Button:
      static_cast<QPushButton*>(widget)->setText(caption);
      widget->setGeometry(control.Left(), control.Top(), control.Width(), control.Height());
      break;
    case TControl::Kind::Memo:
      widget->setGeometry(control.Left(), control.Top(), control.Width(), control.Height());
      break;
  }
  widget->setVisible(control.Visible());
}

void QtBackend::ApplyFormBounds(TForm& form) {
  Window* window = WindowOf(form);
  const QRect bounds(form.Left(), form.Top(), form.Width(), form.Height());
  // Only a change of the form's own bounds moves or sizes the window: any
  // other property change leaves it where and as the user put it.
  const std::optional<QRect> before = window->bounds;
  window->bounds = bounds;
  // A window's position is that of its outer frame.
  if (!before || before->topLeft() != bounds.topLeft()) window->widget->move(bounds.topLeft());
  if (!before || before->size() != bounds.size()) window->sizer->SetOuterSize(bounds.size());
}

void QtBackend::UpdateWindow(TForm& form) {
  // Paints the form with its controls now, without letting the message loop
  // run: no input is taken and no other window repaints.
  if (QWidget* widget = Widget(form)) widget->repaint();
}

void QtBackend::CursorChanged(TCursor cursor) {
  if (cursor == crDefault) {
    if (hourglass_) QGuiApplication::restoreOverrideCursor();
    hourglass_ = false;
  } else if (cursor == crHourGlass && !hourglass_) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    hourglass_ = true;
  }
}

void QtBackend::ShowErrorBox(const ErrorBox& box) {
  // The box is shown from the click handler, while the input the user gave
  // the busy window still waits; none of it may reach the box.
  DropPendingInput();
  QWidget* parent = main_form_ != nullptr ? Widget(*main_form_) : nullptr;
  RunErrorBox(box, parent != nullptr && parent->isVisible() ? parent : nullptr);
}

void QtBackend::Show(TForm& form) {
  if (QWidget* widget = Widget(form)) widget->show();
}

void QtBackend::Run(TForm& main_form) {
  if (main_form.Closed()) return;
  Show(main_form);
  running_ = true;
  QApplication::exec();
  running_ = false;
}

void QtBackend::CloseForm(TForm& form) {
  if (QWidget* widget = Widget(form)) widget->close();
  // Closing the main window ends the program, whatever other windows show.
  // Outside the loop there is nothing to end, and Qt would end the next
  // loop that starts (a message box's) at once instead.
  if (&form == main_form_ && running_) QCoreApplication::exit(0);
}

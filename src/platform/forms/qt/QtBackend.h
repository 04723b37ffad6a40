// Shows the stand-in's forms as Qt widgets: a top-level QWidget for a form,
// QLabel, QPushButton and a QPlainTextEdit for its controls. Every property
// change of an object is carried over to its widget at once.
//
// A QApplication must exist for the backend's whole life. The backend owns
// the widgets; it must be detached from the application before the forms are
// destroyed or it is, whichever comes first.
#pragma once

#include <QPointer>
#include <memory>
#include <vector>

#include "platform/forms/DisplayBackend.h"

class QWidget;
class OuterFrameSizer;

class QtBackend final : public DisplayBackend {
 public:
  QtBackend();
  ~QtBackend() override;
  QtBackend(const QtBackend&) = delete;
  QtBackend& operator=(const QtBackend&) = delete;

  void FormCreated(TForm& form) override;
  void ControlChanged(TControl& control) override;
  void UpdateWindow(TForm& form) override;
  void CursorChanged(TCursor cursor) override;
  void ShowErrorBox(const ErrorBox& box) override;
  void Run(TForm& main_form) override;
  void CloseForm(TForm& form) override;

  // Shows a form where it was designed, without running the message loop.
  void Show(TForm& form);

  // The widget that shows an object, or nullptr while it has none.
  static QWidget* Widget(const TControl& control);

 private:
  struct Window;
  Window* WindowOf(const TForm& form);
  static void Apply(TControl& control);
  void ApplyFormBounds(TForm& form);

  std::vector<std::unique_ptr<Window>> windows_;
  const TForm* main_form_ = nullptr;
  bool hourglass_ = false;
  bool running_ = false;  // inside Run's message loop
};

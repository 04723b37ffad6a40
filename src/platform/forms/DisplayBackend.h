// The seam between the stand-in objects and a real window system. Without a
// backend the objects work alone (the headless runner and most tests); the Qt
// and Win32 backends implement this to show them as widgets.
#pragma once

#include <string>

#include "platform/forms/Controls.h"

struct ErrorBox {
  std::string Title;        // the application's title, code page 932 bytes
  std::string Text;         // the box's text as bytes (message, full stop, context)
  std::string DisplayText;  // the same in UTF-8 for a person to read (WTF-8 on
                            // Windows, where a name may hold a lone surrogate)
};

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;
  // A form was created with its controls, or a property of one changed.
  virtual void FormCreated(TForm& form) = 0;
  virtual void ControlChanged(TControl& control) = 0;
  // Paint what is pending now, without running the message loop.
  virtual void UpdateWindow(TForm& form) = 0;
  virtual void CursorChanged(TCursor cursor) = 0;
  // A modal box with the error icon and one OK button.
  virtual void ShowErrorBox(const ErrorBox& box) = 0;
  // Shows the main form and dispatches messages until it closes.
  virtual void Run(TForm& main_form) = 0;
  virtual void CloseForm(TForm& form) = 0;
};

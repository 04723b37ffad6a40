// Shows the stand-in's forms as native Win32 windows: a top-level window for a
// form, STATIC labels, a BUTTON and a multi-line EDIT for its controls, with
// the fonts, colours and cursors the objects ask for. Every property change
// of an object is carried over to its window at once. Positions, sizes and
// font heights, designed at 96 DPI, are scaled to the DPI of the window's
// monitor, and scaled again when the window moves to a monitor of another. Texts, held as code
// page 932 bytes, go to the wide functions, whatever the system's code page.
//
// The keyboard works as in the framework's windows: Enter presses the focused
// button as Space does, and a window activated again (after the error box,
// say) gives the focus back to the control that had it. Mouse and keyboard
// input made while a click handler runs is dropped, not carried out after it.
//
// The header holds no Windows type, so that it can stand beside the program's
// own headers (windows.h defines macros such as near and far).
#pragma once

#include <memory>
#include <vector>

#include "platform/forms/DisplayBackend.h"

class Win32Backend final : public DisplayBackend {
 public:
  // `instance` is the program's module handle (HINSTANCE), where the icon
  // MAINICON is looked for.
  explicit Win32Backend(void* instance);
  ~Win32Backend() override;
  Win32Backend(const Win32Backend&) = delete;
  Win32Backend& operator=(const Win32Backend&) = delete;

  void FormCreated(TForm& form) override;
  void ControlChanged(TControl& control) override;
  void UpdateWindow(TForm& form) override;
  void CursorChanged(TCursor cursor) override;
  void ShowErrorBox(const ErrorBox& box) override;
  // Shows the form and dispatches messages until it is destroyed. An error
  // that no handler took ends the loop and is thrown again from here, since
  // none may cross the system's window procedure.
  void Run(TForm& main_form) override;
  void CloseForm(TForm& form) override;

  struct Window;  // a form's window with the fonts and brush it uses

 private:
  Window* WindowOf(const TForm& form) const;

  void* instance_;
  std::vector<std::unique_ptr<Window>> windows_;
};

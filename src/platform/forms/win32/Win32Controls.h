// The form's window and its controls as the stand-in's objects describe them:
// child windows of the right class, texts, fonts, bounds scaled to the
// window's DPI.
#pragma once

#include <windows.h>

#include "platform/forms/Controls.h"
#include "platform/forms/win32/Win32Window.h"

namespace win32_backend {

// Creates the form's controls as child windows of its window, each shown as
// its object describes it.
void CreateControls(Window& window, HINSTANCE instance);

// Carries the form's colour, caption and bounds over to its window.
void ApplyForm(Window& window, TForm& form);

// Carries a control's font, caption, bounds, state and visibility over to its
// child window.
void ApplyControl(Window& window, TControl& control);

}  // namespace win32_backend

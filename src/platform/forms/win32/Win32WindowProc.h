// The window procedure of a form's window.
#pragma once

#include <windows.h>

namespace win32_backend {

// Presses buttons, paints the form's colour behind the labels, keeps the
// application's cursor and the focus, follows a change of DPI, and lets the
// stand-in's objects go with the window.
LRESULT CALLBACK FormProc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace win32_backend

// A form's window as the Win32 display backend keeps it, and the small helpers
// its parts share. For the backend's own files only: it needs windows.h.
#pragma once

#include <windows.h>

#include <exception>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/win32/Win32Backend.h"

namespace win32_backend {

// A control's font and the GDI font made from it at a DPI.
struct ControlFont {
  TControl* control;
  TFont font;
  int dpi;
  HFONT handle;
};

constexpr int kDesignedDpi = 96;

}  // namespace win32_backend

struct Win32Backend::Window {
  ~Window() {
    // The stand-in's objects may be gone already: the window procedure is
    // told to leave them alone before the windows go.
    form = nullptr;
    if (handle != nullptr) DestroyWindow(handle);
    for (const auto& font : fonts) DeleteObject(font.handle);
    if (background != nullptr) DeleteObject(background);
  }

  TForm* form = nullptr;
  HWND handle = nullptr;
  bool main = false;  // the application's main window: closing it ends the loop
  HBRUSH background = nullptr;
  COLORREF background_color = 0;
  TColor form_color = 0;
  RECT bounds{0, 0, 0, 0};  // the form's designed bounds as last given to the window
  // The DPI of the monitor the window is on. Every position, size and font
  // height, designed at 96, is scaled to it.
  int dpi = win32_backend::kDesignedDpi;
  std::vector<win32_backend::ControlFont> fonts;
  std::exception_ptr error;  // one that no handler took, thrown again from Run
  // The control that had the focus when the window was last deactivated; it
  // gets it back when the window is activated again.
  HWND focused = nullptr;
};

namespace win32_backend {

using Window = Win32Backend::Window;

inline TControl* ControlOf(HWND handle) {
  return reinterpret_cast<TControl*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
}

// The font a control shows its text in: its own, or its form's.
inline const TFont& ShownFont(const TControl& control) {
  const bool parent = control.ParentFont() && control.Owner() != &control;
  return parent ? control.Owner()->Font() : control.Font();
}

// A designed position, size or font height at `dpi`, rounded as the
// system's scaled forms round it (MulDiv: to the nearest, halves away from 0).
inline int Scaled(int designed, int dpi) { return MulDiv(designed, dpi, kDesignedDpi); }

// The DPI a window is shown at: its monitor's (GetDpiForWindow, Windows 10
// 1607 and later), else the system's.
int DpiOf(HWND handle);

// The system's cursor for one of the stand-in's cursors.
HCURSOR CursorFor(TCursor cursor);

}  // namespace win32_backend

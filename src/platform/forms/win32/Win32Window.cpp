#include "platform/forms/win32/Win32Window.h"

namespace win32_backend {

int DpiOf(HWND handle) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto get_dpi_for_window =
      reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void (*)()>(
          GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (get_dpi_for_window != nullptr) {
    if (const UINT dpi = get_dpi_for_window(handle); dpi > 0) return static_cast<int>(dpi);
  }
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDesignedDpi;
}

HCURSOR CursorFor(TCursor cursor) {
  return LoadCursorW(nullptr, cursor == crHourGlass ? IDC_WAIT : IDC_ARROW);
}

}  // namespace win32_backend

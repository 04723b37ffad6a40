#include "platform/forms/win32/Win32WindowProc.h"

#include <exception>
#include <new>

#include "conversion/marks/Exception.h"
#include "platform/files/Errors.h"
#include "platform/forms/Application.h"
#include "platform/forms/win32/Win32Controls.h"
#include "platform/forms/win32/Win32Gdi.h"
#include "platform/forms/win32/Win32Input.h"
#include "platform/forms/win32/Win32Window.h"

namespace win32_backend {
namespace {

void Click(Window& window, TButton& button) {
  // Click shows the program's own errors in the box, and memory that runs out
  // as EOutOfMemory. Nothing may leave a window procedure, so others are shown
  // the same way (memory that ran out again while the box was made as
  // EOutOfMemory), or, when they are no std::exception, carried out of the
  // message loop.
  try {
    button.Click();
  } catch (const std::bad_alloc&) {
    Application->ShowException(EOutOfMemory());
  } catch (const std::exception& error) {
    Application->ShowException(Exception(error.what()));
  } catch (...) {
    window.error = std::current_exception();
    PostQuitMessage(0);
  }
  DropQueuedInput();
}

// WM_COMMAND: a click on one of the form's buttons is pressed on the
// stand-in's button. False for any other command.
bool PressButton(Window& window, WPARAM wparam, LPARAM lparam) {
  if (HIWORD(wparam) != BN_CLICKED || lparam == 0) return false;
  TControl* control = ControlOf(reinterpret_cast<HWND>(lparam));
  if (control == nullptr || control->ControlKind() != TControl::Kind::Button) return false;
  Click(window, static_cast<TButton&>(*control));
  return true;
}

// WM_CTLCOLORSTATIC: labels are opaque, in their own font colour on the
// form's colour.
LRESULT PaintLabel(const Window& window, WPARAM wparam, LPARAM lparam) {
  const auto dc = reinterpret_cast<HDC>(wparam);
  if (const TControl* control = ControlOf(reinterpret_cast<HWND>(lparam))) {
    SetTextColor(dc, ToColorRef(ShownFont(*control).Color));
  }
  SetBkColor(dc, window.background_color);
  return reinterpret_cast<LRESULT>(window.background);
}

// WM_ACTIVATE: a window left for another (the error box, another program)
// keeps note of its focused control; activated again, it gives the focus back
// to that control rather than keeping it itself, where no key reaches a
// control. True when it gave the focus back.
bool FocusOnActivation(Window& window, HWND handle, WPARAM wparam) {
  if (LOWORD(wparam) == WA_INACTIVE) {
    const HWND focus = GetFocus();
    if (focus != nullptr && IsChild(handle, focus)) window.focused = focus;
    return false;
  }
  return HIWORD(wparam) == 0 && RestoreFocus(window);  // not minimized
}

// WM_DPICHANGED: moved to a monitor of another DPI, or that monitor's scale
// was changed: the controls are scaled again, and the window takes the
// rectangle the system suggests for the new DPI.
void ScaleToNewDpi(Window& window, HWND handle, WPARAM wparam, LPARAM lparam) {
  window.dpi = HIWORD(wparam);
  for (TControl* control : window.form->Controls()) {
    if (control->Peer() != nullptr) ApplyControl(window, *control);
  }
  const auto* suggested = reinterpret_cast<const RECT*>(lparam);
  SetWindowPos(handle, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
               suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(handle, nullptr, TRUE);
}

}  // namespace

LRESULT CALLBACK FormProc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
  }
  auto* window = reinterpret_cast<Window*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
  if (window == nullptr || window->form == nullptr) {
    return DefWindowProcW(handle, message, wparam, lparam);
  }

  switch (message) {
    case WM_COMMAND:
      if (PressButton(*window, wparam, lparam)) return 0;
      break;
    case WM_CTLCOLORSTATIC:
      return PaintLabel(*window, wparam, lparam);
    case WM_CTLCOLORBTN:
      return reinterpret_cast<LRESULT>(window->background);
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(handle, &client);
      FillRect(reinterpret_cast<HDC>(wparam), &client, window->background);
      return 1;
    }
    case WM_SETCURSOR:
      // The application-wide cursor, while it is not the default, stands over
      // every control of the window.
      if (LOWORD(lparam) == HTCLIENT && Screen->Cursor() != crDefault) {
        SetCursor(CursorFor(Screen->Cursor()));
        return TRUE;
      }
      break;
    case WM_ACTIVATE:
      if (FocusOnActivation(*window, handle, wparam)) return 0;
      break;
    case WM_SETFOCUS:
      // The window itself has no use for the focus (restored from the task
      // bar, say): it passes it on to its control.
      RestoreFocus(*window);
      return 0;
    case WM_DPICHANGED:
      ScaleToNewDpi(*window, handle, wparam, lparam);
      return 0;
    case WM_DESTROY:
      if (window->main) PostQuitMessage(0);
      break;
    case WM_NCDESTROY:
      window->form->SetPeer(nullptr);
      for (TControl* control : window->form->Controls()) control->SetPeer(nullptr);
      window->handle = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(handle, message, wparam, lparam);
}

}  // namespace win32_backend

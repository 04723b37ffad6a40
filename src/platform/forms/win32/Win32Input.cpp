#include "platform/forms/win32/Win32Input.h"

namespace win32_backend {

void DropQueuedInput() {
  MSG message;
  while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
  while (PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
}

TControl* FirstFocusable(const TForm& form) {
  TControl* first = nullptr;
  for (TControl* control : form.Controls()) {
    if (control->TabOrder() < 0 || !control->Enabled() || !control->Visible()) continue;
    if (first == nullptr || control->TabOrder() < first->TabOrder()) first = control;
  }
  return first;
}

bool RestoreFocus(const Window& window) {
  HWND target = window.focused;
  if (target == nullptr || !IsChild(window.handle, target) || !IsWindowVisible(target) ||
      !IsWindowEnabled(target)) {
    const TControl* first = FirstFocusable(*window.form);
    target = first != nullptr ? static_cast<HWND>(first->Peer()) : nullptr;
  }
  if (target == nullptr) return false;
  SetFocus(target);
  return true;
}

bool PressedByEnter(const MSG& message, const std::vector<std::unique_ptr<Window>>& windows) {
  // Enter presses the focused button, as Space does; the button itself
  // knows only Space. It presses once a key press, on its way down, and not
  // with Shift or Ctrl held.
  if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN) return false;
  constexpr LPARAM kHeldBefore = LPARAM{1} << 30;  // an auto-repeat
  if ((message.lParam & kHeldBefore) != 0 || GetKeyState(VK_SHIFT) < 0 ||
      GetKeyState(VK_CONTROL) < 0) {
    return false;
  }
  for (const auto& window : windows) {
    if (window->handle == nullptr || window->form == nullptr) continue;  // gone
    for (const TControl* control : window->form->Controls()) {
      if (control->ControlKind() != TControl::Kind::Button || control->Peer() != message.hwnd) {
        continue;
      }
      if (!IsWindowEnabled(message.hwnd)) return false;
      SendMessageW(message.hwnd, BM_CLICK, 0, 0);
      return true;
    }
  }
  return false;
}

}  // namespace win32_backend

#include "platform/forms/win32/Win32Backend.h"

#include <windows.h>

// After windows.h, which it needs.
#include <commctrl.h>  // InitCommonControlsEx

#include <exception>
#include <string>
#include <utility>

#include "platform/files/Errors.h"
#include "platform/forms/win32/Win32Controls.h"
#include "platform/forms/win32/Win32Gdi.h"
#include "platform/forms/win32/Win32Input.h"
#include "platform/forms/win32/Win32Window.h"
#include "platform/forms/win32/Win32WindowProc.h"
#include "platform/text/CodePage.h"

using win32_backend::ApplyControl;
using win32_backend::ApplyForm;
using win32_backend::CreateControls;
using win32_backend::CursorFor;
using win32_backend::DpiOf;
using win32_backend::FirstFocusable;
using win32_backend::FormProc;
using win32_backend::PressedByEnter;

Win32Backend::Win32Backend(void* instance) : instance_(instance) {
  // The controls of Common Controls 6, which the program's manifest asks
  // for, drawn in the system's theme.
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
}

Win32Backend::~Win32Backend() = default;

Win32Backend::Window* Win32Backend::WindowOf(const TForm& form) const {
  for (const auto& window : windows_) {
    if (window->form == &form) return window.get();
  }
  return nullptr;
}

void Win32Backend::FormCreated(TForm& form) {
  const auto instance = static_cast<HINSTANCE>(instance_);
  // One window class a form class, named as the framework names it.
  const std::wstring class_name = L"T" + WideFromCp932(form.Name());
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = FormProc;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconW(instance, L"MAINICON");
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = class_name.c_str();
  RegisterClassExW(&window_class);  // fails harmlessly when registered before

  auto window = std::make_unique<Window>();
  window->form = &form;
  window->main = windows_.empty();
  window->form_color = form.Color();
  window->background_color = ToColorRef(form.Color());
  window->background = CreateSolidBrush(window->background_color);
  // Created at the designed bounds; once it is known which monitor the
  // window is on, they are scaled to that monitor's DPI (ApplyForm below).
  window->bounds = RECT{0, 0, 0, 0};

  const HWND handle =
      CreateWindowExW(0, class_name.c_str(), WideFromCp932(form.Caption()).c_str(),
                      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, form.Left(), form.Top(), form.Width(),
                      form.Height(), nullptr, nullptr, instance, window.get());
  if (handle == nullptr) {
    throw EWin32Error(GetLastError());
  }
  window->handle = handle;
  window->dpi = DpiOf(handle);
  form.SetPeer(handle);

  CreateControls(*window, instance);
  ApplyForm(*window, form);
  windows_.push_back(std::move(window));
}

void Win32Backend::ControlChanged(TControl& control) {
  if (control.Peer() == nullptr) return;  // not shown (yet), or its window is gone
  Window* window = WindowOf(*control.Owner());
  if (window == nullptr) return;
  if (control.ControlKind() != TControl::Kind::Form) {
    ApplyControl(*window, control);
    return;
  }
  ApplyForm(*window, *window->form);
  // Controls with the form's font follow it.
  for (TControl* child : window->form->Controls()) {
    if (child->Peer() != nullptr && child->ParentFont()) ApplyControl(*window, *child);
  }
}

void Win32Backend::UpdateWindow(TForm& form) {
  // What is invalid in the window and its controls is painted now, without
  // the message loop (the labels are windows of their own here).
  if (const auto handle = static_cast<HWND>(form.Peer())) {
    RedrawWindow(handle, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
}

void Win32Backend::CursorChanged(TCursor cursor) { SetCursor(CursorFor(cursor)); }

void Win32Backend::Run(TForm& main_form) {
  Window* window = WindowOf(main_form);
  if (window == nullptr || window->handle == nullptr) return;
  ShowWindow(window->handle, SW_SHOWDEFAULT);
  // The focus goes to the first control in tab order that can take it.
  if (const TControl* first = FirstFocusable(main_form)) {
    SetFocus(static_cast<HWND>(first->Peer()));
  }
  ::UpdateWindow(window->handle);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (PressedByEnter(message, windows_)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (window->error) std::rethrow_exception(std::exchange(window->error, nullptr));
}

void Win32Backend::CloseForm(TForm& form) {
  if (const auto handle = static_cast<HWND>(form.Peer())) PostMessageW(handle, WM_CLOSE, 0, 0);
}

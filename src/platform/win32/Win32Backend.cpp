#include "platform/win32/Win32Backend.h"

#include <windows.h>

// After windows.h, which it needs.
#include <commctrl.h>  // InitCommonControlsEx

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "conversion/Exception.h"
#include "platform/Application.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/WideStrings.h"
#include "platform/win32/Win32Gdi.h"

namespace {

// A control's font and the GDI font made from it at a DPI.
struct ControlFont {
  TControl* control;
  TFont font;
  int dpi;
  HFONT handle;
};

constexpr int kDesignedDpi = 96;

}  // namespace

struct Win32Backend::Window {
  ~Window() {
    // The stand-in's objects may be gone already: the window procedure is
    // told to leave them alone before the windows go.
    form = nullptr;
    if (handle != nullptr) DestroyWindow(handle);
    for (const ControlFont& font : fonts) DeleteObject(font.handle);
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
  int dpi = kDesignedDpi;
  std::vector<ControlFont> fonts;
  std::exception_ptr error;  // one that no handler took, thrown again from Run
  // The control that had the focus when the window was last deactivated; it
  // gets it back when the window is activated again.
  HWND focused = nullptr;
};

namespace {

using Window = Win32Backend::Window;

TControl* ControlOf(HWND handle) {
  return reinterpret_cast<TControl*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
}

// The font a control shows its text in: its own, or its form's.
const TFont& ShownFont(const TControl& control) {
  const bool parent = control.ParentFont() && control.Owner() != &control;
  return parent ? control.Owner()->Font() : control.Font();
}

// A designed position, size or font height at `dpi`, rounded as the
// system's scaled forms round it (MulDiv: to the nearest, halves away from 0).
int Scaled(int designed, int dpi) { return MulDiv(designed, dpi, kDesignedDpi); }

// The DPI a window is shown at: its monitor's (GetDpiForWindow, Windows 10
// 1607 and later), else the system's.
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

void ApplyControl(Window& window, TControl& control);

HCURSOR CursorFor(TCursor cursor) {
  return LoadCursorW(nullptr, cursor == crHourGlass ? IDC_WAIT : IDC_ARROW);
}

// Removes the mouse and keyboard messages waiting in the thread's queue. A
// click handler runs its work without the message loop, so the window takes
// no input meanwhile; what the user clicked or typed then is dropped rather
// than carried out afterwards, when the window may mean something else by it
// (the button that started the batch reads "Close" once it is done).
// Non-client mouse messages, a click on the frame's close box among them,
// stay queued.
void DropQueuedInput() {
  MSG message;
  while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
  while (PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
}

void Click(Window& window, TButton& button) {
  // Click shows the program's own errors in the box. Nothing may leave a
  // window procedure, so others are shown the same way, or, when they are no
  // std::exception, carried out of the message loop.
  try {
    button.Click();
  } catch (const std::exception& error) {
    Application->ShowException(Exception(error.what()));
  } catch (...) {
    window.error = std::current_exception();
    PostQuitMessage(0);
  }
  DropQueuedInput();
}

// The first control in tab order that can take the focus, or nullptr.
TControl* FirstFocusable(const TForm& form) {
  TControl* first = nullptr;
  for (TControl* control : form.Controls()) {
    if (control->TabOrder() < 0 || !control->Enabled() || !control->Visible()) continue;
    if (first == nullptr || control->TabOrder() < first->TabOrder()) first = control;
  }
  return first;
}

// Gives the focus to the control that had it when the window was last
// deactivated, or, when that one can take it no more, to the first control
// that can. Answers false when no control can take the focus.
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
      if (HIWORD(wparam) == BN_CLICKED && lparam != 0) {
        TControl* control = ControlOf(reinterpret_cast<HWND>(lparam));
        if (control != nullptr && control->ControlKind() == TControl::Kind::Button) {
          Click(*window, static_cast<TButton&>(*control));
          return 0;
        }
      }
      break;
    case WM_CTLCOLORSTATIC: {
      // Labels are opaque, in their own font colour on the form's colour.
      const auto dc = reinterpret_cast<HDC>(wparam);
      if (const TControl* control = ControlOf(reinterpret_cast<HWND>(lparam))) {
        SetTextColor(dc, ToColorRef(ShownFont(*control).Color));
      }
      SetBkColor(dc, window->background_color);
      return reinterpret_cast<LRESULT>(window->background);
    }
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
      // A window left for another (the error box, another program) keeps
      // note of its focused control; activated again, it gives the focus back
      // to that control rather than keeping it itself, where no key reaches a
      // control.
      if (LOWORD(wparam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(handle, focus)) window->focused = focus;
        break;
      }
      if (HIWORD(wparam) == 0 && RestoreFocus(*window)) return 0;  // not minimized
      break;
    case WM_SETFOCUS:
      // The window itself has no use for the focus (restored from the task
      // bar, say): it passes it on to its control.
      RestoreFocus(*window);
      return 0;
    case WM_DPICHANGED: {
      // Moved to a monitor of another DPI, or that monitor's scale was
      // changed: the controls are scaled again, and the window takes the
      // rectangle the system suggests for the new DPI.
      window->dpi = HIWORD(wparam);
      for (TControl* control : window->form->Controls()) {
        if (control->Peer() != nullptr) ApplyControl(*window, *control);
      }
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(handle, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      InvalidateRect(handle, nullptr, TRUE);
      return 0;
    }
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

SIZE TextSize(HWND handle, HFONT font, const std::string& text) {
  const HDC dc = GetDC(handle);
  const HGDIOBJ previous = SelectObject(dc, font);
  RECT bounds{0, 0, 0, 0};
  // An empty label keeps the height of a line, as a blank gives it.
  const std::wstring measured = text.empty() ? L" " : WideFromCp932(text);
  DrawTextW(dc, measured.c_str(), static_cast<int>(measured.size()), &bounds,
            DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
  SelectObject(dc, previous);
  ReleaseDC(handle, dc);
  return SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top};
}

// The GDI font for a control, made again when its font has changed.
HFONT FontFor(Window& window, TControl& control) {
  const TFont& font = ShownFont(control);
  auto found = std::find_if(window.fonts.begin(), window.fonts.end(),
                            [&control](const ControlFont& f) { return f.control == &control; });
  if (found != window.fonts.end() && found->font == font && found->dpi == window.dpi) {
    return found->handle;
  }
  TFont scaled = font;
  scaled.Height = Scaled(font.Height, window.dpi);
  const HFONT handle = CreateGdiFont(scaled);
  if (found != window.fonts.end()) {
    DeleteObject(found->handle);
    *found = ControlFont{&control, font, window.dpi, handle};
  } else {
    window.fonts.push_back(ControlFont{&control, font, window.dpi, handle});
  }
  return handle;
}

// Sets a window's text, given as code page 932 bytes, when it differs from
// the text shown.
void SetText(HWND handle, const std::string& text) {
  const std::wstring wide = WideFromCp932(text);
  const int length = GetWindowTextLengthW(handle);
  std::wstring shown(static_cast<std::size_t>(length) + 1, L'\0');
  shown.resize(static_cast<std::size_t>(GetWindowTextW(handle, shown.data(), length + 1)));
  if (shown != wide) SetWindowTextW(handle, wide.c_str());
}

void ApplyForm(Window& window, TForm& form) {
  const auto handle = static_cast<HWND>(form.Peer());
  if (form.Color() != window.form_color || window.background == nullptr) {
    if (window.background != nullptr) DeleteObject(window.background);
    window.form_color = form.Color();
    window.background_color = ToColorRef(form.Color());
    window.background = CreateSolidBrush(window.background_color);
    InvalidateRect(handle, nullptr, TRUE);
  }
  SetText(handle, form.Caption());
  // The designed bounds are the outer frame's, scaled to the window's DPI.
  // They are given again only when they change, so that a window the user has
  // moved stays where it is.
  const RECT bounds{form.Left(), form.Top(), form.Width(), form.Height()};
  if (!EqualRect(&bounds, &window.bounds)) {
    window.bounds = bounds;
    const int dpi = window.dpi;
    SetWindowPos(handle, nullptr, Scaled(form.Left(), dpi), Scaled(form.Top(), dpi),
                 Scaled(form.Width(), dpi), Scaled(form.Height(), dpi),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void ApplyControl(Window& window, TControl& control) {
  const auto handle = static_cast<HWND>(control.Peer());
  const HFONT font = FontFor(window, control);
  if (reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0)) != font) {
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  // The memo's caption is not its text: the text stays in the stand-in.
  if (control.ControlKind() != TControl::Kind::Memo) SetText(handle, control.Caption());

  const int dpi = window.dpi;
  int width = Scaled(control.Width(), dpi);
  int height = Scaled(control.Height(), dpi);
  if (control.ControlKind() == TControl::Kind::Label) {  // sized to its text
    const SIZE size = TextSize(handle, font, control.Caption());
    width = size.cx;
    height = size.cy;
  }
  SetWindowPos(handle, nullptr, Scaled(control.Left(), dpi), Scaled(control.Top(), dpi), width,
               height, SWP_NOZORDER | SWP_NOACTIVATE);
  EnableWindow(handle, control.Enabled() ? TRUE : FALSE);
  ShowWindow(handle, control.Visible() ? SW_SHOWNA : SW_HIDE);
}

struct ChildClass {
  const wchar_t* name;
  DWORD style;
  DWORD extended_style;
};

ChildClass ClassFor(TControl::Kind kind) {
  switch (kind) {
    case TControl::Kind::Button:
      return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0};
    case TControl::Kind::Memo:
      return {L"EDIT", WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
              WS_EX_CLIENTEDGE};
    case TControl::Kind::Label:
    case TControl::Kind::Form:
      break;
  }
  return {L"STATIC", SS_LEFTNOWORDWRAP, 0};
}

// Presses the button of one of `windows` that `message` is for when it is
// the Enter key going down; answers whether it did, and so took the message.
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

}  // namespace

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

  int id = 1;
  for (TControl* control : form.Controls()) {
    const ChildClass child = ClassFor(control->ControlKind());
    const HWND child_handle = CreateWindowExW(
        child.extended_style, child.name, L"", WS_CHILD | child.style, control->Left(),
        control->Top(), control->Width(), control->Height(), handle,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
    if (child_handle == nullptr) {
      throw EWin32Error(GetLastError());
    }
    SetWindowLongPtrW(child_handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
    control->SetPeer(child_handle);
    ApplyControl(*window, *control);
  }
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

void Win32Backend::ShowErrorBox(const ErrorBox& box) {
  // Input made while the work that failed ran is not meant for the box: a
  // key queued then would otherwise press its OK before anyone has read it.
  DropQueuedInput();
  // The text for display holds the message in UTF-8 and a file name in WTF-8,
  // which gives the name back exactly as the file system spells it.
  MessageBoxW(GetActiveWindow(), WideFromWtf8(box.DisplayText).c_str(),
              WideFromCp932(box.Title).c_str(), MB_ICONERROR | MB_OK);
}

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

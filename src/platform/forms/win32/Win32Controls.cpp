/*
 * Creates a form's child windows and carries the properties of the form and its controls over to
 * them. CreateControls makes the windows, then hands each to ApplyControl, which also serves later
 * changes; ApplyForm does the same for the top-level window. They share the Window record, which
 * keeps the fonts by control, the background brush, the last designed bounds and the DPI used for
 * scaling. CreateControls needs the window's handle and DPI set first, and the Apply functions
 * need the object's peer.
 */
#include "platform/forms/win32/Win32Controls.h"

#include <algorithm>
#include <string>

#include "platform/files/Errors.h"
#include "platform/forms/win32/Win32Gdi.h"
#include "platform/text/CodePage.h"

namespace win32_backend {
namespace {

SIZE TextSize(HWND handle, HFONT font, const std::string& text) {
  const HDC dc = GetDC(handle);
  const HGDIOBJ previous = SelectObject(dc, font);
  RECT bounds{0, 0, 0, 0};
  // An empty label keeps the height of a line, as a blank gives it.
  const std::wstring measured = text.empty() ? L" " : WideFromCp932(text);
  DrawTextW(dc, measured.c_str(), static_cast<int>(measured.size()), &bounds,
            DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
  // The font must be out of the device context before FontFor can delete it later.
  SelectObject(dc, previous);
  ReleaseDC(handle, dc);
  return SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top};
}

// The GDI font for a control, made again when its font has changed.
HFONT FontFor(Window& window, TControl& control) {
  const TFont& font = ShownFont(control);
  auto found = std::find_if(window.fonts.begin(), window.fonts.end(),
                            [&control](const ControlFont& f) { return f.control == &control; });
  // The unscaled font and the DPI are both compared, so a move to another DPI makes a new font
  // even when the design is unchanged.
  if (found != window.fonts.end() && found->font == font && found->dpi == window.dpi) {
    return found->handle;
  }
  TFont scaled = font;
  scaled.Height = Scaled(font.Height, window.dpi);
  const HFONT handle = CreateGdiFont(scaled);
  if (found != window.fonts.end()) {
    // Deleted only after the new font exists, so the two handles differ and ApplyControl sees the
    // change.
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
  // One character more than the length leaves room for the terminator; the resize then cuts the
  // string to the characters copied.
  std::wstring shown(static_cast<std::size_t>(length) + 1, L'\0');
  shown.resize(static_cast<std::size_t>(GetWindowTextW(handle, shown.data(), length + 1)));
  if (shown != wide) SetWindowTextW(handle, wide.c_str());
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
  // This style breaks no lines and expands tabs, which matches how TextSize measures a label.
  return {L"STATIC", SS_LEFTNOWORDWRAP, 0};
}

}  // namespace

void CreateControls(Window& window, HINSTANCE instance) {
  int id = 1;
  for (TControl* control : window.form->Controls()) {
    const ChildClass child = ClassFor(control->ControlKind());
    // Created hidden and at unscaled bounds; ApplyControl below scales, places and shows it.
    const HWND child_handle = CreateWindowExW(
        child.extended_style, child.name, L"", WS_CHILD | child.style, control->Left(),
        control->Top(), control->Width(), control->Height(), window.handle,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
    if (child_handle == nullptr) {
      throw EWin32Error(GetLastError());
    }
    SetWindowLongPtrW(child_handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
    // The peer must be set before ApplyControl, which takes the window handle from it.
    control->SetPeer(child_handle);
    ApplyControl(window, *control);
  }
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
  // Designed values are compared, not scaled ones. FormCreated starts them at zero, so the first
  // call places the window at its monitor's scale.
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
  // The font is already scaled, so the measured size must not be scaled again; the label's
  // designed width and height go unused.
  if (control.ControlKind() == TControl::Kind::Label) {  // sized to its text
    const SIZE size = TextSize(handle, font, control.Caption());
    width = size.cx;
    height = size.cy;
  }
  SetWindowPos(handle, nullptr, Scaled(control.Left(), dpi), Scaled(control.Top(), dpi), width,
               height, SWP_NOZORDER | SWP_NOACTIVATE);
  EnableWindow(handle, control.Enabled() ? TRUE : FALSE);
  // SW_SHOWNA shows the control without activating it.
  ShowWindow(handle, control.Visible() ? SW_SHOWNA : SW_HIDE);
}

}  // namespace win32_backend

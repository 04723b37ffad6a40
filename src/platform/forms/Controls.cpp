#include "platform/forms/Controls.h"

#include <new>

#include "conversion/marks/Exception.h"
#include "platform/files/Errors.h"
#include "platform/forms/Application.h"

namespace {

DisplayBackend* Backend() { return Application != nullptr ? Application->Backend() : nullptr; }

}  // namespace

void TControl::Changed() {
  if (DisplayBackend* backend = Backend()) backend->ControlChanged(*this);
}

void TControl::SetCaption(std::string_view caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  Changed();
}

void TControl::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Changed();
}

void TControl::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Changed();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Changed();
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  Changed();
}

void TControl::SetParentFont(bool parent_font) {
  parent_font_ = parent_font;
  Changed();
}

// Memory that runs out in the handler is an error of the family as any
// other: EOutOfMemory, shown with the form's context (the record at work), so
// that the C++ library's own std::bad_alloc never reaches the user. The
// request that failed took nothing, so the box's few bytes are still there.
bool TButton::Click() {
  if (!Enabled() || !OnClick) return true;
  try {
    OnClick(this);
  } catch (const Exception& error) {
    Application->ShowException(error, Owner()->ExceptionContext(error));
    return false;
  } catch (const std::bad_alloc&) {
    const EOutOfMemory error;
    Application->ShowException(error, Owner()->ExceptionContext(error));
    return false;
  }
  return true;
}

void TMemo::SetText(std::string_view text) {
  const std::size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  ForgetFile();
  if (text_ == text) return;
  text_.assign(text);
}

void TMemo::SetText(std::string&& text) {
  const std::size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  text_ = std::move(text);
  ForgetFile();
}

TForm::TForm(std::string name) : TControl(this, Kind::Form, std::move(name)) {}

TForm::~TForm() = default;

void TForm::SetColor(TColor color) {
  color_ = color;
  Changed();
}

void TForm::Close() {
  closed_ = true;
  if (DisplayBackend* backend = Backend()) backend->CloseForm(*this);
}

void TForm::Update() {
  if (DisplayBackend* backend = Backend()) backend->UpdateWindow(*this);
}

std::string TForm::ExceptionContext(const Exception&) const { return {}; }

void TScreen::SetCursor(TCursor cursor) {
  if (cursor_ == cursor) return;
  cursor_ = cursor;
  if (DisplayBackend* backend = Backend()) backend->CursorChanged(cursor);
}

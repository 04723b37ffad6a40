#include "platform/forms/Application.h"

#include <cctype>
#include <utility>

#include "platform/files/Errors.h"
#include "platform/text/CodePage.h"

namespace {
TApplication application_instance;
TScreen screen_instance;
}  // namespace

TApplication* Application = &application_instance;
TScreen* Screen = &screen_instance;

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

void TApplication::Initialize(std::string_view program_path) {
  // Characters, not bytes: the second byte of a code page 932 character may
  // be a backslash ("表" is 0x95 0x5C) or an ASCII capital ("ア" is 0x83 0x41),
  // and is neither a separator nor a letter.
  std::size_t name_at = 0;
  for (std::size_t i = 0; i < program_path.size(); ++i) {
    const char byte = program_path[i];
    if (IsLeadByte(static_cast<unsigned char>(byte))) {
      ++i;
    } else if (byte == '/' || byte == '\\') {
      name_at = i + 1;
    }
  }
  std::string_view name = program_path.substr(name_at);
  name = name.substr(0, name.find('.'));  // "." is never a second byte
  std::string title(name);
  for (std::size_t i = 0; i < title.size(); ++i) {
    const auto byte = static_cast<unsigned char>(title[i]);
    if (IsLeadByte(byte)) {
      ++i;
    } else if (i > 0 && byte < 0x80) {
      title[i] = static_cast<char>(std::tolower(byte));
    }
  }
  title_ = std::move(title);
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
  if (backend_ != nullptr) backend_->FormCreated(*form);
  if (!main_form_) main_form_ = std::move(form);
}

void TApplication::DestroyForms() { main_form_.reset(); }

void TApplication::Run() {
  if (backend_ != nullptr && main_form_) backend_->Run(*main_form_);
}

void TApplication::ShowException(const Exception& error, std::string_view context) {
  last_error_box_ = MakeErrorBox(title_, error, context);
  if (backend_ != nullptr) backend_->ShowErrorBox(*last_error_box_);
}

void TApplication::ShowErrorBox(ErrorBox box) {
  last_error_box_ = std::move(box);
  if (backend_ != nullptr) backend_->ShowErrorBox(*last_error_box_);
}

ErrorBox MakeErrorBox(std::string_view title, const Exception& error, std::string_view context) {
  ErrorBox box;
  box.Title = std::string(title);
  box.Text = WithFullStop(error.Message());
  // The message is code page 932 but for a quoted file name, whose bytes are
  // the file system's own; each piece is converted for display as what it is.
  const std::string_view message = box.Text;
  if (error.NameLength() > 0) {
    box.DisplayText = Cp932ToUtf8(message.substr(0, error.NameOffset()));
    box.DisplayText += FileNameForDisplay(message.substr(error.NameOffset(), error.NameLength()));
    box.DisplayText += Cp932ToUtf8(message.substr(error.NameOffset() + error.NameLength()));
  } else {
    box.DisplayText = Cp932ToUtf8(message);
  }
  if (!context.empty()) {
    box.Text.append("\n").append(context);
    box.DisplayText.append("\n").append(FileNameForDisplay(context));
  }
  return box;
}

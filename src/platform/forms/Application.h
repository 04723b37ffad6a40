// The application object: it owns the main window, runs the message loop and
// shows errors that escape an event handler or start-up in the error box.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/Controls.h"
#include "platform/forms/DisplayBackend.h"

class TApplication : public TObject {
 public:
  TApplication();
  ~TApplication() override;

  // Takes the title from the program file's name (code page 932 bytes): up to
  // its first full stop, every character after the first in lower case.
  void Initialize(std::string_view program_path = {});

  // Creates a form; the first one created becomes the main form.
  template <class Form>
  Form* CreateForm() {
    auto form = std::make_unique<Form>(this);
    Form* raw = form.get();
    AdoptForm(std::move(form));
    return raw;
  }
  TForm* MainForm() const { return main_form_.get(); }
  // Destroys the main form, as the application does at exit.
  void DestroyForms();

  // Shows the main form and runs until it closes; returns at once without a
  // backend.
  void Run();

  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }

  // Shows the error box for an error; `context` is a line shown under the
  // message, empty for none.
  void ShowException(const Exception& error, std::string_view context = {});
  // Shows an error box the program made itself.
  void ShowErrorBox(ErrorBox box);
  // The box shown last, for the headless runner and tests.
  const std::optional<ErrorBox>& LastErrorBox() const { return last_error_box_; }
  void ClearLastErrorBox() { last_error_box_.reset(); }

  // Attaching a backend shows every form from then on; nullptr detaches it.
  void SetBackend(DisplayBackend* backend) { backend_ = backend; }
  DisplayBackend* Backend() const { return backend_; }

 private:
  void AdoptForm(std::unique_ptr<TForm> form);

  std::string title_;
  std::unique_ptr<TForm> main_form_;
  std::optional<ErrorBox> last_error_box_;
  DisplayBackend* backend_ = nullptr;
};

// The program's one application object and screen, as the framework gives them.
extern TApplication* Application;
extern TScreen* Screen;

// Builds the error box for an error: text by the full-stop rule, the context
// line under it, and the same in UTF-8 for display.
ErrorBox MakeErrorBox(std::string_view title, const Exception& error, std::string_view context);

#include "app/RunMainWindow.h"

#include "app/Unit1.h"
#include "conversion/Exception.h"
#include "platform/forms/Application.h"

int RunMainWindow(DisplayBackend& backend, const char* program_path, bool save_as_utf8) {
  Application->SetBackend(&backend);
  try {
    Application->Initialize(program_path);
    Application->CreateForm<TForm1>()->SaveAsUtf8 = save_as_utf8;
    Application->Run();
  } catch (const Exception& error) {
    Application->ShowException(error);
  }
  Application->SetBackend(nullptr);
  Application->DestroyForms();
  return 0;
}

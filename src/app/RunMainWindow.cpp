#include "app/RunMainWindow.h"

#include <new>

#include "app/FolderArgument.h"
#include "app/Unit1.h"
#include "conversion/marks/Exception.h"
#include "platform/files/CurrentFolder.h"
#include "platform/files/Errors.h"
#include "platform/forms/Application.h"

int RunMainWindow(DisplayBackend& backend, const char* program_path, bool save_as_utf8) {
  Application->SetBackend(&backend);
  try {
    Application->Initialize(program_path);
    TForm1* form = Application->CreateForm<TForm1>();
    form->SaveAsUtf8 = save_as_utf8;
    // A folder that cannot be listed: the box says why before the window
    // shows, which then stands as when there is nothing to convert.
    if (form->FolderReadError) {
      Application->ShowErrorBox(FolderErrorBox(
          Application->Title(), FolderNotRead(CurrentFolderName(), *form->FolderReadError)));
    }
    Application->Run();
  } catch (const Exception& error) {
    Application->ShowException(error);
  } catch (const std::bad_alloc&) {
    // Memory that ran out at start-up (a click shows its own).
    Application->ShowException(EOutOfMemory());
  }
  Application->SetBackend(nullptr);
  Application->DestroyForms();
  return 0;
}

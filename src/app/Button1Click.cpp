#include <cstring>

#include "app/OutputPaths.h"
#include "app/Unit1.h"
#include "platform/Errors.h"
#include "platform/FileIdentity.h"
#include "platform/FileSearch.h"

// The batch: every record file of the table, from the last name found to the
// first, loaded into the memo, converted, and saved under its own name into
// "NewFile". Nothing is caught here: an error leaves the click at once and
// the button shows it in the error box, with the window left as it stands
// (hourglass, status line, caption), which is the interrupted state.
void TForm1::Button1Click(TObject* /*sender*/) {
  if (Button1->Caption() == texts::kClose) {
    Close();
    return;
  }
  const int count = FileCount;
  Screen->SetCursor(crHourGlass);
  Label2->SetVisible(true);
  Label2->SetCaption(texts::kPleaseWait);
  Update();

  // An existing folder, even an empty one, yields at least its own ".". Whether
  // the creation worked shows only when the first save fails.
  {
    FileSearch search;
    TSearchRec entry;
    if (search.FindFirst(kOutputFolderSearch, faDirectory, entry) != 0) CreateFolder(kOutputFolder);
  }

  for (int slot = count - 1; slot >= 0; --slot) {
    working_slot_ = slot;
    const std::string_view name(FileNames[slot], ::strnlen(FileNames[slot], kFileNameBytes));
    Memo1->LoadFromFile(name);
    // The texts move between the memo and the workspace rather than being
    // copied, so that a large record is held as few times as it can be: the
    // loaded text into SourceText, and back into the memo either OutputText,
    // which nothing reads after this record and the next conversion starts
    // afresh, or, for a record saved as loaded, a copy of SourceText, which
    // the workspace keeps.
    SourceText = Text(Memo1->TakeText());
    if (ConvertRecord() > 0) {
      Memo1->SetText(OutputText.Release());
    } else {
      Memo1->SetText(SourceText.View());
    }
    // "NewFile" may lead back to the records' own folder (a link to it): the
    // save would then replace the record it was made from.
    const std::string output = OutputPath(name);
    if (IsSameFile(output, name)) throw EFCreateError(output);
    Memo1->SaveToFile(output);
    Memo1->Clear();
  }
  working_slot_ = -1;

  Screen->SetCursor(crDefault);
  Label2->SetCaption(texts::kDone);
  Button1->SetCaption(texts::kClose);
}

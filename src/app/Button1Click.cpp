#include <algorithm>

#include "app/OutputPaths.h"
#include "app/Unit1.h"
#include "app/Utf8Output.h"
#include "platform/files/Errors.h"
#include "platform/files/FileIdentity.h"
#include "platform/files/FileSearch.h"
#include "platform/forms/MemoFiles.h"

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
    const std::string_view name = WorkingRecord();
    FileIdentity record;
    record_in_utf8_ = false;
    if (Memo1->LoadWholeFromFile(name, &record)) {
      // A record holding a zero byte (UTF-16, or a stray zero) is no text the
      // conversion can read: it is kept whole, its bytes as they stand. For
      // UTF-8 outputs a record in UTF-16 is read into UTF-8 first, and any
      // other is saved as UTF-8 unconverted where its charset reads it.
      std::string utf8;
      NotReadAsUtf8 why;
      const Utf16Record utf16 =
          SaveAsUtf8 ? ReadUtf16Record(Memo1->Text(), utf8, why) : Utf16Record::kNotUtf16;
      if (utf16 != Utf16Record::kRead) {
        if (utf16 == Utf16Record::kNotUtf16) {
          SaveMemo(name, record);
        } else {
          Memo1->SaveToFile(OutputPath(name), record);
          if (OnSavedInOwnBytes) OnSavedInOwnBytes(name, why);
        }
        Memo1->Clear();
        if (OnRecordSaved) OnRecordSaved(name, RecordSaved::kSavedWhole);
        continue;
      }
      Memo1->SetText(std::move(utf8));
      record_in_utf8_ = true;
    }
    // The texts move between the memo and the workspace rather than being
    // copied, so that a large record is held once: the loaded text into
    // SourceText, and back into the memo either OutputText, written over
    // SourceText's storage, which nothing reads after this record and the
    // next conversion starts afresh, or, for a record saved as loaded,
    // SourceText itself, lent for the save.
    SourceText = Text(Memo1->TakeText());
    RecordSaved how = RecordSaved::kCopiedAsLoaded;
    if (ConvertWholeRecordInPlace() > 0) {
      Memo1->SetText(OutputText.Release());
      SaveMemo(name, record);
      how = ReadAsSgf ? RecordSaved::kConverted : RecordSaved::kConvertedNotSgf;
    } else {
      SaveSourceText(name, record);
      how = ReadAsSgf ? RecordSaved::kCopiedAsLoaded : RecordSaved::kCopiedNotSgf;
    }
    Memo1->Clear();
    if (OnRecordSaved) OnRecordSaved(name, how);
  }
  working_slot_ = -1;

  Screen->SetCursor(crDefault);
  Label2->SetCaption(texts::kDone);
  Button1->SetCaption(texts::kClose);
}

// Saves the memo's text into "NewFile" under the record's name. "NewFile" may
// lead back to the records' own folder (a link to it), or the output be the
// record under another name: every save spares `record`, the file the text
// was made from, and is refused before it writes anything.
void TForm1::SaveMemo(std::string_view name, const FileIdentity& record) {
  const std::string output = OutputPath(name);
  if (SaveAsUtf8) {
    // The UTF-8 text is saved beside the memo, which keeps the batch's own:
    // a record saved as loaded goes back to the workspace as it was.
    if (record_in_utf8_) {
      SaveRecordText(output, DeclaredAsUtf8(Memo1->Text()), record);
      return;
    }
    NotReadAsUtf8 why;
    if (const auto utf8 = OutputAsUtf8(Memo1->Text(), why)) {
      SaveRecordText(output, *utf8, record);
      return;
    }
    Memo1->SaveToFile(output, record);
    if (OnSavedInOwnBytes) OnSavedInOwnBytes(name, why);
    return;
  }
  Memo1->SaveToFile(output, record);
}

// A record saved as loaded: SourceText itself goes back into the memo for
// the save, not a copy, unchanged, so that the memo still knows it for its
// file's bytes, and comes back however the save ends. RestText, which views
// it, is set again on its return, since moving a short text does not keep its
// bytes in place.
void TForm1::SaveSourceText(std::string_view name, const FileIdentity& record) {
  struct GiveBack {
    TForm1& form;
    std::size_t rest;
    ~GiveBack() {
      form.SourceText = Text(form.Memo1->TakeText());
      form.RestText = form.SourceText.View().substr(std::min(rest, form.SourceText.View().size()));
    }
  };
  const auto rest = static_cast<std::size_t>(RestText.data() - SourceText.View().data());
  Memo1->GiveBackText(SourceText.Release());
  const GiveBack give_back{*this, rest};
  SaveMemo(name, record);
}

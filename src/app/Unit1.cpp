#include "app/Unit1.h"

#include <cstring>

#include "platform/files/Errors.h"
#include "platform/files/FileSearch.h"
#include "platform/text/LargeBuffers.h"

TForm1* Form1 = nullptr;

void* TForm1::operator new(std::size_t bytes) {
  void* const block = ::operator new(bytes);
  MakeResident(block, bytes);
  return block;
}

void TForm1::operator delete(void* block) noexcept { ::operator delete(block); }

namespace {

// "ＭＳ Ｐゴシック"
constexpr const char* kFormFontName = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";
constexpr const char* kLabelFontName = "Times New Roman";

}  // namespace

// The window as designed (positions and sizes at 96 pixels per inch); the
// captions "Form1", "SGF File Count :" and "Plese wait a moment ~ ~ " are
// replaced before the window first shows.
TForm1::TForm1(TApplication* /*owner*/) : TForm("Form1") {
  SetCaption("Form1");
  SetBounds(192, 107, 466, 300);
  SetFont(TFont{kFormFontName, SHIFTJIS_CHARSET, clWindowText, -12, false});
  SetColor(clBtnFace);

  Button1 = AddControl<TButton>("Button1");
  Label1 = AddControl<TLabel>("Label1");
  Label2 = AddControl<TLabel>("Label2");
  Memo1 = AddControl<TMemo>("Memo1");

  Label1->SetBounds(80, 40, 235, 36);
  Label1->SetCaption("SGF File Count :");
  Label1->SetParentFont(false);
  Label1->SetFont(TFont{kLabelFontName, ANSI_CHARSET, clGreen, -32, true});

  Label2->SetBounds(60, 120, 339, 36);
  Label2->SetCaption("Plese wait a moment ~ ~ ");
  Label2->SetParentFont(false);
  Label2->SetFont(TFont{kLabelFontName, ANSI_CHARSET, clTeal, -32, true});
  Label2->SetVisible(false);

  Button1->SetBounds(100, 200, 250, 40);
  Button1->SetCaption(texts::kMakeNewFile);
  Button1->SetParentFont(false);
  Button1->SetFont(TFont{kLabelFontName, ANSI_CHARSET, clGreen, -29, true});
  Button1->SetTabOrder(0);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };

  Memo1->SetBounds(16, 192, 50, 49);
  Memo1->SetFont(Font());
  Memo1->SetVisible(false);
  Memo1->SetTabOrder(1);

  if (Form1 == nullptr) Form1 = this;

  // The record files: every plain file here matching "*.sgf", in the order
  // the search yields them, the first 500 in the file table at full length.
  // The search goes on to the end to count those beyond them. A slot holds any
  // name either system gives (255 bytes on Linux, 259 in the ANSI code page on
  // Windows); a longer one would be counted as left out, never stored cut,
  // which would name another file.
  FileSearch search;
  TSearchRec entry;
  int found = search.FindFirst("*.sgf", faDirectory, entry);
  StartWorkspace();
  NewLargeText = NewRecordText;
  FileCount = 0;
  FilesLeftOut = 0;
  while (found == 0) {
    if ((entry.Attr & faDirectory) == 0) {
      if (FileCount < kFileSlots && entry.Name.size() < kFileNameBytes) {
        std::memcpy(FileNames[FileCount], entry.Name.data(), entry.Name.size());
        ++FileCount;
      } else {
        ++FilesLeftOut;
      }
    }
    found = search.FindNext(entry);
  }
  search.FindClose();
  // A folder that cannot be listed holds nothing the window can convert; the
  // programs tell why (RunMainWindow, the batch runner).
  if (found != kNoMoreEntries) {
    FolderReadError = SearchFailure(found);
    FileCount = 0;
    FilesLeftOut = 0;
  }

  if (FileCount == 0) {
    Button1->SetEnabled(false);
    Label2->SetCaption(texts::kNothingToConvert);
    Label2->SetVisible(true);
  }
  Label1->SetCaption(std::string(texts::kCountPrefix) + std::to_string(FileCount));
  SetCaption(texts::kTitle);
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

std::string TForm1::ExceptionContext(const Exception& error) const {
  if (working_slot_ < 0) return {};
  // Load and save errors quote the path already.
  if (dynamic_cast<const EFOpenError*>(&error) != nullptr ||
      dynamic_cast<const EFCreateError*>(&error) != nullptr) {
    return {};
  }
  return std::string(WorkingRecord());
}

std::string_view TForm1::WorkingRecord() const {
  if (working_slot_ < 0) return {};
  return {FileNames[working_slot_], ::strnlen(FileNames[working_slot_], kFileNameBytes)};
}

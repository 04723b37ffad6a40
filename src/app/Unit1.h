// The main window: its four controls, the file table and the conversion
// workspace (inherited from RecordWorkspace, so its fields and conversion
// members are the window's own), and the button's click handler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/Utf8Output.h"
#include "conversion/marks/RecordWorkspace.h"
#include "platform/forms/Application.h"
#include "platform/forms/Controls.h"

class TForm1 : public TForm, public RecordWorkspace {
 public:
  explicit TForm1(TApplication* owner);
  ~TForm1() override;

  TButton* Button1;
  TLabel* Label1;
  TLabel* Label2;
  TMemo* Memo1;
  void Button1Click(TObject* sender);

  // Record files the search found beyond the first 500, which the file table
  // has no slot for: counted at start-up, never converted.
  std::int32_t FilesLeftOut = 0;

  // Why the folder's record files could not be listed at start-up (the
  // system's reason), when they could not: the window then stands as when
  // there is nothing to convert.
  std::optional<std::string> FolderReadError;

  // How a record file of the batch was saved into "NewFile".
  enum class RecordSaved {
    kConverted,        // into tree notation, with everything it holds
    kCopiedAsLoaded,   // in tree notation already
    kConvertedNotSgf,  // no SGF text: converted by its marks alone
    kCopiedNotSgf,     // no SGF text, and saved as loaded
    kSavedWhole,       // holds a zero byte: its file's bytes as they stand
  };
  // Called after each record file's save, in the order the batch takes them
  // (the batch runner's --verbose); nothing when empty.
  std::function<void(std::string_view name, RecordSaved how)> OnRecordSaved;

  // Every output saved as UTF-8 with CA[UTF-8] in each game's root, where its
  // text can be read from the charset it declares (Utf8Output.h; --utf8);
  // otherwise, and by default, byte for byte as the batch makes it.
  bool SaveAsUtf8 = false;
  // Called, with SaveAsUtf8, for an output saved in its own bytes since its
  // text cannot be read from its charset: `why` tells the charset and the
  // offset of the first byte that begins no character of it, in the output
  // (in the record, for one saved whole).
  std::function<void(std::string_view name, const NotReadAsUtf8& why)> OnSavedInOwnBytes;

  // The record file the batch is working on, or was when an error ended it;
  // empty before the first.
  std::string_view WorkingRecord() const;

  // The name of the record file the batch is working on, under an error that
  // does not name it itself.
  std::string ExceptionContext(const Exception& error) const override;

  // The window holds the workspace's tables, about a megabyte that its
  // construction zeroes: their pages are made resident in one request rather
  // than faulted in one by one, which on a virtual machine is most of the
  // program's start-up.
  static void* operator new(std::size_t bytes);
  static void operator delete(void* block) noexcept;

 private:
  void SaveMemo(std::string_view name, const FileIdentity& record);
  void SaveSourceText(std::string_view name, const FileIdentity& record);

  // The slot of FileNames the batch is working on; -1 outside a batch.
  int working_slot_ = -1;
  // The record at work was read into UTF-8 before its conversion.
  bool record_in_utf8_ = false;
};

extern TForm1* Form1;

// The texts the window shows, as code page 932 bytes.
namespace texts {
inline constexpr const char* kTitle =
    " \x81\x75Vantrel\x81\x76\x8c\x60\x8e\xae\x82\xcc\x8a\xfb\x95\x88\x83\x66\x81\x5b\x83\x5e "
    "\x82\xf0 SGF\x83\x74\x83\x40\x83\x43\x83\x8b \x82\xc9\x95\xcf\x8a\xb7";
inline constexpr const char* kCountPrefix = "SGF File Count : ";
inline constexpr const char* kNothingToConvert = "No SGF File To Convert !";
inline constexpr const char* kPleaseWait = "Plaese wait a moment ~~ ";
inline constexpr const char* kDone = "Convert OK.  bye-bye.";
inline constexpr const char* kMakeNewFile = "Make  New  File";
inline constexpr const char* kClose = "Close";
}  // namespace texts

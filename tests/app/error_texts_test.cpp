// Every error text the program shows, as the bytes of its error box: the
// message (code page 932), the full stop the box adds, and under it the record
// file the batch stopped on where the message does not quote a path. The texts
// stand here as literal bytes and nowhere else, so that a changed message in
// the program fails this table.
//
// A row meets its error as a user would, through the window's batch on a
// folder holding one record file, r.sgf; each capacity of the workspace one
// below, at and one above its limit, where the record converts up to the limit
// and is refused with nothing saved beyond it. The two errors no small folder
// brings about are met as near to that as can be: the memo's size error from a
// load at a small capacity (tests/app/record_size_limit_test.cpp meets it at
// the real 512 MiB), the window's creation error from the exception itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "app/OutputPaths.h"
#include "app/Unit1.h"
#include "platform/files/Errors.h"
#include "platform/files/FileStream.h"
#include "platform/forms/MemoFiles.h"
#include "support/Bytes.h"
#include "support/CapacityRecords.h"
#include "support/FailingWriter.h"
#include "support/TempFolder.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// The outcome of a row whose record converts: no box, the record saved
// converted.
constexpr std::string_view kConverts = "(converted)";

#ifdef _WIN32
#define VANTREL_OUTPUT_PATH ".\\NewFile\\r.sgf"
#else
#define VANTREL_OUTPUT_PATH "./NewFile/r.sgf"
#endif

struct Case {
  std::string what;
  std::string record;                // r.sgf's text, for a row met through the batch
  void (*arrange)() = nullptr;       // after start-up, before the click
  std::string (*shown)() = nullptr;  // a row met without the batch: the box's text
  std::string_view box;              // kConverts, or the error box's text
};

// A capacity row: `shape` at `count`.
Case AtCount(const char* shape, std::string (*record)(int), int count, std::string_view box) {
  return {std::string(shape) + " " + std::to_string(count), record(count), nullptr, nullptr, box};
}

std::vector<Case> Cases() {
  constexpr std::string_view kBranches =
      "Too many lines of play: a record holds at most 150 games and variations.\nr.sgf";
  constexpr std::string_view kMoves =
      "Too many moves in one line of play: a game or variation holds at most 499 moves.\nr.sgf";
  constexpr std::string_view kComment =
      "Comment too long: a comment holds at most 9999 bytes.\nr.sgf";
  constexpr std::string_view kPool =
      "Too many comment bytes in one record: at most 214747 may stand before a comment.\nr.sgf";
  constexpr std::string_view kMoveNumber =
      "Move number too high: a variation may begin at move 2147 at most.\nr.sgf";
  return {
      AtCount("lines of play side by side", SideBySideVariations, 148, kConverts),
      AtCount("lines of play side by side", SideBySideVariations, 149, kConverts),
      AtCount("lines of play side by side", SideBySideVariations, 150, kBranches),
      AtCount("lines of play side by side", SideBySideVariations, 151, kBranches),
      AtCount("lines of play nested", NestedVariations, 148, kConverts),
      AtCount("lines of play nested", NestedVariations, 149, kConverts),
      AtCount("lines of play nested", NestedVariations, 150, kBranches),
      AtCount("games after the first", Games, 148, kConverts),
      AtCount("games after the first", Games, 149, kConverts),
      AtCount("games after the first", Games, 150, kBranches),
      AtCount("moves of the main line", MainLineOfMoves, 498, kConverts),
      AtCount("moves of the main line", MainLineOfMoves, 499, kConverts),
      AtCount("moves of the main line", MainLineOfMoves, 500, kMoves),
      AtCount("moves of a variation", VariationOfMoves, 499, kConverts),
      AtCount("moves of a variation", VariationOfMoves, 500, kMoves),
      AtCount("bytes of one comment", CommentOfLength, 9998, kConverts),
      AtCount("bytes of one comment", CommentOfLength, 9999, kConverts),
      AtCount("bytes of one comment", CommentOfLength, 10000, kComment),
      AtCount("comment bytes before a comment", CommentsAfterPool, 214746, kConverts),
      AtCount("comment bytes before a comment", CommentsAfterPool, 214747, kConverts),
      AtCount("comment bytes before a comment", CommentsAfterPool, 214748, kPool),
      // The innermost variation begins at move 1997 + the count.
      AtCount("moves before the deepest variation", DeepMoveNumber, 149, kConverts),
      AtCount("moves before the deepest variation", DeepMoveNumber, 150, kConverts),
      AtCount("moves before the deepest variation", DeepMoveNumber, 151, kMoveNumber),
      {"a move cut off by the end of the text", "(;GM[1];B[aa];W[)", nullptr, nullptr,
       // 範囲チェックエラー.\nr.sgf
       "\x94\xcd\x88\xcd\x83\x60\x83\x46\x83\x62\x83\x4e\x83\x47\x83\x89\x81\x5b.\nr.sgf"},
      {"the record file gone after start-up", "(;GM[1];B[aa];W[bb])", [] { fs::remove("r.sgf"); },
       nullptr,
       // ファイル r.sgf は開けません.
       "\x83\x74\x83\x40\x83\x43\x83\x8b r.sgf \x82\xcd\x8a\x4a\x82\xaf\x82\xdc\x82\xb9\x82\xf1."},
      {"a plain file named NewFile", "(;GM[1];B[aa];W[bb])",
       [] { WriteFile("NewFile", "a plain file"); }, nullptr,
       // ファイル ./NewFile/r.sgf を作成できません.
       "\x83\x74\x83\x40\x83\x43\x83\x8b " VANTREL_OUTPUT_PATH
       " \x82\xf0\x8d\xec\x90\xac\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1."},
      {"a disk that takes no byte", "(;GM[1];B[aa];W[bb])",
       [] {
         SetFileWriterFactory([](std::string_view path) {
           return std::make_unique<testing_support::FailingWriter>(NewSystemFileWriter(path), 0);
         });
       },
       nullptr,
       // ストリームへの書き込みエラー.\nr.sgf
       "\x83\x58\x83\x67\x83\x8a\x81\x5b\x83\x80\x82\xd6\x82\xcc\x8f\x91\x82\xab\x8d\x9e\x82\xdd"
       "\x83\x47\x83\x89\x81\x5b.\nr.sgf"},
      {"memory that runs out in the save", "(;GM[1];B[aa];W[bb])",
       [] {
         SetFileWriterFactory(
             [](std::string_view) -> std::unique_ptr<FileWriter> { throw std::bad_alloc(); });
       },
       nullptr,
       // メモリが足りません.\nr.sgf
       "\x83\x81\x83\x82\x83\x8a\x82\xaa\x91\xab\x82\xe8\x82\xdc\x82\xb9\x82\xf1.\nr.sgf"},
      {"a text over the memo's capacity (9 bytes where 8 fit)", "", nullptr,
       [] {
         WriteFile("r.sgf", "123456789");
         try {
           LoadRecordText(RecordFile("r.sgf"), 8);
         } catch (const Exception& error) {
           return MakeErrorBox("vantrel2sgf", error, {}).Text;
         }
         return std::string("(no error)");
       },
       // 文字列の大きさが メモ の制限を越えました.
       "\x95\xb6\x8e\x9a\x97\xf1\x82\xcc\x91\xe5\x82\xab\x82\xb3\x82\xaa \x83\x81\x83\x82 "
       "\x82\xcc\x90\xa7\x8c\xc0\x82\xf0\x89\x7a\x82\xa6\x82\xdc\x82\xb5\x82\xbd."},
      {"a window the system would not create (code 1400)", "", nullptr,
       [] { return MakeErrorBox("vantrel2sgf", EWin32Error(1400), {}).Text; },
       "Win32 Error.  Code: 1400."},
  };
}

// The window's batch on the current folder, r.sgf in it: the error box's
// text, or kConverts when r.sgf was saved converted.
std::string ThroughTheBatch(const Case& c) {
  WriteFile("r.sgf", c.record);
  Application->Initialize("vantrel2sgf");
  TForm1& form = *Application->CreateForm<TForm1>();
  bool converted = false;
  form.OnRecordSaved = [&converted](std::string_view name, TForm1::RecordSaved how) {
    converted = name == "r.sgf" && how == TForm1::RecordSaved::kConverted;
  };
  if (c.arrange != nullptr) c.arrange();
  const bool finished = form.Button1->Click();
  const auto& box = Application->LastErrorBox();
  std::string shown = box                       ? box->Text
                      : !finished || !converted ? std::string("(saved as loaded)")
                                                : std::string(kConverts);
  Application->DestroyForms();
  Application->ClearLastErrorBox();
  Screen->SetCursor(crDefault);
  SetFileWriterFactory(nullptr);
  return shown;
}

TEST(ErrorTextsTest, EveryErrorBoxAsItReads) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const TempFolder folder;
    EXPECT_BYTES(c.shown != nullptr ? c.shown() : ThroughTheBatch(c), c.box);
    if (c.shown == nullptr && c.box != kConverts) {
      EXPECT_FALSE(fs::exists(OutputPath("r.sgf")));  // nothing saved for a refused record
    }
  }
}

}  // namespace

// The button's batch run in fixture folders: the bytes that reach "NewFile",
// the order of the record files, the output folder, the states the window goes
// through, and the error box, which names the record file the batch stopped on
// when the error itself does not.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "app/OutputPaths.h"
#include "app/Unit1.h"
#include "conversion/marks/Exception.h"
#include "platform/files/Errors.h"
#include "platform/files/FileStream.h"
#include "support/Bytes.h"
#include "support/FailingWriter.h"
#include "support/TempFolder.h"

namespace {

using namespace std::string_literals;
using testing_support::FolderListing;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;
namespace fs = std::filesystem;

std::string Quoted(std::string_view message_template, std::string_view path) {
  std::string message(message_template);
  message.replace(message.find("%s"), 2, path);
  return message;
}

// Records the one repaint the batch asks for, with what it would show.
class RecordingBackend : public DisplayBackend {
 public:
  void FormCreated(TForm&) override {}
  void ControlChanged(TControl&) override {}
  void UpdateWindow(TForm& form) override {
    const auto& window = static_cast<TForm1&>(form);
    ++updates;
    status_at_update = window.Label2->Visible() ? window.Label2->Caption() : "(hidden)";
    cursor_at_update = Screen->Cursor();
    output_folder_at_update = fs::exists("NewFile");
  }
  void CursorChanged(TCursor) override {}
  void ShowErrorBox(const ErrorBox&) override { ++error_boxes; }
  void Run(TForm&) override {}
  void CloseForm(TForm&) override {}

  int updates = 0;
  int error_boxes = 0;
  std::string status_at_update;
  TCursor cursor_at_update = crDefault;
  bool output_folder_at_update = false;
};

class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen->SetCursor(crDefault);
    Application->ClearLastErrorBox();
  }
  void TearDown() override {
    Application->SetBackend(nullptr);
    Application->DestroyForms();
    Application->ClearLastErrorBox();
    Screen->SetCursor(crDefault);
    SetFileWriterFactory(nullptr);
  }

  TForm1& Start() {
    Application->Initialize("vantrel2sgf");
    return *Application->CreateForm<TForm1>();
  }

  static void ExpectDone(const TForm1& form) {
    EXPECT_FALSE(Application->LastErrorBox().has_value());
    EXPECT_EQ(form.Label2->Caption(), texts::kDone);
    EXPECT_TRUE(form.Label2->Visible());
    EXPECT_EQ(form.Button1->Caption(), texts::kClose);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_TRUE(form.Memo1->Text().empty());
    EXPECT_FALSE(form.Closed());
  }
  static void ExpectInterrupted(const TForm1& form, std::string_view box_text) {
    ASSERT_TRUE(Application->LastErrorBox().has_value());
    EXPECT_BYTES(Application->LastErrorBox()->Text, box_text);
    EXPECT_EQ(form.Label2->Caption(), texts::kPleaseWait);
    EXPECT_EQ(form.Button1->Caption(), texts::kMakeNewFile);
    EXPECT_TRUE(form.Button1->Enabled());
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    EXPECT_FALSE(form.Closed());
  }
  // The slots' names from the last to the first: the order of the batch.
  static std::vector<std::string> BatchOrder(const TForm1& form) {
    std::vector<std::string> names;
    for (int slot = form.FileCount - 1; slot >= 0; --slot) names.emplace_back(form.FileNames[slot]);
    return names;
  }

  TempFolder folder_;
};

// Input bytes beside the bytes the output file must hold.
const struct {
  const char* name;
  std::string in;
  std::string out;
} kRecords[] = {
    {"variation.sgf", "(;GM[1];B[pd];W[dd](;B[dp];W[pp]);B[pp];W[dp])"s,
     "(;GM[1];B[pd];W[dd]\r\n(;B[pp];W[dp])\r\n(;B[dp];W[pp])\r\n)"s},
    {"line-feeds.sgf", "(;GM[1]SZ[19]PB[Black]PW[White];B[pd]C[opening];W[dp];B[qp])\n"s,
     "(;GM[1]SZ[19]PB[Black]PW[White];B[pd]C[opening];W[dp];B[qp])"s},
    {"two-games.sgf", "(;GM[1];B[aa](;W[ab]);W[bb])\r\n(;GM[1];W[cc];B[dd])"s,
     "(;GM[1];B[aa]\r\n(;W[bb])\r\n(;W[ab])\r\n)\r\n\r\n(;GM[1];W[cc];B[dd])"s},
    {"shift-jis.sgf", "(;GM[1];B[aa]C[\x83\x5C\x95\x5C];W[bb])"s,
     "(;GM[1];B[aa]C[\x83\x5C\x95\x5C];W[bb])"s},
    // Saved as loaded: tree notation (once its line breaks are CR LF), no
    // second ";", nothing at all.
    {"tree.sgf", "(;GM[1]\n(;B[aa])\n(;B[bb])\n)\n"s, "(;GM[1]\r\n(;B[aa])\r\n(;B[bb])\r\n)\r\n"s},
    {"single-node.sgf", "(;GM[1]C[x])\r"s, "(;GM[1]C[x])\r\n"s},
    {"empty.sgf", ""s, ""s},
    // A zero byte: the file's bytes whole, neither cut nor converted.
    {"zero.sgf", "(;GM[1]\0;B[aa];W[bb]\n)"s, "(;GM[1]\0;B[aa];W[bb]\n)"s},
    {"tabs.sgf", "no marks\there  \r\n\x82\n"s, "no marks\there  \r\n\x82\n"s},
};

TEST_F(BatchTest, EveryRecordIsSavedIntoNewFile) {
  for (const auto& record : kRecords) WriteFile(record.name, record.in);
  TForm1& form = Start();
  // Added after start-up: not in the table, so not converted.
  WriteFile("late.sgf", "(;GM[1];B[aa];W[bb])");

  EXPECT_TRUE(form.Button1->Click());
  ExpectDone(form);
  std::set<std::string> expected_names;
  for (const auto& record : kRecords) {
    SCOPED_TRACE(record.name);
    EXPECT_BYTES(ReadFile(fs::path("NewFile") / record.name), record.out);
    EXPECT_BYTES(ReadFile(record.name), record.in);  // record files are only read
    expected_names.insert(record.name);
  }
  EXPECT_EQ(FolderListing("NewFile"), expected_names);
}

TEST_F(BatchTest, StatusShowsOnceBeforeTheWork) {
  WriteFile("a.sgf", "(;GM[1];B[aa];W[bb])");
  WriteFile("b.sgf", "(;GM[1];B[aa];W[bb])");
  TForm1& form = Start();
  RecordingBackend backend;
  Application->SetBackend(&backend);
  EXPECT_TRUE(form.Button1->Click());
  EXPECT_EQ(backend.updates, 1);
  EXPECT_EQ(backend.status_at_update, texts::kPleaseWait);
  EXPECT_EQ(backend.cursor_at_update, crHourGlass);
  EXPECT_FALSE(backend.output_folder_at_update);
  EXPECT_EQ(backend.error_boxes, 0);
}

// A record file gone after start-up stops the batch: those after it in the
// table (converted before it) are in "NewFile", those before it are not. A
// second click runs the whole table again; a click on "Close" closes.
TEST_F(BatchTest, FromTheLastNameToTheFirstAndAgainAfterAnError) {
  for (const char* name : {"a.sgf", "b.sgf", "c.sgf", "d.sgf", "e.sgf"}) {
    WriteFile(name, "(;GM[1];B[aa];W[bb])");
  }
  TForm1& form = Start();
  const std::vector<std::string> order = BatchOrder(form);
  ASSERT_EQ(order.size(), 5u);
  const std::string gone = order[2];
  fs::remove(gone);

  EXPECT_FALSE(form.Button1->Click());
  // The load error quotes the name already: no second line.
  ExpectInterrupted(form, WithFullStop(Quoted(EFOpenError::kTemplate, gone)));
  EXPECT_EQ(FolderListing("NewFile"), (std::set<std::string>{order[0], order[1]}));

  WriteFile(gone, "(;GM[1];B[aa];W[bb])");
  Application->ClearLastErrorBox();
  EXPECT_TRUE(form.Button1->Click());
  ExpectDone(form);
  EXPECT_EQ(FolderListing("NewFile"), std::set<std::string>(order.begin(), order.end()));

  // Only the caption the batch sets closes, compared byte for byte.
  form.Button1->SetCaption("close");
  EXPECT_TRUE(form.Button1->Click());
  EXPECT_FALSE(form.Closed());
  EXPECT_EQ(form.Button1->Caption(), texts::kClose);
  EXPECT_TRUE(form.Button1->Click());
  EXPECT_TRUE(form.Closed());
}

// The conversion's errors do not name the file: the box names it on a line of
// its own.
TEST_F(BatchTest, AConversionErrorNamesTheRecordFile) {
  WriteFile("cut-short.sgf", "(;GM[1];B[aa];W[)");
  TForm1& form = Start();
  EXPECT_FALSE(form.Button1->Click());
  ExpectInterrupted(form, WithFullStop(ERangeError::kMessage) + "\ncut-short.sgf");
  EXPECT_EQ(Application->LastErrorBox()->DisplayText, "範囲チェックエラー.\ncut-short.sgf");
  EXPECT_TRUE(FolderListing("NewFile").empty());
}

TEST_F(BatchTest, AFailedSaveNamesTheRecordFileAndKeepsTheOldOutput) {
  WriteFile("r.sgf", "(;GM[1];B[aa];W[bb])");
  fs::create_directory("NewFile");
  WriteFile("NewFile/r.sgf", "the earlier output");
  TForm1& form = Start();
  // A disk that takes 5 bytes and no more.
  SetFileWriterFactory([](std::string_view path) {
    return std::make_unique<testing_support::FailingWriter>(NewSystemFileWriter(path), 5);
  });

  EXPECT_FALSE(form.Button1->Click());
  ExpectInterrupted(form, WithFullStop(EWriteError::kMessage) + "\nr.sgf");
  EXPECT_BYTES(ReadFile("NewFile/r.sgf"), "the earlier output");
  EXPECT_EQ(FolderListing("NewFile"), (std::set<std::string>{"r.sgf"}));
}

// A record saved as loaded is saved from the workspace's own text, lent to
// the memo for the save and given back after it, also when the save fails;
// the views into it are set again (a short text moves its bytes).
TEST_F(BatchTest, ARecordSavedAsLoadedIsLentToTheMemoNotCopied) {
  for (const std::string& text : {"(;GM[1]C[x])"s, "(;GM[1]\r\n(;B[aa])\r\n(;B[bb])\r\n)"s}) {
    for (const bool fails : {false, true}) {
      SCOPED_TRACE(text + (fails ? " (the save fails)" : ""));
      WriteFile("r.sgf", text);
      TForm1& form = Start();
      bool lent = false;
      SetFileWriterFactory(
          [&form, &lent, fails](std::string_view path) -> std::unique_ptr<FileWriter> {
            lent = form.SourceText.Empty() && !form.Memo1->Text().empty();
            if (fails) throw EFCreateError(path);
            return NewSystemFileWriter(path);
          });
      EXPECT_EQ(form.Button1->Click(), !fails);
      EXPECT_TRUE(lent);
      EXPECT_BYTES(form.SourceText.View(), text);
      EXPECT_TRUE(form.Memo1->Text().empty());
      const std::string_view source = form.SourceText.View();
      EXPECT_TRUE(form.RestText.data() >= source.data() &&
                  form.RestText.data() + form.RestText.size() == source.data() + source.size());
      if (!fails) {
        EXPECT_BYTES(ReadFile("NewFile/r.sgf"), text);
      }
      TearDown();
      SetUp();
    }
  }
}

TEST_F(BatchTest, OutputFolderPresentOrCreated) {
  WriteFile("r.sgf", "(;GM[1];B[aa];W[bb])");
  {
    TForm1& form = Start();
    EXPECT_TRUE(form.Button1->Click());
    EXPECT_TRUE(fs::is_directory("NewFile"));
    Application->DestroyForms();
  }
  // Present, with an older output of the same name and another file.
  WriteFile("NewFile/r.sgf", "older output, longer than the new one");
  WriteFile("NewFile/other.sgf", "kept");
  TForm1& form = Start();
  EXPECT_TRUE(form.Button1->Click());
  ExpectDone(form);
  EXPECT_BYTES(ReadFile("NewFile/r.sgf"), "(;GM[1];B[aa];W[bb])");
  EXPECT_BYTES(ReadFile("NewFile/other.sgf"), "kept");
}

TEST_F(BatchTest, OutputFolderNameTakenByAPlainFile) {
  WriteFile("r.sgf", "(;GM[1];B[aa];W[bb])");
  WriteFile("NewFile", "a plain file");
  TForm1& form = Start();
  EXPECT_FALSE(form.Button1->Click());
  // The message quotes the output path as the batch spells it.
  const std::string path = OutputPath("r.sgf");
#ifndef _WIN32
  EXPECT_EQ(path, "./NewFile/r.sgf");
#endif
  ExpectInterrupted(form, WithFullStop(Quoted(EFCreateError::kTemplate, path)));
  EXPECT_EQ(Application->LastErrorBox()->DisplayText, "ファイル " + path + " を作成できません.");
  EXPECT_BYTES(ReadFile("NewFile"), "a plain file");
  EXPECT_EQ(FolderListing("."), (std::set<std::string>{"r.sgf", "NewFile"}));
}

// "NewFile" that leads back to the records' own folder, or an output that is
// the record itself under another name: the save is refused before it writes
// anything, and every record keeps its bytes, whichever way the record is
// saved (converted, saved as loaded, as UTF-8, in its own bytes under --utf8).
TEST_F(BatchTest, AnOutputThatIsTheRecordItselfIsRefused) {
  const struct {
    const char* name;
    std::string record;
    bool utf8;
  } routes[] = {
      {"converted", "(;GM[1];B[pd];W[dd](;B[dp];W[pp]);B[pp];W[dp])", false},
      {"saved as loaded", "(;GM[1];B[pd](;W[dd])(;W[dp]))", false},
      {"converted, as UTF-8", "(;GM[1]C[\x82\xA0];B[pd];W[dd](;B[dp];W[pp]);B[pp])", true},
      {"saved in its own bytes under --utf8", "(;GM[1]C[\xFF];B[pd](;W[dd])(;W[dp]))", true},
  };
  const struct {
    const char* name;
    void (*arrange)();
  } cases[] = {
      {"a hard link of the record in NewFile",
       [] {
         fs::create_directory("NewFile");
         fs::create_hard_link("r.sgf", "NewFile/r.sgf");
       }},
#ifndef _WIN32
      // Windows makes these links only as junctions or with a privilege, and
      // Wine not at all: scripts/windows-test.sh makes them on the Linux side
      // and runs the Windows batch runner on them.
      {"NewFile a link to the records' folder",
       [] { fs::create_directory_symlink(".", "NewFile"); }},
      {"NewFile a link by absolute path",
       [] { fs::create_directory_symlink(fs::current_path(), "NewFile"); }},
      {"the record a link to its own output",
       [] {
         fs::create_directory("NewFile");
         fs::rename("r.sgf", "NewFile/r.sgf");
         fs::create_symlink("NewFile/r.sgf", "r.sgf");
       }},
#endif
  };
  for (const auto& route : routes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(route.name) + ", " + c.name);
      const TempFolder folder;
      WriteFile("r.sgf", route.record);
      c.arrange();
      const std::set<std::string> before = FolderListing("NewFile");
      TForm1& form = Start();
      form.SaveAsUtf8 = route.utf8;
      EXPECT_FALSE(form.Button1->Click());
      ExpectInterrupted(form, WithFullStop(Quoted(EFCreateError::kTemplate, OutputPath("r.sgf"))));
      EXPECT_BYTES(ReadFile("r.sgf"), route.record);
      EXPECT_EQ(FolderListing("NewFile"), before);
      Application->DestroyForms();
      Application->ClearLastErrorBox();
      Screen->SetCursor(crDefault);
    }
  }
}

}  // namespace

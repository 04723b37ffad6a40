// Memory that runs out during a record's save, met through the window's batch
// at the file stream's seam: the batch stops at that record as at any other
// error, the error box says EOutOfMemory's message and names the record file,
// the records saved before it stay saved, nothing of it is left in "NewFile"
// but its earlier output, and the next click runs the whole batch again.
// (tests/app/out_of_memory_runner_test.cpp meets it in a record's load, with
// the batch runner under a small address-space limit.)
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/OutputPaths.h"
#include "app/Unit1.h"
#include "platform/files/Errors.h"
#include "platform/files/FileStream.h"
#include "support/Bytes.h"
#include "support/TempFolder.h"

namespace {

using namespace std::string_literals;
using testing_support::FolderListing;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// Passes `budget` bytes on to the system's writer, then runs out of memory.
class ExhaustingWriter : public FileWriter {
 public:
  ExhaustingWriter(std::unique_ptr<FileWriter> inner, std::size_t budget)
      : inner_(std::move(inner)), budget_(budget) {}
  std::size_t Write(std::string_view bytes) override {
    if (bytes.size() > budget_) {
      inner_->Write(bytes.substr(0, budget_));
      throw std::bad_alloc();
    }
    budget_ -= bytes.size();
    return inner_->Write(bytes);
  }
  void Commit() override { inner_->Commit(); }

 private:
  std::unique_ptr<FileWriter> inner_;
  std::size_t budget_;
};

// Each way a record is saved, with the output it must have.
const struct {
  const char* name;
  std::string record;
  bool utf8;
  std::string output;
} kRoutes[] = {
    {"converted", "(;GM[1];B[pd];W[dd](;B[dp];W[pp]);B[pp];W[dp])"s, false,
     "(;GM[1];B[pd];W[dd]\r\n(;B[pp];W[dp])\r\n(;B[dp];W[pp])\r\n)"s},
    {"saved as loaded", "(;GM[1];B[pd](;W[dd])(;W[dp]))"s, false,
     "(;GM[1];B[pd](;W[dd])(;W[dp]))"s},
    {"saved as UTF-8", "(;GM[1]C[\x95\x5C];B[aa];W[bb])"s, true,
     "(;CA[UTF-8]GM[1]C[\xE8\xA1\xA8];B[aa];W[bb])"s},
    {"saved whole (a zero byte)", "(;GM[1]\0;B[aa])"s, false, "(;GM[1]\0;B[aa])"s},
};

// Where in the save memory runs out.
constexpr std::size_t kAtOpening = std::string_view::npos;
const struct {
  const char* name;
  std::size_t budget;  // bytes written before; kAtOpening: the writer is never made
} kWhere[] = {
    {"as the save opens", kAtOpening},
    {"at the first byte", 0},
    {"after five bytes", 5},
};

class OutOfMemoryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Application->DestroyForms();
    Application->ClearLastErrorBox();
    Screen->SetCursor(crDefault);
    SetFileWriterFactory(nullptr);
  }
};

TEST_F(OutOfMemoryTest, ASaveThatRunsOutStopsTheBatchAtItsRecordAndNamesIt) {
  for (const auto& route : kRoutes) {
    for (const auto& where : kWhere) {
      SCOPED_TRACE(std::string(route.name) + ", " + where.name);
      const TempFolder folder;
      WriteFile("a.sgf", route.record);
      WriteFile("b.sgf", route.record);
      std::filesystem::create_directory("NewFile");
      Application->Initialize("vantrel2sgf");
      TForm1& form = *Application->CreateForm<TForm1>();
      form.SaveAsUtf8 = route.utf8;
      // The batch takes the table from its last slot: the first record saves,
      // the second runs out.
      ASSERT_EQ(form.FileCount, 2);
      const std::string first = form.FileNames[1];
      const std::string second = form.FileNames[0];
      WriteFile(OutputPath(second), "the earlier output");
      const std::size_t budget = where.budget;
      SetFileWriterFactory([second, budget](std::string_view path) -> std::unique_ptr<FileWriter> {
        if (path != OutputPath(second)) return NewSystemFileWriter(path);
        if (budget == kAtOpening) throw std::bad_alloc();
        return std::make_unique<ExhaustingWriter>(NewSystemFileWriter(path), budget);
      });

      EXPECT_FALSE(form.Button1->Click());
      ASSERT_TRUE(Application->LastErrorBox().has_value());
      EXPECT_BYTES(Application->LastErrorBox()->Text,
                   WithFullStop(EOutOfMemory::kMessage) + "\n" + second);
      EXPECT_EQ(Application->LastErrorBox()->DisplayText, "メモリが足りません.\n" + second);
      EXPECT_EQ(form.Label2->Caption(), texts::kPleaseWait);
      EXPECT_EQ(form.Button1->Caption(), texts::kMakeNewFile);
      EXPECT_EQ(Screen->Cursor(), crHourGlass);
      EXPECT_BYTES(ReadFile(OutputPath(first)), route.output);
      EXPECT_BYTES(ReadFile(OutputPath(second)), "the earlier output");
      EXPECT_EQ(FolderListing("NewFile"), (std::set<std::string>{first, second}));
      EXPECT_BYTES(ReadFile(second), route.record);

      // Another click, with memory to spare, runs the whole batch again.
      SetFileWriterFactory(nullptr);
      Application->ClearLastErrorBox();
      EXPECT_TRUE(form.Button1->Click());
      EXPECT_FALSE(Application->LastErrorBox().has_value());
      EXPECT_EQ(form.Label2->Caption(), texts::kDone);
      EXPECT_BYTES(ReadFile(OutputPath(first)), route.output);
      EXPECT_BYTES(ReadFile(OutputPath(second)), route.output);
      TearDown();
    }
  }
}

}  // namespace

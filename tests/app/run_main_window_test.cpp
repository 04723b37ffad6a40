// The window programs' run, with a backend that plays the user: what shows in
// which order, and the status the program ends with.
#include "app/RunMainWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "platform/forms/Application.h"
#include "support/TempFolder.h"
#ifndef _WIN32
#include <sys/stat.h>

#include "support/WithoutReadRights.h"
#endif

namespace {

using testing_support::TempFolder;
using testing_support::WriteFile;
namespace fs = std::filesystem;

// Notes each error box and the window as it first shows; once shown, the
// user clicks "Make  New  File", then "Close".
class ClickingBackend : public DisplayBackend {
 public:
  void FormCreated(TForm&) override {}
  void ControlChanged(TControl&) override {}
  void UpdateWindow(TForm&) override {}
  void CursorChanged(TCursor) override {}
  void ShowErrorBox(const ErrorBox& box) override { seen.push_back("box: " + box.DisplayText); }
  void Run(TForm& form) override {
    auto& window = static_cast<TForm1&>(form);
    seen.push_back("window: " + window.Label1->Caption() + " / " +
                   (window.Label2->Visible() ? window.Label2->Caption() : "-"));
    if (window.Button1->Enabled()) {
      window.Button1->Click();
      window.Button1->Click();
    }
    seen.push_back(window.Closed() ? "closed" : "left open");
  }
  void CloseForm(TForm&) override {}

  std::vector<std::string> seen;
};

TEST(RunMainWindowTest, ConvertedAndClosedEndsWithStatus0) {
  const TempFolder folder;
  WriteFile("r.sgf", "(;GM[1];B[aa](;W[bb]);W[cc])");
  ClickingBackend backend;
  EXPECT_EQ(RunMainWindow(backend, "vantrel2sgf"), 0);
  EXPECT_EQ(backend.seen, (std::vector<std::string>{"window: SGF File Count : 1 / -", "closed"}));
  EXPECT_TRUE(fs::exists("NewFile/r.sgf"));
}

#ifndef _WIN32
// A folder that cannot be listed (no read right, as another user meets it):
// the error box says which and why before the window shows, which then
// stands as when there is nothing to convert.
TEST(RunMainWindowTest, AFolderThatCannotBeReadIsToldThenNothingToConvert) {
  const TempFolder folder;
  WriteFile("r.sgf", "(;GM[1];B[aa])");
  ASSERT_EQ(chmod(".", 0311), 0);
  ClickingBackend backend;
  int status = -1;
  {
    const testing_support::WithoutReadRights rights;
    status = RunMainWindow(backend, "vantrel2sgf");
  }
  ASSERT_EQ(chmod(".", 0755), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(backend.seen,
            (std::vector<std::string>{"box: The folder \"" + fs::current_path().string() +
                                          "\" cannot be read (Permission denied): no record "
                                          "file in it can be counted.",
                                      "window: SGF File Count : 0 / No SGF File To Convert !",
                                      "left open"}));
  ASSERT_TRUE(Application->LastErrorBox().has_value());
  EXPECT_EQ(Application->LastErrorBox()->Title, "vantrel2sgf");
  EXPECT_FALSE(fs::exists("NewFile"));
}
#endif

}  // namespace

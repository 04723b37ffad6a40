#include "platform/forms/Controls.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "platform/files/Errors.h"
#include "platform/forms/Application.h"

namespace {

// Records what a display backend is told.
class RecordingBackend : public DisplayBackend {
 public:
  void FormCreated(TForm& form) override { events.push_back("created " + form.Name()); }
  void ControlChanged(TControl& control) override { events.push_back("changed " + control.Name()); }
  void UpdateWindow(TForm& form) override { events.push_back("update " + form.Name()); }
  void CursorChanged(TCursor cursor) override {
    events.push_back("cursor " + std::to_string(cursor));
  }
  void ShowErrorBox(const ErrorBox& box) override { events.push_back("box " + box.Text); }
  void Run(TForm& form) override { events.push_back("run " + form.Name()); }
  void CloseForm(TForm& form) override { events.push_back("close " + form.Name()); }
  std::vector<std::string> events;
};

class TestForm : public TForm {
 public:
  explicit TestForm(TApplication*) : TForm("TestForm") { Button = AddControl<TButton>("Button"); }
  std::string ExceptionContext(const Exception& error) const override {
    context_asked_for = error.Message();
    return "context";
  }
  TButton* Button;
  // The message of the error the context was last asked for.
  mutable std::string context_asked_for;
};

class ControlsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Application->SetBackend(nullptr);
    Application->DestroyForms();
    Application->ClearLastErrorBox();
    Screen->SetCursor(crDefault);
  }
};

TEST_F(ControlsTest, ClickDispatchShowsAnEscapingErrorInTheBox) {
  Application->Initialize("/usr/bin/vantrel2sgf-batch");
  auto* form = Application->CreateForm<TestForm>();
  int clicks = 0;
  form->Button->OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, form->Button);
    ++clicks;
    throw EWriteError();
  };
  EXPECT_FALSE(form->Button->Click());
  EXPECT_EQ(clicks, 1);
  ASSERT_TRUE(Application->LastErrorBox().has_value());
  EXPECT_EQ(Application->LastErrorBox()->Title, "vantrel2sgf-batch");
  EXPECT_EQ(Application->LastErrorBox()->Text, EWriteError().Message() + ".\ncontext");
}

// Memory that runs out in the handler is shown as EOutOfMemory, with the
// form's context, in the box and to the backend: the C++ library's own
// exception never leaves the click.
TEST_F(ControlsTest, ClickDispatchShowsMemoryThatRanOutAsEOutOfMemory) {
  const struct {
    const char* what;
    void (*raise)();
  } cases[] = {
      {"std::bad_alloc", [] { throw std::bad_alloc(); }},
      {"std::bad_array_new_length", [] { throw std::bad_array_new_length(); }},
  };
  // "メモリが足りません" and the full stop the box adds.
  const std::string message =
      "\x83\x81\x83\x82\x83\x8a\x82\xaa\x91\xab\x82\xe8\x82\xdc\x82\xb9\x82\xf1";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingBackend backend;
    Application->SetBackend(&backend);
    Application->Initialize("/usr/bin/vantrel2sgf-batch");
    auto* form = Application->CreateForm<TestForm>();
    form->Button->OnClick = [&c](TObject*) { c.raise(); };
    bool finished = true;
    EXPECT_NO_THROW(finished = form->Button->Click());
    EXPECT_FALSE(finished);
    EXPECT_EQ(form->context_asked_for, message);
    ASSERT_TRUE(Application->LastErrorBox().has_value());
    EXPECT_EQ(Application->LastErrorBox()->Title, "vantrel2sgf-batch");
    EXPECT_EQ(Application->LastErrorBox()->Text, message + ".\ncontext");
    EXPECT_EQ(Application->LastErrorBox()->DisplayText, "メモリが足りません.\ncontext");
    EXPECT_EQ(backend.events.back(), "box " + message + ".\ncontext");
    TearDown();
  }
}

TEST_F(ControlsTest, DisabledButtonIgnoresClicks) {
  auto* form = Application->CreateForm<TestForm>();
  int clicks = 0;
  form->Button->OnClick = [&](TObject*) { ++clicks; };
  form->Button->SetEnabled(false);
  EXPECT_TRUE(form->Button->Click());
  EXPECT_EQ(clicks, 0);
}

TEST_F(ControlsTest, BackendIsToldOfEveryChange) {
  RecordingBackend backend;
  Application->SetBackend(&backend);
  auto* form = Application->CreateForm<TestForm>();
  form->Button->SetCaption("Close");
  form->Button->SetCaption("Close");  // unchanged: no event
  Screen->SetCursor(crHourGlass);
  form->Update();
  Application->Run();
  form->Close();
  const std::vector<std::string> expected = {"created TestForm", "changed Button",
                                             "cursor -11",       "update TestForm",
                                             "run TestForm",     "close TestForm"};
  EXPECT_EQ(backend.events, expected);
  EXPECT_TRUE(form->Closed());
}

TEST_F(ControlsTest, TitleFromProgramFileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/x/vantrel2sgf", "vantrel2sgf"},
      {"C:\\Tools\\VANTREL2SGF.EXE", "Vantrel2sgf"},
      {"Project1.exe", "Project1"},
      {"a.b.c", "a"},
      // Code page 932: アプリ's second bytes 0x41 ("A") and 0x8A stay.
      {"\x83\x41\x83\x76\x83\x8aX.EXE", "\x83\x41\x83\x76\x83\x8ax"},
      // 表 (0x95 0x5C) in a folder's name and in the program's.
      {"C:\\\x95\x5c\\\x8a\xfb\x95\x88\x95\x5c.exe", "\x8a\xfb\x95\x88\x95\x5c"},
  };
  for (const auto& [path, title] : cases) {
    Application->Initialize(path);
    EXPECT_EQ(Application->Title(), title);
  }
}

TEST_F(ControlsTest, MemoKeepsTextUpToFirstZeroByte) {
  auto* form = Application->CreateForm<TestForm>();
  (void)form;
  TMemo memo(nullptr, "Memo");
  memo.SetText(std::string_view("ab\0cd", 5));
  EXPECT_EQ(memo.Text(), "ab");
  memo.SetText(std::string("x\r\ny"));
  EXPECT_EQ(memo.Text(), "x\r\ny");
  memo.Clear();
  EXPECT_EQ(memo.Text(), "");
}

}  // namespace

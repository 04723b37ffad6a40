// The click with real widgets: ready, converting, done and closing; an error
// that shows the box and leaves the window interrupted; the message loop's end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "conversion/marks/Exception.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;
using window_testing::BoxCloser;
using window_testing::BoxSeen;
using window_testing::U;
using window_testing::WindowFixture;

// The pointer the application shows over its windows now.
Qt::CursorShape Pointer() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor != nullptr ? cursor->shape() : Qt::ArrowCursor;
}

// What a widget looked like each time it painted.
class PaintWatch : public QObject {
 public:
  struct Paint {
    QString text;
    Qt::CursorShape pointer;
    bool output_folder;  // whether "NewFile" existed yet
  };
  explicit PaintWatch(QLabel& label) : label_(label) { label_.installEventFilter(this); }
  std::vector<Paint> paints;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &label_ && event->type() == QEvent::Paint) {
      paints.push_back({label_.text(), Pointer(), fs::exists("NewFile")});
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QLabel& label_;
};

class ClickTest : public WindowFixture {
 protected:
  void Click(TForm1& form) { QTest::mouseClick(&W<QPushButton>(*form.Button1), Qt::LeftButton); }
};

TEST_F(ClickTest, ReadyConvertingDoneClose) {
  WriteFile("a.sgf", "(;GM[1];B[aa](;W[bb]);W[cc])");
  WriteFile("b.sgf", "(;GM[1];B[dd])");
  TForm1& form = Start();
  auto& label2 = W<QLabel>(*form.Label2);
  auto& button = W<QPushButton>(*form.Button1);
  QApplication::processEvents();
  PaintWatch watch(label2);

  Click(form);
  // The status line was painted once, at once, with the hourglass up and
  // before any work; nothing else painted it while the batch ran. Once it
  // ended, the paints that waited may show the done state.
  ASSERT_GE(watch.paints.size(), 1u);
  EXPECT_EQ(watch.paints[0].text, "Plaese wait a moment ~~ ");
  EXPECT_EQ(watch.paints[0].pointer, Qt::WaitCursor);
  EXPECT_FALSE(watch.paints[0].output_folder);
  for (std::size_t i = 1; i < watch.paints.size(); ++i) {
    EXPECT_EQ(watch.paints[i].text, "Convert OK.  bye-bye.") << "paint " << i;
    EXPECT_EQ(watch.paints[i].pointer, Qt::ArrowCursor) << "paint " << i;
  }

  // Done.
  EXPECT_FALSE(label2.isHidden());
  EXPECT_EQ(label2.text(), "Convert OK.  bye-bye.");
  EXPECT_EQ(label2.size(), label2.sizeHint());
  EXPECT_EQ(button.text(), "Close");
  EXPECT_TRUE(button.isEnabled());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(fs::is_regular_file("NewFile/a.sgf"));
  EXPECT_TRUE(fs::is_regular_file("NewFile/b.sgf"));
  EXPECT_FALSE(Application->LastErrorBox().has_value());

  Click(form);
  EXPECT_TRUE(form.Closed());
  EXPECT_TRUE(W<QWidget>(form).isHidden());
}

TEST_F(ClickTest, DeletedRecordShowsTheBoxAndInterrupts) {
  // A name that would be markup if the box took it for rich text.
  WriteFile("<b>gone.sgf", "(;B[aa])");
  TForm1& form = Start();
  ASSERT_EQ(form.FileCount, 1);
  fs::remove("<b>gone.sgf");

  BoxSeen seen;
  {
    BoxCloser closer(seen);
    Click(form);
  }
  ASSERT_EQ(seen.count, 1);
  EXPECT_EQ(seen.title, "vantrel2sgf");
  EXPECT_EQ(seen.text, U("ファイル <b>gone.sgf は開けません."));
  EXPECT_EQ(seen.format, Qt::PlainText);
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.buttons, QMessageBox::Ok);
  EXPECT_EQ(seen.modality, Qt::ApplicationModal);
  EXPECT_EQ(seen.parent, &W<QWidget>(form));
  EXPECT_EQ(seen.cursor, Qt::ArrowCursor);

  // Interrupted: the status line stays, the hourglass too, and the button
  // takes another click.
  auto& label2 = W<QLabel>(*form.Label2);
  auto& button = W<QPushButton>(*form.Button1);
  EXPECT_FALSE(label2.isHidden());
  EXPECT_EQ(label2.text(), "Plaese wait a moment ~~ ");
  EXPECT_EQ(button.text(), "Make  New  File");
  EXPECT_TRUE(button.isEnabled());
  EXPECT_EQ(Pointer(), Qt::WaitCursor);
  EXPECT_FALSE(form.Closed());
  EXPECT_TRUE(W<QWidget>(form).isVisible());

  // The record is back: a click converts it and ends in done.
  WriteFile("<b>gone.sgf", "(;B[aa])");
  Click(form);
  EXPECT_EQ(label2.text(), "Convert OK.  bye-bye.");
  EXPECT_EQ(button.text(), "Close");
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(ReadFile("NewFile/<b>gone.sgf"), "(;B[aa])");
}

TEST_F(ClickTest, LaterRecordsSavedBeforeTheError) {
  WriteFile("a.sgf", "(;B[aa])");
  WriteFile("b.sgf", "(;B[bb])");
  WriteFile("c.sgf", "(;B[cc])");
  TForm1& form = Start();
  ASSERT_EQ(form.FileCount, 3);
  // The batch goes from the last name found to the first; the first fails.
  const std::string first = form.FileNames[0];
  fs::remove(first);

  BoxSeen seen;
  {
    BoxCloser closer(seen);
    Click(form);
  }
  ASSERT_EQ(seen.count, 1);
  EXPECT_EQ(seen.text, U("ファイル ") + QString::fromStdString(first) + U(" は開けません."));
  EXPECT_TRUE(fs::exists("NewFile/" + std::string(form.FileNames[1])));
  EXPECT_TRUE(fs::exists("NewFile/" + std::string(form.FileNames[2])));
  EXPECT_FALSE(fs::exists("NewFile/" + first));
  EXPECT_EQ(Pointer(), Qt::WaitCursor);
}

// The button has the focus when the window opens; Enter presses it.
TEST_F(ClickTest, EnterPressesTheButton) {
  WriteFile("a.sgf", "(;B[aa])");
  TForm1& form = Start();
  QApplication::setActiveWindow(&W<QWidget>(form));
  auto& button = W<QPushButton>(*form.Button1);
  ASSERT_EQ(QApplication::focusWidget(), &button);
  QTest::keyClick(&button, Qt::Key_Return);
  EXPECT_EQ(button.text(), "Close");
  EXPECT_TRUE(fs::exists("NewFile/a.sgf"));
}

TEST_F(ClickTest, NothingToConvertTakesNoClick) {
  TForm1& form = Start();
  Click(form);
  EXPECT_EQ(W<QLabel>(*form.Label2).text(), "No SGF File To Convert !");
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(fs::exists("NewFile"));
}

// The program's run: the loop shows the window and ends when "Close" closes
// it. The clicks come from a zero timer, as from the user once the loop runs.
TEST_F(ClickTest, CloseEndsTheMessageLoop) {
  WriteFile("a.sgf", "(;B[aa])");
  TForm1& form = Create();
  bool shown = false;
  QTimer::singleShot(0, [&] {
    shown = W<QWidget>(form).isVisible();
    Click(form);
    Click(form);
    // Should the window not have closed, the loop is ended here so that the
    // test fails rather than waits.
    if (!form.Closed()) QCoreApplication::exit(1);
  });
  Application->Run();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(form.Closed());
  EXPECT_TRUE(W<QWidget>(form).isHidden());
  EXPECT_TRUE(fs::exists("NewFile/a.sgf"));
}

// The close box ends the program too.
TEST_F(ClickTest, CloseBoxEndsTheMessageLoop) {
  TForm1& form = Create();
  QTimer::singleShot(0, [&] { W<QWidget>(form).close(); });
  Application->Run();
  EXPECT_TRUE(W<QWidget>(form).isHidden());
}

// Closing the window outside the loop (as the tests do) must not end the
// next box's own loop before the user closes it.
TEST_F(ClickTest, BoxAfterCloseOutsideTheLoopStaysUntilClosed) {
  TForm1& form = Start();
  form.Close();
  BoxSeen seen;
  BoxCloser closer(seen);
  Application->ShowException(ERangeError());
  EXPECT_EQ(seen.count, 1);
  EXPECT_EQ(seen.text, U("範囲チェックエラー."));
  EXPECT_EQ(seen.parent, nullptr);  // no window shows to centre it over
}

}  // namespace

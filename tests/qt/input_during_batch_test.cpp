// Input the user gives the window while the batch runs: the window takes
// none, so a click, a double-click or a key that arrives meanwhile is dropped
// rather than pressing the button again once the batch ends (when it reads
// "Close") or reaching the error box. Input after the batch works as usual.
//
// The input is posted from inside the batch, by the writer of a save, as the
// window system queues what the user does while the program is busy.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "WindowFixture.h"
#include "platform/files/FileStream.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WriteFile;
using window_testing::BoxCloser;
using window_testing::BoxSeen;
using window_testing::U;
using window_testing::WindowFixture;

void PostMouse(QWidget& widget, QEvent::Type type) {
  const QPointF at = QRectF(widget.rect()).center();
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QCoreApplication::postEvent(&widget, new QMouseEvent(type, at, widget.mapToGlobal(at),
                                                       Qt::LeftButton, held, Qt::NoModifier));
}

void PostKey(QWidget& widget, QEvent::Type type, Qt::Key key, const QString& text) {
  QCoreApplication::postEvent(&widget, new QKeyEvent(type, key, Qt::NoModifier, text));
}

// One way the user presses the button, as the events the window system
// delivers for it.
struct Press {
  std::string name;
  std::function<void(QWidget&)> post;
};

const Press kPresses[] = {
    {"Click",
     [](QWidget& w) {
       PostMouse(w, QEvent::MouseButtonPress);
       PostMouse(w, QEvent::MouseButtonRelease);
     }},
    // The second click of a double-click whose first started the batch.
    {"SecondClickOfADoubleClick",
     [](QWidget& w) {
       PostMouse(w, QEvent::MouseButtonPress);
       PostMouse(w, QEvent::MouseButtonDblClick);
       PostMouse(w, QEvent::MouseButtonRelease);
     }},
    {"Space",
     [](QWidget& w) {
       PostKey(w, QEvent::KeyPress, Qt::Key_Space, " ");
       PostKey(w, QEvent::KeyRelease, Qt::Key_Space, " ");
     }},
    {"Enter",
     [](QWidget& w) {
       PostKey(w, QEvent::KeyPress, Qt::Key_Return, "\r");
       PostKey(w, QEvent::KeyRelease, Qt::Key_Return, "\r");
     }},
};

void PrintTo(const Press& press, std::ostream* out) { *out << press.name; }

// The system's writer, which first lets `during` run.
class WriterThatPosts : public FileWriter {
 public:
  WriterThatPosts(std::unique_ptr<FileWriter> inner, std::function<void()> during)
      : inner_(std::move(inner)), during_(std::move(during)) {}
  std::size_t Write(std::string_view bytes) override {
    during_();
    return inner_->Write(bytes);
  }
  void Commit() override { inner_->Commit(); }

 private:
  std::unique_ptr<FileWriter> inner_;
  std::function<void()> during_;
};

class InputDuringBatchTest : public WindowFixture, public testing::WithParamInterface<Press> {
 protected:
  ~InputDuringBatchTest() override { SetFileWriterFactory(nullptr); }

  // The next save posts the press to the button, once: a press that got
  // through would run the batch again, and must not do so without end.
  void PressDuringTheBatch(TForm1& form) {
    QWidget* button = &W<QPushButton>(*form.Button1);
    const auto post = GetParam().post;
    auto pressed = std::make_shared<bool>(false);
    SetFileWriterFactory([button, post, pressed](std::string_view path) {
      return std::make_unique<WriterThatPosts>(NewSystemFileWriter(path), [button, post, pressed] {
        if (!std::exchange(*pressed, true)) post(*button);
      });
    });
  }
  void PressNow(TForm1& form) {
    GetParam().post(W<QPushButton>(*form.Button1));
    QApplication::processEvents();
  }
  void Click(TForm1& form) { QTest::mouseClick(&W<QPushButton>(*form.Button1), Qt::LeftButton); }
};

TEST_P(InputDuringBatchTest, DoesNotCloseTheDoneWindow) {
  WriteFile("a.sgf", "(;GM[1];B[aa](;W[bb]);W[cc])");
  WriteFile("b.sgf", "(;GM[1];B[dd])");
  TForm1& form = Start();
  QApplication::processEvents();
  PressDuringTheBatch(form);

  Click(form);
  QApplication::processEvents();  // whatever is still queued
  EXPECT_FALSE(form.Closed());
  EXPECT_TRUE(W<QWidget>(form).isVisible());
  EXPECT_EQ(W<QLabel>(*form.Label2).text(), "Convert OK.  bye-bye.");
  EXPECT_EQ(W<QPushButton>(*form.Button1).text(), "Close");
  EXPECT_TRUE(fs::exists("NewFile/a.sgf"));
  EXPECT_TRUE(fs::exists("NewFile/b.sgf"));

  // The same press now reaches "Close".
  PressNow(form);
  EXPECT_TRUE(form.Closed());
}

TEST_P(InputDuringBatchTest, DoesNotReachTheErrorBox) {
  WriteFile("a.sgf", "(;B[aa])");
  WriteFile("b.sgf", "(;B[bb])");
  TForm1& form = Start();
  QApplication::processEvents();
  // The batch saves the record found last, then fails on the first.
  const std::string first = form.FileNames[0];
  fs::remove(first);
  PressDuringTheBatch(form);

  BoxSeen seen;
  {
    BoxCloser closer(seen);
    Click(form);
    QApplication::processEvents();
  }
  // One box, closed by its OK button; the button was not pressed again.
  ASSERT_EQ(seen.count, 1);
  EXPECT_EQ(seen.text, U("ファイル ") + QString::fromStdString(first) + U(" は開けません."));
  EXPECT_EQ(W<QLabel>(*form.Label2).text(), "Plaese wait a moment ~~ ");
  EXPECT_EQ(W<QPushButton>(*form.Button1).text(), "Make  New  File");
  EXPECT_FALSE(form.Closed());

  // With the record back, the same press runs the batch again to its end.
  SetFileWriterFactory(nullptr);
  WriteFile(first, "(;B[cc])");
  PressNow(form);
  EXPECT_EQ(W<QLabel>(*form.Label2).text(), "Convert OK.  bye-bye.");
  EXPECT_EQ(W<QPushButton>(*form.Button1).text(), "Close");
}

INSTANTIATE_TEST_SUITE_P(Presses, InputDuringBatchTest, testing::ValuesIn(kPresses),
                         [](const auto& param_info) { return param_info.param.name; });

}  // namespace

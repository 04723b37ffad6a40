// The window as it shows on screen: each control's widget, where it stands,
// its font, colours and text, in the ready and the nothing-to-convert states.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>
#include <filesystem>

#include "WindowFixture.h"

namespace {

using testing_support::WriteFile;
using window_testing::U;
using window_testing::WindowFixture;

const QColor kGreen(0, 128, 0);
const QColor kTeal(0, 128, 128);

struct FontSeen {
  QString family;
  int pixel_size;
  bool bold;
  friend bool operator==(const FontSeen&, const FontSeen&) = default;
  friend std::ostream& operator<<(std::ostream& out, const FontSeen& font) {
    return out << font.family.toStdString() << ' ' << font.pixel_size << "px"
               << (font.bold ? " bold" : "");
  }
};

// The font the widget really draws with, after substitution.
FontSeen Seen(const QWidget& widget) {
  const QFontInfo info(widget.font());
  return {info.family(), info.pixelSize(), info.bold()};
}

QColor Colour(const QWidget& widget, QPalette::ColorRole role,
              QPalette::ColorGroup group = QPalette::Active) {
  return widget.palette().color(group, role);
}

class LookTest : public WindowFixture {};

TEST_F(LookTest, FormStandsWhereDesignedWithTheTitle) {
  WriteFile("a.sgf", "(;B[aa])");
  TForm1& form = Start();
  QWidget& window = W<QWidget>(form);
  EXPECT_TRUE(window.isWindow());
  EXPECT_TRUE(window.isVisible());
  // The designed bounds are the outer frame's; the client area is what the
  // frame leaves (Qt's offscreen platform draws a frame of 2 pixels).
  EXPECT_EQ(window.frameGeometry(), QRect(192, 107, 466, 300));
  EXPECT_EQ(window.geometry(),
            window.frameGeometry().marginsRemoved(window.windowHandle()->frameMargins()));
  EXPECT_EQ(window.windowTitle(), U(" 「Vantrel」形式の棋譜データ を SGFファイル に変換"));
  EXPECT_EQ(Seen(window), (FontSeen{"IPAPGothic", 12, false}));
  // Face and text colours are the system's.
  EXPECT_EQ(Colour(window, QPalette::Window), QApplication::palette().color(QPalette::Window));
  EXPECT_EQ(Colour(window, QPalette::WindowText),
            QApplication::palette().color(QPalette::WindowText));
}

TEST_F(LookTest, ReadyControls) {
  WriteFile("a.sgf", "(;B[aa])");
  WriteFile("b.sgf", "(;B[bb])");
  TForm1& form = Start();

  auto& label1 = W<QLabel>(*form.Label1);
  EXPECT_FALSE(label1.isHidden());
  EXPECT_EQ(label1.text(), "SGF File Count : 2");
  EXPECT_EQ(label1.pos(), QPoint(80, 40));
  EXPECT_EQ(label1.size(), label1.sizeHint());  // sized to its text
  EXPECT_EQ(Seen(label1), (FontSeen{"Liberation Serif", 32, true}));
  EXPECT_EQ(Colour(label1, QPalette::WindowText), kGreen);
  EXPECT_EQ(Colour(label1, QPalette::WindowText, QPalette::Inactive), kGreen);

  auto& label2 = W<QLabel>(*form.Label2);
  EXPECT_TRUE(label2.isHidden());
  EXPECT_EQ(label2.pos(), QPoint(60, 120));
  EXPECT_EQ(Seen(label2), (FontSeen{"Liberation Serif", 32, true}));
  EXPECT_EQ(Colour(label2, QPalette::WindowText), kTeal);

  auto& button = W<QPushButton>(*form.Button1);
  EXPECT_FALSE(button.isHidden());
  EXPECT_TRUE(button.isEnabled());
  EXPECT_EQ(button.text(), "Make  New  File");
  EXPECT_EQ(button.geometry(), QRect(100, 200, 250, 40));
  EXPECT_EQ(Seen(button), (FontSeen{"Liberation Serif", 29, true}));
  EXPECT_EQ(Colour(button, QPalette::ButtonText), kGreen);
  const QFontMetrics button_metrics(button.font());
  EXPECT_LT(button_metrics.horizontalAdvance(button.text()), button.width() - 16);

  auto& memo = W<QPlainTextEdit>(*form.Memo1);
  EXPECT_TRUE(memo.isHidden());
  EXPECT_EQ(memo.geometry(), QRect(16, 192, 50, 49));
  EXPECT_EQ(Seen(memo), (FontSeen{"IPAPGothic", 12, false}));
}

// With fonts of the same metrics as the designed ones, the design texts
// measure as the form was laid out: a label's width is its text's advance.
TEST_F(LookTest, DesignTextsMeasureAsDesigned) {
  TForm1& form = Start();
  const QFontMetrics metrics(W<QLabel>(*form.Label1).font());
  EXPECT_EQ(metrics.horizontalAdvance("SGF File Count :"), 235);
  EXPECT_EQ(metrics.horizontalAdvance("Plese wait a moment ~ ~ "), 339);
  EXPECT_EQ(metrics.height(), 36);
}

TEST_F(LookTest, NothingToConvert) {
  std::filesystem::create_directory("folder.sgf");
  TForm1& form = Start();
  EXPECT_EQ(W<QLabel>(*form.Label1).text(), "SGF File Count : 0");

  auto& label2 = W<QLabel>(*form.Label2);
  EXPECT_FALSE(label2.isHidden());
  EXPECT_EQ(label2.text(), "No SGF File To Convert !");
  EXPECT_EQ(label2.size(), label2.sizeHint());
  EXPECT_EQ(Colour(label2, QPalette::WindowText), kTeal);

  auto& button = W<QPushButton>(*form.Button1);
  EXPECT_FALSE(button.isEnabled());
  EXPECT_EQ(button.text(), "Make  New  File");
  // A disabled button greys its text as the system does.
  EXPECT_EQ(Colour(button, QPalette::ButtonText, QPalette::Disabled),
            QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText));
}

// Property changes made after the window shows reach the widgets at once.
TEST_F(LookTest, WidgetsFollowTheirObjects) {
  TForm1& form = Start();
  auto& label2 = W<QLabel>(*form.Label2);
  form.Label2->SetCaption("Plaese wait a moment ~~ ");
  EXPECT_EQ(label2.text(), "Plaese wait a moment ~~ ");
  EXPECT_EQ(label2.size(), label2.sizeHint());

  form.Button1->SetEnabled(true);
  form.Button1->SetCaption("Close");
  EXPECT_TRUE(W<QPushButton>(*form.Button1).isEnabled());
  EXPECT_EQ(W<QPushButton>(*form.Button1).text(), "Close");

  // Code page 932 captions show as their characters; the form's font is the
  // one for Japanese.
  form.SetCaption("\x8a\xfb\x95\x88");
  EXPECT_EQ(W<QWidget>(form).windowTitle(), U("棋譜"));
  form.Label1->SetVisible(false);
  EXPECT_TRUE(W<QLabel>(*form.Label1).isHidden());
}

}  // namespace

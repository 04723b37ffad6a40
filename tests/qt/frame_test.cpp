// The window's outer frame: where the form was designed when it first shows,
// and from then on where the window manager puts it. A later change of any
// other form property leaves a maximised or resized window as it is; only a
// change of the form's own bounds moves or sizes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRect>
#include <QScreen>
#include <functional>
#include <ostream>
#include <string>

#include "WindowFixture.h"

namespace {

using window_testing::WindowFixture;

const QRect kDesigned(192, 107, 466, 300);

struct PropertyChange {
  std::string name;
  std::function<void(TForm&)> apply;
};

const PropertyChange kChanges[] = {
    {"Caption", [](TForm& form) { form.SetCaption("\x8a\xfb\x95\x88"); }},
    {"Color", [](TForm& form) { form.SetColor(clTeal); }},
    {"Font",
     [](TForm& form) {
       TFont font = form.Font();
       font.Height = -16;
       form.SetFont(font);
     }},
    {"Enabled", [](TForm& form) { form.SetEnabled(false); }},
};

void PrintTo(const PropertyChange& change, std::ostream* out) { *out << change.name; }

class FrameTest : public WindowFixture, public testing::WithParamInterface<PropertyChange> {
 protected:
  QWidget& Shown() {
    QWidget& window = W<QWidget>(Start());
    QApplication::processEvents();
    return window;
  }
};

TEST_P(FrameTest, MaximisedStaysMaximised) {
  QWidget& window = Shown();
  ASSERT_EQ(window.frameGeometry(), kDesigned);
  window.showMaximized();
  QApplication::processEvents();
  const QRect maximised = window.screen()->availableGeometry();
  ASSERT_EQ(window.frameGeometry(), maximised);

  GetParam().apply(*Application->MainForm());
  QApplication::processEvents();
  EXPECT_TRUE(window.isMaximized());
  EXPECT_EQ(window.frameGeometry(), maximised);

  // Restored, it stands where it stood, at the designed size.
  window.showNormal();
  QApplication::processEvents();
  EXPECT_EQ(window.frameGeometry(), kDesigned);
}

TEST_P(FrameTest, SizeGivenByTheUserStays) {
  QWidget& window = Shown();
  // As a drag on the frame, or the window manager, sizes the client area.
  window.setGeometry(QRect(300, 200, 600, 400));
  QApplication::processEvents();
  const QRect given = window.frameGeometry();

  GetParam().apply(*Application->MainForm());
  QApplication::processEvents();
  EXPECT_EQ(window.frameGeometry(), given);
}

INSTANTIATE_TEST_SUITE_P(AfterAFormChange, FrameTest, testing::ValuesIn(kChanges),
                         [](const auto& param_info) { return param_info.param.name; });

class FormBoundsTest : public WindowFixture {};

// The form's own new bounds are the frame's again, whatever the user did.
TEST_F(FormBoundsTest, PlaceTheFrameAgain) {
  QWidget& window = W<QWidget>(Start());
  QApplication::processEvents();
  window.setGeometry(QRect(300, 200, 600, 400));
  QApplication::processEvents();

  Application->MainForm()->SetBounds(100, 50, 500, 320);
  QApplication::processEvents();
  EXPECT_EQ(window.frameGeometry(), QRect(100, 50, 500, 320));
}

}  // namespace

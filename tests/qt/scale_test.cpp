// The window's outer frame at a fractional scale factor, where a logical size
// is no whole number of device pixels: this program runs at 1.5. There the
// window manager rounds the client size asked for to Qt's size increment (2
// device pixels), and the size that comes back may be a logical pixel off;
// the frame's margins must still be taken off the designed outer size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMargins>
#include <QResizeEvent>
#include <QSize>
#include <QWidget>
#include <ostream>
#include <string>

#include "WindowFixture.h"
#include "platform/forms/qt/OuterFrameSizer.h"

namespace {

const QSize kDesigned(466, 300);

TEST(ScaleTest, SizeAskedForAsTheWindowSystemGivesIt) {
  const struct {
    QSize given;
    QSize asked;
    qreal ratio;
    bool asked_for;
  } cases[] = {
      // At a whole ratio a logical size is whole device pixels: only the
      // same size is the one asked for.
      {{466, 300}, {466, 300}, 1.0, true},
      {{465, 300}, {466, 300}, 1.0, false},
      {{466, 301}, {466, 300}, 1.0, false},
      {{466, 300}, {466, 300}, 2.0, true},
      {{465, 300}, {466, 300}, 2.0, false},
      // At a fractional one, a pixel either way is the rounding.
      {{466, 300}, {466, 300}, 1.5, true},
      {{465, 300}, {466, 300}, 1.5, true},   // 699 device pixels wide, given 698
      {{466, 299}, {466, 300}, 1.75, true},  // 525 high, given 524
      {{467, 301}, {466, 300}, 1.25, true},
      {{465, 299}, {466, 300}, 1.5, true},
      // More is the window manager's own size: a drag, a maximise.
      {{464, 300}, {466, 300}, 1.5, false},
      {{466, 302}, {466, 300}, 1.75, false},
      {{600, 400}, {466, 300}, 1.25, false},
      {{1024, 743}, {466, 300}, 1.5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.given.width()) + "x" + std::to_string(c.given.height()) + " at " +
                 std::to_string(c.ratio));
    EXPECT_EQ(OuterFrameSizer::IsAskedSize(c.given, c.asked, c.ratio), c.asked_for);
  }
}

struct GivenSize {
  std::string name;
  QSize off;    // from the client size asked for, before the frame is known
  bool fitted;  // the designed outer frame still comes
};

const GivenSize kGiven[] = {
    {"AsAsked", {0, 0}, true},
    {"OnePixelNarrower", {-1, 0}, true},
    {"OnePixelLower", {0, -1}, true},
    {"OnePixelWiderAndHigher", {1, 1}, true},
    {"TwoPixelsNarrower", {-2, 0}, false},
    {"DraggedLarger", {134, 100}, false},
};

void PrintTo(const GivenSize& given, std::ostream* out) { *out << given.name; }

class RoundedSizeTest : public testing::TestWithParam<GivenSize> {};

// The window system's answer to the size asked for comes before the window
// is framed, and the frame's margins after it, as under a window manager.
TEST_P(RoundedSizeTest, MarginsStillTakenOff) {
  QWidget window;
  auto* sizer = new OuterFrameSizer(window);  // owned by the window
  ASSERT_EQ(window.devicePixelRatio(), 1.5);
  sizer->SetOuterSize(kDesigned);
  ASSERT_EQ(window.size(), kDesigned);  // no frame yet
  QResizeEvent answer(kDesigned + GetParam().off, kDesigned);
  QApplication::sendEvent(&window, &answer);
  window.show();
  QApplication::processEvents();

  const QMargins margins = sizer->FrameMargins();
  ASSERT_FALSE(margins.isNull());  // Qt's offscreen platform draws a frame
  if (GetParam().fitted) {
    EXPECT_EQ(window.frameGeometry().size(), kDesigned);
    EXPECT_EQ(window.size(), kDesigned.shrunkBy(margins));
  } else {
    // The window manager's size: no longer fitted to the margins.
    EXPECT_EQ(window.size(), kDesigned);
  }
}

INSTANTIATE_TEST_SUITE_P(Given, RoundedSizeTest, testing::ValuesIn(kGiven),
                         [](const auto& param_info) { return param_info.param.name; });

}  // namespace

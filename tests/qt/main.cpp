// Runs the window tests inside one QApplication, on Qt's offscreen platform
// unless another is asked for, so that no display is needed; at the scale
// factor the program is built for, where it is built for one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>

int main(int argc, char* argv[]) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no window system.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef VANTREL_TEST_SCALE_FACTOR
  qputenv("QT_SCALE_FACTOR", VANTREL_TEST_SCALE_FACTOR);
#endif
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}

#include <gtest/gtest.h>
#include <QApplication>

// Every test binary gets a QApplication so that widgets, timers and queued calls work;
// the offscreen platform keeps tests independent of a display.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// The entry point of the in-process application tests: the X server and the process environment
// come before the QApplication, which every test's application shares.

#include <gtest/gtest.h>

#include <QApplication>
#include <iostream>

#include "e2e/app_ui_fixture.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (ctest's discovery) needs no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  QString error;
  if (!orvane::test::prepareApplicationUiProcess(&error)) {
    // The tests fail and say why.
    std::cerr << "no X server for the application tests: " << error.toStdString() << std::endl;
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvane"));
  // As in main(): closing the last window never quits.
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}

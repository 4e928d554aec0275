#pragma once

#include <QCoreApplication>

namespace orvane::test {

// Destroys the application object that main() made, for a death test that looks at what
// happens once the application has gone. main() must never see its application again: the
// child process ends in the test, with std::_Exit. Main thread.
inline void tearDownApplication() {
  QCoreApplication* application = QCoreApplication::instance();
  application->~QCoreApplication();
}

}  // namespace orvane::test

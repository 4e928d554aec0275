#include <QApplication>

#include "app/application.h"
#include "app/single_instance.h"

int main(int argc, char* argv[]) {
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvane"));
  // Closing the last window never quits: the notch shell and the tray item stay.
  QApplication::setQuitOnLastWindowClosed(false);

  // A second launch is a reopen: the running application expands its shell.
  if (orvane::SingleInstance::askRunningToExpand()) return 0;

  orvane::Application application(QApplication::arguments());
  orvane::SingleInstance instance([&application] { application.reopen(); });
  instance.listen();
  application.finishLaunching();
  return QApplication::exec();
}

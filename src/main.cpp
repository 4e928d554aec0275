#include <QApplication>

#include "app/application.h"
#include "app/single_instance.h"
#include "app/termination_signals.h"
#include "foundation/log.h"

int main(int argc, char* argv[]) {
  // Before anything else: of launches close together exactly one may build the application.
  // A later launch is a reopen: the running copy expands its shell and this one ends.
  orvane::SingleInstance::Claim claim = orvane::SingleInstance::claim();
  switch (claim.kind()) {
    case orvane::SingleInstance::Claim::Kind::handedOver:
      return 0;
    case orvane::SingleInstance::Claim::Kind::failed:
      orvane::log::error(QStringLiteral("instance"), claim.error());
      return 1;
    case orvane::SingleInstance::Claim::Kind::first:
    case orvane::SingleInstance::Claim::Kind::unguarded:
      break;
  }
  // Right after the lock: a log-out or kill while the rest starts up still ends the run in order.
  orvane::TerminationSignals::install();

  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvane"));
  // Closing the last window never quits: the notch shell and the tray item stay.
  QApplication::setQuitOnLastWindowClosed(false);

  orvane::Application application(QApplication::arguments());
  orvane::SingleInstance instance(std::move(claim), [&application] { application.reopen(); });
  application.finishLaunching();
  return QApplication::exec();
}

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "app/application.h"
#include "app/single_instance.h"
#include "app/termination_signals.h"
#include "foundation/log.h"
#include "model/text/ui_text_storage.h"

namespace {

// A copy runs that this launch could not reach: nothing else opens, so the user is told why
// rather than left with a launch that did nothing.
int tellNotHandedOver(int argc, char* argv[], const QString& reason) {
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvane"));
  QMessageBox box;
  box.setObjectName(QStringLiteral("orvane.launch.notHandedOver"));
  box.setIcon(QMessageBox::Warning);
  box.setWindowTitle(QStringLiteral("Orvane"));
  box.setText(orvane::UIText::instanceNotReached());
  box.setInformativeText(orvane::UIText::instanceNotReachedDetail(reason));
  QPushButton* close =
      box.addButton(orvane::UIText::instanceNotReachedClose(), QMessageBox::AcceptRole);
  box.setDefaultButton(close);
  box.setEscapeButton(close);
  box.exec();
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Before anything else: of launches close together exactly one may build the application.
  // A later launch is a reopen: the running copy expands its shell and this one ends.
  orvane::SingleInstance::Claim claim = orvane::SingleInstance::claim();
  switch (claim.kind()) {
    case orvane::SingleInstance::Claim::Kind::handedOver:
      return 0;
    case orvane::SingleInstance::Claim::Kind::failed:
      orvane::log::error(QStringLiteral("instance"), claim.error());
      return tellNotHandedOver(argc, argv, claim.error());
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

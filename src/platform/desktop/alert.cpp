#include "platform/desktop/alert.h"

#include <QMessageBox>
#include <QPushButton>

namespace orvane::platform {

Alert::Response MessageBoxAlert::run(const Message& message) {
  QMessageBox box;
  box.setIcon(QMessageBox::Information);
  box.setText(message.text);
  box.setInformativeText(message.informativeText);
  QPushButton* first = box.addButton(message.firstButton, QMessageBox::AcceptRole);
  QPushButton* second = box.addButton(message.secondButton, QMessageBox::RejectRole);
  box.setDefaultButton(first);
  box.setEscapeButton(second);
  box.exec();
  return box.clickedButton() == first ? Response::first : Response::second;
}

}  // namespace orvane::platform

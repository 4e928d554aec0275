/*
 * Builds a fresh QMessageBox for each call, runs it modally and maps the clicked button back to a
 * Response.
 */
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
  // Without a third title no button is added, and the null pointer skips its comparison below.
  QPushButton* third = message.thirdButton.isEmpty()
                           ? nullptr
                           : box.addButton(message.thirdButton, QMessageBox::ActionRole);
  QPushButton* second = box.addButton(message.secondButton, QMessageBox::RejectRole);
  box.setDefaultButton(first);
  box.setEscapeButton(second);
  box.exec();
  if (box.clickedButton() == first) return Response::first;
  if (third != nullptr && box.clickedButton() == third) return Response::third;
  // Escape lands here too, as it counts as pressing `second`.
  return Response::second;
}

}  // namespace orvane::platform

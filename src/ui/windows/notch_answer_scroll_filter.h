#pragma once

#include <QObject>
#include <QPointer>

#include "ui/windows/notch_scroll_pager.h"

class QWheelEvent;

namespace orvane {

class NotchAnswerWindowController;

// A wheel event as the pager reads it: touchpad pixels when the event has them, else wheel
// lines (120 eighths of a degree each). Up is positive, as Qt reports it.
ScrollInput scrollInputFrom(const QWheelEvent& event);

// Watches the notch answer panel's widget and hands its wheel events to the controller; the
// events it turns into pages go no further.
class NotchAnswerScrollFilter final : public QObject {
 public:
  explicit NotchAnswerScrollFilter(NotchAnswerWindowController& controller,
                                   QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<NotchAnswerWindowController> controller_;
};

}  // namespace orvane

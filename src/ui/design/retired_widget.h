#pragma once

class QWidget;

namespace orvane {

// Takes `widget` out of its window at once and deletes it on a later turn: a control inside it may
// still be running the click that asked for this.
void retireWidget(QWidget* widget);

}  // namespace orvane

#pragma once

class QWidget;

namespace orvane {

// Keeps a decorative widget (meters, the mascot, the brand mark) out of what assistive
// technology reads: its accessible interface reports itself invisible and without a role.
void hideFromAccessibility(QWidget* widget);
bool isHiddenFromAccessibility(const QWidget* widget);

}  // namespace orvane

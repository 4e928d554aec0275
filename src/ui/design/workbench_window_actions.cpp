/*
 * Shows the library symbol as an icon-only button and calls the callback it was given on each
 * click. Texts and size are set once in the constructor, while the colour is resolved at each
 * paint, so an appearance change needs only a repaint.
 */
#include "ui/design/workbench_window_actions.h"

#include <QPainter>

#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_workbench.h"
#include "ui/design/design_color.h"
#include "ui/design/design_icons.h"

namespace orvane {

WorkbenchLibraryButton::WorkbenchLibraryButton(WorkbenchWindowActions actions,
                                               platform::DesktopAppearance& appearance,
                                               QWidget* parent)
    : QAbstractButton(parent), actions_(std::move(actions)), appearance_(appearance) {
  setObjectName(QStringLiteral("orvane.workbench.library"));
  setAccessibleName(UIText::libraryButtonLabel());
  setToolTip(UIText::manageSavedTranscripts());
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
  connect(this, &QAbstractButton::clicked, this, [this] {
    // Calling an empty std::function throws, so the check is what lets a button without a callback
    // be clicked.
    if (actions_.showLibrary) actions_.showLibrary();
  });
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

void WorkbenchLibraryButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(isDown() ? 0.6 : 1.0);
  const QColor tint = DesignColor::textSecondary.resolve(colorSchemeOf(appearance_));
  // An inset of 7 on each side of the 30 by 30 button leaves 16 by 16 for the symbol.
  DesignIcons::paint(painter, QRectF(rect()).adjusted(7, 7, -7, -7), QStringLiteral("tray.full"),
                     tint);
}

}  // namespace orvane

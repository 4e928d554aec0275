#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "platform/desktop/desktop_appearance.h"

class QLabel;

namespace orvane {

// The header strip of a page over the work window: the title with an accent full stop, an
// optional trailing control, and Done, which Escape presses too; both run `close`.
class SheetHeader : public QWidget {
  Q_OBJECT

 public:
  SheetHeader(const QString& title, std::function<void()> close, QWidget* trailing,
              platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  // The title as rich text: the title, then "." in the accent colour.
  static QString titleMarkup(const QString& title, const QString& accentColorName);

 private:
  void applyColors();

  QString title_;
  QLabel* titleLabel_ = nullptr;
  platform::DesktopAppearance& appearance_;
};

}  // namespace orvane

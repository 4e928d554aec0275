#pragma once

#include <QLabel>

#include "platform/desktop/desktop_appearance.h"

namespace orvane {

// The page a work-window slot shows while this build has nothing for it: it says so.
class WorkbenchEmptyPage : public QLabel {
  Q_OBJECT

 public:
  WorkbenchEmptyPage(const QString& objectName, platform::DesktopAppearance& appearance,
                     QWidget* parent = nullptr);

 private:
  void applyColor();

  platform::DesktopAppearance& appearance_;
};

}  // namespace orvane

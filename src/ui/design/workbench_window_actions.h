#pragma once

#include <QAbstractButton>
#include <functional>

#include "platform/desktop/desktop_appearance.h"

namespace orvane {

// What a window header offers beside its content; the work window hands `showLibrary` on to its
// review page.
struct WorkbenchWindowActions {
  // Opens the transcript library.
  std::function<void()> showLibrary = nullptr;
};

// The library button of a window header: the "tray.full" symbol, labelled "Library" for screen
// readers, with the saved transcripts as its help. Does nothing without a `showLibrary`.
class WorkbenchLibraryButton : public QAbstractButton {
  Q_OBJECT

 public:
  WorkbenchLibraryButton(WorkbenchWindowActions actions, platform::DesktopAppearance& appearance,
                         QWidget* parent = nullptr);

  QSize sizeHint() const override { return {30, 30}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  WorkbenchWindowActions actions_;
  platform::DesktopAppearance& appearance_;
};

}  // namespace orvane

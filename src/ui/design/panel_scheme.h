#pragma once

// The dark panels (the shell, the answer windows, the prompter) are dark whatever the desktop's
// scheme, and so is every drop-down, menu and dialog opened from inside them: a control or popup
// that draws with the standard palette takes the panel's dark palette instead of the desktop's
// light one.

#include <QObject>
#include <QPalette>

#include "platform/desktop/desktop_appearance.h"
#include "ui/design/design_color.h"

class QComboBox;
class QWidget;

namespace orvane {

// A whole palette of the design colours in `scheme`, for controls drawn by the widget style.
QPalette schemePalette(ColorScheme scheme);

// Whether `window` should take the dark palette: a dark panel itself (it carries the
// "orvanePanel" property) or a window opened from inside one that took it.
bool opensInDarkPanel(const QWidget& window);

// The application-wide filter giving each such window the dark palette as it is first shown.
// Main thread only.
class PanelSchemeFollower final : public QObject {
 public:
  static constexpr const char* kPanelProperty = "orvanePanel";
  static constexpr const char* kDarkProperty = "orvaneDarkScheme";

  // Installs the one filter on the running application (a second call does nothing). With
  // `desktop`, the other windows take its scheme too: the dark palette while it prefers dark.
  static void install(const platform::DesktopAppearance* desktop = nullptr);
  // Gives `window` the dark palette now and marks it, so its popups follow.
  static void applyDark(QWidget& window);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using QObject::QObject;
  // A drop-down drawn as a menu paints its entries in the application's menu palette, whatever
  // its own: drawn as a list, they take the dark one.
  static void drawEntriesAsList(QComboBox& combo);
};

}  // namespace orvane

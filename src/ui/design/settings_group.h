#pragma once

#include <QWidget>

#include "platform/desktop/desktop_appearance.h"

class QVBoxLayout;

namespace orvane {

class WorkbenchMonoLabel;

// A titled card of settings rows: the title as a mono caption, then the rows stacked under a
// 1-pt rule in the divider colour (each control row draws the rule under itself).
class SettingsGroup : public QWidget {
  Q_OBJECT

 public:
  // A header with the brand mark comes with the first page that needs one.
  SettingsGroup(const QString& title, platform::DesktopAppearance& appearance,
                QWidget* parent = nullptr);

  void addRow(QWidget* row);
  WorkbenchMonoLabel& titleLabel() const { return *title_; }
  QWidget& content() const { return *content_; }

 private:
  WorkbenchMonoLabel* title_;
  QWidget* content_;
  QVBoxLayout* rows_;
};

}  // namespace orvane

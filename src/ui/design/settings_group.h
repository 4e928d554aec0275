#pragma once

#include <QWidget>

#include "platform/desktop/desktop_appearance.h"

class QVBoxLayout;

namespace orvane {

class BrandTitle;
class WorkbenchMonoLabel;

// A titled card of settings rows: the title as a mono caption (after the brand mark at 16 when
// the group shows the brand), then the rows stacked under a 1-pt rule in the divider colour
// (each control row draws the rule under itself).
class SettingsGroup : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kBrandIconSize = 16;

  SettingsGroup(const QString& title, platform::DesktopAppearance& appearance,
                QWidget* parent = nullptr);
  SettingsGroup(const QString& title, bool showsBrand, platform::DesktopAppearance& appearance,
                QWidget* parent = nullptr);

  void addRow(QWidget* row);
  WorkbenchMonoLabel& titleLabel() const { return *title_; }
  // The mark and title row; none without the brand.
  BrandTitle* brandTitle() const { return brand_; }
  QWidget& content() const { return *content_; }

 private:
  WorkbenchMonoLabel* title_;
  BrandTitle* brand_ = nullptr;
  QWidget* content_;
  QVBoxLayout* rows_;
};

}  // namespace orvane

/*
 * Stacks a caption over a box of rows in one column. The short constructor forwards to the long
 * one with the brand off. The long one makes the caption first, because the brand title is built
 * around that same label, and then the content box that addRow fills. The box paints the rule on
 * its top edge and repaints when the appearance changes.
 */
#include "ui/design/settings_group.h"

#include <QPainter>
#include <QVBoxLayout>

#include "ui/design/brand_mark.h"
#include "ui/design/design_color.h"
#include "ui/design/workbench_capsule_button.h"

namespace orvane {

namespace {

// The rows' box, which draws the rule over its top edge.
class GroupContent : public QWidget {
 public:
  GroupContent(platform::DesktopAppearance& appearance, QWidget* parent)
      : QWidget(parent), appearance_(appearance) {
    connect(&appearance_, &platform::DesktopAppearance::changed, this,
            qOverload<>(&QWidget::update));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width(), 1),
                     DesignColor::fieldBorder.resolve(colorSchemeOf(appearance_)));
  }

 private:
  platform::DesktopAppearance& appearance_;
};

}  // namespace

SettingsGroup::SettingsGroup(const QString& title, platform::DesktopAppearance& appearance,
                             QWidget* parent)
    : SettingsGroup(title, false, appearance, parent) {}

SettingsGroup::SettingsGroup(const QString& title, bool showsBrand,
                             platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  title_ = new WorkbenchMonoLabel(title, appearance, this);
  if (showsBrand) {
    brand_ = new BrandTitle(kBrandIconSize, title_, BrandIconCache::shared(), this);
    column->addWidget(brand_);
  } else {
    column->addWidget(title_);
  }
  content_ = new GroupContent(appearance, this);
  rows_ = new QVBoxLayout(content_);
  // The top margin of 1 keeps the first row below the rule painted at y 0. Children are drawn over
  // their parent, so a row placed at 0 could cover it.
  rows_->setContentsMargins(0, 1, 0, 0);
  rows_->setSpacing(0);
  column->addWidget(content_);
}

// Rows appear in the order of the calls. The layout makes each one a child of the content box,
// which then deletes it.
void SettingsGroup::addRow(QWidget* row) { rows_->addWidget(row); }

}  // namespace orvane

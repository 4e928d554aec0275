#pragma once

#include <QFont>
#include <QLayout>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "platform/desktop/desktop_appearance.h"

class QLabel;

namespace orvane {

class ToggleSwitch;

// A row detail as it is laid out in `width`: its lines, at most `lineLimit`, the last one ending
// in "…" when text is left, and their height.
QStringList detailLines(const QString& text, const QFont& font, int width,
                        std::optional<int> lineLimit);
int detailLinesHeight(const QString& text, const QFont& font, int width,
                      std::optional<int> lineLimit);
// How wide a detail may lay out: SettingsRowLabel::kDetailMaximumWidth, or the least width up to
// half as wide again at which it shows whole within `lineLimit`. The measure was set for a
// narrower system font than this system's: a detail it would cut by a line or so gets the room,
// a much longer one is still cut at the measure.
int detailMaximumWidth(const QString& text, const QFont& font, std::optional<int> lineLimit);

// A settings row's title (14 pt medium) with its detail under it (12 pt, secondary, at most 380
// wide, see detailMaximumWidth, and cut after `detailLineLimit` lines). The symbol name is kept for
// the caller; no row draws it.
class SettingsRowLabel : public QWidget {
  Q_OBJECT

 public:
  SettingsRowLabel(const QString& title, const QString& detail, const QString& systemImage,
                   std::optional<int> detailLineLimit, platform::DesktopAppearance& appearance,
                   QWidget* parent = nullptr);

  QLabel& titleLabel() const { return *title_; }
  // Null when the detail is empty: no second line at all.
  QLabel* detailLabel() const { return detail_; }
  const QString& systemImage() const { return systemImage_; }

  static constexpr int kDetailMaximumWidth = 380;

 private:
  void applyColors();

  QLabel* title_;
  QLabel* detail_ = nullptr;
  QString systemImage_;
  platform::DesktopAppearance& appearance_;
};

// Places a row's label and control: side by side (24 apart, the control at most 360 wide) when
// the wide layout fits, else the control under the label (10 apart).
class SettingsControlRowLayout : public QLayout {
 public:
  static constexpr int kWideMinimum = 520;
  static constexpr int kSpacing = 24;
  static constexpr int kStackedSpacing = 10;
  static constexpr int kControlMaximumWidth = 360;
  static constexpr int kMinimumHeight = 56;
  static constexpr int kVerticalPadding = 12;

  // The wide layout needs 520 and the widths of label, spacing and control.
  static bool fitsWide(int width, int labelMinimumWidth, int controlWidth);

  explicit SettingsControlRowLayout(QWidget* parent = nullptr);
  ~SettingsControlRowLayout() override;

  void setLabel(QWidget* label);
  void setControl(QWidget* control);
  bool isWide() const { return isWide_; }

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  void setGeometry(const QRect& rect) override;

 private:
  int controlWidth(int available) const;
  bool wideAt(int width) const;

  QLayoutItem* label_ = nullptr;
  QLayoutItem* control_ = nullptr;
  bool isWide_ = true;
};

// A settings row: label and control, at least 56 high with 12 above and below, and a 1-pt rule
// in the divider colour along its bottom edge.
class SettingsControlRow : public QWidget {
  Q_OBJECT

 public:
  SettingsControlRow(const QString& title, const QString& detail, const QString& systemImage,
                     std::optional<int> detailLineLimit, QWidget* trailing,
                     platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  SettingsRowLabel& label() const { return *label_; }
  QWidget& trailing() const { return *trailing_; }
  bool isWide() const { return layout_->isWide(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SettingsRowLabel* label_;
  QWidget* trailing_;
  SettingsControlRowLayout* layout_;
  platform::DesktopAppearance& appearance_;
};

// A control row whose control is an accent switch labelled with the title for accessibility.
class SettingsToggleRow : public SettingsControlRow {
  Q_OBJECT

 public:
  SettingsToggleRow(const QString& title, const QString& detail, const QString& systemImage,
                    std::optional<int> detailLineLimit, platform::DesktopAppearance& appearance,
                    QWidget* parent = nullptr);

  ToggleSwitch& toggle() const;
};

}  // namespace orvane

#pragma once

#include <QWidget>

#include "platform/desktop/desktop_appearance.h"
#include "ui/design/settings_control_row.h"

class QLabel;

namespace orvane {

// A control row showing a read-only value (semibold, secondary colour, one line) in place of a
// control; the detail is cut after three lines.
class SettingsValueRow : public SettingsControlRow {
  Q_OBJECT

 public:
  SettingsValueRow(const QString& title, const QString& detail, const QString& systemImage,
                   const QString& value, platform::DesktopAppearance& appearance,
                   QWidget* parent = nullptr);

  QLabel& valueLabel() const;
};

// A warning line: the symbol and the text in amber on the warning tint, rounded.
class SettingsNoticeRow : public QWidget {
  Q_OBJECT

 public:
  SettingsNoticeRow(const QString& text, const QString& systemImage,
                    platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  QLabel& textLabel() const { return *text_; }
  const QString& systemImage() const { return systemImage_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void applyColors();

  QLabel* text_;
  QString systemImage_;
  platform::DesktopAppearance& appearance_;
};

// A keyboard shortcut as printed ("Ctrl+,") in a monospaced capsule, beside its title; never a
// detail line.
class ShortcutRow : public SettingsControlRow {
  Q_OBJECT

 public:
  ShortcutRow(const QString& title, const QString& keys, platform::DesktopAppearance& appearance,
              QWidget* parent = nullptr);

  QString keys() const;
};

}  // namespace orvane

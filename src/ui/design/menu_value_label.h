#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include "platform/desktop/desktop_appearance.h"

class QAction;
class QMenu;

namespace orvane {

// The label of a pull-down menu that shows a current value: the value in primary text, two
// spaces and an up-and-down chevron in tertiary text, on one line, the value cut with an
// ellipsis when the space is short.
class MenuValueLabel : public QWidget {
  Q_OBJECT

 public:
  MenuValueLabel(const QString& text, double size, platform::DesktopAppearance& appearance,
                 QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  void setText(const QString& text);
  double pointSize() const { return size_; }

  // The value font: `size` medium; the chevron's: `size` - 5 semibold.
  static QFont valueFont(double size);
  static double chevronSize(double size) { return size - 5; }
  // The value, two spaces and the chevron's place.
  static QString shownText(const QString& text) { return text + QStringLiteral("  "); }
  // The value as drawn at the current width: cut with an ellipsis only when short of room.
  QString drawnValue() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  double size_;
  platform::DesktopAppearance& appearance_;
};

// A borderless pull-down menu whose face is a MenuValueLabel. A press opens `menu` under the
// face without blocking; the menu's owner fills it each time through `aboutToShow`.
class MenuValueButton : public QAbstractButton {
  Q_OBJECT

 public:
  MenuValueButton(const QString& text, double size, platform::DesktopAppearance& appearance,
                  QWidget* parent = nullptr);

  MenuValueLabel& label() const { return *label_; }
  void setValueText(const QString& text);
  QMenu& menu() const { return *menu_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // A value cut for want of room is whole in the tool tip.
  void showWholeValueOnHover();

  MenuValueLabel* label_;
  QMenu* menu_;
  QString ownTip_;
};

// How wide a user's name (a company, a persona) may draw in a menu entry.
inline constexpr int kMenuNameWidth = 360;

// Adds `name` as an entry of `menu`, cut with an ellipsis past kMenuNameWidth pixels and then
// whole in the entry's tool tip.
QAction* addNameEntry(QMenu& menu, const QString& name);

}  // namespace orvane

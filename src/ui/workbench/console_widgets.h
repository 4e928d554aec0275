#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "platform/desktop/desktop_appearance.h"
#include "ui/design/border_rule.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"

class QMenu;

// The small pieces the capture console, the stage header and the review page are built from.
namespace orvane {

// A symbol before a text on one line, the text cut with an ellipsis when short of room.
class SymbolLabel : public QWidget {
  Q_OBJECT

 public:
  SymbolLabel(const QString& symbolName, const QString& text, const FontToken& font,
              const ColorToken& tint, platform::DesktopAppearance& appearance,
              QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  void setText(const QString& text);
  void setSymbolName(const QString& name);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString symbolName_;
  QString text_;
  FontToken font_;
  ColorToken tint_;
  platform::DesktopAppearance& appearance_;
};

// A flat button whose face is a chip; with a menu, a press opens it below the face.
class ChipButton : public QAbstractButton {
  Q_OBJECT

 public:
  ChipButton(const QString& text, const QString& symbolName, const ColorToken& tint,
             platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  void setChipText(const QString& text);
  // The menu a press opens; owned by the button.
  QMenu& menu();
  bool hasMenu() const { return menu_ != nullptr; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString symbolName_;
  ColorToken tint_;
  platform::DesktopAppearance& appearance_;
  QMenu* menu_ = nullptr;
};

// A borderless button showing a symbol and a text (a plain text with no symbol), optionally
// opening a menu; at most `maxWidth` wide when one is given.
class SymbolButton : public QAbstractButton {
  Q_OBJECT

 public:
  SymbolButton(const QString& symbolName, const QString& text, const FontToken& font,
               const ColorToken& tint, platform::DesktopAppearance& appearance,
               QWidget* parent = nullptr);

  void setLabel(const QString& symbolName, const QString& text);
  const QString& symbolName() const { return symbolName_; }
  void setMaxTextWidth(double width) { maxTextWidth_ = width; }
  void setFixedHeightHint(double height) { height_ = height; }
  QMenu& menu();
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString symbolName_;
  FontToken font_;
  ColorToken tint_;
  platform::DesktopAppearance& appearance_;
  double maxTextWidth_ = 0;
  double height_ = 28;
  QMenu* menu_ = nullptr;
};

// A row of exclusive segments; each segment is a button named `<objectName>.<index>`.
class SegmentPicker : public QWidget {
  Q_OBJECT

 public:
  SegmentPicker(const QStringList& titles, platform::DesktopAppearance& appearance,
                QWidget* parent = nullptr);

  int currentIndex() const { return current_; }
  // Shows `index` as chosen without telling anyone.
  void setCurrentIndex(int index);
  QAbstractButton* segment(int index) const { return segments_.value(index); }
  // Names the segments after the control's own name.
  void nameSegments();

 signals:
  // A segment was pressed; the owner decides whether the choice holds.
  void chosen(int index);

 private:
  QList<QAbstractButton*> segments_;
  int current_ = -1;
};

// A 1-pt wide rule of `height` in the border colour.
class ConsoleDivider : public BorderRule {
 public:
  ConsoleDivider(double height, platform::DesktopAppearance& appearance, QWidget* parent = nullptr);
};

// Sets the text colours of a widget's palette to `token` in `scheme`.
void setTextColor(QWidget& widget, const ColorToken& token, ColorScheme scheme);

}  // namespace orvane

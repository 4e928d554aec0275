#pragma once

#include <QAbstractButton>
#include <QString>

#include "foundation/scheduler.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/design/button_styles.h"
#include "ui/design/design_motion.h"

namespace orvane {

// A button in one of the shared styles: it eases into its pressed look with DesignMotion.fast (at
// once under Reduce Motion) and repaints when the desktop's appearance changes.
class DesignButton : public QAbstractButton {
  Q_OBJECT

 public:
  DesignButton(ButtonStyle style, Scheduler& scheduler, platform::DesktopAppearance& appearance,
               QWidget* parent = nullptr);

  ButtonStyle style() const { return style_; }
  // The look painted now, between resting and pressed.
  PressedLook currentLook() const;

 protected:
  ColorScheme scheme() const { return colorSchemeOf(appearance_); }
  bool reduceMotion() const { return appearance_.reducesMotion(); }

 private:
  void followPressedState();

  ButtonStyle style_;
  platform::DesktopAppearance& appearance_;
  MotionValue press_;
};

// A plain pressable label: text (and an optional symbol before it) that dims when pressed.
class OrvanePressButton : public DesignButton {
  Q_OBJECT

 public:
  OrvanePressButton(const QString& text, Scheduler& scheduler,
                    platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  void setSymbolName(const QString& name);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString symbolName_;
};

// The start, stop and paused capsule.
class PillButton : public DesignButton {
  Q_OBJECT

 public:
  PillButton(PillButtonKind kind, const QString& text, Scheduler& scheduler,
             platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  PillButtonKind kind() const { return kind_; }
  void setKind(PillButtonKind kind);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PillButtonKind kind_;
};

// A round 36 x 36 button showing one symbol of the icon table.
class IconButton : public DesignButton {
  Q_OBJECT

 public:
  IconButton(const QString& symbolName, Scheduler& scheduler,
             platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  const QString& symbolName() const { return symbolName_; }
  void setSymbolName(const QString& name);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString symbolName_;
};

}  // namespace orvane

#pragma once

#include <QPointer>
#include <QWidget>

#include "foundation/scheduler.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/design/design_color.h"
#include "ui/design/design_motion.h"

namespace orvane {

// A container that paints one of the shared surfaces behind its children (put them in a layout
// on it). A stage block pads its content by 16 whether live or not; the console surface keeps
// room for its shadow around itself.
class DesignSurface : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { raised, console, stageBlock, interactive };

  DesignSurface(Kind kind, Scheduler& scheduler, platform::DesktopAppearance& appearance,
                QWidget* parent = nullptr);

  Kind kind() const { return kind_; }
  // Stage blocks.
  bool isLive() const { return isLive_; }
  void setLive(bool live);
  // Interactive surfaces: the selected look wins over the hover.
  bool isSelected() const { return isSelected_; }
  void setSelected(bool selected);
  void setTint(const ColorToken& tint);
  bool isHovering() const { return isHovering_; }
  // The surface's own rectangle inside the widget (less the console's shadow room).
  QRectF surfaceRect() const;

  static constexpr QMargins kConsoleShadowRoom{12, 8, 12, 16};

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void setHovering(bool hovering);

  Kind kind_;
  platform::DesktopAppearance& appearance_;
  bool isLive_ = false;
  bool isSelected_ = false;
  bool isHovering_ = false;
  ColorToken tint_ = DesignColor::accent;
  MotionValue hover_;
};

// The focus ring of a control: drawn just outside `target` while it has keyboard focus, shown and
// hidden at once, never taking the pointer. It lives beside the target in the target's parent.
// A caller that owns a focus state binds it through `setFocused` and `focusedChanged`.
class FocusRing : public QWidget {
  Q_OBJECT

 public:
  FocusRing(QWidget* target, double cornerRadius, platform::DesktopAppearance& appearance);

  bool isFocused() const;
  // Moves keyboard focus to the target, or away from it.
  void setFocused(bool focused);
  bool isShowingRing() const { return isVisible(); }

  static constexpr int kOutset = 3;

 signals:
  void focusedChanged(bool focused);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void follow();

  QPointer<QWidget> target_;
  double cornerRadius_;
  platform::DesktopAppearance& appearance_;
  bool focused_ = false;
};

}  // namespace orvane

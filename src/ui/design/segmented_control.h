#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QWidget>
#include <optional>

#include "platform/desktop/desktop_appearance.h"
#include "ui/design/design_color.h"

class QButtonGroup;
class QHBoxLayout;

namespace orvane {

// The colours of one segment, apart from the widget.
struct SegmentLook {
  // None: the track shows through.
  std::optional<QColor> fill;
  QColor text;

  static SegmentLook of(bool chosen, bool hovered, const ColorToken& tint, ColorScheme scheme);
};

// A segmented picker: its options side by side in one rounded track, the chosen one filled with
// the tint. One option is chosen at a time. A click reports the option's id; the owner then shows
// its stored value again with `setChosenId`, so a write it drops never shows as chosen. While
// disabled the whole control is greyed and takes no clicks.
class SegmentedControl : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 28;
  static constexpr int kInset = 2;
  static constexpr double kTrackRadius = 8;
  static constexpr double kSegmentRadius = 6;
  static constexpr double kDisabledOpacity = 0.6;

  explicit SegmentedControl(platform::DesktopAppearance& appearance,
                            ColorToken tint = DesignColor::accent, QWidget* parent = nullptr);

  // Adds an option after the others; its button (name it for the tests and screen readers).
  QAbstractButton* addSegment(int id, const QString& title);
  QAbstractButton* segment(int id) const;
  QList<QAbstractButton*> segments() const;
  std::optional<int> chosenId() const;
  // Shows `id` as chosen without reporting a click; an unknown id chooses none.
  void setChosenId(std::optional<int> id);

  platform::DesktopAppearance& appearance() const { return appearance_; }
  const ColorToken& tint() const { return tint_; }

 signals:
  void segmentClicked(int id);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  platform::DesktopAppearance& appearance_;
  ColorToken tint_;
  QButtonGroup* group_;
  QHBoxLayout* row_;
};

}  // namespace orvane

#include "ui/design/segmented_control.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "ui/design/design_font.h"

namespace orvane {

namespace {

constexpr FontToken kSegmentFont{12, QFont::DemiBold};
constexpr int kSegmentPadding = 12;

// One option: its title centred, elided only when the owner squeezes the control.
class Segment final : public QAbstractButton {
 public:
  Segment(const QString& title, SegmentedControl& control)
      : QAbstractButton(&control), control_(control) {
    setText(title);
    setToolTip(title);
    setCheckable(true);
    setFont(kSegmentFont.font());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

  QSize sizeHint() const override {
    return {fontMetrics().horizontalAdvance(text()) + 2 * kSegmentPadding,
            SegmentedControl::kHeight - 2 * SegmentedControl::kInset};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorSchemeOf(control_.appearance());
    if (!isEnabled()) painter.setOpacity(SegmentedControl::kDisabledOpacity);
    const SegmentLook look =
        SegmentLook::of(isChecked(), underMouse() && isEnabled(), control_.tint(), scheme);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (look.fill) {
      QPainterPath shape;
      shape.addRoundedRect(box, SegmentedControl::kSegmentRadius, SegmentedControl::kSegmentRadius);
      painter.fillPath(shape, *look.fill);
    }
    if (hasFocus()) {
      painter.setPen(QPen(control_.tint().resolve(scheme), 1.5));
      painter.setBrush(Qt::NoBrush);
      painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), SegmentedControl::kSegmentRadius - 1,
                              SegmentedControl::kSegmentRadius - 1);
    }
    painter.setPen(look.text);
    painter.setFont(font());
    const QRect textBox = rect().adjusted(6, 0, -6, 0);
    painter.drawText(textBox, Qt::AlignCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textBox.width()));
  }

 private:
  SegmentedControl& control_;
};

}  // namespace

SegmentLook SegmentLook::of(bool chosen, bool hovered, const ColorToken& tint, ColorScheme scheme) {
  if (chosen) return {tint.resolve(scheme), DesignColor::onAccent.resolve(scheme)};
  return {hovered ? std::optional(DesignColor::hover.resolve(scheme)) : std::nullopt,
          DesignColor::textPrimary.resolve(scheme)};
}

SegmentedControl::SegmentedControl(platform::DesktopAppearance& appearance, ColorToken tint,
                                   QWidget* parent)
    : QWidget(parent), appearance_(appearance), tint_(tint), group_(new QButtonGroup(this)) {
  group_->setExclusive(true);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(kInset, kInset, kInset, kInset);
  row_->setSpacing(kInset);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setFixedHeight(kHeight);
  connect(group_, &QButtonGroup::idClicked, this, &SegmentedControl::segmentClicked);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] {
    update();
    for (QAbstractButton* button : group_->buttons()) button->update();
  });
}

QAbstractButton* SegmentedControl::addSegment(int id, const QString& title) {
  auto* segment = new Segment(title, *this);
  group_->addButton(segment, id);
  row_->addWidget(segment, 1);
  return segment;
}

QAbstractButton* SegmentedControl::segment(int id) const { return group_->button(id); }

QList<QAbstractButton*> SegmentedControl::segments() const { return group_->buttons(); }

std::optional<int> SegmentedControl::chosenId() const {
  if (group_->checkedButton() == nullptr) return std::nullopt;
  return group_->checkedId();
}

void SegmentedControl::setChosenId(std::optional<int> id) {
  const QSignalBlocker blocker(group_);
  QAbstractButton* chosen = id ? group_->button(*id) : nullptr;
  if (chosen) {
    chosen->setChecked(true);
  } else if (QAbstractButton* current = group_->checkedButton()) {
    // An exclusive group keeps one checked; lift it for a moment to clear the choice.
    group_->setExclusive(false);
    current->setChecked(false);
    group_->setExclusive(true);
  }
  update();
}

void SegmentedControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ColorScheme scheme = colorSchemeOf(appearance_);
  if (!isEnabled()) painter.setOpacity(kDisabledOpacity);
  const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(DesignColor::fieldBorder.resolve(scheme), 1));
  painter.setBrush(DesignColor::surface.resolve(scheme));
  painter.drawRoundedRect(track, kTrackRadius, kTrackRadius);
  // A hairline between two unchosen neighbours, as the chosen fill separates itself.
  const QList<QAbstractButton*> buttons = group_->buttons();
  painter.setPen(QPen(DesignColor::divider.resolve(scheme), 1));
  for (qsizetype i = 1; i < buttons.size(); ++i) {
    if (buttons[i - 1]->isChecked() || buttons[i]->isChecked()) continue;
    const double x =
        (buttons[i - 1]->geometry().right() + buttons[i]->geometry().left()) / 2.0 + 0.5;
    painter.drawLine(QPointF(x, 7), QPointF(x, height() - 7));
  }
}

}  // namespace orvane

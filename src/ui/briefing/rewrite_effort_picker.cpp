#include "ui/briefing/rewrite_effort_picker.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "model/text/ui_text_bank.h"
#include "model/text/ui_text_briefing_import.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/briefing/briefing_page_kit.h"

namespace orvane {

namespace {

constexpr int kMaxWidth = 280;

// One half of the picker: the chosen one filled in the accent.
class Segment : public QAbstractButton {
 public:
  Segment(const QString& title, bool leading, const platform::DesktopAppearance& appearance,
          QWidget* parent)
      : QAbstractButton(parent), leading_(leading), appearance_(appearance) {
    setText(title);
    setCheckable(true);
    setAutoExclusive(true);
    setCursor(Qt::PointingHandCursor);
    setFont(FontToken{13, QFont::Medium}.font());
    setFocusPolicy(Qt::StrongFocus);
    connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { update(); });
  }

  QSize sizeHint() const override {
    return {fontMetrics().horizontalAdvance(text()) + 28, fontMetrics().height() + 10};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ColorScheme scheme = colorSchemeOf(appearance_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double r = 7;
    QPainterPath path;
    // Rounded only on the picker's outer edge.
    path.addRoundedRect(box, r, r);
    QPainterPath square;
    square.addRect(leading_ ? box.adjusted(box.width() / 2, 0, 0, 0)
                            : box.adjusted(0, 0, -box.width() / 2, 0));
    path = path.united(square);
    painter.setPen(QPen(DesignColor::border.resolve(scheme), 1));
    painter.setBrush(isChecked() ? DesignColor::accent.resolve(scheme)
                                 : DesignColor::surface.resolve(scheme));
    painter.drawPath(path);
    painter.setPen(isChecked() ? DesignColor::onAccent.resolve(scheme)
                               : DesignColor::textPrimary.resolve(scheme));
    painter.drawText(rect(), Qt::AlignCenter, text());
  }

 private:
  bool leading_;
  const platform::DesktopAppearance& appearance_;
};

}  // namespace

RewriteEffortPicker::RewriteEffortPicker(Binding binding,
                                         const platform::DesktopAppearance& appearance,
                                         QWidget* parent)
    : QWidget(parent), binding_(std::move(binding)) {
  setObjectName(QStringLiteral("orvane.briefingDraft.rewriteEffortPicker"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* row = new QHBoxLayout();
  row->setSpacing(10);
  auto* title = new BriefingPageLabel(UIText::rewriteModeTitle(), FontToken{13, QFont::DemiBold},
                                      DesignColor::textPrimary, appearance, this);
  row->addWidget(title);
  auto* segments = new QWidget(this);
  segments->setAccessibleName(UIText::rewriteModeTitle());
  segments->setMaximumWidth(kMaxWidth);
  auto* pair = new QHBoxLayout(segments);
  pair->setContentsMargins(0, 0, 0, 0);
  pair->setSpacing(0);
  quick_ = new Segment(UIText::rewriteEffortQuick(), true, appearance, segments);
  quick_->setObjectName(QStringLiteral("orvane.briefingDraft.rewriteQuick"));
  deep_ = new Segment(UIText::rewriteEffortDeep(), false, appearance, segments);
  deep_->setObjectName(QStringLiteral("orvane.briefingDraft.rewriteDeep"));
  pair->addWidget(quick_);
  pair->addWidget(deep_);
  row->addWidget(segments);
  row->addStretch(1);
  column->addLayout(row);
  auto* help = new BriefingPageLabel(UIText::rewriteEffortHelp(), BriefingPageFont::notice,
                                     DesignColor::textSecondary, appearance, this);
  help->setWordWrap(true);
  column->addWidget(help);

  connect(quick_, &QAbstractButton::clicked, this, [this] {
    if (binding_.set) binding_.set(RewriteEffort::quick);
  });
  connect(deep_, &QAbstractButton::clicked, this, [this] {
    if (binding_.set) binding_.set(RewriteEffort::deep);
  });
  refresh();
}

QAbstractButton* RewriteEffortPicker::segment(RewriteEffort effort) const {
  return effort == RewriteEffort::quick ? quick_ : deep_;
}

void RewriteEffortPicker::refresh() {
  const RewriteEffort effort = binding_.get ? binding_.get() : RewriteEffort::quick;
  segment(effort)->setChecked(true);
}

}  // namespace orvane

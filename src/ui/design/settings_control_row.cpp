#include "ui/design/settings_control_row.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/toggle_switch.h"

namespace orvane {

namespace {

// A detail wraps within its maximum width, whatever width the row offers, and shows at most
// its line limit, the last shown line ending in "…" when text is left. Lines are measured as
// laid out, so glyphs from a fallback font (Chinese, Japanese, Korean) are never cut.
class DetailLabel : public QLabel {
 public:
  DetailLabel(const QString& text, std::optional<int> lineLimit, QWidget* parent)
      : QLabel(text, parent), lineLimit_(lineLimit) {}

  int heightForWidth(int width) const override {
    return detailLinesHeight(text(), font(), std::min(width, maximumWidth()), lineLimit_);
  }
  QSize sizeHint() const override {
    const QSize natural = QLabel::sizeHint();
    return {natural.width(), heightForWidth(natural.width())};
  }
  QSize minimumSizeHint() const override {
    return {QLabel::minimumSizeHint().width(), heightForWidth(maximumWidth())};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const QStringList lines = detailLines(text(), font(), width(), lineLimit_);
    double y = 0;
    for (const QString& line : lines) {
      QTextLayout shown(line, font());
      shown.beginLayout();
      QTextLine row = shown.createLine();
      row.setLineWidth(width());
      row.setPosition(QPointF(0, y));
      shown.endLayout();
      shown.draw(&painter, QPointF(0, 0));
      y += row.height();
    }
  }

 private:
  std::optional<int> lineLimit_;
};

int itemHeight(QLayoutItem* item, int width) {
  if (item->hasHeightForWidth()) return item->heightForWidth(width);
  return item->sizeHint().height();
}

}  // namespace

namespace {

struct LaidOutLines {
  QStringList texts;
  double height = 0;
};

LaidOutLines layOutDetail(const QString& text, const QFont& font, int width,
                          std::optional<int> lineLimit) {
  LaidOutLines out;
  if (text.isEmpty() || width <= 0) return out;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    const bool last = lineLimit && out.texts.size() + 1 == *lineLimit;
    if (last && line.textStart() + line.textLength() < text.size()) {
      // Text is left: the last shown line takes the rest, cut with "…".
      const QString rest = text.mid(line.textStart()).simplified();
      out.texts.append(QFontMetrics(font).elidedText(rest, Qt::ElideRight, width));
    } else {
      out.texts.append(text.mid(line.textStart(), line.textLength()));
    }
    out.height += line.height();
    if (last) break;
  }
  layout.endLayout();
  return out;
}

}  // namespace

QStringList detailLines(const QString& text, const QFont& font, int width,
                        std::optional<int> lineLimit) {
  return layOutDetail(text, font, width, lineLimit).texts;
}

int detailLinesHeight(const QString& text, const QFont& font, int width,
                      std::optional<int> lineLimit) {
  return int(std::ceil(layOutDetail(text, font, width, lineLimit).height));
}

int detailMaximumWidth(const QString& text, const QFont& font, std::optional<int> lineLimit) {
  const int measure = SettingsRowLabel::kDetailMaximumWidth;
  const auto fits = [&](int width) {
    return detailLines(text, font, width, std::nullopt).size() <= *lineLimit;
  };
  if (!lineLimit || fits(measure)) return measure;
  int wide = measure * 3 / 2;
  if (!fits(wide)) return measure;
  // The least width that fits: fewer lines never need more width.
  int narrow = measure;
  while (wide - narrow > 1) {
    const int middle = (narrow + wide) / 2;
    (fits(middle) ? wide : narrow) = middle;
  }
  return wide;
}

SettingsRowLabel::SettingsRowLabel(const QString& title, const QString& detail,
                                   const QString& systemImage, std::optional<int> detailLineLimit,
                                   platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent), systemImage_(systemImage), appearance_(appearance) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(3);
  title_ = new QLabel(title, this);
  title_->setFont(FontToken{14, QFont::Medium}.font());
  title_->setWordWrap(true);
  column->addWidget(title_);
  if (!detail.isEmpty()) {
    detail_ = new DetailLabel(detail, detailLineLimit, this);
    detail_->setFont(DesignFont::footnote.font());
    detail_->setWordWrap(true);
    detail_->setMaximumWidth(detailMaximumWidth(detail, detail_->font(), detailLineLimit));
    // A cut detail keeps its first lines.
    detail_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(detail_);
  }
  applyColors();
  connect(&appearance_, &platform::DesktopAppearance::changed, this,
          &SettingsRowLabel::applyColors);
}

void SettingsRowLabel::applyColors() {
  const ColorScheme scheme = colorSchemeOf(appearance_);
  QPalette titleColours = title_->palette();
  titleColours.setColor(QPalette::WindowText, DesignColor::textPrimary.resolve(scheme));
  title_->setPalette(titleColours);
  if (detail_) {
    QPalette detailColours = detail_->palette();
    detailColours.setColor(QPalette::WindowText, DesignColor::textSecondary.resolve(scheme));
    detail_->setPalette(detailColours);
  }
}

bool SettingsControlRowLayout::fitsWide(int width, int labelMinimumWidth, int controlWidth) {
  return width >= kWideMinimum && width >= labelMinimumWidth + kSpacing + controlWidth;
}

SettingsControlRowLayout::SettingsControlRowLayout(QWidget* parent) : QLayout(parent) {
  setContentsMargins(0, 0, 0, 0);
}

SettingsControlRowLayout::~SettingsControlRowLayout() {
  delete label_;
  delete control_;
}

void SettingsControlRowLayout::setLabel(QWidget* label) {
  addChildWidget(label);
  delete label_;
  label_ = new QWidgetItem(label);
  invalidate();
}

void SettingsControlRowLayout::setControl(QWidget* control) {
  addChildWidget(control);
  delete control_;
  control_ = new QWidgetItem(control);
  invalidate();
}

void SettingsControlRowLayout::addItem(QLayoutItem* item) {
  // Rows are made through setLabel and setControl only.
  delete item;
}

int SettingsControlRowLayout::count() const { return (label_ ? 1 : 0) + (control_ ? 1 : 0); }

QLayoutItem* SettingsControlRowLayout::itemAt(int index) const {
  if (index == 0) return label_ ? label_ : control_;
  if (index == 1 && label_) return control_;
  return nullptr;
}

QLayoutItem* SettingsControlRowLayout::takeAt(int index) {
  QLayoutItem* item = itemAt(index);
  if (item == label_) label_ = nullptr;
  if (item == control_) control_ = nullptr;
  return item;
}

int SettingsControlRowLayout::controlWidth(int available) const {
  if (!control_) return 0;
  return std::min({control_->sizeHint().width(), kControlMaximumWidth, std::max(available, 0)});
}

bool SettingsControlRowLayout::wideAt(int width) const {
  const int labelMinimum = label_ ? label_->minimumSize().width() : 0;
  return fitsWide(width, labelMinimum, controlWidth(width));
}

QSize SettingsControlRowLayout::sizeHint() const {
  const int labelWidth = label_ ? label_->sizeHint().width() : 0;
  const int width = std::max(kWideMinimum, labelWidth + kSpacing + controlWidth(kWideMinimum));
  return {width, heightForWidth(width)};
}

QSize SettingsControlRowLayout::minimumSize() const {
  const int labelMinimum = label_ ? label_->minimumSize().width() : 0;
  const int controlMinimum = control_ ? control_->minimumSize().width() : 0;
  return {std::max(labelMinimum, controlMinimum), kMinimumHeight};
}

int SettingsControlRowLayout::heightForWidth(int width) const {
  int inner = 0;
  if (wideAt(width)) {
    const int control = controlWidth(width);
    inner = std::max(label_ ? itemHeight(label_, width - kSpacing - control) : 0,
                     control_ ? itemHeight(control_, control) : 0);
  } else {
    inner = (label_ ? itemHeight(label_, width) : 0) + (label_ && control_ ? kStackedSpacing : 0) +
            (control_ ? itemHeight(control_, controlWidth(width)) : 0);
  }
  return std::max(kMinimumHeight, inner + 2 * kVerticalPadding);
}

void SettingsControlRowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  isWide_ = wideAt(rect.width());
  const QRect inner = rect.adjusted(0, kVerticalPadding, 0, -kVerticalPadding);
  const int control = controlWidth(rect.width());
  if (isWide_) {
    const int labelWidth = rect.width() - kSpacing - control;
    const int labelHeight = label_ ? std::min(itemHeight(label_, labelWidth), inner.height()) : 0;
    const int controlHeight =
        control_ ? std::min(itemHeight(control_, control), inner.height()) : 0;
    if (label_) {
      label_->setGeometry(QRect(inner.left(), inner.top() + (inner.height() - labelHeight) / 2,
                                labelWidth, labelHeight));
    }
    if (control_) {
      control_->setGeometry(QRect(inner.right() + 1 - control,
                                  inner.top() + (inner.height() - controlHeight) / 2, control,
                                  controlHeight));
    }
    return;
  }
  const int labelHeight = label_ ? itemHeight(label_, rect.width()) : 0;
  int contentHeight = labelHeight;
  const int controlHeight = control_ ? itemHeight(control_, control) : 0;
  if (control_) contentHeight += (label_ ? kStackedSpacing : 0) + controlHeight;
  int y = inner.top() + std::max(0, (inner.height() - contentHeight) / 2);
  if (label_) {
    label_->setGeometry(QRect(inner.left(), y, rect.width(), labelHeight));
    y += labelHeight + kStackedSpacing;
  }
  if (control_) control_->setGeometry(QRect(inner.left(), y, control, controlHeight));
}

SettingsControlRow::SettingsControlRow(const QString& title, const QString& detail,
                                       const QString& systemImage,
                                       std::optional<int> detailLineLimit, QWidget* trailing,
                                       platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent), trailing_(trailing), appearance_(appearance) {
  label_ = new SettingsRowLabel(title, detail, systemImage, detailLineLimit, appearance, this);
  layout_ = new SettingsControlRowLayout(this);
  layout_->setLabel(label_);
  layout_->setControl(trailing_);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

void SettingsControlRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(QRectF(0, height() - 1, width(), 1),
                   DesignColor::fieldBorder.resolve(colorSchemeOf(appearance_)));
}

SettingsToggleRow::SettingsToggleRow(const QString& title, const QString& detail,
                                     const QString& systemImage, std::optional<int> detailLineLimit,
                                     platform::DesktopAppearance& appearance, QWidget* parent)
    : SettingsControlRow(title, detail, systemImage, detailLineLimit,
                         new ToggleSwitch(title, appearance), appearance, parent) {}

ToggleSwitch& SettingsToggleRow::toggle() const { return static_cast<ToggleSwitch&>(trailing()); }

}  // namespace orvane

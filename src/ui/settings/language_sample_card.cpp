/*
 * Draws a dark rounded card with two sample sentences, the target language's large and the source
 * language's smaller below it. The constructor builds both labels and then calls setLanguages(),
 * which can be called again later to change the sentences without rebuilding the card.
 */
#include "ui/settings/language_sample_card.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/design/design_color.h"
#include "ui/design/design_font.h"

namespace orvane {

namespace {

// Changes a copy of the palette and sets it back, so only the text colour differs from what the
// label had.
QLabel* line(const FontToken& font, const ColorToken& colour, const char* objectName,
             QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setFont(font.font());
  label->setWordWrap(true);
  QPalette colours = label->palette();
  // Notch colours are fixed: the same in a light and a dark appearance.
  colours.setColor(QPalette::WindowText, colour.resolve(ColorScheme::dark));
  label->setPalette(colours);
  return label;
}

}  // namespace

LanguageSampleCard::LanguageSampleCard(const LanguageOption& source, const LanguageOption& target,
                                       QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("orvane.language.sampleCard"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  column->setSpacing(6);
  big_ = line(FontToken{20, QFont::DemiBold}, NotchColor::textPrimary, "orvane.language.sampleBig",
              this);
  small_ = line(FontToken{13, QFont::Normal}, NotchColor::textSecondary,
                "orvane.language.sampleSmall", this);
  column->addWidget(big_);
  column->addWidget(small_);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Must come after both labels exist, since it writes straight into them.
  setLanguages(source, target);
}

void LanguageSampleCard::setLanguages(const LanguageOption& source, const LanguageOption& target) {
  big_->setText(LanguageOption::sampleSentence(target.id));
  small_->setText(LanguageOption::sampleSentence(source.id));
  // One element for a screen reader: the two sentences together.
  setAccessibleName(big_->text() + QLatin1Char('\n') + small_->text());
}

// Fills only the rounded shape, leaving the corners to whatever lies behind the card; the labels,
// being child widgets, are painted on top afterwards.
void LanguageSampleCard::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
  painter.fillPath(shape, NotchColor::black.resolve(ColorScheme::dark));
}

}  // namespace orvane

/*
 * Builds the settings rows that show something instead of offering a control: a value, a warning
 * and a keyboard shortcut. The value and shortcut rows make a label and pass it to
 * SettingsControlRow as the control, then get it back through trailing(). The notice row lays out
 * and paints itself. Colours are resolved from tokens against the current appearance, and each
 * class here that holds colours listens to its changed signal to resolve them again.
 */
#include "ui/design/settings_rows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"

namespace orvane {

namespace {

// A label painted in a colour token, following the appearance.
class TokenLabel : public QLabel {
 public:
  TokenLabel(const QString& text, ColorToken color, platform::DesktopAppearance& appearance,
             QWidget* parent = nullptr)
      : QLabel(text, parent), color_(color), appearance_(appearance) {
    apply();
    connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { apply(); });
  }

 private:
  void apply() {
    // Starts from the present palette so that only the text colour changes and the other roles
    // stay as they are.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, color_.resolve(colorSchemeOf(appearance_)));
    setPalette(colours);
  }

  ColorToken color_;
  platform::DesktopAppearance& appearance_;
};

// The keys of a shortcut in a capsule outlined in the divider colour.
class KeysCapsule : public QLabel {
 public:
  KeysCapsule(const QString& keys, platform::DesktopAppearance& appearance)
      : QLabel(keys), appearance_(appearance) {
    QFont font = FontToken{12, QFont::Medium}.font();
    // Replaces the token's families but keeps its size and weight. The style hint steers the font
    // matching to a fixed-pitch face where the family name itself finds none.
    font.setFamilies({QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    setFont(font);
    setContentsMargins(10, 3, 10, 3);
    setAlignment(Qt::AlignCenter);
    setObjectName(QStringLiteral("orvane.settings.shortcutKeys"));
    apply();
    connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { apply(); });
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    // The base class draws the text first, and the outline goes on top of it.
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(DesignColor::fieldBorder.resolve(colorSchemeOf(appearance_)), 1));
    // A pen of width 1 is centred on its path, so the path is moved in by half a pixel. On an 80
    // by 24 label it runs from 0.5 to 79.5 and the stroke covers 0 to 80, where an unmoved path
    // would lose its outer half.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A radius of half the height turns both ends into half circles.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
  }

 private:
  void apply() {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText,
                     DesignColor::textPrimary.resolve(colorSchemeOf(appearance_)));
    setPalette(colours);
  }

  platform::DesktopAppearance& appearance_;
};

// Returns a label without a parent, which the caller hands on to the row as its control.
QLabel* makeValueLabel(const QString& value, platform::DesktopAppearance& appearance) {
  auto* label = new TokenLabel(value, DesignColor::textSecondary, appearance);
  label->setFont(FontToken{13, QFont::DemiBold}.font());
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

SettingsValueRow::SettingsValueRow(const QString& title, const QString& detail,
                                   const QString& systemImage, const QString& value,
                                   platform::DesktopAppearance& appearance, QWidget* parent)
    : SettingsControlRow(title, detail, systemImage, 3, makeValueLabel(value, appearance),
                         appearance, parent) {}

// The cast relies on the constructor having passed a QLabel as the control. Another widget type
// there would make it invalid. ShortcutRow::keys() rests on the same rule.
QLabel& SettingsValueRow::valueLabel() const { return static_cast<QLabel&>(trailing()); }

SettingsNoticeRow::SettingsNoticeRow(const QString& text, const QString& systemImage,
                                     platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent), systemImage_(systemImage), appearance_(appearance) {
  auto* row = new QHBoxLayout(this);
  // 12 inside the tint, 4 above and below it.
  row->setContentsMargins(12, 16, 12, 16);
  row->setSpacing(10);
  // An empty widget that only reserves the space. The symbol itself is drawn in paintEvent at the
  // place this widget takes in the layout.
  auto* symbol = new QWidget(this);
  symbol->setFixedSize(28, 28);
  symbol->setObjectName(QStringLiteral("symbol"));
  row->addWidget(symbol, 0, Qt::AlignTop);
  text_ = new QLabel(text, this);
  text_->setFont(DesignFont::footnote.withWeight(QFont::DemiBold).font());
  text_->setWordWrap(true);
  row->addWidget(text_, 1);
  setAccessibleName(text);
  applyColors();
  // Two things have to follow a change: the text colour, which lives in the label's palette, and
  // the tint and symbol, which are resolved while painting and so need an update.
  connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] {
    applyColors();
    update();
  });
}

void SettingsNoticeRow::applyColors() {
  QPalette colours = text_->palette();
  colours.setColor(QPalette::WindowText, DesignColor::warning.resolve(colorSchemeOf(appearance_)));
  text_->setPalette(colours);
}

void SettingsNoticeRow::paintEvent(QPaintEvent*) {
  const ColorScheme scheme = colorSchemeOf(appearance_);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF tint = QRectF(rect()).adjusted(0, 4, 0, -4);
  QPainterPath path;
  path.addRoundedRect(tint, 8, 8);
  painter.fillPath(path, DesignColor::warningTint.resolve(scheme));
  // Repeats the layout's margins by hand: the reserved 28 square starts at (12, 16), and a 20
  // symbol centred in it has 4 around it, so it starts at (16, 20). A change to the margins or the
  // symbol widget needs the same change here.
  const QRectF symbol(12 + 4, 16 + 4, 20, 20);
  DesignIcons::paint(painter, symbol, systemImage_, DesignColor::warning.resolve(scheme));
}

ShortcutRow::ShortcutRow(const QString& title, const QString& keys,
                         platform::DesktopAppearance& appearance, QWidget* parent)
    : SettingsControlRow(title, QString(), QStringLiteral("keyboard"), 3,
                         new KeysCapsule(keys, appearance), appearance, parent) {
  // Reads the title and the keys as one name, such as "Settings, Ctrl+,".
  setAccessibleName(title + QStringLiteral(", ") + keys);
}

QString ShortcutRow::keys() const { return static_cast<QLabel&>(trailing()).text(); }

}  // namespace orvane

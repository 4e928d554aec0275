/*
 * Builds the Ultra switch as a settings row or a compact line and keeps it in step with the
 * session store. A press writes to the store, and refresh() then reads the result back; the
 * store's own signals lead to the same refresh(), so several switches over one store agree. Colour
 * changes take a separate path through applyColors().
 */
#include "ui/settings/ultra_translation_toggle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "model/text/ui_text_workbench.h"
#include "session/translation_session_store.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/settings_control_row.h"
#include "ui/design/toggle_switch.h"

namespace orvane {

UltraTranslationToggle::UltraTranslationToggle(TranslationSessionStore& session, bool compact,
                                               platform::DesktopAppearance& appearance,
                                               QWidget* parent)
    : QWidget(parent), session_(session), compact_(compact), appearance_(appearance) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  if (compact_) {
    column->setSpacing(2);
    auto* line = new QHBoxLayout();
    line->setSpacing(8);
    toggle_ = new ToggleSwitch(UIText::ultraToggleTitle(), appearance_, this);
    toggle_->setObjectName(QStringLiteral("orvane.home.ultraTranslationToggle"));
    title_ = new QLabel(UIText::ultraToggleTitle(), this);
    title_->setFont(FontToken{12, QFont::Normal}.font());
    line->addWidget(toggle_);
    line->addWidget(title_);
    line->addStretch(1);
    column->addLayout(line);
    note_ = new QLabel(UIText::ultraUnsupported(), this);
    note_->setFont(FontToken{11, QFont::Normal}.font());
    note_->setWordWrap(true);
    column->addWidget(note_);
  } else {
    toggle_ = new ToggleSwitch(UIText::ultraToggleTitle(), appearance_);
    toggle_->setObjectName(QStringLiteral("orvane.settings.ultraTranslationToggle"));
    auto* row =
        new SettingsControlRow(UIText::ultraToggleTitle(), UIText::ultraToggleDetail(),
                               QStringLiteral("bolt.horizontal"), 3, toggle_, appearance_, this);
    // This is the row's own detail label, so refresh() changes the row's text in place.
    note_ = row->label().detailLabel();
    column->addWidget(row);
  }
  connect(toggle_, &QAbstractButton::toggled, this, [this](bool on) {
    session_.setUltraTranslationEnabled(on);
    // The store may keep its tier (an equal write); the switch shows what it holds.
    refresh();
  });
  connect(&session_, &TranslationSessionStore::translationTierChanged, this,
          &UltraTranslationToggle::refresh);
  connect(&session_, &TranslationSessionStore::translationSystemSupportsUltraChanged, this,
          &UltraTranslationToggle::refresh);
  connect(&appearance_, &platform::DesktopAppearance::changed, this,
          &UltraTranslationToggle::applyColors);
  // The signals are already connected here, so this first pass depends on refresh() silencing the
  // switch: showing the stored state must not write it back.
  refresh();
  applyColors();
}

void UltraTranslationToggle::refresh() {
  const bool supported = session_.translationSystemSupportsUltra();
  // Without the block, setChecked would emit toggled, and the handler would write to the store in
  // answer to the store's own change.
  const QSignalBlocker quiet(toggle_);
  // Checked and enabled are set independently, so a stored Ultra tier on an unsupported system
  // shows as on but greyed out.
  toggle_->setChecked(session_.isUltraTranslationEnabled());
  toggle_->setEnabled(supported);
  if (compact_) {
    note_->setVisible(!supported);
  } else if (note_) {
    note_->setText(supported ? UIText::ultraToggleDetail() : UIText::ultraUnsupported());
  }
  // Listeners to toggled stay silent during the block, so the repaint is requested directly.
  toggle_->update();
}

void UltraTranslationToggle::applyColors() {
  // The row form never creates title_, so going on would dereference null.
  if (!compact_) return;
  const ColorScheme scheme = colorSchemeOf(appearance_);
  QPalette colours = note_->palette();
  colours.setColor(QPalette::WindowText, DesignColor::textTertiary.resolve(scheme));
  note_->setPalette(colours);
  colours = title_->palette();
  colours.setColor(QPalette::WindowText, DesignColor::textPrimary.resolve(scheme));
  title_->setPalette(colours);
}

}  // namespace orvane

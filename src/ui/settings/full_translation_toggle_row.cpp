/*
 * Ties a switch to one stored setting in both directions. A flip by the user is written to the
 * defaults, and a change of that key, whoever wrote it, comes back through refresh(), which sets
 * the switch without writing again.
 */
#include "ui/settings/full_translation_toggle_row.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

#include "cloud/full_translation_toggle.h"
#include "foundation/user_defaults.h"
#include "model/text/ui_text_settings_pages.h"
#include "model/text/ui_text_workbench.h"
#include "ui/design/settings_control_row.h"
#include "ui/design/toggle_switch.h"

namespace orvane {

FullTranslationToggleRow::FullTranslationToggleRow(UserDefaults& defaults,
                                                   platform::DesktopAppearance& appearance,
                                                   QWidget* parent)
    : QWidget(parent), defaults_(defaults) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  toggle_ = new ToggleSwitch(UIText::prepareFullTranslationLabel(), appearance);
  toggle_->setObjectName(QStringLiteral("orvane.settings.fullTranslationToggle"));
  column->addWidget(new SettingsControlRow(
      UIText::prepareFullTranslationLabel(), UIText::fullTranslationDetailText(),
      QStringLiteral("text.alignleft"), 3, toggle_, appearance, this));
  const QString key = QString::fromLatin1(FullTranslationToggle::kKey);
  connect(toggle_, &QAbstractButton::toggled, this,
          [this, key](bool on) { defaults_.set(key, on); });
  // The signal carries the changed key, so changes to other settings are passed over.
  connect(&defaults_, &UserDefaults::valueChanged, this, [this, key](const QString& changed) {
    if (changed == key) refresh();
  });
  refresh();
}

void FullTranslationToggleRow::refresh() {
  // With signals blocked, setChecked() cannot emit toggled, which would write the value just read
  // back to the defaults.
  const QSignalBlocker quiet(toggle_);
  toggle_->setChecked(
      defaults_.boolValue(QString::fromLatin1(FullTranslationToggle::kKey)).value_or(false));
}

}  // namespace orvane

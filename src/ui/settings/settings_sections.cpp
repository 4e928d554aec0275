#include "ui/settings/settings_sections.h"

#include <QVBoxLayout>

#include "model/text/ui_text_settings_pages.h"
#include "session/translation_session_store.h"
#include "ui/design/settings_group.h"
#include "ui/settings/language_settings_page.h"
#include "ui/settings/ultra_translation_toggle.h"

namespace orvane {

namespace {

QVBoxLayout* sectionColumn(QWidget* section) {
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(24);
  return column;
}

}  // namespace

LanguageSection::LanguageSection(TranslationSessionStore& session,
                                 platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("orvane.settings.section.language"));
  QVBoxLayout* column = sectionColumn(this);
  column->addWidget(new LanguageSettingsPage(session, appearance, this));
  translation_ = new SettingsGroup(UIText::translationGroupTitleText(), appearance, this);
  translation_->setObjectName(QStringLiteral("orvane.settings.translationGroup"));
  translation_->addRow(new UltraTranslationToggle(session, false, appearance));
  column->addWidget(translation_);
  const auto follow = [this, &session] {
    translation_->setVisible(session.selectedModel() != IntelligenceModel::transcriptionOnly);
  };
  connect(&session, &TranslationSessionStore::selectedModelChanged, this, follow);
  follow();
}

}  // namespace orvane

/*
 * Composes the language, profile and account sections of the settings from pages, groups and rows
 * defined elsewhere. The sections keep no setting of their own: the timing picker writes to the
 * reply store, and change signals from the stores bring the current value back to the widgets.
 * Each such follower also runs once while the section is built, because a signal reports only
 * later changes.
 */
#include "ui/settings/settings_sections.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "interview/reply/reply_assist_store.h"
#include "model/text/ui_text_settings.h"
#include "model/text/ui_text_settings_pages.h"
#include "session/translation_session_store.h"
#include "ui/design/settings_control_row.h"
#include "ui/design/settings_group.h"
#include "ui/settings/full_translation_toggle_row.h"
#include "ui/settings/language_settings_page.h"
#include "ui/settings/ultra_translation_toggle.h"

namespace orvane {

namespace {

// Sets the layout on `section` itself, so widgets added to the returned column become its
// children.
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
  // Hides the whole group, not just its row, so no lone title remains in transcription-only mode.
  // With `this` as the context object, the connection below ends with the section.
  const auto follow = [this, &session] {
    translation_->setVisible(session.selectedModel() != IntelligenceModel::transcriptionOnly);
  };
  connect(&session, &TranslationSessionStore::selectedModelChanged, this, follow);
  follow();
}

ProfileSection::ProfileSection(ProfileSettingsPage::Dependencies page, ReplyAssistStore* assist,
                               QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("orvane.settings.section.profile"));
  // Both references are taken out before `page` is moved from, because the groups and rows built
  // further down still need them.
  platform::DesktopAppearance& appearance = page.appearance;
  UserDefaults& defaults = page.defaults;
  QVBoxLayout* column = sectionColumn(this);
  page_ = new ProfileSettingsPage(std::move(page), this);
  column->addWidget(page_);
  answers_ = new SettingsGroup(UIText::interviewAnswersGroupTitleText(), appearance, this);
  answers_->setObjectName(QStringLiteral("orvane.settings.interviewAnswersGroup"));
  if (assist != nullptr) {
    auto* picker = new QWidget;
    picker->setObjectName(QStringLiteral("orvane.profile.answerModePicker"));
    picker->setAccessibleName(UIText::answerTimingTitleText());
    picker->setFixedWidth(140);
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    timing_ = new QButtonGroup(picker);
    timing_->setExclusive(true);
    const std::pair<bool, QString> options[] = {{true, UIText::answerTimingAutoText()},
                                                {false, UIText::answerTimingTapText()}};
    for (const auto& [automatic, title] : options) {
      auto* option = new QPushButton(title, picker);
      option->setCheckable(true);
      option->setObjectName(automatic ? QStringLiteral("orvane.profile.answerMode.auto")
                                      : QStringLiteral("orvane.profile.answerMode.tap"));
      // The ids carry the meaning: 1 is Auto, 0 is Tap. A click on Tap sends id 0, so `id == 1` is
      // false and the store's automatic answers are switched off.
      timing_->addButton(option, automatic ? 1 : 0);
      segments->addWidget(option);
    }
    // Not locked while a session runs: the next question follows it.
    connect(timing_, &QButtonGroup::idClicked, this,
            [assist](int id) { assist->setInterviewAutoAnswerEnabled(id == 1); });
    // Checking one button is enough, as the exclusive group unchecks the other. The blocker keeps
    // the group's own signals quiet while the picker merely mirrors the store.
    const auto follow = [this, assist] {
      const QSignalBlocker quiet(timing_);
      timing_->button(assist->isInterviewAutoAnswerEnabled() ? 1 : 0)->setChecked(true);
    };
    connect(assist, &ReplyAssistStore::isInterviewAutoAnswerEnabledChanged, this, follow);
    follow();
    answers_->addRow(new SettingsControlRow(UIText::answerTimingTitleText(),
                                            UIText::answerTimingHintText(), QStringLiteral("bolt"),
                                            3, picker, appearance));
  }
  // Added outside the block above, since this row works on the defaults and needs no reply store.
  fullTranslation_ = new FullTranslationToggleRow(defaults, appearance);
  answers_->addRow(fullTranslation_);
  column->addWidget(answers_);
}

QWidget* accountSection(QWidget* accountView, platform::DesktopAppearance& appearance,
                        QWidget* parent) {
  auto* group = new SettingsGroup(UIText::cloudAccountGroupTitleText(), true, appearance, parent);
  group->setObjectName(QStringLiteral("orvane.settings.cloudAccountGroup"));
  // The layout makes `accountView` a child of this holder, which ties the view's lifetime to it.
  // The holder also adds 4 units above and below, so the view need not bring that space itself.
  auto* holder = new QWidget;
  auto* padding = new QVBoxLayout(holder);
  padding->setContentsMargins(0, 4, 0, 4);
  padding->addWidget(accountView);
  group->addRow(holder);
  return group;
}

}  // namespace orvane

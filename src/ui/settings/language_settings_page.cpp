/*
 * Builds the pair of language pickers and the page that sets a caption sample under them. A choice
 * goes from the picker's entry to a LanguageOption and into the session store; the store's change
 * signals then refill the pickers and update the sample card. The store alone holds the pair, so
 * the widgets can be redrawn from it whenever something changes. The session and the appearance
 * are kept by reference and have to outlive the widgets.
 */
#include "ui/settings/language_settings_page.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "model/text/ui_text_settings.h"
#include "model/text/ui_text_settings_pages.h"
#include "session/translation_session_store.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/settings_rows.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/settings/language_sample_card.h"
#include "ui/settings/simple_settings_rules.h"

namespace orvane {

namespace {

QComboBox* languagePicker(const QString& label, const char* objectName) {
  auto* picker = new QComboBox;
  picker->setObjectName(QString::fromLatin1(objectName));
  picker->setAccessibleName(label);
  picker->setFixedWidth(LanguagePairPickers::kPickerWidth);
  return picker;
}

// Each entry carries the language id as its item data; findData() below and optionOf() both depend
// on that, the visible name being for reading only.
void fill(QComboBox* picker, const QList<LanguageOption>& options, const LanguageOption& current) {
  // Keeps listeners of the picker from seeing the empty and half-filled list while it is rebuilt.
  const QSignalBlocker quiet(picker);
  picker->clear();
  for (const LanguageOption& option : options) {
    picker->addItem(LanguageOption::displayName(option.id, option.title), option.id);
  }
  // A current value outside the list (source equal to target, left by the transcription-only
  // mode) is shown without being offered.
  picker->setPlaceholderText(LanguageOption::displayName(current.id, current.title));
  // findData() gives -1 for an id that is not listed, which clears the selection and lets the
  // placeholder show. With "ja-JP" as both source and target, the target list lacks it and the
  // placeholder names it.
  picker->setCurrentIndex(picker->findData(current.id));
}

// Goes from the entry's id back to the full option. An id that matches no option gives nullopt,
// and the handlers then leave the store as it is.
std::optional<LanguageOption> optionOf(const QComboBox* picker, int index) {
  const QString id = picker->itemData(index).toString();
  for (const LanguageOption& option : LanguageOption::all()) {
    if (option.id == id) return option;
  }
  return std::nullopt;
}

}  // namespace

LanguagePairPickers::LanguagePairPickers(TranslationSessionStore& session,
                                         platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent), session_(session) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  notice_ = new SettingsNoticeRow(UIText::languagesLockedWhileListeningText(),
                                  QStringLiteral("pause.circle"), appearance, this);
  notice_->setObjectName(QStringLiteral("orvane.language.lockedNotice"));
  column->addWidget(notice_);
  source_ =
      languagePicker(UIText::theirLanguageTitleText(), "orvane.language.recognitionLanguagePicker");
  column->addWidget(new SettingsControlRow(UIText::theirLanguageTitleText(),
                                           UIText::sourceLanguageHintText(), QStringLiteral("ear"),
                                           3, source_, appearance, this));
  target_ = languagePicker(UIText::yourLanguageTitleText(), "orvane.language.targetLanguagePicker");
  column->addWidget(new SettingsControlRow(UIText::yourLanguageTitleText(),
                                           UIText::targetLanguageHintText(), QStringLiteral("eye"),
                                           3, target_, appearance, this));

  // activated reports a person's choice and not a setCurrentIndex() from code, so the refresh() at
  // the end cannot set off the handler again.
  connect(source_, &QComboBox::activated, this, [this](int index) {
    if (const std::optional<LanguageOption> option = optionOf(source_, index)) {
      session_.setSourceLanguage(*option);
    }
    // The store may refuse or swap: the pickers show what it holds.
    refresh();
  });
  connect(target_, &QComboBox::activated, this, [this](int index) {
    if (const std::optional<LanguageOption> option = optionOf(target_, index)) {
      session_.setTargetLanguage(*option);
    }
    refresh();
  });
  // The model counts because it decides whether the target can be changed, the source because the
  // target list leaves it out. The signals share one list, so they need the same parameter types.
  for (auto signal :
       {&TranslationSessionStore::isRunningChanged, &TranslationSessionStore::sourceLanguageChanged,
        &TranslationSessionStore::targetLanguageChanged,
        &TranslationSessionStore::selectedModelChanged}) {
    connect(&session_, signal, this, &LanguagePairPickers::refresh);
  }
  // The first fill: the signals report later changes only. It has to follow the creation of the
  // notice and both pickers, which refresh() uses.
  refresh();
}

void LanguagePairPickers::refresh() {
  const LanguagePickerState state =
      languagePickerState(session_.isRunning(), session_.selectedModel());
  notice_->setVisible(state.showsLockedNotice);
  fill(source_, sourceLanguageChoices(), session_.sourceLanguage());
  // Built from the source the store holds now, so after a swap the new source is already gone from
  // the target's entries.
  fill(target_, targetLanguageChoices(session_.sourceLanguage()), session_.targetLanguage());
  source_->setEnabled(state.sourceEnabled);
  target_->setEnabled(state.targetEnabled);
}

LanguageSettingsPage::LanguageSettingsPage(TranslationSessionStore& session,
                                           platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("orvane.language.page"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(24);
  pickers_ = new LanguagePairPickers(session, appearance, this);
  column->addWidget(pickers_);

  auto* sample = new QWidget(this);
  auto* sampleColumn = new QVBoxLayout(sample);
  sampleColumn->setContentsMargins(0, 0, 0, 0);
  sampleColumn->setSpacing(8);
  sampleColumn->addWidget(new WorkbenchMonoLabel(UIText::captionPreviewTitleText(), appearance));
  card_ = new LanguageSampleCard(session.sourceLanguage(), session.targetLanguage(), sample);
  sampleColumn->addWidget(card_);
  auto* explanation = new QLabel(UIText::captionPreviewHintText(), sample);
  explanation->setObjectName(QStringLiteral("orvane.language.sampleExplanation"));
  explanation->setFont(DesignFont::footnote.font());
  explanation->setWordWrap(true);
  // Also run on each appearance change. The label is the connection's context object, so the
  // captured pointer is not used after the label is gone.
  const auto paint = [explanation, &appearance] {
    QPalette colours = explanation->palette();
    // Changes one role in a copy of the label's palette, so its other colours stay.
    colours.setColor(QPalette::WindowText,
                     DesignColor::textTertiary.resolve(colorSchemeOf(appearance)));
    explanation->setPalette(colours);
  };
  paint();
  connect(&appearance, &platform::DesktopAppearance::changed, explanation, paint);
  sampleColumn->addWidget(explanation);
  column->addWidget(sample);

  // Reads both languages whichever one changed, so a swap ends with the right pair on the card.
  const auto follow = [this, &session] {
    card_->setLanguages(session.sourceLanguage(), session.targetLanguage());
  };
  connect(&session, &TranslationSessionStore::sourceLanguageChanged, this, follow);
  connect(&session, &TranslationSessionStore::targetLanguageChanged, this, follow);
}

}  // namespace orvane

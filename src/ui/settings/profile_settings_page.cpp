/*
 * Holds both the decisions of the profile page and the widgets that show them. A widget's signal
 * calls the model, the model reads the selected persona afresh, changes it and writes it through
 * the store, and refresh() then copies the result back into the widgets. The introduction is the
 * exception: typed text waits in the model until Return or until the page is hidden, and a change
 * of the selected persona replaces it. The model remembers which persona the field was loaded for,
 * and that id alone decides whether a refresh may overwrite the field.
 */
#include "ui/settings/profile_settings_page.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "foundation/text.h"
#include "foundation/user_defaults.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/persona/profile_draft.h"
#include "model/text/ui_text_settings.h"
#include "model/text/ui_text_settings_pages.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/settings_group.h"
#include "ui/design/settings_rows.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/settings/japanese_level_picker.h"
#include "ui/settings/simple_settings_rules.h"

namespace orvane {

// --- the decisions ---

ProfileSettingsModel::ProfileSettingsModel(AssistProfileStore& profiles, UserDefaults& defaults)
    : profiles_(profiles), defaults_(defaults) {}

AssistProfile ProfileSettingsModel::profile() const {
  // Returned by value, so a caller can edit its copy freely; nothing changes in the library until
  // that copy goes through updateProfile().
  return profiles_.library().selectedProfile();
}

QList<AssistProfile> ProfileSettingsModel::profiles() const { return profiles_.library().profiles; }

QString ProfileSettingsModel::rowDetail() const { return resumeSummaryText(profile().background); }

namespace {

// The field shows nothing (and so its example) in place of the identity stand-in that a persona
// made from background material alone stores; the stand-in stays stored until the user types.
QString shownIdentity(const AssistProfile& profile) {
  // Loading and committing both go through this function, so the field's text is compared with
  // what was shown and not with what is stored.
  return profile.identity == profileDraftIdentityPlaceholder() ? QString() : profile.identity;
}

}  // namespace

void ProfileSettingsModel::load() {
  const AssistProfile shown = profile();
  // The id and the text are set together: the id tells followSelection() whose introduction the
  // field holds.
  shownId_ = shown.id;
  oneLine_ = shownIdentity(shown);
}

bool ProfileSettingsModel::followSelection() {
  // Before the first load the id is empty and equals no persona's, so the first call loads too.
  // Afterwards only a different id counts; an edit to the same persona leaves the field alone.
  if (shownId_ == profile().id) return false;
  load();
  return true;
}

void ProfileSettingsModel::commitOneLine() {
  AssistProfile changed = profile();
  const std::optional<QString> identity = committedOneLine(oneLine_, shownIdentity(changed));
  if (!identity) return;
  changed.identity = *identity;
  // The selected id is the same after this, so a refresh that follows keeps the field as typed:
  // with 500 characters typed, 360 are stored and 500 stay visible.
  profiles_.updateProfile(changed);
}

// Needs only the store, not a model, so a read that outlives the page can still call it. The
// persona is looked up at the time of the call, not when the file was chosen.
void storeResumeBackground(AssistProfileStore& profiles, const QString& text) {
  AssistProfile changed = profiles.library().selectedProfile();
  changed.background = text;
  profiles.updateProfile(changed);
}

void ProfileSettingsModel::storeResumeText(const QString& text, const QString& fileName) {
  storeResumeBackground(profiles_, text);
  // Set after the store has changed, so a refresh triggered by that change still shows the
  // previous message; the page refreshes once more after this call to show the new one. Line
  // breaks count as characters here.
  message_ = UIText::resumeFileReadText(fileName, text::graphemeCount(text));
}

void ProfileSettingsModel::select(const QUuid& id) { profiles_.select(id); }

void ProfileSettingsModel::addProfile() { profiles_.addProfile(); }

JapaneseLevel ProfileSettingsModel::japaneseLevel() const {
  // The level is kept as its raw text, for example "N1" for the first level, and
  // storedJapaneseLevel() turns text or its absence back into a level.
  return storedJapaneseLevel(defaults_.stringValue(QString::fromLatin1(kJapaneseLevelKey)));
}

void ProfileSettingsModel::setJapaneseLevel(JapaneseLevel level) {
  defaults_.set(QString::fromLatin1(kJapaneseLevelKey), toRaw(level));
}

// --- the page ---

namespace {

// Makes a wrapping label whose colour follows the desktop's colour scheme: it is painted once now
// and again on each appearance change.
QLabel* colouredLabel(const QString& text, const FontToken& font, const ColorToken& colour,
                      platform::DesktopAppearance& appearance, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(font.font());
  label->setWordWrap(true);
  // The token is captured by copy because the lambda outlives this call, while the appearance is
  // held by reference and must outlive the label. Starting from the label's own palette keeps its
  // other colour roles.
  const auto paint = [label, colour, &appearance] {
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour.resolve(colorSchemeOf(appearance)));
    label->setPalette(colours);
  };
  paint();
  // The label is the connection's context, so the connection ends with the label and paint never
  // runs on a deleted one.
  QObject::connect(&appearance, &platform::DesktopAppearance::changed, label, paint);
  return label;
}

}  // namespace

// Builds the rows first, connects the signals next and fills in the introduction last. The
// references in the dependencies must outlive the page, since the model and the callbacks keep
// using them; the extractor is moved on to the résumé button.
ProfileSettingsPage::ProfileSettingsPage(Dependencies deps, QWidget* parent)
    : QWidget(parent), model_(deps.profiles, deps.defaults), appearance_(deps.appearance) {
  setObjectName(QStringLiteral("orvane.profile.page"));
  platform::DesktopAppearance& appearance = deps.appearance;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(24);

  auto* inUseGroup = new SettingsGroup(UIText::profileInUseTitleText(), appearance, this);
  picker_ = new QComboBox;
  picker_->setObjectName(QStringLiteral("orvane.profile.profilePicker"));
  picker_->setAccessibleName(UIText::switchProfileLabelText());
  picker_->setToolTip(UIText::switchProfileLabelText());
  picker_->setFixedWidth(220);
  inUse_ = new SettingsControlRow(model_.profile().displayName(), model_.rowDetail(),
                                  QStringLiteral("person.text.rectangle"), 3, picker_, appearance);
  inUseGroup->addRow(inUse_);
  column->addWidget(inUseGroup);

  auto* aboutGroup = new SettingsGroup(UIText::aboutYouTitleText(), appearance, this);
  level_ = new JapaneseLevelPicker(model_.japaneseLevel(),
                                   QStringLiteral("orvane.profile.japaneseLevel"));
  aboutGroup->addRow(
      new SettingsControlRow(UIText::japaneseLevelTitleText(), UIText::japaneseLevelHintText(),
                             QStringLiteral("character.book.closed.ja"), 3, level_, appearance));

  oneLine_ = new QLineEdit;
  oneLine_->setObjectName(QStringLiteral("orvane.profile.oneLine"));
  oneLine_->setPlaceholderText(UIText::profileIdentityPlaceholderText());
  oneLine_->setAccessibleName(UIText::oneLineIntroTitleText());
  oneLine_->setFixedWidth(300);
  aboutGroup->addRow(new SettingsControlRow(UIText::oneLineIntroTitleText(),
                                            UIText::profileIdentityHintText(),
                                            QStringLiteral("text.quote"), 3, oneLine_, appearance));

  auto* resumeBox = new QWidget;
  auto* resumeColumn = new QVBoxLayout(resumeBox);
  resumeColumn->setContentsMargins(0, 0, 0, 0);
  resumeColumn->setSpacing(6);
  // Taking the address of deps.profiles gives the address of the store itself, not of the
  // parameter, so the pointer stays valid after the constructor returns.
  resume_ = new ResumeImportButton(
      UIText::uploadResumeTitleText(), false,
      // A read that ends after the page has gone still lands in the persona selected then.
      [self = QPointer<ProfileSettingsPage>(this), profiles = &deps.profiles](
          const QString& text, const QString& fileName) {
        if (!self) {
          storeResumeBackground(*profiles, text);
          return;
        }
        self->model_.storeResumeText(text, fileName);
        self->refresh();
      },
      deps.chooser, std::move(deps.extract), appearance, resumeBox);
  resumeColumn->addWidget(resume_, 0, Qt::AlignRight);
  message_ = colouredLabel(QString(), FontToken{12, QFont::Normal}, DesignColor::accent, appearance,
                           resumeBox);
  message_->setObjectName(QStringLiteral("orvane.profile.resumeMessage"));
  message_->setAlignment(Qt::AlignRight);
  resumeColumn->addWidget(message_);
  aboutGroup->addRow(new SettingsControlRow(UIText::uploadResumeTitleText(),
                                            UIText::resumeImportHintText(),
                                            QStringLiteral("doc.text"), 3, resumeBox, appearance));

  auto* newProfile = new WorkbenchCapsuleButton(UIText::newProfileButtonText(), false,
                                                DesignColor::accent, appearance);
  newProfile->setObjectName(QStringLiteral("orvane.profile.newProfile"));
  aboutGroup->addRow(
      new SettingsControlRow(UIText::addProfileTitleText(), UIText::newProfileHintText(),
                             QStringLiteral("plus.circle"), 3, newProfile, appearance));
  column->addWidget(aboutGroup);

  auto* details = new QPushButton(UIText::detailedProfileEditingLinkText(), this);
  details->setObjectName(QStringLiteral("orvane.profile.detailsLink"));
  details->setFlat(true);
  details->setCursor(Qt::PointingHandCursor);
  details->setFont(FontToken{13, QFont::Normal}.font());
  const auto paintLink = [details, &appearance] {
    details->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; color: %1; text-align: left; }")
            .arg(DesignColor::accent.resolve(colorSchemeOf(appearance)).name()));
  };
  paintLink();
  connect(&appearance, &platform::DesktopAppearance::changed, details, paintLink);
  column->addWidget(details, 0, Qt::AlignLeft);
  column->addStretch(1);

  // QComboBox sends activated only for a choice by the user, so the index set in refresh() never
  // comes back here as a selection. The item's data is the persona's id, which select() needs.
  connect(picker_, &QComboBox::activated, this, [this](int index) {
    model_.select(picker_->itemData(index).toUuid());
    refresh();
  });
  connect(level_, &JapaneseLevelPicker::levelChosen, this,
          [this](JapaneseLevel level) { model_.setJapaneseLevel(level); });
  // textEdited is not sent by setText(), so loading the field does not echo back into the model.
  connect(oneLine_, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_.setOneLine(text); });
  connect(oneLine_, &QLineEdit::returnPressed, this, [this] { model_.commitOneLine(); });
  connect(newProfile, &QAbstractButton::clicked, this, [this] {
    model_.addProfile();
    refresh();
  });
  connect(details, &QPushButton::clicked, this, [open = deps.openDetails] {
    if (open) open();
  });
  // Changes made elsewhere reach the page through this. An action on the page may therefore
  // refresh twice, which gives the same result, as refresh() only copies state into the widgets.
  connect(&deps.profiles, &AssistProfileStore::libraryChanged, this, &ProfileSettingsPage::refresh);
  // Loading before refresh() records the shown persona, so followSelection() finds nothing new
  // there and the field is filled here.
  model_.load();
  oneLine_->setText(model_.oneLine());
  refresh();
}

ProfileSettingsPage::~ProfileSettingsPage() = default;

void ProfileSettingsPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Reloading on each appearance picks up an introduction that was edited while the page was
  // hidden; refresh() would miss it when the selected persona stayed the same.
  model_.load();
  oneLine_->setText(model_.oneLine());
}

void ProfileSettingsPage::hideEvent(QHideEvent* event) {
  // Leaving the page keeps what was typed, into the persona selected now.
  model_.commitOneLine();
  QWidget::hideEvent(event);
}

void ProfileSettingsPage::refresh() {
  const AssistProfile shown = model_.profile();
  {
    // The rebuild passes through an empty list and several current indexes; blocking the signals
    // keeps these steps from listeners.
    const QSignalBlocker quiet(picker_);
    picker_->clear();
    for (const AssistProfile& persona : model_.profiles())
      picker_->addItem(persona.displayName(), persona.id);
    // Looked up by id, since two personas may carry the same name.
    picker_->setCurrentIndex(picker_->findData(shown.id));
  }
  inUse_->label().titleLabel().setText(shown.displayName());
  if (QLabel* detail = inUse_->label().detailLabel()) detail->setText(model_.rowDetail());
  // Rewritten only on a new selection. Otherwise a résumé import would erase an introduction still
  // being typed.
  if (model_.followSelection()) oneLine_->setText(model_.oneLine());
  // There is no message until a résumé has been stored through the model; until then the label is
  // hidden and takes no room in the column.
  message_->setText(model_.message().value_or(QString()));
  message_->setVisible(model_.message().has_value());
}

}  // namespace orvane

/*
 * Builds a settings page with rows for company, profile, answer style, session kind and two
 * translation switches, and a start button below. The page keeps no copy of these choices: a
 * control writes to the session, the defaults or a model, and refresh() reads the values back into
 * the controls. Signals from those sources lead to refresh() as well, so a change made elsewhere
 * shows up here. The menus are filled anew each time they are about to open. refresh() touches
 * nearly all the controls, so the constructor calls it last.
 */
#include "ui/workbench/quick_start_home_view.h"

#include <QButtonGroup>
#include <QDialog>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "cloud/full_translation_toggle.h"
#include "foundation/user_defaults.h"
#include "interview/persona/assist_profile_store.h"
#include "model/answer_template.h"
#include "model/text/ui_text_company.h"
#include "model/text/ui_text_workbench.h"
#include "session/translation_session_store.h"
#include "ui/design/action_text.h"
#include "ui/design/border_rule.h"
#include "ui/design/dark_scroll_bar.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/menu_value_label.h"
#include "ui/design/toggle_switch.h"
#include "ui/windows/workbench_model.h"
#include "ui/workbench/workbench_empty_page.h"

namespace orvane {

namespace {

constexpr double kMenuSize = 15;

// Kept in the unnamed namespace, apart from the function of the same name and parameters in
// console_widgets.cpp. Including the header that declares that one would make the calls here
// ambiguous.
void setTextColor(QWidget& widget, const ColorToken& token, ColorScheme scheme) {
  QPalette colours = widget.palette();
  colours.setColor(QPalette::WindowText, token.resolve(scheme));
  colours.setColor(QPalette::ButtonText, token.resolve(scheme));
  widget.setPalette(colours);
}

// A 1-pt rule in the border colour between two rows.
}  // namespace

QuickStartButton::QuickStartButton(platform::DesktopAppearance& appearance, QWidget* parent)
    : QAbstractButton(parent), appearance_(appearance) {
  setObjectName(QStringLiteral("orvane.workbench.quickStart"));
  // Stored as the widget's own font, so that sizeHint() measures with the same font paintEvent()
  // draws with.
  setFont(FontToken{16, QFont::DemiBold}.font());
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

QSize QuickStartButton::sizeHint() const {
  const QFontMetricsF metrics(font());
  // Leaves 34 on either side of the text and rounds up: a 110.2 wide text gives 179. With the
  // fixed size policy this hint is the size a layout gives the button, so a new text needs
  // updateGeometry() to change it.
  return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + 68)),
          std::max(44, static_cast<int>(std::ceil(metrics.height())))};
}

void QuickStartButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ColorScheme scheme = colorSchemeOf(appearance_);
  // Enabled is tested first, so a disabled button looks the same whether it is down or not.
  painter.setOpacity(isEnabled() ? (isDown() ? 0.85 : 1.0) : kDisabledOpacity);
  QPainterPath capsule;
  // A radius of half the height rounds the ends fully at whatever height the button has: 22 at a
  // height of 44.
  capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
  painter.fillPath(capsule, DesignColor::accent.resolve(scheme));
  painter.setFont(font());
  painter.setPen(DesignColor::onAccent.resolve(scheme));
  painter.drawText(rect(), Qt::AlignCenter, text());
}

QuickStartHomeView::QuickStartHomeView(Options o, QWidget* parent)
    : QWidget(parent),
      session_(o.session),
      defaults_(o.defaults),
      appearance_(o.appearance),
      model_(o.services),
      bankRoot_(std::move(o.bankRoot)),
      makeCustomBankSheet_(std::move(o.makeCustomBankSheet)) {
  setObjectName(QStringLiteral("orvane.workbench.preparePage"));
  const ColorScheme scheme = colorSchemeOf(appearance_);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  // Lets the content follow the viewport's width, which the wrapping subtitle needs, instead of
  // staying at its size hint.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->viewport()->setAutoFillBackground(false);
  // The last selector finds the content widget by the object name given to it below, so the two
  // names have to be changed together.
  scroll->setStyleSheet(
      QStringLiteral("QScrollArea, QWidget#qt_scrollarea_viewport, QWidget#pageContent { "
                     "background: transparent; }"));
  outer->addWidget(scroll);
  // The desktop style's light bar would stand out on the dark panel.
  if (colorSchemeOf(appearance_) == ColorScheme::dark) DarkScrollBar::apply(*scroll);
  auto* content = new QWidget();
  content->setObjectName(QStringLiteral("pageContent"));
  content->setAutoFillBackground(false);
  // The content widget was made without a parent; the scroll area takes ownership of it here.
  scroll->setWidget(content);
  auto* page = new QHBoxLayout(content);
  page->setContentsMargins(48, 44, 48, 28);
  // Up to 560 wide at the leading edge. Not sized by an alignment: that would give it the height
  // of its one-line hint, and a subtitle wrapping onto a second line would push Start out of it.
  auto* columnBox = new QWidget(content);
  columnBox->setMaximumWidth(560);
  columnBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  page->addWidget(columnBox, 1);
  // With stretch 0 this gets width only once the column has reached its maximum. A 1000 wide page
  // has 904 between the margins: 560 go to the column and 344 here.
  page->addStretch(0);
  auto* column = new QVBoxLayout(columnBox);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* title = new QLabel(columnBox);
  QFont titleFont = FontToken{32, QFont::DemiBold}.font();
  titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.8);
  title->setFont(titleFont);
  title->setTextFormat(Qt::RichText);
  // Rich text lets the full stop have its own colour, so the title has to be escaped or its
  // characters could be read as markup. A single arg() call with three values fills all places at
  // once, so a percent sign in the title is not taken for a placeholder.
  title->setText(
      QStringLiteral("<span style=\"color:%1\">%2</span><span style=\"color:%3\">.</span>")
          .arg(DesignColor::textPrimary.resolve(scheme).name(),
               UIText::readyWhenYouAre().toHtmlEscaped(),
               DesignColor::accent.resolve(scheme).name()));
  title->setObjectName(QStringLiteral("orvane.workbench.prepareTitle"));
  column->addWidget(title);
  column->addSpacing(8);
  auto* subtitle = new QLabel(UIText::pickCompanyAndProfile(), columnBox);
  subtitle->setFont(FontToken{14, QFont::Normal}.font());
  subtitle->setWordWrap(true);
  setTextColor(*subtitle, DesignColor::textSecondary, scheme);
  column->addWidget(subtitle);
  column->addSpacing(36);

  QList<QLabel*> rowLabels;
  // Adds one line of label and control, with a rule above it if asked, and returns the row so that
  // the caller can hide it later. separatorOut is written only when a rule is made. The lambda
  // captures locals by reference, so it must not be used after the constructor ends.
  const auto addRow = [&](const QString& label, QWidget* control, bool separatorAbove,
                          QWidget** separatorOut = nullptr) {
    if (separatorAbove) {
      auto* separator = new BorderRule(Qt::Horizontal, appearance_, columnBox);
      column->addWidget(separator);
      if (separatorOut) *separatorOut = separator;
    }
    auto* row = new QWidget(columnBox);
    row->setMinimumHeight(54);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    auto* name = new QLabel(label, row);
    name->setFont(FontToken{14, QFont::Normal}.font());
    name->setMinimumWidth(88);
    rowLabels.append(name);
    setTextColor(*name, DesignColor::textSecondary, scheme);
    line->addWidget(name, 0, Qt::AlignVCenter);
    // The controls are made without a parent, and the row becomes their owner here.
    control->setParent(row);
    line->addWidget(control, 0, Qt::AlignVCenter);
    line->addStretch(1);
    column->addWidget(row);
    return row;
  };

  company_ = new MenuValueButton(QString(), kMenuSize, appearance_);
  company_->setObjectName(QStringLiteral("orvane.workbench.companyPicker"));
  company_->menu().setObjectName(QStringLiteral("orvane.workbench.companyPicker.menu"));
  // aboutToShow is sent just before the menu appears, so the list is built from the companies
  // known at that moment.
  connect(&company_->menu(), &QMenu::aboutToShow, this, &QuickStartHomeView::fillCompanyMenu);
  addRow(UIText::prepareCompanyLabel(), company_, false);

  auto* personaBox = new QWidget();
  auto* personaLine = new QHBoxLayout(personaBox);
  personaLine->setContentsMargins(0, 0, 0, 0);
  personaLine->setSpacing(14);
  persona_ = new MenuValueButton(QString(), kMenuSize, appearance_, personaBox);
  persona_->setObjectName(QStringLiteral("orvane.workbench.personaPicker"));
  persona_->menu().setObjectName(QStringLiteral("orvane.workbench.personaPicker.menu"));
  connect(&persona_->menu(), &QMenu::aboutToShow, this, &QuickStartHomeView::fillPersonaMenu);
  personaLine->addWidget(persona_);
  auto* edit = new QPushButton(UIText::prepareEdit(), personaBox);
  edit->setObjectName(QStringLiteral("orvane.workbench.personaEdit"));
  edit->setFlat(true);
  edit->setCursor(Qt::PointingHandCursor);
  edit->setFont(FontToken{13, QFont::Normal}.font());
  edit->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; color: %1; }")
                          .arg(DesignColor::textTertiary.resolve(scheme).name()));
  // The parameter o ends with the constructor, so the click handler keeps a pointer to the model
  // itself, which has to outlive this view.
  WorkbenchModel* workbench = &o.services.workbench;
  connect(edit, &QAbstractButton::clicked, this,
          [workbench] { workbench->setPersonaEditorPresented(true); });
  personaLine->addWidget(edit);
  addRow(UIText::prepareProfileLabel(), personaBox, true);

  template_ = new MenuValueButton(QString(), kMenuSize, appearance_);
  template_->setObjectName(QStringLiteral("orvane.workbench.answerTemplatePicker"));
  template_->menu().setObjectName(QStringLiteral("orvane.workbench.answerTemplatePicker.menu"));
  connect(&template_->menu(), &QMenu::aboutToShow, this, &QuickStartHomeView::fillTemplateMenu);
  addRow(UIText::prepareAnswerStyleLabel(), template_, true);

  auto* kindBox = new QWidget();
  kindBox->setObjectName(QStringLiteral("orvane.workbench.quickKindPicker"));
  kindBox->setAccessibleName(UIText::prepareSessionLabel());
  auto* kindLine = new QHBoxLayout(kindBox);
  kindLine->setContentsMargins(0, 0, 0, 0);
  kindLine->setSpacing(0);
  // A button group is exclusive by default: checking one kind unchecks the other.
  auto* kinds = new QButtonGroup(kindBox);
  const auto segment = [&](const QString& text, const QString& name, LiveSessionKind kind) {
    auto* button = new QPushButton(text, kindBox);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(FontToken{13, QFont::Medium}.font());
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid %1; padding: 4px 14px; color: %2; "
                       "background: transparent; }"
                       "QPushButton:checked { background: %3; color: %4; }")
            .arg(DesignColor::borderStrong.resolve(scheme).name(),
                 DesignColor::textPrimary.resolve(scheme).name(),
                 DesignColor::accent.resolve(scheme).name(),
                 DesignColor::onAccent.resolve(scheme).name()));
    kinds->addButton(button);
    kindLine->addWidget(button);
    // Listens to clicked rather than toggled, because refresh() sets the checked state itself and
    // must not choose a kind by doing so. The kind is captured by value, since the parameter is
    // gone by the time of a click.
    connect(button, &QAbstractButton::clicked, this, [this, kind] { setKind(kind); });
    return button;
  };
  interviewKind_ = segment(UIText::sessionKindInterview(),
                           QStringLiteral("orvane.workbench.quickKindPicker.interview"),
                           LiveSessionKind::interview);
  briefingKind_ = segment(UIText::sessionKindBriefing(),
                          QStringLiteral("orvane.workbench.quickKindPicker.briefing"),
                          LiveSessionKind::briefing);
  // Without a briefing service the choice stays visible but cannot be pressed.
  briefingKind_->setEnabled(o.services.briefing != nullptr);
  addRow(UIText::prepareSessionLabel(), kindBox, true);

  auto* ultraBox = new QWidget();
  auto* ultraLine = new QHBoxLayout(ultraBox);
  ultraLine->setContentsMargins(0, 0, 0, 0);
  ultraLine->setSpacing(12);
  ultra_ = new ToggleSwitch(UIText::ultraToggleTitle(), appearance_, ultraBox);
  ultra_->setObjectName(QStringLiteral("orvane.workbench.ultraTranslationToggle.prepare"));
  // After the write, refresh() reads the session again, so the switch ends up showing the value
  // the session holds, even if that is not the one asked for.
  connect(ultra_, &QAbstractButton::toggled, this, [this](bool on) {
    session_.setUltraTranslationEnabled(on);
    refresh();
  });
  ultraLine->addWidget(ultra_);
  ultraNote_ = new QLabel(UIText::ultraUnsupported(), ultraBox);
  ultraNote_->setFont(FontToken{12, QFont::Normal}.font());
  ultraNote_->setWordWrap(true);
  setTextColor(*ultraNote_, DesignColor::textTertiary, scheme);
  ultraLine->addWidget(ultraNote_, 1);
  addRow(UIText::ultraToggleTitle(), ultraBox, true);

  fullTranslation_ = new ToggleSwitch(UIText::prepareFullTranslationLabel(), appearance_);
  fullTranslation_->setObjectName(QStringLiteral("orvane.workbench.fullTranslationToggle.prepare"));
  // Writes the default only. The valueChanged connection further down brings the page up to date.
  connect(fullTranslation_, &QAbstractButton::toggled, this,
          [this](bool on) { defaults_.set(QString::fromLatin1(FullTranslationToggle::kKey), on); });
  // The row and the rule above it are kept, because refresh() shows and hides the two together.
  fullTranslationRow_ = addRow(UIText::prepareFullTranslationLabel(), fullTranslation_, true,
                               &fullTranslationSeparator_);

  // 88 wide, or as wide as the longest label of the language, so that no label is cut.
  int labelWidth = 88;
  // Has to follow the last addRow(), or a later label would be left out. Labels with hints of 70
  // and 95 give max(88, 82, 107) = 107, and all rows get that width so that the controls start at
  // the same edge.
  for (QLabel* label : rowLabels) labelWidth = std::max(labelWidth, label->sizeHint().width() + 12);
  for (QLabel* label : rowLabels) label->setFixedWidth(labelWidth);

  column->addSpacing(36);
  start_ = new QuickStartButton(appearance_, columnBox);
  connect(start_, &QAbstractButton::clicked, this, [this] { model_.quickStart(); });
  column->addWidget(start_, 0, Qt::AlignLeft);
  column->addStretch(1);

  // The braced list takes member pointers of one type only, so a signal with other parameters
  // needs a connect of its own.
  for (auto signal :
       {&TranslationSessionStore::isRunningChanged, &TranslationSessionStore::isStartingChanged,
        &TranslationSessionStore::translationTierChanged,
        &TranslationSessionStore::translationSystemSupportsUltraChanged}) {
    connect(&session_, signal, this, &QuickStartHomeView::refresh);
  }
  for (auto signal : {&WorkbenchModel::studioCompanyChanged, &WorkbenchModel::sessionKindChanged}) {
    connect(&o.services.workbench, signal, this, &QuickStartHomeView::refresh);
  }
  connect(&o.services.profiles, &AssistProfileStore::libraryChanged, this,
          &QuickStartHomeView::refresh);
  // The key test keeps changes to other defaults from refreshing the page.
  connect(&defaults_, &UserDefaults::valueChanged, this, [this](const QString& key) {
    if (key == QLatin1String(kAnswerTemplateKey) ||
        key == QLatin1String(FullTranslationToggle::kKey)) {
      refresh();
    }
  });
  // The first filling: value texts, switch states and the start button's text have not been set
  // until now.
  refresh();
}

// Asks the workbench at each call, so there is no copy here that could fall behind.
LiveSessionKind QuickStartHomeView::kind() const {
  return model_.services().workbench.sessionKind();
}

// Passes the choice on and changes nothing else itself; rows and start text follow when
// sessionKindChanged leads to refresh().
void QuickStartHomeView::setKind(LiveSessionKind kind) { model_.chooseKind(kind); }

// Brings the controls in line with the session, the defaults and the models. It can run as often
// as needed because it writes no setting back: both switches are set with their signals blocked,
// and the kind buttons react to clicks only.
void QuickStartHomeView::refresh() {
  ++refreshCount_;
  const std::optional<QString>& company = model_.services().workbench.studioCompany();
  // An empty optional means that no company is chosen, and the general text stands in for a name.
  company_->setValueText(company.value_or(UIText::generalNoCompany()));
  persona_->setValueText(model_.currentProfile().displayName());
  const AnswerTemplate current = currentAnswerTemplate(defaults_);
  template_->setValueText(answerTemplateTitle(current));
  template_->setToolTip(answerTemplateGuidance(current));
  template_->setAccessibleName(
      UIText::prepareAnswerStyleAccessibility(answerTemplateTitle(current)));

  const LiveSessionKind shown = kind();
  // The exclusive group refuses to uncheck its checked button. Going from interview to briefing,
  // the first call therefore does nothing, and the second checks briefing, which unchecks
  // interview.
  interviewKind_->setChecked(shown == LiveSessionKind::interview);
  briefingKind_->setChecked(shown == LiveSessionKind::briefing);
  const bool interview = shown == LiveSessionKind::interview;
  fullTranslationRow_->setVisible(interview);
  // Hidden along with its row, or a bare rule would be left under the row before it.
  if (fullTranslationSeparator_) fullTranslationSeparator_->setVisible(interview);
  {
    // Without the blocker, setChecked() would emit toggled and write the value just read back into
    // the defaults. A default that was never stored counts as off.
    const QSignalBlocker quiet(fullTranslation_);
    fullTranslation_->setChecked(
        defaults_.boolValue(QString::fromLatin1(FullTranslationToggle::kKey)).value_or(false));
  }
  {
    // Here an unblocked toggled would write to the session and call refresh() from within itself.
    const QSignalBlocker quiet(ultra_);
    ultra_->setChecked(session_.isUltraTranslationEnabled());
  }
  const bool supported = session_.translationSystemSupportsUltra();
  // Without support the switch still shows the session's value but cannot be moved, and the note
  // beside it appears.
  ultra_->setEnabled(supported);
  ultraNote_->setVisible(!supported);

  start_->setText(interview ? UIText::startInterview() : UIText::startBriefing());
  // Both states are passed on, so a session that is still starting counts as well as one that is
  // running.
  start_->setEnabled(QuickStartModel::isStartEnabled(session_.isRunning(), session_.isStarting()));
  // The button's width comes from its text, so the layout has to ask for the hint again after the
  // text is set.
  start_->updateGeometry();
  start_->update();
}

void QuickStartHomeView::fillCompanyMenu() {
  QMenu& menu = company_->menu();
  // Removes the entries of the last opening; otherwise each opening would add the whole list
  // again.
  menu.clear();
  QAction* none = menu.addAction(UIText::generalNoCompany());
  none->setObjectName(QStringLiteral("orvane.workbench.companyPicker.none"));
  connect(none, &QAction::triggered, this, [this] { model_.chooseCompany(std::nullopt); });
  const QStringList options = model_.companyOptions();
  // With no companies this separator is left out, and the one further down alone divides the first
  // entry from the two commands.
  if (!options.isEmpty()) menu.addSeparator();
  for (const QString& name : options) {
    QAction* entry = addNameEntry(menu, name);
    entry->setObjectName(QStringLiteral("orvane.workbench.companyPicker.company"));
    // The name is captured by value because the list it comes from ends with this function, long
    // before an entry may be picked.
    connect(entry, &QAction::triggered, this, [this, name] { model_.chooseCompany(name); });
  }
  menu.addSeparator();
  QAction* create = menu.addAction(UIText::prepareNewCompany());
  create->setObjectName(QStringLiteral("orvane.workbench.companyPicker.new"));
  connect(create, &QAction::triggered, this, [this] { model_.newCompany(); });
  QAction* custom = menu.addAction(UIText::prepareCustomBank());
  custom->setObjectName(QStringLiteral("orvane.workbench.companyPicker.customBank"));
  // Saving a bank reports back through the callback handed to the sheet, not through this action.
  connect(custom, &QAction::triggered, this, &QuickStartHomeView::showCustomBankSheet);
}

void QuickStartHomeView::fillPersonaMenu() {
  QMenu& menu = persona_->menu();
  menu.clear();
  // Profiles are compared by id, so two with the same display name still get the check mark on the
  // right one.
  const QUuid current = model_.currentProfile().id;
  for (const AssistProfile& profile : model_.services().profiles.library().profiles) {
    QAction* entry = addLiteralAction(menu, profile.displayName());
    entry->setCheckable(true);
    entry->setChecked(profile.id == current);
    // Copies the id, as the loop variable refers into the profile library and is not valid once
    // the menu is open.
    connect(entry, &QAction::triggered, this,
            [this, id = profile.id] { model_.choosePersona(id); });
  }
}

void QuickStartHomeView::fillTemplateMenu() {
  QMenu& menu = template_->menu();
  menu.clear();
  // A QMenu does not show the tooltips of its actions unless told to, and the guidance for each
  // style is given as a tooltip.
  menu.setToolTipsVisible(true);
  const AnswerTemplate current = currentAnswerTemplate(defaults_);
  for (const AnswerTemplate value : allAnswerTemplates()) {
    QAction* entry = addLiteralAction(menu, answerTemplateTitle(value));
    entry->setToolTip(answerTemplateGuidance(value));
    entry->setCheckable(true);
    entry->setChecked(value == current);
    // Stores the raw value under the key that the constructor's valueChanged handler watches, so
    // the page refreshes from there. The check mark needs no care here, since the next opening
    // rebuilds the entries.
    connect(entry, &QAction::triggered, this, [this, value] {
      defaults_.set(QString::fromLatin1(kAnswerTemplateKey), toRaw(value));
    });
  }
}

// Opens a dialog over this window and returns without waiting for it. The dialog is therefore made
// on the heap and deletes itself on close, and results come back through a callback.
void QuickStartHomeView::showCustomBankSheet() {
  auto* sheet = new QDialog(this);
  sheet->setObjectName(QStringLiteral("orvane.workbench.customBankSheet"));
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  // Blocks input to the parent window only, not to the whole application.
  sheet->setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(sheet);
  // The callback may be kept longer than this page lives. The guarded pointer turns null when the
  // page is deleted, and a late save is then ignored.
  QPointer<QuickStartHomeView> page(this);
  QWidget* body = makeCustomBankSheet_ ? makeCustomBankSheet_(
                                             model_.services().workbench.studioCompany(), bankRoot_,
                                             [page](const QString& company) {
                                               if (page) page->model().customBankSaved(company);
                                             },
                                             sheet)
                                       : nullptr;
  // Reached both when no factory was given and when the factory returns null, so the dialog has a
  // body in either case.
  if (!body) {
    body = new WorkbenchEmptyPage(QStringLiteral("orvane.workbench.customBankSheet.empty"),
                                  appearance_, sheet);
  }
  layout->addWidget(body);
  customBankSheet_ = sheet;
  sheet->resize(520, 360);
  sheet->show();
}

}  // namespace orvane

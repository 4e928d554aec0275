/*
 * Builds the companies page: a sidebar with a row for each company, and a pane that holds the
 * new-company form, the empty text or the detail of one company. The page's state lives in the
 * stores, BriefingUI and WorkbenchModel. A click writes there, their change signals call
 * refresh(), and that works out the list and the shown entry and hands both to refreshRows() and
 * refreshPane(). A removal takes its own path: beginRemoval() starts the flow, and followRemoval()
 * opens, updates or closes the delete page whenever the flow reports a change.
 */
#include "ui/briefing/companies_view.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "briefing/briefing_store.h"
#include "briefing/briefing_ui.h"
#include "interview/persona/assist_profile.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/records/missed_question_store.h"
#include "model/text/ui_text_bank.h"
#include "model/text/ui_text_companies.h"
#include "model/text/ui_text_company.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/briefing/briefing_page_kit.h"
#include "ui/briefing/briefing_record_card.h"
#include "ui/briefing/delete_company_page.h"
#include "ui/design/action_text.h"
#include "ui/design/border_rule.h"
#include "ui/design/dark_scroll_bar.h"
#include "ui/design/design_icons.h"
#include "ui/design/menu_value_label.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/notch/notch_page.h"
#include "ui/windows/workbench_model.h"

namespace orvane {

namespace {

// Counts the 1-pixel rule on its right, so the sidebar widget is 195 wide. A row's size hint takes
// off the list's two margins of 12: 196 - 24 = 172.
constexpr double kSidebarWidth = 196;

// A plain button of a symbol and a text in one colour, drawn without a frame.
class SymbolTextButton : public QAbstractButton {
 public:
  SymbolTextButton(const QString& symbol, const QString& text, FontToken font, ColorToken color,
                   const platform::DesktopAppearance& appearance, QWidget* parent)
      : QAbstractButton(parent), symbol_(symbol), color_(color), appearance_(appearance) {
    setText(text);
    setFont(font.font());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The colour is resolved while painting, so a change of appearance needs no more than a
    // repaint. qOverload picks the update() without arguments.
    connect(&appearance_, &platform::DesktopAppearance::changed, this,
            qOverload<>(&QWidget::update));
  }

  QSize sizeHint() const override {
    const QFontMetrics metrics(font());
    // The text starts at the font height plus 6, here as in paintEvent(); the two have to change
    // together or the text is cut. At a height of 16 it starts at 22, and the symbol is drawn 12.8
    // wide inside its square of 16.
    const int icon = metrics.height();
    return {icon + 6 + metrics.horizontalAdvance(text()) + 2, metrics.height() + 6};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor color = color_.resolve(colorSchemeOf(appearance_));
    // Without a frame that could look pressed, the fading is the feedback for the press. It
    // changes a local copy of the colour.
    if (isDown()) color.setAlphaF(0.6f);
    const QFontMetrics metrics(font());
    const double icon = metrics.height() * 0.8;
    const QRectF iconRect(0, (height() - icon) / 2, icon, icon);
    DesignIcons::paint(painter, iconRect, symbol_, color);
    painter.setPen(color);
    painter.setFont(font());
    painter.drawText(QRectF(metrics.height() + 6, 0, width(), height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
  }

 private:
  QString symbol_;
  ColorToken color_;
  // A reference, so the appearance has to outlive the button.
  const platform::DesktopAppearance& appearance_;
};

// The result belongs to `parent`. Callers turn wrapping off where the text shares its line with a
// control.
BriefingPageLabel* label(const QString& text, FontToken font, ColorToken color,
                         const platform::DesktopAppearance& appearance, QWidget* parent,
                         bool wraps = true) {
  auto* result = new BriefingPageLabel(text, font, color, appearance, parent);
  result->setWordWrap(wraps);
  return result;
}

// A company name in two lines at most, elided to the width it gets, the whole name on hover.
class CompanyTitleLabel : public BriefingPageLabel {
 public:
  using BriefingPageLabel::BriefingPageLabel;

  void setName(const QString& name) {
    name_ = name;
    // Screen readers get the whole name, also when the text shown is cut.
    setAccessibleName(name);
    relayout();
  }
  const QString& name() const { return name_; }

 protected:
  // The width is settled by the layout, so a name set earlier has to be cut anew at each resize.
  void resizeEvent(QResizeEvent* event) override {
    BriefingPageLabel::resizeEvent(event);
    relayout();
  }

 private:
  void relayout() {
    // At least 1, so that a label without any width yet does not pass 0 on.
    const auto shown = company_detail::elidedToLines(name_, font(), std::max(width(), 1), 2);
    // A new text can bring another layout pass, and with it another resize that ends up here.
    // Skipping an equal text lets that come to rest.
    if (text() != shown.text) setText(shown.text);
    // An empty tooltip removes the one left from a narrower width.
    setToolTip(shown.elided ? name_ : QString());
  }

  // The uncut name. text() may hold an elided version, from which a wider label could not get the
  // rest back.
  QString name_;
};

// A transparent vertical scroll area around `content`.
QScrollArea* scrollAround(QWidget* content, const platform::DesktopAppearance& appearance,
                          QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  // The content takes the viewport's width and the horizontal bar is off, so long text has to wrap
  // or be cut instead of running out sideways.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The viewport, the scroll area and the content could each paint a background over the page, so
  // each one is turned off.
  scroll->viewport()->setAutoFillBackground(false);
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  content->setAttribute(Qt::WA_TranslucentBackground);
  content->setAutoFillBackground(false);
  if (colorSchemeOf(appearance) == ColorScheme::dark) DarkScrollBar::apply(*scroll);
  // The scroll area takes ownership of the content here, which is why callers create it without a
  // parent.
  scroll->setWidget(content);
  return scroll;
}

// A 1-point line in the border colour, horizontal or vertical.
// The filled accent capsule of the prepare button.
class AccentCapsule : public QAbstractButton {
 public:
  AccentCapsule(const QString& text, const platform::DesktopAppearance& appearance, QWidget* parent)
      : QAbstractButton(parent), appearance_(appearance) {
    setText(text);
    setFont(FontToken{15, QFont::DemiBold}.font());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override {
    // 26 pixels on each side of the text. The height of 40 gives paintEvent() a corner radius of
    // 20, which makes the ends half circles.
    return {QFontMetrics(font()).horizontalAdvance(text()) + 52, 40};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorSchemeOf(appearance_);
    // Set on the painter, so that the fill and the text fade together.
    if (isDown()) painter.setOpacity(0.78);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.fillPath(path, DesignColor::accent.resolve(scheme));
    painter.setPen(DesignColor::onAccent.resolve(scheme));
    painter.drawText(rect(), Qt::AlignCenter, text());
  }

 private:
  const platform::DesktopAppearance& appearance_;
};

// A growing text field of one to four lines with a placeholder.
QPlainTextEdit* growingField(const QString& placeholder, const char* name, QWidget* parent) {
  auto* field = new QPlainTextEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setPlaceholderText(placeholder);
  // Tab moves on to the next field instead of typing a tab into this one.
  field->setTabChangesFocus(true);
  const int line = field->fontMetrics().lineSpacing();
  // Border and padding of the form's style sheet, and the document's own margin, above and below.
  const int chrome =
      2 * (1 + 4) + 2 * static_cast<int>(std::ceil(field->document()->documentMargin()));
  // With a line spacing of 17 and a document margin of 4, chrome is 2 * 5 + 2 * 4 = 18, so the
  // field is 35 high with one line and 86 with four.
  field->setMinimumHeight(line + chrome);
  field->setMaximumHeight(line * 4 + chrome);
  field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  const auto fit = [field, line, chrome] {
    // The layout of a QPlainTextEdit document gives its height in lines, not in pixels, so this is
    // a line count, wrapped lines included.
    const int lines = static_cast<int>(field->document()->size().height());
    // An empty text still gets one line, and from the fifth line on the field keeps the height of
    // four. The fixed height replaces the bounds set above.
    field->setFixedHeight(std::clamp(lines, 1, 4) * line + chrome);
    // Grown to show every line, the box needs no scroll bar: its arrows would read as a spin box.
    field->setVerticalScrollBarPolicy(lines > 4 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  };
  // The lambda holds copies because it runs long after this function has returned; with `field` as
  // the context the connection ends when the field does.
  QObject::connect(field->document(), &QTextDocument::contentsChanged, field, fit);
  // No change has been signalled yet, so the first height is set by hand.
  fit();
  return field;
}

}  // namespace

// --- Row

CompanyRow::CompanyRow(const CompanyEntry& entry, platform::DesktopAppearance& appearance,
                       QWidget* parent)
    : QAbstractButton(parent), entry_(entry), appearance_(appearance) {
  setObjectName(QStringLiteral("orvane.companies.row"));
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAccessibleName(entry.name);
  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("orvane.companies.rowMenu"));
  // Has to stay the first action: CompaniesView connects the removal to actions().first().
  QAction* remove = menu_->addAction(UIText::deleteCompanyEllipsis());
  remove->setObjectName(QStringLiteral("orvane.companies.rowDelete"));
  // customContextMenuRequested is emitted under this policy and not under the default one.
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { menu_->popup(mapToGlobal(at)); });
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
  updateToolTip();
}

void CompanyRow::setEntry(const CompanyEntry& entry) {
  // The comparison covers the briefing with its records, so a refresh that brings nothing new
  // costs no repaint.
  if (entry_ == entry) return;
  entry_ = entry;
  setAccessibleName(entry.name);
  updateToolTip();
  update();
}

void CompanyRow::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  // Qt ignores setChecked() on a button that is not checkable, so this comes first.
  setCheckable(true);
  setChecked(highlighted);
  // The highlighted name is semi-bold and so usually wider: it may be cut now where it fitted
  // before, or the other way round.
  updateToolTip();
  update();
}

QFont CompanyRow::nameFont() const {
  return FontToken{15, highlighted_ ? QFont::DemiBold : QFont::Normal}.font();
}

// Shared by the painting and the tooltip, so that both agree on whether the name is cut. The 28
// are the insets of 14 on the left and right of the text.
QString CompanyRow::shownName() const {
  return QFontMetrics(nameFont()).elidedText(entry_.name, Qt::ElideRight, width() - 28);
}

void CompanyRow::updateToolTip() {
  setToolTip(shownName() != entry_.name ? entry_.name : QString());
}

void CompanyRow::resizeEvent(QResizeEvent* event) {
  QAbstractButton::resizeEvent(event);
  updateToolTip();
}

QSize CompanyRow::sizeHint() const {
  // Measured in the semi-bold font whatever the state, so that a row keeps its height when the
  // highlight moves.
  const int name = QFontMetrics(FontToken{15, QFont::DemiBold}.font()).height();
  const int subtitle = QFontMetrics(FontToken{12, QFont::Normal}.font()).height();
  // The same 11, 4 and 11 that paintEvent() uses for its offsets. With a name 18 high and a
  // subtitle 15 high a row is 11 + 18 + 4 + 15 + 11 = 59.
  return {static_cast<int>(kSidebarWidth) - 24, 11 + name + 4 + subtitle + 11};
}

void CompanyRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ColorScheme scheme = colorSchemeOf(appearance_);
  if (highlighted_ || underMouse()) {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    QColor fill = DesignColor::accentTint.resolve(scheme);
    // Sets the alpha to one half for a row under the mouse; it does not scale whatever alpha the
    // tint had.
    if (!highlighted_) fill.setAlphaF(0.5f);
    painter.fillPath(path, fill);
  }
  const QFont subtitleFont = FontToken{12, QFont::Normal}.font();
  const QFontMetrics nameMetrics(nameFont());
  const QFontMetrics subtitleMetrics(subtitleFont);
  // A local name hides the method here, hence this->width().
  const int width = this->width() - 28;
  painter.setFont(nameFont());
  painter.setPen(DesignColor::textPrimary.resolve(scheme));
  painter.drawText(QRect(14, 11, width, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   shownName());
  painter.setFont(subtitleFont);
  painter.setPen(DesignColor::textTertiary.resolve(scheme));
  painter.drawText(
      QRect(14, 11 + nameMetrics.height() + 4, width, subtitleMetrics.height()),
      Qt::AlignLeft | Qt::AlignVCenter,
      subtitleMetrics.elidedText(companies_page::subtitle(entry_), Qt::ElideRight, width));
}

// --- Detail

CompanyDetail::CompanyDetail(const CompanyEntry& company, const CompaniesDependencies& deps,
                             std::function<void()> onDelete, QWidget* parent)
    : QWidget(parent), company_(company), deps_(deps), onDelete_(std::move(onDelete)) {
  setObjectName(QStringLiteral("orvane.companies.detail"));
  platform::DesktopAppearance& appearance = deps_.appearance;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* content = new QWidget();
  auto* holder = new QHBoxLayout(content);
  holder->setContentsMargins(36, 36, 36, 28);
  auto* columnHost = new QWidget(content);
  // The column follows the pane's width up to this limit, and the space beyond stays empty.
  columnHost->setMaximumWidth(680);
  holder->addWidget(columnHost, 1, Qt::AlignTop);
  holder->addStretch(0);
  auto* column = new QVBoxLayout(columnHost);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  outer->addWidget(scrollAround(content, appearance, this));

  auto* nameTitle = new CompanyTitleLabel(QString(), FontToken{30, QFont::DemiBold},
                                          DesignColor::textPrimary, appearance, columnHost);
  // setCompany() casts name_ back to CompanyTitleLabel, so no other kind of label may be stored
  // here.
  name_ = nameTitle;
  name_->setObjectName(QStringLiteral("orvane.companies.companyName"));
  QFont nameFont = name_->font();
  nameFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.6);
  name_->setFont(nameFont);
  // Its lines are its own: the width comes from the column, never from the name.
  name_->setWordWrap(false);
  name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Comes after the font is complete, because setName() measures the name with it.
  nameTitle->setName(company_.name);
  column->addWidget(name_);
  column->addSpacing(20);

  auto* prepare = new AccentCapsule(UIText::prepareWithCompany(), appearance, columnHost);
  prepare->setObjectName(QStringLiteral("orvane.companies.companyPrepare"));
  // Reads company_ when clicked: the detail is reused for other companies, so a name captured now
  // could be an old one.
  connect(prepare, &QAbstractButton::clicked, this, [this] {
    // The company goes first, so that whatever reacts to the change of step already finds it.
    deps_.workbench.setStudioCompany(company_.name);
    deps_.workbench.setStep(WorkbenchStep::prepare);
  });
  column->addWidget(prepare, 0, Qt::AlignLeft);
  column->addSpacing(32);

  // Takes over `control`: buttons made without a parent get the new row as theirs. The lambda
  // captures by reference and is meant for use inside this constructor.
  const auto settingRow = [&](const QString& title, QWidget* control) {
    auto* row = new QWidget(columnHost);
    row->setMinimumHeight(52);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(label(title, FontToken{15, QFont::Normal}, DesignColor::textPrimary, appearance,
                          row, false),
                    0, Qt::AlignVCenter);
    // The stretch pushes the control to the right edge and may shrink to nothing; the spacing
    // after it keeps a gap from the title even then.
    line->addStretch(1);
    line->addSpacing(12);
    control->setParent(row);
    line->addWidget(control, 0, Qt::AlignVCenter);
    column->addWidget(row);
  };
  auto* edit = new QuietCapsuleButton(UIText::companyEditBank(), appearance);
  edit->setObjectName(QStringLiteral("orvane.companies.companyEditBank"));
  connect(edit, &QAbstractButton::clicked, this, [this] {
    // Set before the editor is presented, so that it opens on this company.
    deps_.workbench.setBankCompany(company_.name);
    deps_.workbench.setBankEditorPresented(true);
  });
  settingRow(UIText::questionsAndNotes(), edit);
  column->addWidget(new BorderRule(Qt::Horizontal, appearance, columnHost));

  persona_ = new MenuValueButton(QString(), 14, appearance);
  persona_->setObjectName(QStringLiteral("orvane.companies.companyPersona"));
  persona_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Filled each time it is about to open, so that it lists the profiles of that moment and binds
  // the company shown then.
  connect(&persona_->menu(), &QMenu::aboutToShow, this, &CompanyDetail::fillPersonaMenu);
  settingRow(UIText::companyProfileRow(), persona_);
  column->addWidget(new BorderRule(Qt::Horizontal, appearance, columnHost));

  // Holds both the hint and the button, and refresh() shows exactly one of them: the button when
  // there is a draft title, the hint when there is none.
  draftSlot_ = new QWidget();
  auto* draftLine = new QHBoxLayout(draftSlot_);
  draftLine->setContentsMargins(0, 0, 0, 0);
  draftHint_ = label(UIText::generateMinutesFirst(), FontToken{13, QFont::Normal},
                     DesignColor::textTertiary, appearance, draftSlot_, false);
  draftHint_->setObjectName(QStringLiteral("orvane.companies.companyDraftHint"));
  draftLine->addWidget(draftHint_);
  draftButton_ = new QuietCapsuleButton(UIText::draftFromMinutes(), appearance, draftSlot_);
  draftButton_->setObjectName(QStringLiteral("orvane.companies.companyDraft"));
  draftButton_->setToolTip(UIText::draftButtonHelp());
  connect(draftButton_, &QAbstractButton::clicked, this,
          [this] { deps_.ui.setModal(BriefingUI::Modal::draft(company_.key)); });
  draftLine->addWidget(draftButton_);
  settingRow(UIText::companyDraftRow(), draftSlot_);

  // Stays empty until refresh() finds open questions. The gap above the panel is added together
  // with it, so a company without questions shows no hole here.
  missedSlot_ = new QVBoxLayout();
  missedSlot_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(missedSlot_);

  column->addSpacing(36);
  column->addWidget(label(UIText::companyBriefingsHeading(), FontToken{13, QFont::Medium},
                          DesignColor::textSecondary, appearance, columnHost));
  column->addSpacing(12);
  cardColumn_ = new QVBoxLayout();
  cardColumn_->setContentsMargins(0, 0, 0, 0);
  cardColumn_->setSpacing(14);
  column->addLayout(cardColumn_);
  noBriefings_ = label(UIText::noBriefingsYet(), FontToken{14, QFont::Normal},
                       DesignColor::textTertiary, appearance, columnHost);
  noBriefings_->setObjectName(QStringLiteral("orvane.companies.noBriefings"));
  column->addWidget(noBriefings_);
  column->addSpacing(40);

  auto* remove = new SymbolTextButton(QStringLiteral("trash"), UIText::deleteCompanyButton(),
                                      FontToken{13, QFont::Medium}, DesignColor::danger, appearance,
                                      columnHost);
  remove->setObjectName(QStringLiteral("orvane.companies.companyDelete"));
  connect(remove, &QAbstractButton::clicked, this, [this] {
    // Calling an empty std::function would throw.
    if (onDelete_) onDelete_();
  });
  column->addWidget(remove, 0, Qt::AlignLeft);
  column->addStretch(1);

  // refresh() does not touch the cards, so the first ones are made here.
  rebuildCards();
  refresh();
}

void CompanyDetail::setCompany(const CompanyEntry& company) {
  // The profile, the draft and the missed questions are not part of the entry, so they are brought
  // up to date even when the entry is the same.
  if (company_ == company) {
    refresh();
    return;
  }
  // Worked out before company_ is overwritten; afterwards the old key is gone.
  const bool otherCompany = company_.key != company.key;
  company_ = company;
  static_cast<CompanyTitleLabel*>(name_)->setName(company_.name);
  QList<QUuid> ids;
  if (company_.briefing) {
    for (const BriefingRecord& record : company_.briefing->records) ids.append(record.id);
  }
  QList<QUuid> shown;
  for (BriefingRecordCard* card : cards_) shown.append(card->record().id);
  // Has to run while cards_ still holds the cards of the company being left, since it takes the
  // record ids from them.
  if (otherCompany) dismissFailures();
  if (otherCompany && missed_) {
    // The panel lists one company's questions; the next company gets its own.
    while (QLayoutItem* item = missedSlot_->takeAt(0)) delete item;
    // Deleting the layout items leaves the widget itself alive, so it is hidden and deleted
    // separately.
    missed_->hide();
    missed_->deleteLater();
    missed_ = nullptr;
  }
  // Cards are kept when the ids match in number and order. With {a, b} stored and {a} shown they
  // are built again; with {a, b} on both sides a record whose minutes changed is just passed to
  // its card.
  if (otherCompany || ids != shown) {
    rebuildCards();
  } else {
    // Equal id lists mean as many cards as records. Without a briefing both are empty, so the loop
    // does not reach into the empty optional.
    for (int i = 0; i < cards_.size(); ++i) cards_[i]->setRecord(company_.briefing->records[i]);
  }
  refresh();
}

// Runs when a company is left, for another one or for another kind of pane, so that an old failure
// is not shown again on return.
void CompanyDetail::dismissFailures() {
  for (BriefingRecordCard* card : cards_) deps_.workflow.dismissMinutesFailure(card->record().id);
}

void CompanyDetail::rebuildCards() {
  for (BriefingRecordCard* card : cards_) {
    // Deletion waits for the event loop, because the change that led here may have started in a
    // card that is still running its handler. Hiding takes the card off the page at once.
    card->hide();
    card->deleteLater();
  }
  cards_.clear();
  if (company_.briefing) {
    for (const BriefingRecord& record : company_.briefing->records) {
      auto* card =
          new BriefingRecordCard(record, true,
                                 BriefingRecordCard::Dependencies{.store = deps_.store,
                                                                  .workflow = deps_.workflow,
                                                                  .ui = deps_.ui,
                                                                  .chooser = deps_.chooser,
                                                                  .appearance = deps_.appearance,
                                                                  .openUrl = deps_.openUrl},
                                 this);
      cardColumn_->addWidget(card);
      cards_.append(card);
    }
  }
  // Decided by the cards, so a bank-only company and a briefing without records both show the
  // text.
  noBriefings_->setVisible(cards_.isEmpty());
}

// Updates the parts whose data comes from other stores. It runs after each of their changes, so it
// compares before it builds or removes anything.
void CompanyDetail::refresh() {
  persona_->setValueText(company_detail::menuLabel(deps_.profiles.library(), company_.name));
  persona_->setAccessibleDescription(UIText::bindProfileAccessibility(company_.name));
  // draftTitle_ keeps its last answer, so frequent refreshes do not read the draft file each time.
  const std::optional<QString> draft = draftTitle_.title(deps_.store, company_);
  draftHint_->setVisible(!draft);
  draftButton_->setVisible(draft.has_value());
  if (draft && draftButton_->text() != *draft) {
    draftButton_->setText(*draft);
    // The button's size depends on its text, so the layout has to be told.
    draftButton_->updateGeometry();
  }
  const bool hasMissed = !deps_.missed.openItemsForCompany(company_.name).isEmpty();
  // The panel is built once and then stays while questions are open. The factory may be unset or
  // return null; the slot then remains empty and the next refresh tries again.
  if (hasMissed && !missed_ && deps_.makeMissedQuestions) {
    missed_ = deps_.makeMissedQuestions(company_.name, this);
    if (missed_) {
      missedSlot_->addSpacing(28);
      missedSlot_->addWidget(missed_);
    }
  } else if (!hasMissed && missed_) {
    while (QLayoutItem* item = missedSlot_->takeAt(0)) delete item;
    // Reached once the last open question is gone. The spacing was taken out with the panel; left
    // behind, it would add 28 pixels each time a panel came back.
    missed_->deleteLater();
    missed_ = nullptr;
  }
}

QString CompanyDetail::draftText() const {
  // isVisibleTo() ignores whether the detail itself is on screen, whereas isVisible() would be
  // false for the button whenever a parent is hidden.
  return draftButton_->isVisibleTo(this) ? draftButton_->text() : draftHint_->text();
}

void CompanyDetail::fillPersonaMenu() {
  QMenu& menu = persona_->menu();
  // Without this the entries of the previous opening would be listed again.
  menu.clear();
  const AssistProfileLibrary& library = deps_.profiles.library();
  AssistProfileStore* profiles = &deps_.profiles;
  const QString company = company_.name;
  QAction* follow = addLiteralAction(menu, company_detail::followTitle(library));
  follow->setObjectName(QStringLiteral("orvane.companies.personaFollow"));
  // No profile means no binding, and the company goes back to what the follow title names. The
  // handler holds copies of the pointer and the name, so it stays with the company the menu was
  // opened for.
  connect(follow, &QAction::triggered, this,
          [profiles, company] { profiles->bindCompany(company, std::nullopt); });
  menu.addSeparator();
  for (const AssistProfileLibrary::Group& group : library.groups(QString())) {
    menu.addSection(group.title);
    for (const AssistProfile& profile : group.profiles) {
      QAction* item = addLiteralAction(menu, profile.displayName());
      // Copied for the handler, since `profile` is a reference that ends with the loop.
      const QUuid id = profile.id;
      connect(item, &QAction::triggered, this,
              [profiles, company, id] { profiles->bindCompany(company, id); });
    }
  }
}

// --- Form

NewCompanyForm::NewCompanyForm(const CompaniesDependencies& deps, QWidget* parent)
    : QWidget(parent), deps_(deps) {
  setObjectName(QStringLiteral("orvane.companies.form"));
  platform::DesktopAppearance& appearance = deps_.appearance;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* content = new QWidget();
  auto* holder = new QHBoxLayout(content);
  holder->setContentsMargins(48, 36, 48, 24);
  auto* columnHost = new QWidget(content);
  columnHost->setMaximumWidth(520);
  holder->addWidget(columnHost, 1, Qt::AlignTop);
  auto* column = new QVBoxLayout(columnHost);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);
  outer->addWidget(scrollAround(content, appearance, this));

  auto* title = label(UIText::newCompanyTitle(), FontToken{30, QFont::DemiBold},
                      DesignColor::textPrimary, appearance, columnHost);
  QFont titleFont = title->font();
  titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.6);
  title->setFont(titleFont);
  title->setContentsMargins(0, 0, 0, 10);
  column->addWidget(title);

  name_ = new QLineEdit(columnHost);
  name_->setObjectName(QStringLiteral("orvane.companies.newCompanyName"));
  name_->setPlaceholderText(UIText::companyNameRequired());
  column->addWidget(name_);
  shortening_ =
      label(QString(), FontToken{12, QFont::Normal}, DesignColor::warning, appearance, columnHost);
  shortening_->setObjectName(QStringLiteral("orvane.companies.nameShortened"));
  shortening_->hide();
  column->addWidget(shortening_);
  connect(name_, &QLineEdit::textChanged, this, [this](const QString& typed) {
    // The reason given was about the name as it was: another name has its own.
    if (hint_) hint_->hide();
    // Worked out anew at each change, and a name that needs no note clears and hides the old one.
    // Hidden, the label takes no room between the fields.
    const std::optional<QString> note = NewCompanyCreation::shorteningNote(typed);
    shortening_->setText(note.value_or(QString()));
    shortening_->setVisible(note.has_value());
  });
  requirements_ = growingField(UIText::jobRequirementsOptional(),
                               "orvane.companies.newCompanyRequirements", columnHost);
  column->addWidget(requirements_);
  briefingNotes_ = growingField(UIText::briefingNotesOptional(),
                                "orvane.companies.newCompanyBriefingNotes", columnHost);
  column->addWidget(briefingNotes_);
  notes_ = growingField(UIText::notesOptional(), "orvane.companies.newCompanyNotes", columnHost);
  column->addWidget(notes_);

  const ColorScheme scheme = colorSchemeOf(appearance);
  // The border of 1 and the vertical padding of 4 are the (1 + 4) that growingField() counts into
  // its heights. Changed here alone, they would leave the text fields too low or too high.
  columnHost->setStyleSheet(
      QStringLiteral("QLineEdit, QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; "
                     "border-radius: 6px; padding: 4px 6px; }"
                     "QLineEdit:focus, QPlainTextEdit:focus { border-color: %4; }")
          .arg(DesignColor::surface.resolve(scheme).name(),
               DesignColor::textPrimary.resolve(scheme).name(),
               DesignColor::fieldBorder.resolve(scheme).name(),
               DesignColor::accent.resolve(scheme).name()));
  // requirements_ is still empty, so its minimum is the height of one line, and the name field
  // lines up with the fields below.
  name_->setMinimumHeight(requirements_->minimumHeight());

  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(0, 10, 0, 0);
  buttons->setSpacing(16);
  auto* create = new WorkbenchCapsuleButton(UIText::createAndOpen(), true, DesignColor::accent,
                                            appearance, columnHost);
  create->setObjectName(QStringLiteral("orvane.companies.createCompany"));
  connect(create, &QAbstractButton::clicked, this, &NewCompanyForm::create);
  connect(name_, &QLineEdit::returnPressed, this, &NewCompanyForm::create);
  buttons->addWidget(create);
  auto* cancel =
      new SymbolTextButton(QString(), UIText::companiesCancel(), FontToken{13, QFont::Normal},
                           DesignColor::textSecondary, appearance, columnHost);
  cancel->setObjectName(QStringLiteral("orvane.companies.cancelCompany"));
  WorkbenchModel* workbench = &deps_.workbench;
  // Leaving creating mode makes the page replace the form. The form goes through deleteLater(), so
  // the button outlives this handler.
  connect(cancel, &QAbstractButton::clicked, this,
          [workbench] { workbench->setCreatingCompany(false); });
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  column->addLayout(buttons);
  // Under the buttons, the width of the form: a reason may take more than a few words.
  hint_ = label(UIText::enterCompanyNameFirst(), FontToken{12, QFont::Normal}, DesignColor::warning,
                appearance, columnHost);
  hint_->setObjectName(QStringLiteral("orvane.companies.nameHint"));
  hint_->hide();
  column->addWidget(hint_);
  column->addStretch(1);
  // Return anywhere in the form creates, as the default action does.
  auto* returnKey = new QShortcut(QKeySequence(Qt::Key_Return), this);
  // Limits the key to times when the focus is in the form, so that Return elsewhere in the window
  // does not create a company.
  returnKey->setContext(Qt::WidgetWithChildrenShortcut);
  connect(returnKey, &QShortcut::activated, this, &NewCompanyForm::create);
}

// isHidden() tells whether the hint itself was hidden, whatever the state of its parents.
bool NewCompanyForm::showsNameHint() const { return !hint_->isHidden(); }

QString NewCompanyForm::nameHint() const { return hint_->text(); }

// Shared by the button and the Return key. Success needs nothing more here: the creation leaves
// creating mode and selects the company, and the page swaps the form for the detail. On failure
// the form stays with what was typed.
void NewCompanyForm::create() {
  // The folder is asked for at each attempt, not when the form is built.
  const NewCompanyCreation creation{.bankFolder = deps_.bankFolder(),
                                    .assist = deps_.assist,
                                    .workbench = deps_.workbench,
                                    .ui = deps_.ui};
  const auto created = creation.create(name_->text(), requirements_->toPlainText(),
                                       briefingNotes_->toPlainText(), notes_->toPlainText());
  if (!created) {
    hint_->setText(created.error().localizedDescription());
    hint_->show();
  }
}

// --- Page

CompaniesView::CompaniesView(CompaniesDependencies dependencies, QWidget* parent)
    : QWidget(parent), deps_(std::move(dependencies)) {
  setObjectName(QStringLiteral("orvane.workbench.companiesPage"));
  // Taken from deps_, because the constructor's parameter has been moved from.
  platform::DesktopAppearance& appearance = deps_.appearance;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  auto* sidebar = new QWidget(this);
  sidebar->setObjectName(QStringLiteral("orvane.companies.sidebar"));
  sidebar->setFixedWidth(static_cast<int>(kSidebarWidth) - 1);
  auto* side = new QVBoxLayout(sidebar);
  side->setContentsMargins(0, 0, 0, 0);
  side->setSpacing(0);
  auto* list = new QWidget();
  rowColumn_ = new QVBoxLayout(list);
  rowColumn_->setContentsMargins(12, 28, 12, 0);
  rowColumn_->setSpacing(4);
  // Has to remain the last item: refreshRows() inserts each row by its index in front of it, which
  // keeps the rows together at the top.
  rowColumn_->addStretch(1);
  side->addWidget(scrollAround(list, appearance, sidebar), 1);
  // What the page's own last action (a removal) did; it goes with the next choice of company.
  notice_ =
      label(QString(), FontToken{12, QFont::Normal}, DesignColor::success, appearance, sidebar);
  notice_->setObjectName(QStringLiteral("orvane.companies.notice"));
  notice_->setContentsMargins(26, 12, 26, 0);
  notice_->hide();
  side->addWidget(notice_);
  auto* buttons = new QVBoxLayout();
  buttons->setContentsMargins(26, 18, 26, 18);
  buttons->setSpacing(12);
  auto* add = new SymbolTextButton(QStringLiteral("plus"), UIText::newCompanyButton(),
                                   FontToken{13, QFont::Medium}, DesignColor::textSecondary,
                                   appearance, sidebar);
  add->setObjectName(QStringLiteral("orvane.companies.newCompany"));
  connect(add, &QAbstractButton::clicked, this,
          [this] { deps_.workbench.setCreatingCompany(true); });
  buttons->addWidget(add, 0, Qt::AlignLeft);
  auto* import = new SymbolTextButton(QStringLiteral("square.and.arrow.down"),
                                      UIText::importAudioButton(), FontToken{13, QFont::Medium},
                                      DesignColor::textSecondary, appearance, sidebar);
  import->setObjectName(QStringLiteral("orvane.companies.importBriefing"));
  import->setToolTip(UIText::importAudioHelp());
  connect(import, &QAbstractButton::clicked, this,
          [this] { deps_.ui.setModal(BriefingUI::Modal::importer()); });
  buttons->addWidget(import, 0, Qt::AlignLeft);
  side->addLayout(buttons);
  row->addWidget(sidebar);
  row->addWidget(new BorderRule(Qt::Vertical, appearance, this));

  auto* paneHost = new QWidget(this);
  paneHost->setObjectName(QStringLiteral("orvane.companies.pane"));
  auto* paneColumn = new QVBoxLayout(paneHost);
  paneColumn->setContentsMargins(0, 0, 0, 0);
  paneColumn->setSpacing(0);
  // Records that could not be read are kept on disk; the page says so above the companies.
  loadNotice_ = label(deps_.store.loadError(), FontToken{13, QFont::Normal}, DesignColor::warning,
                      appearance, paneHost);
  loadNotice_->setObjectName(QStringLiteral("orvane.companies.loadNotice"));
  loadNotice_->setContentsMargins(32, 16, 32, 0);
  // Lets the reader select and copy the message.
  loadNotice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  loadNotice_->setVisible(!deps_.store.loadError().isEmpty());
  paneColumn->addWidget(loadNotice_);
  // Holds one widget at a time, the form, the empty text or the detail; refreshPane() chooses
  // which.
  pane_ = new QVBoxLayout();
  pane_->setContentsMargins(0, 0, 0, 0);
  paneColumn->addLayout(pane_, 1);
  row->addWidget(paneHost, 1);

  removal_ =
      new CompanyRemovalFlow(CompanyRemovalFlow::Dependencies{.briefings = deps_.removalBriefings,
                                                              .missed = deps_.missed,
                                                              .profiles = deps_.profiles,
                                                              .workbench = deps_.workbench,
                                                              .ui = deps_.ui,
                                                              .assist = deps_.assist,
                                                              .bankFolder = deps_.bankFolder,
                                                              .debriefRoot = deps_.debriefRoot,
                                                              .services = deps_.removalServices},
                             this);
  deleteHost_ = new NotchPage(
      *this, NotchPage::Options{.maxWidth = 520, .maxHeight = 440, .dismissOnScrimTap = false},
      [this]() -> std::unique_ptr<QWidget> {
        // Without an open removal there is nothing to build a page from, and the lines below read
        // the inventory without a further check.
        if (!removal_->removal()) return nullptr;
        return std::make_unique<DeleteCompanyPage>(
            *removal_->removal(), removal_->error(), [this] { removal_->perform(); },
            [this] { removal_->cancel(); }, deps_.appearance);
      },
      deps_.scheduler, deps_.appearance);
  deleteHost_->setObjectName(QStringLiteral("orvane.companies.deleteScrim"));
  // The host can close without the flow having asked for it, and cancelling keeps the two in step.
  // When followRemoval() closes the host, the flow has no inventory left by then.
  deleteHost_->onPresentedChanged = [this](bool presented) {
    if (!presented) removal_->cancel();
  };
  connect(removal_, &CompanyRemovalFlow::changed, this, &CompaniesView::followRemoval);

  // The sources of the rows and the pane share one slot that reads everything again, so it does
  // not matter which of them changed or in what order the signals arrive.
  connect(&deps_.store, &BriefingStore::recordsChanged, this, &CompaniesView::refresh);
  connect(&deps_.store, &BriefingStore::loadErrorChanged, this, [this] {
    loadNotice_->setText(deps_.store.loadError());
    loadNotice_->setVisible(!deps_.store.loadError().isEmpty());
  });
  connect(&deps_.store, &BriefingStore::draftRevisionChanged, this, &CompaniesView::refresh);
  connect(&deps_.ui, &BriefingUI::selectedCompanyKeyChanged, this, &CompaniesView::refresh);
  connect(&deps_.ui, &BriefingUI::noticeChanged, this, &CompaniesView::showNotice);
  connect(&deps_.workbench, &WorkbenchModel::isCreatingCompanyChanged, this,
          &CompaniesView::refresh);
  connect(&deps_.profiles, &AssistProfileStore::libraryChanged, this, &CompaniesView::refresh);
  connect(&deps_.missed, &MissedQuestionStore::itemsChanged, this, &CompaniesView::refresh);
  // The signals tell of later changes, so the present state is fetched once by hand.
  refresh();
  showNotice();
}

void CompaniesView::showNotice() {
  // companiesNotice() gives nothing when there is no notice for this page; the label is then
  // emptied and hidden and takes no room above the buttons.
  const std::optional<BriefingUI::Notice> notice = deps_.ui.companiesNotice();
  notice_->setText(notice ? notice->text : QString());
  notice_->setVisible(notice.has_value());
}

// The callback captures this. Cleared here, it cannot run during the rest of the teardown, when
// the members it uses may be gone.
CompaniesView::~CompaniesView() { deleteHost_->onPresentedChanged = nullptr; }

// Put together at each call and not kept, so a name added to the bank appears with the next
// refresh.
QList<CompanyEntry> CompaniesView::entries() const {
  return companies_page::entries(deps_.store.companies(), deps_.assist.bankCompanies());
}

// One list and one shown entry serve both halves, so the highlighted row and the detail cannot
// disagree. The selection is read and not written, so a stale key does not set off another
// refresh.
void CompaniesView::refresh() {
  const QList<Entry> list = entries();
  const std::optional<Entry> shown =
      companies_page::shownEntry(list, deps_.ui.selectedCompanyKey());
  refreshRows(list, shown);
  refreshPane(list, shown);
}

void CompaniesView::refreshRows(const QList<Entry>& entries, const std::optional<Entry>& shown) {
  // Rows are kept by position and take the entry of their place.
  while (rows_.size() > entries.size()) {
    // Surplus rows go from the end. The deletion is put off because the row's own click or menu
    // may have led here.
    CompanyRow* row = rows_.takeLast();
    row->hide();
    row->deleteLater();
  }
  while (rows_.size() < entries.size()) {
    // rows_.size() is the position of the row being made, since it is appended at the end of the
    // loop body.
    auto* row = new CompanyRow(entries[rows_.size()], deps_.appearance, this);
    // The row's entry is read when clicked, because a row keeps its place in the list and may
    // stand for another company by then.
    connect(row, &QAbstractButton::clicked, this, [this, row] {
      // When the form is open and the clicked company is already the selected one, the key does
      // not change, and it is this write that closes the form.
      deps_.workbench.setCreatingCompany(false);
      deps_.ui.setSelectedCompanyKey(row->entry().key);
    });
    connect(row->menu()->actions().first(), &QAction::triggered, this,
            [this, row] { beginRemoval(row->entry().name); });
    rowColumn_->insertWidget(static_cast<int>(rows_.size()), row);
    rows_.append(row);
  }
  const bool creating = deps_.workbench.isCreatingCompany();
  // Both setters return early when nothing changed, so going through the whole list at each
  // refresh costs little.
  for (qsizetype i = 0; i < entries.size(); ++i) {
    rows_[i]->setEntry(entries[i]);
    rows_[i]->setHighlighted(companies_page::isHighlighted(entries[i], shown, creating));
  }
}

void CompaniesView::clearPane() {
  // Comes first, while the detail still has the cards that name the failed records.
  if (detail_) detail_->dismissFailures();
  for (QWidget* widget : {static_cast<QWidget*>(detail_), static_cast<QWidget*>(form_),
                          static_cast<QWidget*>(empty_)}) {
    // The widgets exclude each other, so usually at most one pointer is set here.
    if (!widget) continue;
    widget->hide();
    widget->deleteLater();
  }
  // The objects live on until the event loop deletes them, but refreshPane() decides by these
  // pointers, so they have to be empty at once.
  detail_ = nullptr;
  form_ = nullptr;
  empty_ = nullptr;
  while (QLayoutItem* item = pane_->takeAt(0)) delete item;
}

void CompaniesView::refreshPane(const QList<Entry>& entries, const std::optional<Entry>& shown) {
  QWidget* paneHost = pane_->parentWidget();
  // Creating mode comes before everything else, so the form also opens while there is no company
  // yet.
  if (deps_.workbench.isCreatingCompany()) {
    // A refresh can come at any time, for instance when a record changes; building the form again
    // would lose what has been typed.
    if (form_) return;
    clearPane();
    form_ = new NewCompanyForm(deps_, paneHost);
    pane_->addWidget(form_);
    // Lets the name be typed without a click first.
    form_->nameField()->setFocus();
    return;
  }
  // shownEntry() falls back on the first entry, so `shown` is missing just when the list is empty.
  // The check also covers the dereferences below.
  if (entries.isEmpty() || !shown) {
    if (empty_) return;
    clearPane();
    empty_ = new QWidget(paneHost);
    empty_->setObjectName(QStringLiteral("orvane.companies.empty"));
    auto* column = new QVBoxLayout(empty_);
    column->setContentsMargins(48, 44, 48, 0);
    column->setSpacing(10);
    column->addWidget(label(UIText::noCompaniesYet(), FontToken{26, QFont::DemiBold},
                            DesignColor::textPrimary, deps_.appearance, empty_));
    column->addWidget(label(UIText::noCompaniesHint(), FontToken{14, QFont::Normal},
                            DesignColor::textSecondary, deps_.appearance, empty_));
    column->addStretch(1);
    pane_->addWidget(empty_);
    return;
  }
  if (detail_) {
    // The detail is kept from one company to the next, and setCompany() decides which of its parts
    // are built anew.
    detail_->setCompany(*shown);
    return;
  }
  clearPane();
  detail_ = new CompanyDetail(
      *shown, deps_,
      [this] {
        // The name is taken from the detail when the button is pressed, since `shown` ends with
        // this call and the detail may have moved on to another company.
        if (detail_) beginRemoval(detail_->company().name);
      },
      paneHost);
  pane_->addWidget(detail_);
}

// The row's menu and the detail's button both end here. The delete page opens through the flow's
// changed signal, not from this call.
void CompaniesView::beginRemoval(const QString& company) { removal_->begin(company); }

DeleteCompanyPage* CompaniesView::deletePage() const {
  // Null when the host has no content or content of another kind, so callers have to check the
  // result.
  return dynamic_cast<DeleteCompanyPage*>(deleteHost_->pageContent());
}

// Brings the host in line with the flow. Comparing with isPresented() keeps a further signal, such
// as that of a failed attempt, from presenting an open page again.
void CompaniesView::followRemoval() {
  const bool open = removal_->removal().has_value();
  if (open && !deleteHost_->isPresented()) {
    // Puts the host in front of the view's other children before it appears.
    deleteHost_->raise();
    deleteHost_->setPresented(true);
  } else if (!open && deleteHost_->isPresented()) {
    deleteHost_->setPresented(false);
  }
  if (open) {
    if (DeleteCompanyPage* page = deletePage()) {
      // The page got the error of the moment it was built, so the text of a later attempt is
      // passed on here, and an empty one clears it.
      page->setError(removal_->error());
      // Moves the keyboard focus from the page underneath to the delete page, again after each
      // change while it is open.
      page->setFocus();
    }
  }
}

}  // namespace orvane

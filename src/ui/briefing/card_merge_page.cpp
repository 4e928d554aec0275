/*
 * Shows what a briefing's minutes would add to a company card and writes the changes the user
 * leaves ticked. The constructor only lays out the page; the first show event has the model make
 * its plan and builds one row per change from it. A toggled checkbox changes the plan inside the
 * model, and Save hands that same plan to CompanyCardMerge::apply. After the rows are built and
 * after each toggle or save, refresh() copies the model's state to the Save button and the two
 * result lines.
 */
#include "ui/briefing/card_merge_page.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "model/text/ui_text_bank.h"
#include "model/text/ui_text_briefing_import.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/briefing/briefing_page_kit.h"
#include "ui/design/dark_scroll_bar.h"

namespace orvane {

using Field = CompanyCardMerge::Field;

// The record and minutes are the model's own copies, so later edits in the store don't reach the
// plan. The clock is held by reference and is used again in save(), so it must outlive the model.
CardMergePageModel::CardMergePageModel(BriefingRecord record, BriefingMinutes minutes, QString root,
                                       const Scheduler& clock)
    : record_(std::move(record)),
      minutes_(std::move(minutes)),
      root_(std::move(root)),
      clock_(clock) {}

// Copies only what the merge reads; the minutes' summary, for one, is left out.
CompanyCardMerge::Minutes CardMergePageModel::mergeMinutes(const BriefingMinutes& minutes) {
  CompanyCardMerge::Minutes merge{.business = minutes.business,
                                  .culture = minutes.culture,
                                  .idealPersonWanted = minutes.idealPerson.wanted,
                                  .workStyle = minutes.workStyle,
                                  .training = minutes.training,
                                  .research = std::nullopt};
  // Research that is present but has no items becomes an empty list, not nullopt, so the two cases
  // stay distinct for the merge.
  if (minutes.research) {
    QList<CompanyCardMerge::Minutes::ResearchItem> items;
    for (const BriefingMinutes::ResearchItem& item : minutes.research->items) {
      // A text that is not an ISO date, such as "soon", parses to an invalid QDateTime. The item
      // is still passed on, with nullopt as its time.
      const QDateTime fetched = QDateTime::fromString(item.fetched, Qt::ISODate);
      items.append({.topic = item.topic,
                    .fact = item.fact,
                    .sourceUrl = item.sourceUrl,
                    .fetched = fetched.isValid() ? std::optional(fetched) : std::nullopt});
    }
    merge.research = items;
  }
  return merge;
}

// There is no default label, so a compiler can warn here when Field gains a value. The return
// after the switch covers a value outside the enum.
QString CardMergePageModel::fieldTitle(Field field) {
  switch (field) {
    case Field::business:
      return UIText::businessSection();
    case Field::philosophy:
      return UIText::cardFieldPhilosophy();
    case Field::idealPerson:
      return UIText::cardFieldIdealPerson();
    case Field::recent:
      return UIText::cardFieldRecent();
    case Field::numbers:
      return UIText::cardFieldNumbers();
  }
  return {};
}

// Walks the plan once per field, so changes keep the plan's order within their section: numbers,
// business, numbers becomes business with one change and numbers with two. A new field must be
// added to the list below too, or its changes would get no row while still counting in canSave()
// and save(). The result holds copies, so a tick has to go back through setIncluded().
QList<std::pair<Field, QList<CompanyCardMerge::Change>>> CardMergePageModel::sections(
    const CompanyCardMerge::Plan& plan) {
  QList<std::pair<Field, QList<Change>>> found;
  for (const Field field :
       {Field::business, Field::philosophy, Field::idealPerson, Field::recent, Field::numbers}) {
    QList<Change> changes;
    for (const Change& change : plan.changes) {
      if (change.fact.field == field) changes.append(change);
    }
    if (!changes.isEmpty()) found.append({field, changes});
  }
  return found;
}

// The ticks live in the plan, so making it a second time would throw away the user's choices.
void CardMergePageModel::preparePlan() {
  if (plan_) return;
  plan_ = CompanyCardMerge::plan(mergeMinutes(minutes_), record_.company,
                                 record_.firstSegmentStart(), root_);
}

// The plan can carry the bank's own spelling of the company, for example ACME for a record that
// says acme. The title may therefore change once the plan exists, and buildPlan() sets it again.
QString CardMergePageModel::title() const {
  return UIText::mergeMinutesInto(plan_ ? plan_->company : record_.company);
}

// Changes are found by id because rows are grouped by field, so a row's position need not be its
// index in the plan. An unknown id changes nothing.
void CardMergePageModel::setIncluded(bool included, const QUuid& id) {
  if (!plan_) return;
  for (Change& change : plan_->changes) {
    if (change.id == id) {
      change.isIncluded = included;
      return;
    }
  }
}

// saved_ is never cleared, so one successful save ends saving for this page. A failed save leaves
// it empty and the user can try again.
bool CardMergePageModel::canSave() const {
  return !saved_ && plan_ &&
         std::any_of(plan_->changes.cbegin(), plan_->changes.cend(),
                     [](const Change& change) { return change.isIncluded; });
}

// Checks only that a plan exists. Whether a change is ticked and nothing was saved before is for
// canSave(), which the page applies through the button's enabled state.
void CardMergePageModel::save() {
  if (!plan_) return;
  const auto written = CompanyCardMerge::apply(*plan_, root_, clock_);
  if (written) {
    // A success after a failed try drops the old error, so the page doesn't show both results.
    saved_ = *written;
    error_.reset();
  } else {
    error_ = UIText::notSaved(written.error().localizedDescription());
  }
}

namespace {

// Plain text is set because QLabel otherwise detects markup by itself, and these labels also show
// paths and error messages. The side margins of 24 match those of the change rows.
BriefingPageLabel* padded(const QString& text, FontToken font, ColorToken color,
                          const platform::DesktopAppearance& appearance, QWidget* parent) {
  auto* label = new BriefingPageLabel(text, font, color, appearance, parent);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  label->setContentsMargins(24, 0, 24, 0);
  return label;
}

}  // namespace

// The appearance is kept by reference and used again when the rows are built, so it must outlive
// the page.
CardMergePage::CardMergePage(const BriefingRecord& record, const BriefingMinutes& minutes,
                             QString root, const Scheduler& clock, std::function<void()> close,
                             const platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent), model_(record, minutes, std::move(root), clock), appearance_(appearance) {
  setObjectName(QStringLiteral("orvane.briefing.cardMergePage"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  header_ = new BriefingPageHeader(model_.title(), close, appearance, this);
  column->addWidget(header_);
  column->addWidget(padded(UIText::mergeIntoCardExplanation(), BriefingPageFont::explanation,
                           DesignColor::textSecondary, appearance, this));

  // Everything that depends on the plan sits in this one widget, so it can stay hidden as a whole
  // until the plan exists.
  content_ = new QWidget(this);
  auto* planColumn = new QVBoxLayout(content_);
  planColumn->setContentsMargins(0, 0, 0, 0);
  planColumn->setSpacing(12);
  auto* fileBlock = new QVBoxLayout();
  fileBlock->setSpacing(4);
  target_ = padded({}, BriefingPageFont::notice, DesignColor::textTertiary, appearance, content_);
  target_->setObjectName(QStringLiteral("orvane.briefingCardMerge.target"));
  target_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  fileBlock->addWidget(target_);
  backup_ = padded({}, BriefingPageFont::notice, DesignColor::textTertiary, appearance, content_);
  backup_->setObjectName(QStringLiteral("orvane.briefingCardMerge.backup"));
  fileBlock->addWidget(backup_);
  planColumn->addLayout(fileBlock);
  // Gets its layout in buildPlan(). From then on either this list or the label after it is shown,
  // depending on whether the plan has changes.
  list_ = new QWidget(content_);
  planColumn->addWidget(list_, 1);
  everything_ = padded(UIText::cardAlreadyHasEverything(), FontToken{14, QFont::Normal},
                       DesignColor::textSecondary, appearance, content_);
  everything_->setObjectName(QStringLiteral("orvane.briefingCardMerge.everything"));
  planColumn->addWidget(everything_);
  column->addWidget(content_, 1);

  error_ = padded({}, BriefingPageFont::explanation, DesignColor::danger, appearance, this);
  error_->setObjectName(QStringLiteral("orvane.briefingCardMerge.error"));
  column->addWidget(error_);
  saved_ = padded({}, BriefingPageFont::explanation, DesignColor::success, appearance, this);
  saved_->setObjectName(QStringLiteral("orvane.briefingCardMerge.saved"));
  column->addWidget(saved_);

  cancel_ = new BriefingPageButton(UIText::cardMergeCancel(), DesignColor::textSecondary, false,
                                   appearance);
  cancel_->setObjectName(QStringLiteral("orvane.briefingPage.cancel"));
  save_ = new BriefingPageButton(UIText::cardMergeSave(), DesignColor::accent, true, appearance);
  save_->setObjectName(QStringLiteral("orvane.briefingPage.save"));
  column->addWidget(briefingPageButtonRow({cancel_, save_}, this));

  // An empty std::function throws when called, hence the test.
  connect(cancel_, &QAbstractButton::clicked, this, [close] {
    if (close) close();
  });
  connect(save_, &QAbstractButton::clicked, this, [this] {
    model_.save();
    refresh();
  });
  // Without a plan canSave() is false, so this refresh starts the page with Save disabled and both
  // result lines hidden.
  content_->hide();
  refresh();
}

// The search goes by object name, so the name given in buildPlan() must stay the same. Before the
// plan is built the list is empty.
QList<QCheckBox*> CardMergePage::checkboxes() const {
  return list_->findChildren<QCheckBox*>(QStringLiteral("orvane.briefingCardMerge.include"));
}

// A widget can get several show events; the test for a plan lets only the first one build the
// rows.
void CardMergePage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!model_.plan()) buildPlan();
}

// Must run once: it gives list_ a layout, and Qt refuses a second layout on the same widget.
void CardMergePage::buildPlan() {
  model_.preparePlan();
  const CompanyCardMerge::Plan& plan = *model_.plan();
  header_->setTitle(model_.title());
  target_->setText(UIText::targetFile(plan.targetPath));
  backup_->setText(plan.fileExists ? UIText::bankBackupNote() : UIText::noCompanyBankFileYet());
  // A company that gives no file name has no file to speak of; Save says why.
  target_->setVisible(!plan.targetPath.isEmpty());
  backup_->setVisible(!plan.targetPath.isEmpty());

  auto* outer = new QVBoxLayout(list_);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(list_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // The rows widget is resized to the viewport's width, so long facts wrap instead of scrolling
  // sideways.
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  DarkScrollBar::apply(*scroll);
  auto* rows = new QWidget(scroll);
  auto* stack = new QVBoxLayout(rows);
  stack->setContentsMargins(24, 0, 24, 0);
  stack->setSpacing(10);
  for (const auto& [field, changes] : CardMergePageModel::sections(plan)) {
    auto* heading =
        new BriefingPageLabel(CardMergePageModel::fieldTitle(field), FontToken{13, QFont::DemiBold},
                              DesignColor::textPrimary, appearance_, rows);
    heading->setObjectName(QStringLiteral("orvane.briefingCardMerge.field"));
    stack->addWidget(heading);
    for (const CompanyCardMerge::Change& change : changes) {
      auto* row = new QHBoxLayout();
      row->setSpacing(8);
      auto* box = new QCheckBox(rows);
      box->setObjectName(QStringLiteral("orvane.briefingCardMerge.include"));
      // Set before the signal is connected, so the initial state doesn't come back as a user's
      // toggle.
      box->setChecked(change.isIncluded);
      // The box has no text of its own; the fact stands in a separate label, so assistive tools
      // need it here.
      box->setAccessibleName(change.fact.text);
      // Copied because the change belongs to the temporary list from sections(), which is gone by
      // the time a toggle arrives.
      const QUuid id = change.id;
      connect(box, &QCheckBox::toggled, this, [this, id](bool on) {
        model_.setIncluded(on, id);
        refresh();
      });
      row->addWidget(box, 0, Qt::AlignTop);
      auto* texts = new QVBoxLayout();
      texts->setSpacing(3);
      const bool conflict = change.conflictsWith.has_value();
      auto* badge = new BriefingPageLabel(
          conflict ? UIText::differsFromCardBothKept() : UIText::cardMergeNew(),
          FontToken{11, QFont::DemiBold}, conflict ? DesignColor::warning : DesignColor::success,
          appearance_, rows);
      badge->setObjectName(QStringLiteral("orvane.briefingCardMerge.badge"));
      texts->addWidget(badge);
      auto* fact = new BriefingPageLabel(change.fact.text, BriefingPageFont::explanation,
                                         DesignColor::textPrimary, appearance_, rows);
      fact->setObjectName(QStringLiteral("orvane.briefingCardMerge.fact"));
      fact->setWordWrap(true);
      fact->setTextFormat(Qt::PlainText);
      texts->addWidget(fact);
      // The card's line is shown without its marker and short label: "- **数字**：従業員数 約4,800名"
      // appears as 従業員数 約4,800名.
      if (conflict) {
        auto* existing = new BriefingPageLabel(
            UIText::cardLabel(CompanyCardMerge::lineValue(*change.conflictsWith)),
            BriefingPageFont::notice, DesignColor::textSecondary, appearance_, rows);
        existing->setObjectName(QStringLiteral("orvane.briefingCardMerge.existing"));
        existing->setWordWrap(true);
        existing->setTextFormat(Qt::PlainText);
        texts->addWidget(existing);
      }
      row->addLayout(texts, 1);
      stack->addLayout(row);
    }
  }
  // Takes up the spare height, so a few rows stay at the top instead of spreading out.
  stack->addStretch(1);
  scroll->setWidget(rows);
  // Has to follow setWidget(), which turns the background fill on.
  rows->setAutoFillBackground(false);
  outer->addWidget(scroll);
  list_->setVisible(!plan.changes.isEmpty());
  everything_->setVisible(plan.changes.isEmpty());
  content_->show();
  refresh();
}

// Hidden result lines take no room in the layout. The saved line names the file without its
// folder.
void CardMergePage::refresh() {
  save_->setEnabled(model_.canSave());
  error_->setText(model_.error().value_or(QString()));
  error_->setVisible(model_.error().has_value());
  saved_->setText(model_.saved() ? UIText::savedTo(QFileInfo(*model_.saved()).fileName())
                                 : QString());
  saved_->setVisible(model_.saved().has_value());
}

}  // namespace orvane

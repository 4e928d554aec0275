/*
 * Keeps one record on screen by rebuilding rather than patching: a new record, a phase change in
 * the workflow, a changed notice or a finished background count leads to rebuild(), which drops
 * content_ and builds a fresh widget tree from the current state. The character count lives beside
 * the record and is taken again only when the segments differ, with countRound_ deciding whether a
 * late result still applies. Chip clicks pass through chipPressed(), which starts generation, asks
 * BriefingUI for a modal or enters exportMinutes(). An appearance change only repaints the card's
 * own background.
 */
#include "ui/briefing/briefing_record_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "briefing/briefing_document.h"
#include "briefing/briefing_store.h"
#include "briefing/briefing_ui.h"
#include "briefing/briefing_workflow.h"
#include "foundation/background.h"
#include "model/text/ui_text_briefing_live.h"
#include "platform/desktop/desktop_appearance.h"
#include "platform/desktop/file_chooser.h"
#include "ui/briefing/briefing_page_kit.h"
#include "ui/briefing/briefing_view_kit.h"
#include "ui/design/border_rule.h"
#include "ui/design/design_icons.h"

namespace orvane {

namespace {

using record_card::Chip;

// Tells whether two transcripts match in content and order, so the character count can be kept.
// The cheap fields are tested before the text: a changed length settles the matter without reading
// a character, while "abc" against "abd" passes the length test and is caught by the full
// comparison. Two empty lists count as the same.
bool sameSegments(const QList<BriefingSegment>& a, const QList<BriefingSegment>& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    const BriefingSegment& x = a[i];
    const BriefingSegment& y = b[i];
    if (x.id != y.id || x.startedAt != y.startedAt || x.text.size() != y.text.size()) return false;
    // A shared copy is the same text without reading it.
    if (x.text.constData() != y.text.constData() && x.text != y.text) return false;
  }
  return true;
}

// The "more" symbol, a plain button with its menu and no indicator.
class MoreButton : public QToolButton {
 public:
  // The appearance is held by reference and has to outlive the button. The tint is looked up at
  // paint time, so a change of appearance needs only a repaint and no stored colour has to be
  // renewed.
  MoreButton(const platform::DesktopAppearance& appearance, QWidget* parent)
      : QToolButton(parent), appearance_(appearance) {
    setCursor(Qt::PointingHandCursor);
    setFixedSize(22, 22);
    connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { update(); });
  }

 protected:
  // Replaces the style's painting completely, which is why no frame or menu arrow appears. The
  // symbol is centred: in the fixed 22 by 22 button a 16-pixel symbol starts at (22 - 16) / 2 = 3
  // on both axes. While the button is held down, the tint keeps 60% of its own alpha.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = DesignColor::textSecondary.resolve(colorSchemeOf(appearance_));
    if (isDown()) tint.setAlphaF(tint.alphaF() * 0.6f);
    DesignIcons::paint(painter, QRectF((width() - 16) / 2.0, (height() - 16) / 2.0, 16, 16),
                       QStringLiteral("ellipsis.circle"), tint);
  }

 private:
  const platform::DesktopAppearance& appearance_;
};

// A 1-point line in the border colour.
}  // namespace

// The order matters here: the layout must exist before rebuild() adds content_ to it, and count()
// runs before rebuild() so that a short transcript shows its count in the very first summary line.
// The objects referred to by the dependencies are not owned and must outlive the card.
BriefingRecordCard::BriefingRecordCard(const BriefingRecord& record, bool showsTranscriptButton,
                                       Dependencies dependencies, QWidget* parent)
    : QWidget(parent),
      record_(record),
      showsTranscript_(showsTranscriptButton),
      deps_(std::move(dependencies)) {
  setObjectName(QStringLiteral("orvane.briefingCard"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(0);
  count(record_);
  // The handler does not ask whose phase changed: rebuild() reads the phase of this record again,
  // so a change for another record costs a rebuild but shows the same state.
  connect(&deps_.workflow, &BriefingWorkflow::phasesChanged, this, [this] { rebuild(); });
  connect(&deps_.ui, &BriefingUI::noticeChanged, this, [this] {
    // Only a change of this card's own notice changes what it shows.
    const std::optional<BriefingUI::Notice> notice = deps_.ui.noticeFor(record_.id);
    // Compares with the notice that was last drawn, not the last one signalled. A notice that
    // disappears also counts as a change, since an empty optional differs from a filled one.
    if (notice == shownNotice_) return;
    rebuild();
  });
  connect(&deps_.appearance, &platform::DesktopAppearance::changed, this, [this] { update(); });
  rebuild();
}

// Takes the store's copy and leaves the widgets alone when nothing differs. The segments have to
// be compared before record_ is overwritten, because the old ones are the reference. If only the
// title changed, for example, the card is rebuilt but characters_ stays as it was, and a count
// still running on the pool stays valid.
void BriefingRecordCard::setRecord(const BriefingRecord& record) {
  if (record == record_) return;
  if (!sameSegments(record.segments, record_.segments)) {
    count(record);
  }
  record_ = record;
  rebuild();
}

// Sets characters_ at once for a short transcript or clears it and starts a background count for a
// long one. The choice rests on the summed UTF-16 length of the segments, which needs no joined
// string: 199,999 units are counted here, 200,000 go to the pool. It works on its argument because
// setRecord() calls it while record_ still holds the old copy.
void BriefingRecordCard::count(const BriefingRecord& record) {
  ++counts_;
  // Advanced for short transcripts too. If a long record starts round 1 and a short one replaces
  // it as round 2, the result of round 1 no longer matches and cannot overwrite the newer count.
  ++countRound_;
  qsizetype units = 0;
  for (const BriefingSegment& segment : record.segments) units += segment.text.size();
  if (units < kCountOnPoolFrom) {
    characters_ = record_card::characterCount(record.fullTranscript());
    return;
  }
  // Joining and segmenting a transcript of megabytes would stall the window.
  characters_.reset();
  countOnPool(record, countRound_);
}

// Both parameters are taken by value because the coroutine continues after count() has returned
// and its references may be gone. The record is moved on into the work, so the pool reads its own
// copy and does not touch the card.
QCoro::Task<> BriefingRecordCard::countOnPool(BriefingRecord record, int round) {
  QPointer<BriefingRecordCard> self(this);
  auto work = [record = std::move(record)] {
    return record_card::characterCount(record.fullTranscript());
  };
  const qsizetype counted = co_await runInBackground(BackgroundPool::general(), work);
  // The card may have been destroyed during the wait, so the guarded pointer must be tested before
  // countRound_, which is a member. A result from an older round is dropped without a rebuild; the
  // current one fills in the summary line.
  if (!self || round != countRound_) co_return;
  characters_ = counted;
  rebuild();
}

// Searches the present content at any depth, so the chips of both rows are found. The pointers
// belong to that content and should not be kept across a rebuild.
QList<BriefingChip*> BriefingRecordCard::chips() const {
  QList<BriefingChip*> all;
  if (content_) all = content_->findChildren<BriefingChip*>();
  return all;
}

// Builds the whole card body from the current state. Every pointer the accessors give out, such as
// menu_, generateRow_ and actions_, refers to the newest body, so callers must fetch it again
// after a change. The sections are added from top to bottom in the order they appear on screen.
void BriefingRecordCard::rebuild() {
  if (content_) {
    // The pressed chip may still be on the stack: let it go later.
    content_->hide();
    // Taking the parent away also removes the old body from the card's layout at once, so the two
    // bodies do not share the space until the deferred deletion runs.
    content_->setParent(nullptr);
    content_->deleteLater();
  }
  const platform::DesktopAppearance& appearance = deps_.appearance;
  content_ = new QWidget(this);
  layout()->addWidget(content_);
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);

  // Header.
  auto* header = new QHBoxLayout();
  header->setSpacing(8);
  auto* titles = new QVBoxLayout();
  titles->setSpacing(3);
  auto* title = new BriefingPageLabel(record_card::title(record_), FontToken{16, QFont::DemiBold},
                                      DesignColor::textPrimary, appearance, content_);
  title->setObjectName(QStringLiteral("orvane.briefingCard.title"));
  titles->addWidget(title);
  // characters_ may be empty here while the pool is still counting; the rebuild at the end of
  // countOnPool() then replaces this line.
  auto* summary = new BriefingPageLabel(record_card::summaryLine(record_, characters_),
                                        FontToken{12, QFont::Normal}, DesignColor::textSecondary,
                                        appearance, content_);
  summary->setObjectName(QStringLiteral("orvane.briefingCard.summary"));
  summary->setWordWrap(true);
  titles->addWidget(summary);
  header->addLayout(titles, 1);
  auto* more = new MoreButton(appearance, content_);
  more->setObjectName(QStringLiteral("orvane.briefingCard.more"));
  more->setAccessibleName(UIText::recordMoreActions());
  more->setToolTip(UIText::recordMoreActions());
  menu_ = new QMenu(more);
  menu_->setObjectName(QStringLiteral("orvane.briefingCard.menu"));
  // The menu actions capture the id and the BriefingUI pointer by value, so they need nothing from
  // the card's widgets when they fire.
  const QUuid id = record_.id;
  BriefingUI* ui = &deps_.ui;
  QAction* rename = menu_->addAction(UIText::recordRenameMenuItem());
  rename->setObjectName(QStringLiteral("orvane.briefingCard.rename"));
  connect(rename, &QAction::triggered, this,
          [ui, id] { ui->setModal(BriefingUI::Modal::rename(id)); });
  QAction* remove = menu_->addAction(UIText::recordDeleteMenuItem());
  remove->setObjectName(QStringLiteral("orvane.briefingCard.delete"));
  connect(remove, &QAction::triggered, this,
          [ui, id] { ui->setModal(BriefingUI::Modal::deleteRecord(id)); });
  // Opened without a nested loop, so the card can change under its menu.
  QMenu* menu = menu_;
  connect(more, &QAbstractButton::clicked, menu_,
          [menu, more] { menu->popup(more->mapToGlobal(QPoint(0, more->height()))); });
  header->addWidget(more, 0, Qt::AlignTop);
  column->addLayout(header);

  // Actions.
  const record_card::PhaseLine phase =
      record_card::phaseLine(deps_.workflow.minutesPhase(record_.id));
  // The chips get a container of their own so that a single call can disable them together. The
  // "more" button lies outside it and stays usable while minutes are being generated.
  actions_ = new QWidget(content_);
  actions_->setObjectName(QStringLiteral("orvane.briefingCard.actions"));
  auto* actionColumn = new QVBoxLayout(actions_);
  actionColumn->setContentsMargins(0, 0, 0, 0);
  actionColumn->setSpacing(8);
  const auto makeRow = [&](const QList<record_card::ChipLook>& looks, const char* name) {
    auto* row = new BriefingChipRow(actions_);
    row->setObjectName(QString::fromLatin1(name));
    for (const record_card::ChipLook& look : looks) {
      auto* chip = new BriefingChip(look.title, look.tint, look.prominent, appearance);
      // Indexed by the numeric value of Chip, so the order must follow the enum: value 2 gives
      // "orvane.briefingCard.deep". A new chip needs an entry here as well, or the lookup would
      // run past the end of the array.
      static const char* const names[] = {"transcript", "standard",       "deep",
                                          "exportPdf",  "exportMarkdown", "merge"};
      chip->setObjectName(QStringLiteral("orvane.briefingCard.") +
                          QString::fromLatin1(names[static_cast<int>(look.chip)]));
      const Chip which = look.chip;
      connect(chip, &QAbstractButton::clicked, this, [this, which] { chipPressed(which); });
      row->addChip(chip);
    }
    actionColumn->addWidget(row);
    return row;
  };
  generateRow_ = makeRow(record_card::generateChips(record_, showsTranscript_),
                         "orvane.briefingCard.generateRow");
  const QList<record_card::ChipLook> exports = record_card::exportChips(record_);
  // Null when there is nothing to export, so no empty row takes up spacing. It is set on every
  // rebuild and therefore cannot point into a discarded body.
  exportRow_ = exports.isEmpty() ? nullptr : makeRow(exports, "orvane.briefingCard.exportRow");
  actions_->setEnabled(!phase.working);
  column->addWidget(actions_);

  // A running job takes precedence over a failure, so the two lines do not appear together. The
  // range from 0 to 0 below turns the bar into a busy indicator without a percentage.
  if (phase.working) {
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    auto* spinner = new QProgressBar(content_);
    spinner->setObjectName(QStringLiteral("orvane.briefingCard.spinner"));
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(48, 6);
    row->addWidget(spinner);
    auto* note = new BriefingPageLabel(UIText::recordMinutesWorking(), FontToken{13, QFont::Normal},
                                       DesignColor::textSecondary, appearance, content_);
    note->setObjectName(QStringLiteral("orvane.briefingCard.working"));
    note->setWordWrap(true);
    row->addWidget(note, 1);
    column->addLayout(row);
  } else if (phase.failure) {
    auto* failure = new BriefingPageLabel(*phase.failure, FontToken{13, QFont::Normal},
                                          DesignColor::danger, appearance, content_);
    failure->setObjectName(QStringLiteral("orvane.briefingCard.failure"));
    failure->setWordWrap(true);
    column->addWidget(failure);
  }
  if (record_card::minutesAreStale(record_)) {
    auto* stale = new BriefingPageLabel(UIText::recordMinutesStale(), FontToken{12, QFont::Normal},
                                        DesignColor::warning, appearance, content_);
    stale->setObjectName(QStringLiteral("orvane.briefingCard.stale"));
    stale->setWordWrap(true);
    column->addWidget(stale);
  }
  // Remembered on every rebuild, whatever caused it, so that the noticeChanged handler compares
  // with what is really on screen.
  shownNotice_ = deps_.ui.noticeFor(record_.id);
  if (const std::optional<BriefingUI::Notice>& message = shownNotice_) {
    auto* notice = new BriefingPageLabel(
        message->text, FontToken{12, QFont::Normal},
        message->isError ? DesignColor::danger : DesignColor::success, appearance, content_);
    notice->setObjectName(QStringLiteral("orvane.briefingCard.exportMessage"));
    notice->setWordWrap(true);
    column->addWidget(notice);
  }
  if (record_.minutes) {
    column->addWidget(new BorderRule(Qt::Horizontal, appearance, content_));
    auto* tierRow = new QHBoxLayout();
    tierRow->setSpacing(8);
    auto* tier =
        new BriefingPageLabel(record_card::tierTitle(record_), FontToken{12, QFont::DemiBold},
                              DesignColor::accent, appearance, content_);
    tier->setObjectName(QStringLiteral("orvane.briefingCard.tier"));
    tierRow->addWidget(tier);
    if (const std::optional<QString> generated = record_card::generatedLine(record_)) {
      auto* when = new BriefingPageLabel(*generated, FontToken{11, QFont::Normal},
                                         DesignColor::textTertiary, appearance, content_);
      when->setObjectName(QStringLiteral("orvane.briefingCard.generatedAt"));
      tierRow->addWidget(when);
    }
    tierRow->addStretch(1);
    column->addLayout(tierRow);
    column->addWidget(new MinutesView(*record_.minutes, appearance, deps_.openUrl, content_));
  }
  // The new body is shown only when it is complete, since a child added to a parent already on
  // screen does not appear by itself at once.
  content_->show();
}

// Standard minutes start straight away, while the deep tier first opens a confirmation. The
// workflow or the modal may lead to a rebuild before this returns, so nothing of the pressed chip
// is used here.
void BriefingRecordCard::chipPressed(Chip chip) {
  BriefingUI& ui = deps_.ui;
  switch (chip) {
    case Chip::transcript:
      ui.setModal(BriefingUI::Modal::transcript(record_.id));
      break;
    case Chip::standard:
      deps_.workflow.generateMinutes(record_.id, BriefingTier::standard);
      break;
    case Chip::deep:
      ui.setModal(BriefingUI::Modal::confirmDeep(record_.id));
      break;
    case Chip::exportPdf:
      exportMinutes(record_card::ExportKind::pdf);
      break;
    case Chip::exportMarkdown:
      exportMinutes(record_card::ExportKind::markdown);
      break;
    case Chip::merge:
      ui.setModal(BriefingUI::Modal::mergeCard(record_.id));
      break;
  }
}

// Returns before the answer is known when the chooser works asynchronously. Without minutes or a
// chooser it does nothing and leaves no notice. The BriefingUI pointer is captured as it is, so
// that object has to live until the answer arrives.
void BriefingRecordCard::exportMinutes(record_card::ExportKind kind) {
  if (!record_.minutes || deps_.chooser == nullptr) return;
  platform::FileChooser::SaveRequest request{
      .proposedName = BriefingDocument::fileName(record_, record_card::extension(kind)),
      .allowsNewFolders = true,
      .startFolder = {}};
  // The answer may come after this card is gone: it works on its own copy.
  BriefingUI* ui = &deps_.ui;
  const BriefingRecord record = record_;
  deps_.chooser->chooseSavePath(
      request, window(), [ui, record, kind](std::expected<std::optional<QString>, QString> answer) {
        // The answer has three outcomes: an error becomes a failure notice, a missing or empty
        // path ends quietly, and a real path is written and its outcome reported. The notice
        // carries the record's id, so whichever card then shows that record can find it.
        if (!answer) {
          ui->setNotice(BriefingUI::Notice::ofRecord(
              record.id, UIText::recordExportFailed(answer.error()), true));
          return;
        }
        if (!*answer || answer->value().isEmpty()) return;
        const record_card::ExportOutcome outcome =
            record_card::exportMinutesOutcome(record, kind, answer->value());
        ui->setNotice(BriefingUI::Notice::ofRecord(record.id, outcome.message, outcome.failed));
      });
}

// The fill covers the full rectangle, but the border is drawn half a pixel inside it because a pen
// is centred on its path. On a card 300 wide the path runs from 0.5 to 299.5, so the 1-wide stroke
// ends exactly at the edges. The radius shrinks by the same half, from 14 to 13.5, to keep both
// curves parallel.
void BriefingRecordCard::paintEvent(QPaintEvent*) {
  const ColorScheme scheme = colorSchemeOf(deps_.appearance);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), 14, 14);
  painter.fillPath(shape, DesignColor::surface.resolve(scheme));
  painter.setPen(QPen(DesignColor::border.resolve(scheme), 1));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 13.5, 13.5);
}

}  // namespace orvane

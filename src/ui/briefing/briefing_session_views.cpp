/*
 * Draws the state of a running briefing and, afterwards, the record it left, both derived from
 * state held elsewhere. BriefingLiveSummary reduces its controller to a Content value on each
 * signal and rebuilds only if that value differs; the BriefingLivePanel inside is filled once and
 * replaced with the body. BriefingReviewView asks for the record to show whenever the last id or
 * the store changes, updates its card in place while the id stays the same and otherwise swaps the
 * body. In both views the old body goes to retireWidget() before body_ is reassigned, and pointers
 * into it must be renewed or cleared along with it.
 */
#include "ui/briefing/briefing_session_views.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "briefing/briefing_session_controller.h"
#include "briefing/briefing_store.h"
#include "model/text/ui_text_briefing_live.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/briefing/briefing_page_kit.h"
#include "ui/briefing/briefing_view_kit.h"
#include "ui/design/dark_scroll_bar.h"
#include "ui/design/design_icons.h"
#include "ui/design/retired_widget.h"
#include "ui/windows/workbench_model.h"

namespace orvane {

namespace {

// A plain text button in one colour and font.
QPushButton* linkButton(const QString& title, FontToken font, ColorToken color,
                        const platform::DesktopAppearance& appearance, QWidget* parent) {
  // The button owns its look through a style sheet, which holds finished colour values. They do
  // not follow the appearance by themselves, so apply() writes the sheet once now and again on
  // each change.
  auto* button = new QPushButton(title, parent);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setFont(font.font());
  const auto apply = [button, color, &appearance] {
    const QColor resolved = color.resolve(colorSchemeOf(appearance));
    // The disabled colour is the same colour with its alpha set to 0.4. The sheet needs the form
    // that includes alpha: an opaque #FF112233 becomes #66112233, because 0.4 of 255 is 102, or 66
    // in hexadecimal. The short form would lose the fading.
    QColor faded = resolved;
    faded.setAlphaF(0.4f);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 0; "
                                         "background: transparent; text-align: left; }"
                                         "QPushButton:disabled { color: %2; }")
                              .arg(resolved.name(QColor::HexArgb), faded.name(QColor::HexArgb)));
  };
  apply();
  // The button is the context of the connection, so the connection ends with the button and the
  // captured pointer is not used after that. The appearance is captured by reference and must
  // outlive the button.
  QObject::connect(&appearance, &platform::DesktopAppearance::changed, button, apply);
  return button;
}

// The Q&A badge: a symbol and the label in the text-on-accent colour on a green capsule.
class QABadge : public QWidget {
 public:
  // The font is set on the widget itself because sizeHint() and paintEvent() both read font(): the
  // measured width and the drawn text have to come from the same font.
  QABadge(const platform::DesktopAppearance& appearance, QWidget* parent)
      : QWidget(parent), appearance_(appearance) {
    setObjectName(QStringLiteral("orvane.briefingLive.qaBadge"));
    setFont(FontToken{13, QFont::DemiBold}.font());
    setAccessibleName(UIText::liveQABadge());
    connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { update(); });
  }
  // The width is left padding 12, symbol 14, gap 4, the text and right padding 12. A label 50
  // pixels wide gives 92. The same numbers are used again in paintEvent(), so a change to one
  // needs a change to the other.
  QSize sizeHint() const override {
    const QFontMetrics metrics(font());
    return {12 + 14 + 4 + metrics.horizontalAdvance(UIText::liveQABadge()) + 12,
            metrics.height() + 12};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ColorScheme scheme = colorSchemeOf(appearance_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DesignColor::success.resolve(scheme));
    // A corner radius of half the height turns the rectangle into a capsule at any size.
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    const QColor ink = DesignColor::onAccent.resolve(scheme);
    DesignIcons::paint(painter, QRectF(12, (height() - 14) / 2.0, 14, 14),
                       QStringLiteral("questionmark.bubble.fill"), ink);
    painter.setPen(ink);
    painter.setFont(font());
    // The text starts at 30, which is 12 + 14 + 4, and gets the width less 42, the sum of all the
    // fixed parts. At the hinted width of 92 that leaves exactly the 50 the label needs.
    painter.drawText(QRectF(30, 0, width() - 42, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     UIText::liveQABadge());
  }

 private:
  const platform::DesktopAppearance& appearance_;
};

// A counter: the value in 24-pt semibold monospaced, the label in 12 pt, on one baseline.
QWidget* counter(const QString& value, const QString& label, const char* name,
                 const platform::DesktopAppearance& appearance, QWidget* parent) {
  // The name goes to the figure and not to the box, so a lookup by object name finds the label
  // with the value.
  auto* box = new QWidget(parent);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  auto* figure = new BriefingPageLabel(value, FontToken{24, QFont::DemiBold},
                                       DesignColor::textPrimary, appearance, box);
  // Starts from the label's own font so that size and weight survive and only the family changes.
  // The style hint lets the system choose another fixed-width font if the named family is not
  // available. Equal digit widths keep a value such as 11 as wide as 48.
  QFont mono = figure->font();
  mono.setFamily(QStringLiteral("monospace"));
  mono.setStyleHint(QFont::Monospace);
  figure->setFont(mono);
  figure->setObjectName(QString::fromLatin1(name));
  row->addWidget(figure, 0, Qt::AlignBaseline);
  auto* caption = new BriefingPageLabel(label, FontToken{12, QFont::Normal},
                                        DesignColor::textSecondary, appearance, box);
  row->addWidget(caption, 0, Qt::AlignBaseline);
  return box;
}

// The card form of the panel: a title over rows, padded 16, radius 12.
QVBoxLayout* panelCard(QVBoxLayout* column, const QString& title, ColorToken titleColor,
                       ColorToken fill, ColorToken stroke, const char* name,
                       const platform::DesktopAppearance& appearance, QWidget* parent) {
  // The card is added to the given column here, and the layout inside it is returned so that the
  // caller can append rows below the heading. That layout belongs to the card and must not be
  // deleted by the caller. The heading's object name is derived from the card's, as in
  // "orvane.briefingLive.toAsk.title".
  auto* card = new BriefingCardFrame(fill, stroke, 12, appearance, parent);
  card->setObjectName(QString::fromLatin1(name));
  auto* inner = new QVBoxLayout(card);
  inner->setContentsMargins(16, 16, 16, 16);
  inner->setSpacing(10);
  auto* heading =
      new BriefingPageLabel(title, FontToken{12, QFont::DemiBold}, titleColor, appearance, card);
  heading->setObjectName(QString::fromLatin1(name) + QStringLiteral(".title"));
  heading->setWordWrap(true);
  inner->addWidget(heading);
  column->addWidget(card);
  return inner;
}

BriefingPageLabel* wrapped(const QString& text, FontToken font, ColorToken color,
                           const platform::DesktopAppearance& appearance, QWidget* parent) {
  auto* label = new BriefingPageLabel(text, font, color, appearance, parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace

// Reads the content once and keeps no reference to it, so the caller may change its value
// afterwards; the texts then stay as they were until a new panel is made. Sections without data
// are left out entirely, and a content with none of them gives an empty panel.
BriefingLivePanel::BriefingLivePanel(const briefing_live::Content& c,
                                     const platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("orvane.briefingLive.panel"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);
  if (c.errorLine) {
    auto* error =
        wrapped(*c.errorLine, FontToken{12, QFont::Normal}, DesignColor::warning, appearance, this);
    error->setObjectName(QStringLiteral("orvane.briefingLive.error"));
    column->addWidget(error);
  }
  // Open questions win over the "all covered" line: allCovered is looked at only when the list is
  // empty. If neither holds, nothing is shown in this place.
  if (!c.toAsk.isEmpty()) {
    QVBoxLayout* rows = panelCard(column, c.toAskTitle, c.toAskTitleColor, c.toAskFill,
                                  c.toAskStroke, "orvane.briefingLive.toAsk", appearance, this);
    // The labels are created with the panel as parent, but adding them to the card's layout moves
    // them into the card.
    for (const QString& question : c.toAsk) {
      rows->addWidget(wrapped(question, FontToken{16, QFont::Medium}, DesignColor::textPrimary,
                              appearance, this));
    }
  } else if (c.allCovered) {
    auto* done = wrapped(UIText::liveAllQuestionsCovered(), FontToken{13, QFont::Normal},
                         DesignColor::textSecondary, appearance, this);
    done->setObjectName(QStringLiteral("orvane.briefingLive.allCovered"));
    column->addWidget(done);
  }
  if (!c.suggestions.isEmpty()) {
    QVBoxLayout* rows = panelCard(
        column, UIText::liveNewReverseQuestions(), DesignColor::textSecondary, DesignColor::surface,
        DesignColor::border, "orvane.briefingLive.suggestions", appearance, this);
    for (const auto& suggestion : c.suggestions) {
      // The row has no parent yet, so the labels put into it still belong to the panel. They move
      // into the card when the finished row is added to its layout below.
      auto* row = new QVBoxLayout();
      row->setSpacing(2);
      row->addWidget(wrapped(suggestion.ja, FontToken{16, QFont::Medium}, DesignColor::textPrimary,
                             appearance, this));
      // An empty second text gets no label, because even a blank one would take up a line and the
      // 2-pixel spacing.
      if (!suggestion.zh.isEmpty()) {
        row->addWidget(wrapped(suggestion.zh, FontToken{12, QFont::Normal},
                               DesignColor::textSecondary, appearance, this));
      }
      rows->addLayout(row);
    }
  }
  if (!c.covered.isEmpty()) {
    QVBoxLayout* rows = panelCard(
        column, UIText::liveCoveredQuestions(), DesignColor::textSecondary, DesignColor::surface,
        DesignColor::border, "orvane.briefingLive.covered", appearance, this);
    for (const briefing_live::CoveredRow& covered : c.covered) {
      auto* row = new QVBoxLayout();
      row->setSpacing(2);
      auto* line = new QHBoxLayout();
      line->setSpacing(6);
      auto* mark = new QLabel(this);
      // The symbol is rendered into a pixmap with its colour baked in, so it has to be rendered
      // again when the appearance changes. The lambda is run once for the first picture and then
      // tied to the mark, so it is no longer called after the mark is gone.
      const auto paintMark = [mark, &appearance] {
        mark->setPixmap(QPixmap::fromImage(
            DesignIcons::render(QStringLiteral("checkmark.circle.fill"), QSize(14, 14),
                                DesignColor::success.resolve(colorSchemeOf(appearance)))));
      };
      paintMark();
      connect(&appearance, &platform::DesktopAppearance::changed, mark, paintMark);
      line->addWidget(mark, 0, Qt::AlignTop);
      // The title takes all the stretch and wraps, while the mark keeps its size and stays level
      // with the first line.
      line->addWidget(wrapped(covered.title, FontToken{14, QFont::Normal}, DesignColor::success,
                              appearance, this),
                      1);
      row->addLayout(line);
      if (covered.quote) {
        // At most two lines: the rest is cut with an ellipsis.
        auto* quote = new BriefingPageLabel(*covered.quote, FontToken{12, QFont::Normal},
                                            DesignColor::textSecondary, appearance, this);
        quote->setWordWrap(true);
        // Measured from the label's own font, so the limit follows if the font token changes: with
        // a line spacing of 15 the quote gets at most 30 pixels, and a shorter one takes less.
        const QFontMetrics metrics(quote->font());
        quote->setMaximumHeight(metrics.lineSpacing() * 2);
        row->addWidget(quote);
      }
      rows->addLayout(row);
    }
  }
}

// Builds the first body directly instead of calling refresh(). A first content equal to the
// default value of content_ would make refresh() return early and leave the view without a body.
BriefingLiveSummary::BriefingLiveSummary(BriefingSessionController& briefing,
                                         const platform::DesktopAppearance& appearance,
                                         QWidget* parent)
    : QWidget(parent), briefing_(briefing), appearance_(appearance) {
  setObjectName(QStringLiteral("orvane.briefingLive"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The loop takes the type of its signals from this list, so they must all have the same
  // signature; one with other parameters needs its own connect call. A new input of the content
  // also needs its signal here, or the view would not notice the change.
  for (auto signal :
       {&BriefingSessionController::isCapturingChanged,
        &BriefingSessionController::liveStateChanged, &BriefingSessionController::isQATimeChanged,
        &BriefingSessionController::liveErrorChanged,
        &BriefingSessionController::liveUpdatingChanged,
        &BriefingSessionController::questionsChanged,
        &BriefingSessionController::localAnsweredChanged,
        &BriefingSessionController::localAskedChanged}) {
    connect(&briefing_, signal, this, &BriefingLiveSummary::refresh);
  }
  content_ = briefing_live::content(briefing_live::Inputs::of(briefing_));
  rebuild();
}

// Several signals may come for one change in the controller. Each computes the content anew, but
// once the first has stored it, the following ones find it equal and leave the widgets alone.
void BriefingLiveSummary::refresh() {
  briefing_live::Content next = briefing_live::content(briefing_live::Inputs::of(briefing_));
  if (next == content_) return;
  content_ = std::move(next);
  rebuild();
}

// Draws content_ as it stands, so the caller has to store the new value first. Since the spinner,
// the badge and the enabled state of the button are all part of that value, none of them is
// switched on existing widgets.
void BriefingLiveSummary::rebuild() {
  ++rebuilds_;
  if (body_) retireWidget(body_);
  body_ = new QWidget(this);
  layout()->addWidget(body_);
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(18);
  const briefing_live::Content& c = content_;
  // With only the explanation to show, the counters, the button and the panel are skipped. This
  // path leaves early and therefore has to show the body itself.
  if (c.explanationOnly) {
    auto* line = wrapped(UIText::liveBriefingExplanation(), FontToken{14, QFont::Normal},
                         DesignColor::textSecondary, appearance_, body_);
    line->setObjectName(QStringLiteral("orvane.briefingLive.explanation"));
    column->addWidget(line);
    column->addStretch(1);
    body_->show();
    return;
  }
  auto* row = new QHBoxLayout();
  row->setSpacing(14);
  row->addWidget(counter(c.notedPoints, UIText::liveNotedPointsLabel(),
                         "orvane.briefingLive.notedPoints", appearance_, body_));
  row->addWidget(counter(c.coveredCount, UIText::liveCoveredQuestionsLabel(),
                         "orvane.briefingLive.coveredCount", appearance_, body_));
  if (c.showsQABadge) row->addWidget(new QABadge(appearance_, body_));
  row->addStretch(1);
  if (c.showsSpinner) {
    auto* spinner = new QProgressBar(body_);
    spinner->setObjectName(QStringLiteral("orvane.briefingLive.spinner"));
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(40, 6);
    row->addWidget(spinner);
  }
  QPushButton* refresh = linkButton(UIText::refreshLiveHints(), FontToken{13, QFont::Medium},
                                    DesignColor::accent, appearance_, body_);
  refresh->setObjectName(QStringLiteral("orvane.briefingLive.refresh"));
  refresh->setEnabled(c.refreshEnabled);
  // The click handler captures the controller and not the view, because the request is the
  // controller's business; its progress comes back through the signals connected in the
  // constructor.
  BriefingSessionController* briefing = &briefing_;
  connect(refresh, &QAbstractButton::clicked, this, [briefing] { briefing->refreshLiveHints(); });
  row->addWidget(refresh);
  column->addLayout(row);
  column->addWidget(new BriefingLivePanel(c, appearance_, body_));
  column->addStretch(1);
  body_->show();
}

// Does nothing if the step is already the wanted one, so the workbench is not set again without
// need. It works only on its argument, which lets the click handlers capture the workbench alone.
void BriefingReviewView::openCompanies(WorkbenchModel& workbench) {
  if (workbench.step() == WorkbenchStep::companies) return;
  workbench.setStep(WorkbenchStep::companies);
}

// The scroll area and its stack are made once and stay; later changes replace only the body inside
// the stack. The final refresh() fills it, so the view has a body as soon as it is constructed.
// The dependencies are references to objects that must outlive the view.
BriefingReviewView::BriefingReviewView(Dependencies dependencies, QWidget* parent)
    : QWidget(parent), deps_(std::move(dependencies)) {
  setObjectName(QStringLiteral("orvane.briefingReview"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("orvane.briefingReview.scroll"));
  // The stack follows the width of the viewport, which makes long labels wrap. That is why the
  // horizontal scroll bar can be switched off.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The last selector finds the stack by the object name given to it below, so the two strings
  // must be changed together.
  scroll->setStyleSheet(
      QStringLiteral("QScrollArea, QWidget#qt_scrollarea_viewport, QWidget#briefingReviewStack { "
                     "background: transparent; }"));
  // The desktop style's light bar would stand out on the dark panel.
  if (colorSchemeOf(deps_.appearance) == ColorScheme::dark) DarkScrollBar::apply(*scroll);
  stack_ = new QWidget();
  stack_->setObjectName(QStringLiteral("briefingReviewStack"));
  stack_->setAttribute(Qt::WA_TranslucentBackground);
  stack_->setAutoFillBackground(false);
  auto* column = new QVBoxLayout(stack_);
  column->setContentsMargins(48, 24, 48, 24);
  column->setSpacing(16);
  // The scroll area takes ownership of the stack, which was created without a parent. The stack
  // already has its layout at this point, as QScrollArea expects.
  scroll->setWidget(stack_);
  outer->addWidget(scroll);
  connect(&deps_.briefing, &BriefingSessionController::lastRecordIdChanged, this,
          &BriefingReviewView::refresh);
  connect(&deps_.store, &BriefingStore::recordsChanged, this, &BriefingReviewView::refresh);
  refresh();
}

// Looks the record up again each time instead of trusting an earlier copy. A record that was
// deleted from the store can thus lead back to the empty page, and a changed one reaches the card
// with its new values.
void BriefingReviewView::refresh() {
  const std::optional<BriefingRecord> record =
      briefing_review::shownRecord(deps_.briefing.lastRecordId(), deps_.store);
  if (!record) {
    showEmpty();
  } else {
    showRecord(*record);
  }
}

void BriefingReviewView::showEmpty() {
  // A body without a card can only be the empty page, so it is already showing and is kept. On the
  // first call body_ is null as well, and the page is built.
  if (body_ && !card_) return;
  if (body_) retireWidget(body_);
  // Both point into the body just retired. Clearing card_ also marks the empty state, which this
  // method and showRecord() test.
  card_ = nullptr;
  company_ = nullptr;
  body_ = new QWidget(stack_);
  body_->setObjectName(QStringLiteral("orvane.briefingReview.empty"));
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  const platform::DesktopAppearance& appearance = deps_.appearance;
  column->addWidget(wrapped(UIText::briefingReviewEmptyTitle(), FontToken{22, QFont::DemiBold},
                            DesignColor::textPrimary, appearance, body_));
  column->addWidget(wrapped(UIText::briefingReviewEmptyExplanation(), FontToken{14, QFont::Normal},
                            DesignColor::textSecondary, appearance, body_));
  QPushButton* open = linkButton(UIText::briefingOpenCompanies(), FontToken{13, QFont::Normal},
                                 DesignColor::accent, appearance, body_);
  open->setObjectName(QStringLiteral("orvane.briefingReview.openCompanies"));
  WorkbenchModel* workbench = &deps_.workbench;
  connect(open, &QAbstractButton::clicked, this, [workbench] { openCompanies(*workbench); });
  column->addWidget(open, 0, Qt::AlignLeft);
  placeBody();
}

void BriefingReviewView::showRecord(const BriefingRecord& record) {
  // The same record keeps its widgets, so the card can hold on to its character count and skip the
  // rebuild if nothing changed. company_ needs no test of its own because it is set and cleared
  // together with card_. Another id, or no card at all, leads to a new body.
  if (card_ && card_->record().id == record.id) {
    company_->setText(record.company);
    card_->setRecord(record);
    return;
  }
  if (body_) retireWidget(body_);
  body_ = new QWidget(stack_);
  body_->setObjectName(QStringLiteral("orvane.briefingReview.record"));
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  const platform::DesktopAppearance& appearance = deps_.appearance;
  auto* header = new QHBoxLayout();
  auto* titles = new QVBoxLayout();
  titles->setSpacing(4);
  titles->addWidget(wrapped(UIText::briefingSavedByCompany(), FontToken{12, QFont::Normal},
                            DesignColor::textSecondary, appearance, body_));
  company_ = wrapped(record.company, FontToken{28, QFont::Bold}, DesignColor::textPrimary,
                     appearance, body_);
  company_->setObjectName(QStringLiteral("orvane.briefingReview.company"));
  titles->addWidget(company_);
  header->addLayout(titles, 1);
  QPushButton* all = linkButton(UIText::briefingSeeAllCompanies(), FontToken{13, QFont::Medium},
                                DesignColor::accent, appearance, body_);
  all->setObjectName(QStringLiteral("orvane.briefingReview.seeAll"));
  WorkbenchModel* workbench = &deps_.workbench;
  connect(all, &QAbstractButton::clicked, this, [workbench] { openCompanies(*workbench); });
  header->addWidget(all);
  column->addLayout(header);
  // The card receives the view's own dependencies and becomes a child of the body, so it goes away
  // with it. The fields must be named in the order in which the struct declares them.
  card_ = new BriefingRecordCard(record, true,
                                 BriefingRecordCard::Dependencies{.store = deps_.store,
                                                                  .workflow = deps_.workflow,
                                                                  .ui = deps_.ui,
                                                                  .chooser = deps_.chooser,
                                                                  .appearance = appearance,
                                                                  .openUrl = deps_.openUrl},
                                 body_);
  column->addWidget(card_);
  placeBody();
}

void BriefingReviewView::placeBody() {
  // The cast holds because the constructor gave the stack a QVBoxLayout. The loop below removes
  // the old items, above all the stretch of the previous body: if it stayed, the order would be
  // stretch, body, stretch, and the new page would no longer begin at the top. Deleting a layout
  // item does not delete its widget.
  auto* layout = static_cast<QVBoxLayout*>(stack_->layout());
  while (QLayoutItem* item = layout->takeAt(0)) delete item;
  layout->addWidget(body_);
  layout->addStretch(1);
  body_->show();
}

}  // namespace orvane

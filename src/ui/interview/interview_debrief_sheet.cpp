/*
 * Shows an interview debrief as widgets built afresh from a DebriefSheetModel, together with a
 * modal preview of what will be appended to a bank file. The model holds the state and does the
 * work: buttons call its slots, its changed signal runs rebuild(), and a new body takes the place
 * of the old one. What has to survive that is kept in the sheet itself: the missed-questions
 * panel, the scroll position and the ids of the opened Markdown sources. A change of appearance
 * rebuilds too, because the label and palette colours are fixed when a widget is built. The
 * preview opens when the model gains an append preview and closes itself when the model clears it.
 */
#include "ui/interview/interview_debrief_sheet.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "interview/bank/bank_text.h"
#include "interview/reply/reply_assist_store.h"
#include "model/text/ui_text_company.h"
#include "model/text/ui_text_debrief_sheet.h"
#include "model/text/ui_text_library.h"
#include "ui/design/chip.h"
#include "ui/design/dark_scroll_bar.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/design/markdown_blocks.h"
#include "ui/design/retired_widget.h"
#include "ui/design/segmented_control.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/interview/field_frame.h"

namespace orvane {

namespace {

constexpr FontToken kSemibold17{17, QFont::DemiBold};
constexpr FontToken kMedium13{13, QFont::Medium};
constexpr FontToken kRegular12{12, QFont::Normal};
constexpr FontToken kSemibold11{11, QFont::DemiBold};
constexpr FontToken kSemibold14{14, QFont::DemiBold};
constexpr FontToken kMedium14{14, QFont::Medium};

// Puts the sheet's prefix before a control's name, so "retry" becomes "orvane.debrief.retry".
// Widgets are looked up by these names, and the argument is read as Latin-1.
QString name(const char* control) {
  return QStringLiteral("orvane.debrief.") + QString::fromLatin1(control);
}

// A design symbol in one colour.
class Symbol : public QWidget {
 public:
  // Keeps a reference to the appearance, which must outlive the widget. The size is fixed and
  // square, so a layout never stretches the symbol.
  Symbol(QString symbol, ColorToken tint, platform::DesktopAppearance& appearance, QWidget* parent,
         int size = 16)
      : QWidget(parent), symbol_(std::move(symbol)), tint_(tint), appearance_(appearance) {
    setFixedSize(size, size);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The tint is resolved at each painting, unlike the label colours, so a repaint alone is
    // enough to bring the symbol into the current scheme.
    DesignIcons::paint(painter, rect(), symbol_, tint_.resolve(colorSchemeOf(appearance_)));
  }

 private:
  QString symbol_;
  ColorToken tint_;
  platform::DesktopAppearance& appearance_;
};

// Builds the sheet's pieces in the appearance's scheme of the moment; the sheet rebuilds on a
// change of appearance.
struct Kit {
  // A Kit is cheap and lives for one build function. The widgets it makes do not point back to it,
  // but some of them keep this reference to the appearance.
  platform::DesktopAppearance& appearance;

  QColor color(const ColorToken& token) const { return token.resolve(colorSchemeOf(appearance)); }

  // Every text of the sheet that is a plain label comes through here, so that wrapping, colour and
  // text format are the same throughout. Callers that need a single line turn the wrapping off
  // afterwards.
  QLabel* label(const QString& text, FontToken font, const ColorToken& tint, QWidget* parent,
                bool selectable = false) const {
    auto* label = new QLabel(text, parent);
    label->setFont(font.font());
    label->setWordWrap(true);
    // Reports, paths and drafts may contain "<" or "&". Without this QLabel would guess the format
    // and could take such text for rich text.
    label->setTextFormat(Qt::PlainText);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, color(tint));
    colours.setColor(QPalette::Text, color(tint));
    label->setPalette(colours);
    // Selection is by mouse alone, so these labels do not become stops for the Tab key.
    if (selectable) label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
  }

  // A path on one line, cut in the middle when it does not fit.
  QLabel* pathLabel(const QString& path, QWidget* parent, FontToken font = kRegular12,
                    const ColorToken& tint = DesignColor::textTertiary) const {
    auto* shown = label(path, font, tint, parent);
    shown->setWordWrap(false);
    shown->setToolTip(path);
    // The Ignored policy keeps a long path from widening the sheet: the layout gives the label
    // what is left, down to 40, and the text is cut to that. The tooltip still has the whole path.
    shown->setMinimumWidth(40);
    shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The filter is a child of the label and goes with it. It cuts the text on a resize, so the
    // label holds the whole path until its first layout.
    shown->installEventFilter(new ElideFilter(path, shown));
    return shown;
  }

  // The capsule type is returned, not the base class, because the drafts page also sets a symbol
  // on its button. The text doubles as the accessible name.
  WorkbenchCapsuleButton* button(const QString& text, const char* objectName, bool prominent,
                                 QWidget* parent) const {
    auto* button =
        new WorkbenchCapsuleButton(text, prominent, DesignColor::accent, appearance, parent);
    button->setObjectName(name(objectName));
    button->setAccessibleName(text);
    return button;
  }

  // Passing std::nullopt leaves out the fill or the outline; the tinted notices use this to have a
  // fill and no outline.
  FieldFrame* card(QWidget* parent, std::optional<ColorToken> fill = DesignColor::surface,
                   std::optional<ColorToken> outline = DesignColor::border,
                   double radius = 14) const {
    return new FieldFrame(fill, outline, radius, appearance, parent);
  }

  // The amber symbol and the text, on the amber tint.
  QWidget* warningRow(const QString& text, const char* objectName, QWidget* parent) const {
    FieldFrame* box = card(parent, DesignColor::warningTint, std::nullopt, 10);
    box->setObjectName(name(objectName));
    // This must stay a QHBoxLayout: buildUnopened() casts the box's layout to that type and adds
    // its copy button at the end.
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    row->addWidget(new Symbol(QStringLiteral("exclamationmark.triangle.fill"), DesignColor::warning,
                              appearance, box),
                   0, Qt::AlignVCenter);
    QLabel* message = label(text, kRegular12, DesignColor::textPrimary, box, true);
    // The box and its text get related names: "saveWarning" names the box and "saveWarningText"
    // the label in it.
    message->setObjectName(name(objectName) + QStringLiteral("Text"));
    row->addWidget(message, 1);
    return box;
  }

  // A text centred in a box at least 120 high.
  QWidget* emptyBox(const QString& text, QWidget* parent) const {
    FieldFrame* box = card(parent);
    box->setObjectName(name("emptyBox"));
    box->setMinimumHeight(120);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 16, 16, 16);
    QLabel* shown = label(text, kMedium13, DesignColor::textSecondary, box);
    shown->setAlignment(Qt::AlignCenter);
    layout->addWidget(shown);
    return box;
  }

  // The area takes ownership of the content and deletes it with itself. A content that has to live
  // longer must be taken out with takeWidget() first, as rebuild() does for the missed-questions
  // panel.
  QScrollArea* scroll(QWidget* content, QWidget* parent) const {
    auto* area = new QScrollArea(parent);
    // The content follows the width of the area, so labels wrap to it. That is why the horizontal
    // bar can be switched off without hiding text that wraps.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(content);
    // setWidget turns the fill on; the sheet's background shows through instead.
    content->setAutoFillBackground(false);
    DarkScrollBar::follow(*area, appearance);
    return area;
  }

  // Keeps the whole text apart from the label, whose own text is already cut: when the label grows
  // again, the missing middle can be put back.
  class ElideFilter : public QObject {
   public:
    ElideFilter(QString text, QLabel* label) : QObject(label), text_(std::move(text)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Resize) {
        auto* label = static_cast<QLabel*>(watched);
        // The cut is measured with the label's font and its new width, so a font set after
        // pathLabel() is taken into account at the next resize.
        label->setText(label->fontMetrics().elidedText(text_, Qt::ElideMiddle, label->width()));
      }
      // The event is not consumed, so the label still handles its own resize.
      return false;
    }

   private:
    QString text_;
  };
};

// Select-all on the left, copy and preview on the right; in a narrow page the preview moves to
// a second row instead of being cut.
class DraftToolbarRow : public QWidget {
 public:
  // Column 1 holds no button and takes the spare width. It pushes copy in column 2 and the preview
  // in column 3 to the right edge.
  explicit DraftToolbarRow(QWidget* parent) : QWidget(parent), grid_(new QGridLayout(this)) {
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(8);
    grid_->setVerticalSpacing(8);
    grid_->setColumnStretch(1, 1);
  }

  // Call this once, before the row is laid out; until then resizeEvent() leaves the grid alone.
  // Adding the buttons to the grid also makes them children of this row.
  void setButtons(QWidget* selectAll, QWidget* copy, QWidget* preview) {
    selectAll_ = selectAll;
    copy_ = copy;
    preview_ = preview;
    grid_->addWidget(selectAll_, 0, 0);
    grid_->addWidget(copy_, 0, 2);
    // oneRow_ is true from the start, yet the preview is still placed, because place() also checks
    // that it is already in the grid.
    place(true);
  }

  // The minimum width is given as 0 so that a parent layout may make the row narrower than its
  // three buttons. Otherwise the row would hold the page at the full width and never get small
  // enough to move the preview down.
  QSize minimumSizeHint() const override { return QSize(0, QWidget::minimumSizeHint().height()); }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (!preview_) return;
    // Three gaps of 8 separate the four columns. With buttons 100, 120 and 140 wide, 384 is
    // needed: at 384 they share one row, at 383 the preview moves down.
    const int needed = selectAll_->sizeHint().width() + copy_->sizeHint().width() +
                       preview_->sizeHint().width() + 3 * 8;
    place(width() >= needed);
  }

 private:
  void place(bool oneRow) {
    // Resizing calls this again and again; a change of the grid happens only when the arrangement
    // differs or the preview has not been placed yet. This also keeps the grid change from causing
    // further rounds of layout.
    if (oneRow_ == oneRow && grid_->indexOf(preview_) >= 0) return;
    oneRow_ = oneRow;
    // removeWidget takes the button out of the grid without deleting it, so it can be added again
    // in its new cell.
    grid_->removeWidget(preview_);
    if (oneRow) {
      grid_->addWidget(preview_, 0, 3);
    } else {
      // Spans the four columns, so the right alignment is measured against the whole row and not
      // against the width of one column.
      grid_->addWidget(preview_, 1, 0, 1, 4, Qt::AlignRight);
    }
  }

  QGridLayout* grid_;
  QWidget* selectAll_ = nullptr;
  QWidget* copy_ = nullptr;
  QWidget* preview_ = nullptr;
  bool oneRow_ = true;
};

}  // namespace

// --- the append preview ---

DebriefAppendPreviewDialog::DebriefAppendPreviewDialog(DebriefSheetModel& model,
                                                       platform::DesktopAppearance& appearance,
                                                       QWidget* parent)
    : QDialog(parent), model_(model), appearance_(appearance) {
  setObjectName(name("appendPreview"));
  // Blocks the window the sheet belongs to and leaves the application's other windows usable.
  setWindowModality(Qt::WindowModal);
  setWindowTitle(UIText::debriefConfirmAppendTitle());
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  resize(700, kMinimumHeight);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Escape, the close button and 取消 all end here: the preview goes, nothing is written.
  connect(this, &QDialog::rejected, &model_, &DebriefSheetModel::cancelAppendPreview);
  // A failed append is reported through the model, so the dialog is rebuilt on its general signal
  // as well and can show the error line.
  connect(&model_, &DebriefSheetModel::changed, this, &DebriefAppendPreviewDialog::rebuild);
  connect(&model_, &DebriefSheetModel::appendPreviewChanged, this, [this] {
    // accept() closes the dialog without sending rejected, so closing because the preview is gone
    // does not call cancelAppendPreview. While there still is a preview, its new content is drawn
    // instead.
    if (!model_.appendPreview()) {
      accept();
    } else {
      rebuild();
    }
  });
  connect(&appearance_, &platform::DesktopAppearance::changed, this,
          &DebriefAppendPreviewDialog::rebuild);
  // The dialog is made while the model has a preview; without one this returns at once and leaves
  // it empty.
  rebuild();
}

void DebriefAppendPreviewDialog::rebuild() {
  const auto& preview = model_.appendPreview();
  // Signals may still arrive after the preview has been cleared and before the dialog is gone. The
  // last content then stays in place, and nothing is read from the empty preview.
  if (!preview) return;
  Kit kit{appearance_};
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kit.color(DesignColor::canvas));
  colours.setColor(QPalette::WindowText, kit.color(DesignColor::textPrimary));
  colours.setColor(QPalette::Base, kit.color(DesignColor::surface));
  colours.setColor(QPalette::Text, kit.color(DesignColor::textPrimary));
  // The dialog is a window of its own and paints its own background, so its palette is set again
  // on each rebuild to follow the scheme.
  setPalette(colours);

  // The click that led here may come from a button inside this body, for example the confirm
  // button when the append fails. The body is therefore handed to retireWidget and not deleted on
  // the spot.
  if (body_) retireWidget(body_);
  body_ = new QWidget(this);
  layout()->addWidget(body_);
  auto* stack = new QVBoxLayout(body_);
  stack->setContentsMargins(24, 24, 24, 24);
  stack->setSpacing(12);

  auto* header = new QHBoxLayout;
  header->addWidget(new Symbol(QStringLiteral("exclamationmark.shield"), DesignColor::textPrimary,
                               appearance_, body_, 18));
  header->addWidget(
      kit.label(UIText::debriefConfirmAppendTitle(), kSemibold17, DesignColor::textPrimary, body_));
  header->addStretch(1);
  QLabel* count = kit.label(UIText::debriefDraftCount(preview->draftCount), kRegular12,
                            DesignColor::textTertiary, body_);
  count->setWordWrap(false);
  header->addWidget(count);
  stack->addLayout(header);

  auto* target = new QVBoxLayout;
  target->setSpacing(2);
  QLabel* file = kit.label(UIText::debriefTargetFile(preview->targetUrl), kRegular12,
                           DesignColor::textSecondary, body_, true);
  file->setObjectName(name("appendTarget"));
  target->addWidget(file);
  // The line under the target tells whether the text goes into a file that is already there or
  // into a new one.
  QLabel* policy = kit.label(
      preview->fileExists ? UIText::debriefPolicyExistingFile() : UIText::debriefPolicyNewFile(),
      kRegular12, DesignColor::textTertiary, body_);
  policy->setObjectName(name("appendPolicy"));
  target->addWidget(policy);
  stack->addLayout(target);

  if (preview->hasCautions) {
    stack->addWidget(kit.warningRow(UIText::debriefCautionWarning(), "appendCaution", body_));
  }
  stack->addWidget(
      kit.label(UIText::debriefDiffCaption(), kSemibold11, DesignColor::textTertiary, body_));

  FieldFrame* diffBox = kit.card(body_);
  auto* diffLayout = new QVBoxLayout(diffBox);
  diffLayout->setContentsMargins(5, 5, 5, 5);
  auto* diff = new QPlainTextEdit(diffBox);
  diff->setObjectName(name("appendDiff"));
  diff->setReadOnly(true);
  diff->setFrameShape(QFrame::NoFrame);
  // A line of the diff must stay one line, or its leading mark would no longer tell which text it
  // belongs to. Long lines scroll sideways.
  diff->setLineWrapMode(QPlainTextEdit::NoWrap);
  diff->setFont(WorkbenchMonoLabel::monospacedFont(FontToken{11, QFont::Normal}));
  diff->document()->setDocumentMargin(12);
  diff->setPlainText(preview->diffPreview);
  QPalette diffColours = diff->palette();
  diffColours.setColor(QPalette::Base, kit.color(DesignColor::surface));
  diffColours.setColor(QPalette::Text, kit.color(DesignColor::textPrimary));
  diff->setPalette(diffColours);
  DarkScrollBar::follow(*diff, appearance_);
  diffLayout->addWidget(diff);
  // The box takes the spare height of the dialog, but between these bounds: the diff stays
  // readable in a small dialog and does not grow without end in a tall one.
  diffBox->setMinimumHeight(kDiffMinimumHeight);
  diffBox->setMaximumHeight(kDiffMaximumHeight);
  stack->addWidget(diffBox, 1);

  // Drawn inside the dialog because the preview, and with it the dialog, stays when the append
  // fails; the drafts page behind it shows the same error in a row of its own.
  if (const auto& error = model_.appendError()) {
    QLabel* shown = kit.label(*error, kRegular12, DesignColor::danger, body_, true);
    shown->setObjectName(name("appendSheetError"));
    stack->addWidget(shown);
  }

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  QAbstractButton* cancel = kit.button(UIText::debriefCancel(), "appendCancel", false, body_);
  connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
  buttons->addWidget(cancel);
  QAbstractButton* confirm =
      kit.button(UIText::debriefConfirmAppend(), "appendConfirm", true, body_);
  // The button does not close the dialog. That happens when the model clears the preview, so after
  // a failure the dialog is still there with its error and the user can try again or cancel.
  connect(confirm, &QAbstractButton::clicked, &model_, &DebriefSheetModel::confirmAppend);
  buttons->addWidget(confirm);
  stack->addLayout(buttons);
  // A child made after its parent is already on screen stays hidden until it is shown, which is
  // the case on every rebuild but the first.
  body_->show();
  // An error line makes the content taller: grow rather than squeeze it over the diff.
  layout()->activate();
  // The layout has just been activated, so both heights include the new body. heightForWidth is -1
  // when the height does not depend on the width, and the size hint then decides. At 600 high, a
  // need of 640 grows the dialog to 640, while a need of 560 leaves it at 600: it never shrinks by
  // itself.
  const int needed = std::max(body_->heightForWidth(width()), sizeHint().height());
  if (needed > height()) resize(width(), needed);
}

// --- the sheet ---

InterviewDebriefSheet::InterviewDebriefSheet(Options options, QWidget* parent)
    : QWidget(parent),
      appearance_(options.appearance),
      page_(options.embeddedPage),
      makeMissedQuestionsPanel_(std::move(options.makeMissedQuestionsPanel)),
      model_(new DebriefSheetModel(std::move(options.services), this)) {
  // The model was created as a child of the sheet, so it lives exactly as long as the sheet and
  // the raw pointers to it in the lambdas below stay valid.
  setObjectName(name("sheet"));
  root_ = new QVBoxLayout(this);
  root_->setContentsMargins(48, 0, 48, 16);
  root_->setSpacing(0);
  connect(model_, &DebriefSheetModel::changed, this, &InterviewDebriefSheet::rebuild);
  connect(model_, &DebriefSheetModel::appendPreviewChanged, this, [this] {
    // Handles the opening alone. When the preview is cleared, the dialog hears the same signal and
    // closes itself.
    if (model_->appendPreview()) showPreview();
  });
  connect(&appearance_, &platform::DesktopAppearance::changed, this,
          &InterviewDebriefSheet::rebuild);
  rebuild();
}

void InterviewDebriefSheet::setEmbeddedPage(DebriefPage page) {
  // An unchanged page is left as it is, which spares a rebuild and with it any focus or text
  // selection the user has in the sheet.
  if (page_ == page) return;
  page_ = page;
  pageScroll_ = 0;
  rebuild();
}

void InterviewDebriefSheet::showPreview() {
  // Opens a preview only while dialog_ is null. A change to the preview already on screen is left
  // to the dialog's own rebuild, so two dialogs never stand over the sheet.
  if (dialog_) return;
  dialog_ = new DebriefAppendPreviewDialog(*model_, appearance_, this);
  // Closing deletes the dialog, so the next preview gets a new one. open() returns at once instead
  // of running an event loop of its own, and the outcome arrives through the model's signals.
  dialog_->setAttribute(Qt::WA_DeleteOnClose);
  dialog_->open();
}

// Replaces the whole body in a fixed order: save the scroll position, rescue the panel, retire the
// old body, build the new one, then arrange for the scroll position to come back. The first two
// steps need the old body to be still there.
void InterviewDebriefSheet::rebuild() {
  if (pageScrollArea_) pageScroll_ = pageScrollArea_->verticalScrollBar()->value();
  // Set again by buildContent() when there is a report to show. For other content it stays null,
  // so nothing reads the scroll bar of an area that has been retired.
  pageScrollArea_ = nullptr;
  // The panel keeps its ticks, drafts and notices across rebuilds: it outlives the old body.
  if (missedPanel_) {
    // The scroll area owns the panel and would delete it along with the old body. takeWidget()
    // releases it, and the sheet becomes its parent until it is placed again below.
    if (missedScroll_) missedScroll_->takeWidget();
    missedPanel_->hide();
    missedPanel_->setParent(this);
  }
  // Most rebuilds start from a click inside this body, so the sender must survive until its signal
  // has returned; retireWidget takes care of the widget from here on.
  if (body_) retireWidget(body_);
  body_ = new QWidget(this);
  root_->addWidget(body_);
  auto* stack = new QVBoxLayout(body_);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(12);
  stack->addWidget(buildHeader(body_));
  // The notice and the row for what could not be opened are optional: their builders return null
  // when there is nothing to say, and no gap is left in the stack.
  if (QWidget* notice = buildNotice(body_)) stack->addWidget(notice);
  if (QWidget* unopened = buildUnopened(body_)) stack->addWidget(unopened);
  if (makeMissedQuestionsPanel_ && model_->showsMissedQuestionsPanel(page_)) {
    // The panel is made the first time a page needs it and used again afterwards. The factory may
    // return null, and the page then simply goes without the panel.
    if (!missedPanel_) missedPanel_ = makeMissedQuestionsPanel_(body_);
    if (missedPanel_) {
      // A short window scrolls the panel rather than squeezing its rows together.
      Kit kit{appearance_};
      missedScroll_ = kit.scroll(missedPanel_, body_);
      missedScroll_->setObjectName(name("missedQuestionsScroll"));
      // A small panel is shown whole and a large one gets at least 140: a hint of 90 gives 90, a
      // hint of 300 gives 140, and the rest is reached by scrolling.
      missedScroll_->setMinimumHeight(std::min(missedPanel_->sizeHint().height(), 140));
      // The panel was hidden when it was taken out of the old body and does not come back by
      // itself when it is given to the new scroll area.
      missedPanel_->show();
      stack->addWidget(missedScroll_);
    }
  } else if (missedPanel_ && !model_->showsMissedQuestionsPanel(DebriefPage::missingDrafts)) {
    // This interview has no open question left: the next one starts afresh.
    missedPanel_->deleteLater();
    missedPanel_ = nullptr;
  }
  auto* divider = new FieldFrame(DesignColor::divider, std::nullopt, 0, appearance_, body_);
  divider->setFixedHeight(1);
  stack->addWidget(divider);
  // Takes the height that the header, the notices and the panel leave over.
  stack->addWidget(buildContent(body_), 1);
  // Shown now, not on the next turn of the event loop, so the new controls can be used at once.
  body_->show();
  if (pageScrollArea_) {
    // The lambda gets its own copies, since pageScroll_ may have changed by the time the layout
    // runs. The area is the context object, so the connection ends with it.
    QScrollArea* area = pageScrollArea_;
    const int value = pageScroll_;
    // The range is known once the new content is laid out.
    connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, area,
            [area, value](int, int maximum) {
              // A new bar starts with a range of 0 and would cut an earlier value to that. With a
              // saved value of 300, a maximum of 0 is passed over and a maximum of 800 restores
              // 300.
              if (value <= maximum) area->verticalScrollBar()->setValue(value);
            });
  }
}

QWidget* InterviewDebriefSheet::buildHeader(QWidget* parent) {
  Kit kit{appearance_};
  auto* header = new QWidget(parent);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(2);
  auto* chips = new QHBoxLayout;
  chips->setSpacing(8);
  auto* company = new Chip(model_->companyChipText(), QStringLiteral("building.2"),
                           DesignColor::accent, appearance_, header);
  company->setObjectName(name("companyChip"));
  chips->addWidget(company);
  // The two count chips come together or not at all, since the model gives both numbers in one
  // optional value.
  if (auto counts = model_->countChips()) {
    auto* matched = new Chip(UIText::debriefMatchedChip(counts->matched), QString(),
                             DesignColor::success, appearance_, header);
    matched->setObjectName(name("matchedChip"));
    chips->addWidget(matched);
    // The missing count is amber when there is something to do and grey at zero, so that a
    // complete bank does not look like a warning.
    auto* missing =
        new Chip(UIText::debriefMissingChip(counts->missing), QString(),
                 counts->missing > 0 ? DesignColor::warning : DesignColor::textSecondary,
                 appearance_, header);
    missing->setObjectName(name("missingChip"));
    chips->addWidget(missing);
  }
  // The record itself, this run's or, after a relaunch, the one the debrief reads.
  if (const std::optional<QString> source = model_->sourceRecordPath()) {
    QAbstractButton* record = kit.button(UIText::debriefOpenRecord(), "openRecord", false, header);
    record->setToolTip(*source);
    connect(record, &QAbstractButton::clicked, model_, &DebriefSheetModel::openSourceRecord);
    chips->addWidget(record, 0, Qt::AlignVCenter);
  }
  chips->addStretch(1);
  titles->addLayout(chips);
  QLabel* lines = kit.label(model_->lineCountText(), kRegular12, DesignColor::textTertiary, header);
  lines->setObjectName(name("lineCount"));
  titles->addWidget(lines);
  row->addLayout(titles, 1);
  QAbstractButton* regenerate =
      kit.button(UIText::debriefRegenerate(), "regenerate", false, header);
  // Whether the button can be pressed and whether it is there are separate questions to the model,
  // so it can stay visible but disabled.
  regenerate->setEnabled(model_->canGenerate());
  regenerate->setVisible(model_->showsRegenerate());
  connect(regenerate, &QAbstractButton::clicked, model_, &DebriefSheetModel::regenerate);
  row->addWidget(regenerate, 0, Qt::AlignVCenter);
  return header;
}

QWidget* InterviewDebriefSheet::buildNotice(QWidget* parent) {
  Kit kit{appearance_};
  const DebriefSheetModel::Notice notice = model_->notice();
  // A warning wins over the saved notice, so the two are never shown together. With neither, the
  // caller gets null and adds no row.
  if (notice.warning) return kit.warningRow(*notice.warning, "saveWarning", parent);
  if (!notice.saved) return nullptr;
  FieldFrame* box = kit.card(parent, DesignColor::successTint, std::nullopt, 10);
  box->setObjectName(name("savedNotice"));
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(8, 8, 8, 8);
  row->setSpacing(8);
  row->addWidget(
      new Symbol(QStringLiteral("checkmark.circle.fill"), DesignColor::success, appearance_, box),
      0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(1);
  // The title is elided in the middle like the path under it, because it shares the row with up to
  // three buttons and must not push them out.
  QLabel* title = kit.pathLabel(notice.saved->title, box, kMedium13, DesignColor::textPrimary);
  title->setObjectName(name("savedNoticeTitle"));
  texts->addWidget(title);
  texts->addWidget(kit.pathLabel(notice.saved->path, box));
  row->addLayout(texts, 1);
  // The copy button depends on the saved report; opening it and showing it in its folder are
  // offered for every saved notice.
  if (notice.saved->canCopy) {
    QAbstractButton* copy = kit.button(UIText::debriefCopyWholeReport(), "copyAll", false, box);
    connect(copy, &QAbstractButton::clicked, model_, &DebriefSheetModel::copyWholeReport);
    row->addWidget(copy);
  }
  QAbstractButton* open = kit.button(UIText::debriefOpenReport(), "openReport", false, box);
  connect(open, &QAbstractButton::clicked, model_, &DebriefSheetModel::openSavedReport);
  row->addWidget(open);
  QAbstractButton* reveal = kit.button(UIText::showInFinder(), "revealReport", false, box);
  connect(reveal, &QAbstractButton::clicked, model_, &DebriefSheetModel::revealSavedReport);
  row->addWidget(reveal);
  return box;
}

QWidget* InterviewDebriefSheet::buildUnopened(QWidget* parent) {
  const std::optional<DebriefSheetModel::Unopened>& unopened = model_->unopened();
  if (!unopened) return nullptr;
  Kit kit{appearance_};
  QWidget* box = kit.warningRow(unopened->text, "unopened", parent);
  // The title tells whether the path has been copied. It is read when the row is built, so it
  // changes with the next rebuild.
  QAbstractButton* copy =
      kit.button(unopened->copied ? UIText::libraryCopied() : UIText::libraryCopyPath(), "copyPath",
                 false, box);
  connect(copy, &QAbstractButton::clicked, model_, &DebriefSheetModel::copyUnopenedPath);
  // The cast relies on warningRow() giving its box a QHBoxLayout. The button lands after the text,
  // which has the stretch and so gives way to it.
  static_cast<QHBoxLayout*>(box->layout())->addWidget(copy, 0, Qt::AlignVCenter);
  return box;
}

// Picks one view for the model's current state. A report gets a scroll area of its own, while the
// other states share a plain column that is centred or starts at the top.
QWidget* InterviewDebriefSheet::buildContent(QWidget* parent) {
  Kit kit{appearance_};
  using Content = DebriefSheetModel::Content;
  const Content content = model_->content();
  if (content == Content::report) {
    // One scroll for the whole report: in the work window's panel the pages would otherwise be
    // squeezed below the summary.
    QScrollArea* area = kit.scroll(buildReport(nullptr), parent);
    area->setObjectName(name("reportScroll"));
    // Lets the next rebuild() read the scroll position from here and put it back into the new
    // area.
    pageScrollArea_ = area;
    return area;
  }
  auto* area = new QWidget(parent);
  area->setObjectName(name("content"));
  auto* stack = new QVBoxLayout(area);
  stack->setContentsMargins(0, 12, 0, 0);
  stack->setSpacing(12);
  auto centred = [&](QWidget* widget) { stack->addWidget(widget, 0, Qt::AlignHCenter); };
  // Wrapped lines at most 460 wide, centred; the label itself spans the row so that its
  // height follows its wrapped text.
  auto centredText = [&](const QString& text, FontToken font, const ColorToken& tint,
                         const char* objectName) {
    QLabel* shown = kit.label(text, font, tint, area);
    shown->setAlignment(Qt::AlignCenter);
    shown->setObjectName(name(objectName));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The stretches of 1, 4 and 1 give the label about two thirds of the row until it reaches 460;
    // beyond that the space at the sides grows. A row 600 wide leaves it around 400.
    shown->setMaximumWidth(460);
    shown->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    row->addWidget(shown, 4);
    row->addStretch(1);
    stack->addLayout(row);
  };
  switch (content) {
    case Content::idle: {
      // An equal stretch above and below keeps the group in the middle of the free height.
      stack->addStretch(1);
      centredText(UIText::debriefNotGeneratedTitle(), kSemibold17, DesignColor::textPrimary,
                  "idleTitle");
      centredText(UIText::debriefNotGeneratedBody(), kMedium13, DesignColor::textSecondary,
                  "idleBody");
      QAbstractButton* generate = kit.button(UIText::debriefGenerateNow(), "generate", true, area);
      // The button stays in place when generating is not possible at the moment and is only
      // disabled.
      generate->setEnabled(model_->canGenerate());
      connect(generate, &QAbstractButton::clicked, model_, &DebriefSheetModel::generate);
      centred(generate);
      stack->addStretch(1);
      break;
    }
    case Content::thinking: {
      stack->addStretch(1);
      auto* progress = new QProgressBar(area);
      progress->setObjectName(name("progress"));
      // A range from 0 to 0 makes Qt show a busy bar, since the model reports no progress that
      // could be measured.
      progress->setRange(0, 0);
      progress->setTextVisible(false);
      progress->setFixedWidth(160);
      progress->setFixedHeight(6);
      centred(progress);
      centredText(UIText::debriefGeneratingTitle(), kSemibold17, DesignColor::textPrimary,
                  "thinkingTitle");
      centredText(UIText::debriefGeneratingBody(), kRegular12, DesignColor::textSecondary,
                  "thinkingBody");
      stack->addSpacing(8);
      QAbstractButton* cancel = kit.button(UIText::debriefCancel(), "cancel", false, area);
      connect(cancel, &QAbstractButton::clicked, model_, &DebriefSheetModel::cancel);
      centred(cancel);
      stack->addStretch(1);
      break;
    }
    case Content::failed: {
      FieldFrame* card = kit.card(area);
      card->setObjectName(name("failedCard"));
      auto* inner = new QVBoxLayout(card);
      inner->setContentsMargins(16, 16, 16, 16);
      inner->setSpacing(12);
      inner->addWidget(
          kit.label(UIText::debriefFailedTitle(), kSemibold17, DesignColor::danger, card));
      // The message can be selected, so that the user can copy the reason for the failure.
      QLabel* message =
          kit.label(model_->failureMessage(), kMedium13, DesignColor::textSecondary, card, true);
      message->setObjectName(name("failedMessage"));
      inner->addWidget(message);
      QAbstractButton* retry = kit.button(UIText::debriefRetry(), "retry", true, card);
      retry->setEnabled(model_->canGenerate());
      // Retrying calls the same slot as the first generation. The regenerate button in the header
      // goes through a slot of its own.
      connect(retry, &QAbstractButton::clicked, model_, &DebriefSheetModel::generate);
      inner->addWidget(retry, 0, Qt::AlignLeft);
      stack->addWidget(card);
      stack->addStretch(1);
      break;
    }
    case Content::noData:
    case Content::report: {
      QLabel* none =
          kit.label(UIText::debriefNoData(), kMedium13, DesignColor::textSecondary, area);
      none->setObjectName(name("noData"));
      stack->addWidget(none);
      stack->addStretch(1);
      break;
    }
  }
  return area;
}

QWidget* InterviewDebriefSheet::buildReport(QWidget* parent) {
  Kit kit{appearance_};
  auto* report = new QWidget(parent);
  report->setObjectName(name("report"));
  auto* stack = new QVBoxLayout(report);
  stack->setContentsMargins(0, 12, 0, 0);
  stack->setSpacing(12);
  // The model decides by page whether the summary is shown, so the same report can begin with it
  // on one page and without it on another.
  if (model_->showsSummaryCard(page_)) {
    FieldFrame* card = kit.card(report);
    card->setObjectName(name("summaryCard"));
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(12, 12, 12, 12);
    inner->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(
        kit.label(UIText::debriefSummaryTitle(), kSemibold11, DesignColor::textTertiary, card));
    titleRow->addStretch(1);
    // An optional remark on what produced the report, in the warning colour. It stands in the
    // title row, so the summary below keeps its place with or without it.
    if (auto line = model_->generatorLine()) {
      QLabel* generator = kit.label(*line, kRegular12, DesignColor::warning, card);
      generator->setObjectName(name("generatorLine"));
      titleRow->addWidget(generator);
    }
    inner->addLayout(titleRow);
    // The summary is rendered as Markdown. When the model has none the card stays, with a sentence
    // in place of the text.
    if (auto summary = model_->summaryMarkdown()) {
      auto* markdown = new MarkdownBlocksView(appearance_, card);
      markdown->setObjectName(name("summary"));
      markdown->setMarkdown(*summary);
      inner->addWidget(markdown);
    } else {
      QLabel* none =
          kit.label(UIText::debriefNoSummary(), kMedium13, DesignColor::textPrimary, card);
      none->setObjectName(name("noSummary"));
      inner->addWidget(none);
    }
    stack->addWidget(card);
  }
  // Confirms a copy above the page's body. It is present while the model has a message and goes
  // with the first rebuild after the model clears it.
  if (const auto& copied = model_->copiedMessage()) {
    auto* notice = new QWidget(report);
    notice->setObjectName(name("copiedNotice"));
    auto* row = new QHBoxLayout(notice);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new Symbol(QStringLiteral("doc.on.clipboard"), DesignColor::accent, appearance_,
                              notice, 14));
    QLabel* text = kit.label(*copied, kRegular12, DesignColor::accent, notice);
    text->setObjectName(name("copiedMessage"));
    row->addWidget(text, 1);
    stack->addWidget(notice);
  }
  using Body = DebriefSheetModel::Body;
  // The model maps the chosen page to what can really be shown: a page is not drawn from
  // structured data if the report has to be shown as plain Markdown.
  switch (model_->body(page_)) {
    case Body::questions:
      stack->addWidget(buildQuestionsPage(report), 1);
      break;
    case Body::followUps:
      stack->addWidget(buildFollowUpsPage(report), 1);
      break;
    case Body::missingDrafts:
      stack->addWidget(buildDraftsPage(report), 1);
      break;
    case Body::fallback:
      stack->addWidget(buildFallback(report), 1);
      break;
    case Body::fallbackElsewhere:
      // The fallback text is one piece and is shown on the questions page. The other pages point
      // there instead of repeating it.
      stack->addWidget(kit.emptyBox(UIText::debriefFallbackIsOnQuestionsPage(), report));
      stack->addStretch(1);
      break;
  }
  return report;
}

QWidget* InterviewDebriefSheet::buildFallback(QWidget* parent) {
  Kit kit{appearance_};
  auto* view = new QWidget(parent);
  auto* stack = new QVBoxLayout(view);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(8);
  auto* row = new QHBoxLayout;
  if (model_->showsFallbackFormatNotice()) {
    QLabel* notice =
        kit.label(UIText::debriefFallbackNotice(), kRegular12, DesignColor::warning, view);
    notice->setObjectName(name("fallbackNotice"));
    row->addWidget(notice, 1);
  } else {
    // Takes the place of the notice, so the copy button stays at the right edge either way.
    row->addStretch(1);
  }
  QAbstractButton* copy = kit.button(UIText::debriefCopyMarkdown(), "copyMarkdown", false, view);
  connect(copy, &QAbstractButton::clicked, model_, &DebriefSheetModel::copyFallbackMarkdown);
  row->addWidget(copy);
  stack->addLayout(row);
  FieldFrame* box = kit.card(view);
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->setContentsMargins(5, 5, 5, 5);
  // The extra widget supplies the inner margin of 12 inside the frame's 5. The box has no scroll
  // bar of its own, as the whole report scrolls in one area.
  auto* content = new QWidget(box);
  auto* contentLayout = new QVBoxLayout(content);
  contentLayout->setContentsMargins(12, 12, 12, 12);
  auto* markdown = new MarkdownBlocksView(appearance_, content);
  markdown->setObjectName(name("fallbackBody"));
  markdown->setMarkdown(model_->fallbackBody());
  contentLayout->addWidget(markdown);
  boxLayout->addWidget(content);
  stack->addWidget(box);
  return view;
}

QWidget* InterviewDebriefSheet::buildQuestionsPage(QWidget* parent) {
  Kit kit{appearance_};
  auto* page = new QWidget(parent);
  page->setObjectName(name("questionsPage"));
  auto* stack = new QVBoxLayout(page);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(8);
  auto* filterRow = new QHBoxLayout;
  auto* filter = new SegmentedControl(appearance_, DesignColor::accent, page);
  filter->setObjectName(name("filter"));
  filter->setAccessibleName(QStringLiteral("筛选"));
  const QList<DebriefQuestionFilter> filters = allDebriefQuestionFilters();
  // The names are matched to the filters by position, so this list must have the same order and at
  // least as many names as allDebriefQuestionFilters() has filters. A new filter needs a name
  // here, or the loop reads past the end.
  static const char* const kFilterNames[] = {"filter.all", "filter.matched", "filter.missing"};
  for (int i = 0; i < filters.size(); ++i) {
    filter->addSegment(i, debriefQuestionFilterTitle(filters[i]))
        ->setObjectName(name(kFilterNames[i]));
  }
  // A segment's id is its index in the list, which is why the index of the current filter can be
  // used to choose it.
  filter->setChosenId(static_cast<int>(filters.indexOf(model_->questionFilter())));
  // The list is captured by value because the lambda outlives this function. The bounds check
  // keeps an id outside the list from being used as an index.
  connect(filter, &SegmentedControl::segmentClicked, model_, [this, filters](int id) {
    if (id >= 0 && id < filters.size()) model_->setQuestionFilter(filters[id]);
  });
  filterRow->addWidget(filter);
  filterRow->addStretch(1);
  QLabel* count = kit.label(model_->shownCountText(), kRegular12, DesignColor::textTertiary, page);
  count->setObjectName(name("shownCount"));
  count->setWordWrap(false);
  filterRow->addWidget(count);
  stack->addLayout(filterRow);

  const QList<DebriefAskedQuestion> questions = model_->shownQuestions();
  // The filter row is already in place, so the user can still leave a filter that matches nothing.
  if (questions.isEmpty()) {
    stack->addWidget(kit.emptyBox(UIText::debriefNoQuestionsForFilter(), page));
    stack->addStretch(1);
    return page;
  }
  auto* list = new QWidget(page);
  auto* cards = new QVBoxLayout(list);
  cards->setContentsMargins(0, 2, 0, 2);
  cards->setSpacing(8);
  int position = 0;
  for (const DebriefAskedQuestion& question : questions) {
    // Numbers count the cards on show, not the questions of the interview: the third question is
    // Q3 in the full list and may be Q1 once a filter hides the two before it.
    ++position;
    FieldFrame* card = kit.card(list);
    card->setObjectName(name("question.") + QString::number(position));
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(12, 12, 12, 12);
    inner->setSpacing(4);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    QLabel* number = kit.label(QStringLiteral("Q") + QString::number(position), kSemibold11,
                               DesignColor::textTertiary, card);
    number->setWordWrap(false);
    header->addWidget(number);
    const bool matched = question.status == InterviewQuestionStatus::matched;
    auto* badge = new Chip(
        matched ? UIText::debriefStatusMatched() : UIText::debriefStatusMissing(), QString(),
        matched ? DesignColor::success : DesignColor::warning, appearance_, card);
    header->addWidget(badge);
    if (question.matchedBankQuestion) {
      QLabel* bank = kit.label(UIText::debriefMatchedBankQuestion(*question.matchedBankQuestion),
                               kRegular12, DesignColor::accent, card);
      // On one line and with its width ignored, a long bank question takes the rest of the row and
      // is clipped there, instead of making the card wider than the page.
      bank->setWordWrap(false);
      bank->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      header->addWidget(bank, 1);
    } else {
      header->addStretch(1);
    }
    inner->addLayout(header);
    // What was heard and the feedback can be selected, so that they can be copied from the card
    // one by one.
    inner->addWidget(kit.label(question.heard, kSemibold14, DesignColor::textPrimary, card, true));
    if (!question.feedback.isEmpty()) {
      inner->addWidget(
          kit.label(question.feedback, kMedium13, DesignColor::textSecondary, card, true));
    }
    cards->addWidget(card);
  }
  cards->addStretch(1);
  list->setObjectName(name("questionList"));
  stack->addWidget(list);
  return page;
}

QWidget* InterviewDebriefSheet::buildFollowUpsPage(QWidget* parent) {
  Kit kit{appearance_};
  auto* page = new QWidget(parent);
  page->setObjectName(name("followUpsPage"));
  auto* stack = new QVBoxLayout(page);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(8);
  // Needs an existing debrief, since the result is dereferenced without a test. buildReport()
  // calls this page only when the model names it as the body to show.
  const QStringList actions = model_->assist().interviewDebrief()->followUpActions;
  // An empty list gets a box with a sentence, and the copy button is left out because it would
  // have nothing to copy.
  if (actions.isEmpty()) {
    stack->addWidget(kit.emptyBox(UIText::debriefNoFollowUps(), page));
    stack->addStretch(1);
    return page;
  }
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  QAbstractButton* copy = kit.button(UIText::debriefCopyFollowUps(), "copyFollowUps", false, page);
  connect(copy, &QAbstractButton::clicked, model_, &DebriefSheetModel::copyFollowUps);
  row->addWidget(copy);
  stack->addLayout(row);
  auto* list = new QWidget(page);
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(8);
  for (int i = 0; i < actions.size(); ++i) {
    FieldFrame* card = kit.card(list);
    auto* line = new QHBoxLayout(card);
    line->setContentsMargins(12, 12, 12, 12);
    line->setSpacing(8);
    QLabel* number = kit.label(QString::number(i + 1) + QLatin1Char('.'), kSemibold11,
                               DesignColor::accent, card);
    number->setWordWrap(false);
    // The number is aligned to the top so that it stays beside the first line when the action
    // wraps.
    line->addWidget(number, 0, Qt::AlignTop);
    line->addWidget(kit.label(actions[i], kMedium13, DesignColor::textPrimary, card, true), 1);
    rows->addWidget(card);
  }
  rows->addStretch(1);
  stack->addWidget(list);
  return page;
}

QWidget* InterviewDebriefSheet::buildDraftsPage(QWidget* parent) {
  Kit kit{appearance_};
  auto* page = new QWidget(parent);
  page->setObjectName(name("draftsPage"));
  auto* stack = new QVBoxLayout(page);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(8);
  // One snapshot of titles, enabled states and the tooltip. Ticking a draft changes them in the
  // model, and the row shows it after the next rebuild.
  const DebriefSheetModel::DraftToolbar toolbar = model_->draftToolbar();
  auto* bar = new DraftToolbarRow(page);
  QAbstractButton* selectAll = kit.button(toolbar.selectAllTitle, "selectAll", false, page);
  selectAll->setEnabled(toolbar.selectAllEnabled);
  connect(selectAll, &QAbstractButton::clicked, model_, &DebriefSheetModel::toggleAllDrafts);
  QAbstractButton* copy = kit.button(toolbar.copyTitle, "copySelected", true, page);
  copy->setEnabled(toolbar.copyEnabled);
  connect(copy, &QAbstractButton::clicked, model_, &DebriefSheetModel::copySelectedDrafts);
  WorkbenchCapsuleButton* preview =
      kit.button(UIText::debriefPreviewAppend(), "previewAppend", false, page);
  preview->setSymbolName(QStringLiteral("square.and.arrow.down"));
  preview->setEnabled(toolbar.previewEnabled);
  preview->setToolTip(toolbar.previewToolTip);
  connect(preview, &QAbstractButton::clicked, model_, &DebriefSheetModel::previewAppend);
  // The buttons are made as children of the page and move into the row here. Their texts and the
  // symbol are already set, so the widths the row measures on a resize are the final ones.
  bar->setButtons(selectAll, copy, preview);
  stack->addWidget(bar);

  // The error and the result stand between the toolbar and the drafts and are shown even when the
  // list below is empty.
  if (const auto& error = model_->appendError()) {
    stack->addWidget(kit.warningRow(*error, "appendError", page));
  }
  if (const auto& result = model_->appendResult()) {
    FieldFrame* box = kit.card(page, DesignColor::successTint, std::nullopt, 10);
    box->setObjectName(name("appendResult"));
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(8, 8, 8, 8);
    line->setSpacing(8);
    line->addWidget(
        new Symbol(QStringLiteral("checkmark.shield.fill"), DesignColor::success, appearance_, box),
        0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    // The title names the file without its folder, to leave room for the count. The button at the
    // end of the row shows where the file is.
    QLabel* title = kit.pathLabel(
        UIText::debriefAppended(result->appendedCount, QFileInfo(result->targetUrl).fileName()),
        box, kMedium13, DesignColor::textPrimary);
    title->setObjectName(name("appendResultTitle"));
    texts->addWidget(title);
    // The line about the backup appears only when the result has one.
    if (result->backupUrl) {
      QLabel* backup = kit.pathLabel(UIText::debriefBackupAt(*result->backupUrl), box);
      backup->setObjectName(name("appendBackup"));
      texts->addWidget(backup);
    }
    line->addLayout(texts, 1);
    QAbstractButton* reveal = kit.button(UIText::showInFinder(), "revealBank", false, box);
    connect(reveal, &QAbstractButton::clicked, model_, &DebriefSheetModel::revealAppendedFile);
    line->addWidget(reveal);
    stack->addWidget(box);
  }

  // Copied from the debrief, which has to exist at this point as it does for the follow-ups page.
  // The cards take from each draft what they need while they are built.
  const QList<MissingBankDraft> drafts = model_->assist().interviewDebrief()->missingDrafts;
  if (drafts.isEmpty()) {
    stack->addWidget(kit.emptyBox(UIText::debriefNoDrafts(), page));
    stack->addStretch(1);
    return page;
  }
  auto* list = new QWidget(page);
  auto* cards = new QVBoxLayout(list);
  cards->setContentsMargins(0, 2, 0, 2);
  cards->setSpacing(8);
  for (const MissingBankDraft& draft : drafts) cards->addWidget(buildDraftCard(draft, list));
  cards->addStretch(1);
  list->setObjectName(name("draftList"));
  stack->addWidget(list);
  return page;
}

// Builds the card of one draft from top to bottom: tick, title and copy button, then the points,
// the sample answers, the cautions and the Markdown source that can be opened. Parts without
// content are left out altogether.
QWidget* InterviewDebriefSheet::buildDraftCard(const MissingBankDraft& draft, QWidget* parent) {
  Kit kit{appearance_};
  FieldFrame* card = kit.card(parent);
  card->setObjectName(name("draft"));
  auto* stack = new QVBoxLayout(card);
  stack->setContentsMargins(12, 12, 12, 12);
  stack->setSpacing(8);
  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  auto* tick = new QCheckBox(card);
  tick->setObjectName(name("draftSelected"));
  tick->setAccessibleName(draft.title);
  // Set before the signal is connected. The other way round, building a card for a selected draft
  // would report a selection to the model in the middle of a rebuild.
  tick->setChecked(draft.isSelected);
  // The draft is a reference into a list that is gone when buildDraftsPage() returns. The lambdas
  // below run much later, so they keep the id and let the model find the draft.
  const QUuid id = draft.id;
  connect(tick, &QCheckBox::toggled, model_,
          [this, id](bool checked) { model_->setDraftSelected(id, checked); });
  header->addWidget(tick);
  // The title carries the "### " of a Markdown heading, so that text selected here can be pasted
  // into a bank file as it is.
  QLabel* title = kit.label(QStringLiteral("### ") + draft.title, kSemibold14,
                            DesignColor::textPrimary, card, true);
  title->setObjectName(name("draftTitle"));
  header->addWidget(title, 1);
  if (draft.needsConfirmation()) {
    auto* badge = new Chip(UIText::debriefNeedsConfirmation(), QString(), DesignColor::warning,
                           appearance_, card);
    badge->setObjectName(name("draftCaution"));
    header->addWidget(badge);
  }
  QAbstractButton* copy =
      kit.button(model_->copiedDraftId() == draft.id ? UIText::debriefCopiedOneTitle()
                                                     : UIText::debriefCopyOne(),
                 "draftCopy", false, card);
  connect(copy, &QAbstractButton::clicked, model_, [this, id] { model_->copyDraft(id); });
  header->addWidget(copy);
  stack->addLayout(header);

  if (!draft.points.isEmpty()) {
    auto* points = new QVBoxLayout;
    points->setSpacing(2);
    for (const QString& point : draft.points) {
      points->addWidget(kit.label(
          QStringLiteral("・") + point, kMedium13,
          containsConfirmationMarker(point) ? DesignColor::warning : DesignColor::textPrimary,
          card));
    }
    stack->addLayout(points);
  }
  if (!draft.sampleAnswerJA.isEmpty()) {
    FieldFrame* box = kit.card(card, DesignColor::hover, std::nullopt, 10);
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(8, 8, 8, 8);
    inner->addWidget(
        kit.label(draft.sampleAnswerJA, kMedium14, DesignColor::textPrimary, box, true));
    stack->addWidget(box);
  }
  // The translation is optional and may also be present but empty; both cases leave the line out.
  if (draft.sampleAnswerZH && !draft.sampleAnswerZH->isEmpty()) {
    stack->addWidget(kit.label(UIText::debriefChineseSample(*draft.sampleAnswerZH), kRegular12,
                               DesignColor::textSecondary, card, true));
  }
  if (!draft.cautions.isEmpty()) {
    FieldFrame* box = kit.card(card, DesignColor::warningTint, std::nullopt, 10);
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(8, 8, 8, 8);
    inner->setSpacing(2);
    inner->addWidget(
        kit.label(UIText::debriefCautionsTitle(), kSemibold11, DesignColor::warning, box));
    for (const QString& caution : draft.cautions) {
      inner->addWidget(
          kit.label(QStringLiteral("• ") + caution, kRegular12, DesignColor::warning, box));
    }
    stack->addWidget(box);
  }
  auto* disclosure = new QToolButton(card);
  disclosure->setObjectName(name("draftSource"));
  disclosure->setText(UIText::debriefShowMarkdownSource());
  disclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  disclosure->setAutoRaise(true);
  disclosure->setCheckable(true);
  // Kept by draft id in the sheet, not in the card, so an opened source is still open after a
  // rebuild has replaced the card.
  const bool expanded = expandedSources_.contains(id);
  // Set before toggled is connected, so restoring the state does not run the handler.
  disclosure->setChecked(expanded);
  disclosure->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
  disclosure->setFont(kRegular12.font());
  QPalette colours = disclosure->palette();
  colours.setColor(QPalette::ButtonText, kit.color(DesignColor::textTertiary));
  colours.setColor(QPalette::WindowText, kit.color(DesignColor::textTertiary));
  disclosure->setPalette(colours);
  stack->addWidget(disclosure, 0, Qt::AlignLeft);
  QLabel* source = kit.label(draft.markdownBlock(), FontToken{11, QFont::Normal},
                             DesignColor::textTertiary, card, true);
  // Replaces the font the label was made with: a fixed-width face keeps the Markdown's indentation
  // and marks readable.
  source->setFont(WorkbenchMonoLabel::monospacedFont(FontToken{11, QFont::Normal}));
  source->setContentsMargins(0, 4, 0, 0);
  source->setVisible(expanded);
  stack->addWidget(source);
  // Opening a source changes this card alone and does not go through the model, so there is no
  // rebuild. The button and the label are children of the same card and go together, which keeps
  // the captured pointers valid whenever the signal fires.
  connect(disclosure, &QToolButton::toggled, this, [this, id, disclosure, source](bool open) {
    if (open) {
      expandedSources_.insert(id);
    } else {
      expandedSources_.remove(id);
    }
    disclosure->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    source->setVisible(open);
  });
  return card;
}

}  // namespace orvane

/*
 * Shows an interview bank as a scrolling page whose header stays while its body is rebuilt. A new
 * company, a newly chosen folder and a finished import all go through load(), which reads on the
 * pool and, in its completion callback, replaces bank_ before redrawing. The body is built from
 * bank_, company_ and expanded_, so lasting state belongs in those and not in the row widgets. A
 * click on an entry is the exception to the full rebuild: it changes expanded_ and then redraws
 * its own row. Callbacks that may outlive the page check for that before they touch it.
 */
#include "ui/interview/interview_bank_page.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <utility>

#include "foundation/background.h"
#include "foundation/user_defaults.h"
#include "interview/reply/reply_assist_store.h"
#include "model/text/ui_text_bank_views.h"
#include "model/text/ui_text_storage.h"
#include "platform/desktop/file_chooser.h"
#include "platform/desktop/workspace.h"
#include "ui/design/dark_scroll_bar.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/interview/bank_view_widgets.h"
#include "ui/interview/custom_bank_sheet.h"
#include "ui/interview/interview_bank_page_rules.h"

namespace orvane {

namespace {

using bank_views::label;

constexpr FontToken kSmall{12, QFont::Normal};

// Builds the object names used on this page, so name("scroll") gives "orvane.bankPage.scroll". The
// click handler in makeEntries finds a detail block by such a name, so the names are more than
// labels.
QString name(const char* control) {
  return QStringLiteral("orvane.bankPage.") + QLatin1String(control);
}

// The row's header: number, question, badge and chevron; a click toggles the entry.
class EntryHeader : public QAbstractButton {
 public:
  EntryHeader(const InterviewEntry& entry, qsizetype position, bool expanded,
              platform::DesktopAppearance& appearance, QWidget* parent)
      : QAbstractButton(parent), appearance_(appearance) {
    // This text is not drawn, because paintEvent below paints just the focus frame; the question
    // on screen is the label added further down.
    setText(entry.question);
    setAccessibleName(entry.question);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    // The focus frame goes round the row's padding, clear of the number and the chevron.
    row->setContentsMargins(bank_page::entryHeaderMargins());
    row->setSpacing(12);
    QLabel* number = new QLabel(bank_page::entryNumber(position), this);
    number->setFont(WorkbenchMonoLabel::monospacedFont({11, QFont::Normal}));
    bank_views::tint(number, DesignColor::textTertiary, appearance);
    // This width of 24 and the row spacing of 12 make up the 36 that detailBlock adds to its left
    // margin. Change them together, or the details no longer line up with the question.
    number->setFixedWidth(24);
    number->setObjectName(name("entry.number"));
    row->addWidget(number, 0, Qt::AlignTop);
    QLabel* question =
        label(entry.question, {14, QFont::Medium}, DesignColor::textPrimary, appearance, this);
    question->setWordWrap(true);
    question->setObjectName(name("entry.question"));
    row->addWidget(question, 1, Qt::AlignTop);
    row->addSpacing(8);
    // The badge is in the header so that it shows while the entry is closed; the cautions
    // themselves appear in the detail block.
    if (!entry.cautions.isEmpty()) {
      QLabel* badge = new QLabel(UIText::bankPageNeedsConfirm(), this);
      badge->setFont(WorkbenchMonoLabel::monospacedFont({10, QFont::Medium}));
      bank_views::tint(badge, DesignColor::warning, appearance);
      badge->setObjectName(name("entry.badge"));
      row->addWidget(badge, 0, Qt::AlignTop);
    }
    chevron_ = new bank_views::SymbolView(
        expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), 10,
        DesignColor::textTertiary, appearance, this);
    row->addWidget(chevron_, 0, Qt::AlignTop);
    // Lets a click on a label land on the button itself. The loop has to come after the labels are
    // made, since findChildren returns just the children that exist by then.
    for (QLabel* child : findChildren<QLabel*>()) {
      child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
  }

  // Changes the chevron and nothing else. The caller keeps expanded_ and the detail block in step
  // with it.
  void setExpanded(bool expanded) {
    auto* layout = static_cast<QHBoxLayout*>(this->layout());
    auto* replacement = new bank_views::SymbolView(
        expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), 10,
        DesignColor::textTertiary, appearance_, this);
    // replaceWidget puts the new symbol in the old one's place and hands back the old layout item,
    // which the caller then owns. The old widget is not deleted with that item, so it needs its
    // own delete on the next line.
    delete layout->replaceWidget(chevron_, replacement);
    delete chevron_;
    chevron_ = replacement;
    // A child made under a parent that is already visible starts out hidden.
    chevron_->show();
  }

 protected:
  // QAbstractButton leaves this method pure virtual, so no button face is drawn. Without focus
  // nothing is painted here and the row shows its child widgets alone.
  void paintEvent(QPaintEvent*) override {
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(DesignColor::accent.resolve(colorSchemeOf(appearance_)), 1.5));
    painter.drawRoundedRect(bank_page::entryFocusFrame(size()), 6, 6);
  }

 private:
  platform::DesktopAppearance& appearance_;
  bank_views::SymbolView* chevron_ = nullptr;
};

// Builds the opened part of an entry as one widget, so that the click handler can add it or take
// it away whole. The object name set here is how the handler finds it again.
QWidget* detailBlock(const InterviewEntry& entry, platform::DesktopAppearance& appearance,
                     QWidget* parent) {
  auto* block = new QWidget(parent);
  block->setObjectName(name("entry.detail"));
  auto* column = new QVBoxLayout(block);
  // Under the question: past the header's margin, the number's column and the spacing.
  column->setContentsMargins(bank_page::entryHeaderMargins().left() + 36, 0, 0, 0);
  column->setSpacing(4);
  for (const bank_page::DetailLine& line : bank_page::detailLines(entry)) {
    using Kind = bank_page::DetailLine::Kind;
    const bool isCaution = line.kind == Kind::caution;
    // Cautions and warning points share the warning colour and differ in size. A caution is set at
    // 12, a warning point at 13 like the ordinary points and the answer.
    const ColorToken color = line.kind == Kind::warningPoint || isCaution
                                 ? DesignColor::warning
                                 : DesignColor::textSecondary;
    QLabel* text = label(line.text, isCaution ? kSmall : FontToken{13, QFont::Normal}, color,
                         appearance, block);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(text);
  }
  return block;
}

// Lays out one titled group of notes. The warning flag colours the items, while sub-titles keep
// the secondary colour in either case. An empty list would still give a title over an empty box,
// so makeNotes leaves such groups out before calling.
QWidget* noteSection(const QString& title, const bank_page::NoteLines& lines, bool warning,
                     platform::DesktopAppearance& appearance, QWidget* parent) {
  auto* section = new QWidget(parent);
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(new WorkbenchMonoLabel(title, appearance, section));
  auto* list = new bank_views::HairlineBox(true, false, appearance, section);
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 1, 0, 0);
  rows->setSpacing(0);
  for (const bank_page::NoteLine& line : lines) {
    if (line.kind == bank_page::NoteLine::Kind::subtitle) {
      // A heading of the notes over the items it groups, not an item of its own.
      auto* row = new QWidget(list);
      auto* box = new QVBoxLayout(row);
      box->setContentsMargins(0, 14, 0, 4);
      QLabel* text =
          label(line.text, {12, QFont::DemiBold}, DesignColor::textSecondary, appearance, row);
      text->setObjectName(name("notes.subtitle"));
      text->setWordWrap(true);
      box->addWidget(text);
      rows->addWidget(row);
      continue;
    }
    auto* row = new bank_views::HairlineBox(false, true, appearance, list);
    auto* box = new QVBoxLayout(row);
    box->setContentsMargins(0, 10, 0, 11);
    QLabel* text =
        label(line.text, {14, QFont::Normal},
              warning ? DesignColor::warning : DesignColor::textPrimary, appearance, row);
    text->setObjectName(name("notes.item"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->addWidget(text);
    rows->addWidget(row);
  }
  column->addWidget(list);
  return section;
}

}  // namespace

// Builds the lasting widgets once, then fills them from an empty bank so that the page is complete
// before the first load delivers. The company control is made just when both a company and an
// assist store are given, and refreshHeader relies on that pairing.
InterviewBankPage::InterviewBankPage(Dependencies dependencies, std::optional<QString> company,
                                     QWidget* parent)
    : QWidget(parent),
      deps_(dependencies),
      company_(std::move(company)),
      bank_(InterviewBank::empty()) {
  setObjectName(name("page"));
  platform::DesktopAppearance& appearance = deps_.appearance;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(name("scroll"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The page paints its canvas colour in paintEvent, and that shows through only while the
  // viewport and the content leave their backgrounds unfilled.
  scroll_->viewport()->setAutoFillBackground(false);
  DarkScrollBar::follow(*scroll_, appearance);
  outer->addWidget(scroll_);
  auto* content = new QWidget(scroll_);
  content->setAutoFillBackground(false);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(48, 24, 48, 32);
  column->setSpacing(24);

  // The header's actions wrap below the company control and the count: the work window's page is
  // often narrower than the four capsules in one row.
  auto* headerColumn = new QVBoxLayout;
  headerColumn->setSpacing(12);
  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  auto* actions = new QHBoxLayout;
  actions->setSpacing(8);
  if (company_ && deps_.assist) {
    auto* current = new QWidget(content);
    auto* currentRow = new QHBoxLayout(current);
    currentRow->setContentsMargins(0, 0, 0, 0);
    currentRow->setSpacing(4);
    currentRow->addWidget(new bank_views::SymbolView(QStringLiteral("checkmark.circle.fill"), 13,
                                                     DesignColor::success, appearance, current));
    QLabel* text = label(UIText::bankPageCurrentCompany(), {13, QFont::Medium},
                         DesignColor::success, appearance, current);
    currentRow->addWidget(text);
    current->setObjectName(name("currentCompany"));
    // Holds the label, not the box round it. refreshHeader goes through parentWidget() to show or
    // hide the check mark and the text together.
    currentCompany_ = text;
    header->addWidget(current);
    setCompany_ = new WorkbenchCapsuleButton(UIText::bankPageSetCompany(), true,
                                             DesignColor::accent, appearance, content);
    setCompany_->setObjectName(name("setCompany"));
    // The click changes the store and leaves the header alone; the header follows from
    // interviewCompanyChanged, connected below, so a change made elsewhere is shown in the same
    // way. company_ is read at the click, so it is the page's company at that moment.
    connect(setCompany_, &QAbstractButton::clicked, this, [this] {
      if (deps_.assist && company_) deps_.assist->setInterviewCompany(company_);
    });
    header->addWidget(setCompany_);
    connect(deps_.assist, &ReplyAssistStore::interviewCompanyChanged, this,
            &InterviewBankPage::refreshHeader);
  }
  auto* open = new WorkbenchCapsuleButton(UIText::bankPageOpenFolder(), false, DesignColor::accent,
                                          appearance, content);
  open->setObjectName(name("openFolder"));
  // Without a workspace the button stays visible but disabled. openBankFolder makes its own test
  // too, because it is public and can be called without the button.
  open->setEnabled(deps_.workspace != nullptr);
  connect(open, &QAbstractButton::clicked, this, &InterviewBankPage::openBankFolder);
  actions->addWidget(open);
  auto* custom = new WorkbenchCapsuleButton(UIText::bankPageCustomBank(), false,
                                            DesignColor::accent, appearance, content);
  custom->setObjectName(name("customBank"));
  custom->setToolTip(UIText::bankPageCustomBankHelp());
  connect(custom, &QAbstractButton::clicked, this, &InterviewBankPage::openCustomBankSheet);
  actions->addWidget(custom);
  auto* choose = new WorkbenchCapsuleButton(UIText::bankPageChooseFolder(), false,
                                            DesignColor::accent, appearance, content);
  choose->setObjectName(name("chooseFolder"));
  choose->setToolTip(UIText::bankPageChooseFolderHelp());
  choose->setEnabled(deps_.fileChooser != nullptr);
  connect(choose, &QAbstractButton::clicked, this, &InterviewBankPage::chooseFolder);
  actions->addWidget(choose);
  actions->addStretch(1);
  header->addStretch(1);
  count_ = new QLabel(content);
  count_->setObjectName(name("count"));
  count_->setFont(WorkbenchMonoLabel::monospacedFont({11, QFont::Normal}));
  bank_views::tint(count_, DesignColor::textTertiary, appearance);
  header->addWidget(count_);
  headerColumn->addLayout(header);
  headerColumn->addLayout(actions);
  column->addLayout(headerColumn);

  // rebuildBody empties and refills this widget's layout, while the header above it is kept and
  // just updated.
  body_ = new QWidget(content);
  bodyLayout_ = new QVBoxLayout(body_);
  bodyLayout_->setContentsMargins(0, 0, 0, 0);
  bodyLayout_->setSpacing(24);
  column->addWidget(body_);
  // Takes up the spare height, so a short bank stays at the top of the page.
  column->addStretch(1);
  scroll_->setWidget(content);
  // The scroll area fills its widget with the light palette otherwise.
  content->setAutoFillBackground(false);

  // The canvas colour is resolved at paint time, so a repaint is enough to follow the appearance.
  connect(&appearance, &platform::DesktopAppearance::changed, this, [this] { update(); });
  // Both calls use widgets made above, so they have to stay after the layout code. They show the
  // empty bank until the load started last has a result.
  refreshHeader();
  rebuildBody();
  load(true);
}

// sheet_ is a QPointer and reads as null once its dialog has been deleted. A load still running
// needs no cancelling: alive_ goes with the page, and the load's callback then finds its weak
// pointer expired.
InterviewBankPage::~InterviewBankPage() {
  if (sheet_) sheet_->close();
}

// Setting the same company again returns at once and keeps the open entries. For another company,
// company() answers with the new one immediately, while bank() keeps the former bank until the
// load is done.
void InterviewBankPage::setCompany(const std::optional<QString>& company) {
  if (company_ == company) return;
  company_ = company;
  load(true);
}

// Reads the bank in the background and shows it when done. The first function passed to dispatch
// does the reading and works on copies of the company and folder, without touching the page. The
// second updates widgets, so it has to run on the GUI thread. With clearsExpansion false, open
// entries stay open if their ids are in the new bank as well.
void InterviewBankPage::load(bool clearsExpansion) {
  // Numbers the loads so that a result can tell whether it is still wanted. If load 1 is running
  // when setCompany starts load 2, generation_ is 2 and the result of load 1 is dropped, whether
  // it arrives before or after the other.
  const quint64 generation = ++generation_;
  const std::optional<QString> company = company_;
  const QString folder = InterviewBank::folderUrl(deps_.defaults);
  // deps_.readings is a reference, so this is the address of the service itself and not of
  // something inside the page. The service has to outlive the running job.
  const platform::ReadingService* readings = &deps_.readings;
  // Carries the result from the reading function to the callback. Both share ownership, so it
  // stays valid even if the page is deleted in between.
  auto loaded = std::make_shared<std::optional<InterviewBank>>();
  deps_.pool.dispatch(
      [loaded, company, folder, readings] {
        *loaded = InterviewBank::load(company, folder, *readings);
      },
      [this, alive = std::weak_ptr<bool>(alive_), loaded, generation, clearsExpansion] {
        // A later load wins: an older result arriving after it is dropped.
        if (alive.expired() || generation != generation_ || !*loaded) return;
        // bank_ and expanded_ must be settled before the two redraws, which read them. bankLoaded
        // comes last, so its receivers find the new bank, count and rows in place. Dropped results
        // return earlier and do not add to loadCount_.
        bank_ = **loaded;
        if (clearsExpansion) expanded_.clear();
        ++loadCount_;
        refreshHeader();
        rebuildBody();
        emit bankLoaded();
      });
}

void InterviewBankPage::refreshHeader() {
  // A page without a company never counts as showing the current one, whatever the store holds.
  const bool isCurrent = deps_.assist && company_ && deps_.assist->interviewCompany() == company_;
  // currentCompany_ and setCompany_ are created together, so this one test covers both. One of the
  // two is shown at a time.
  if (currentCompany_) {
    currentCompany_->parentWidget()->setVisible(isCurrent);
    setCompany_->setVisible(!isCurrent);
  }
  // Counts with the same filter that makeEntries uses, so the number agrees with the rows below
  // rather than with the whole bank.
  count_->setText(
      UIText::bankPageCount(bank_page::visibleEntries(bank_.entries(), company_).size()));
}

// Replaces the whole body: a notice of unreadable files if there are some, the notes if a company
// is set, then the entries. The scroll position is read before the old widgets go and put back at
// the end, so that a reload does not throw the reader to the top.
void InterviewBankPage::rebuildBody() {
  const int scrolled = scroll_->verticalScrollBar()->value();
  bank_views::retireAll(bodyLayout_);
  if (!bank_.unreadableFiles().isEmpty()) {
    QLabel* unreadable = label(UIText::bankFilesUnreadable(bank_.unreadableFiles()), kSmall,
                               DesignColor::warning, deps_.appearance, body_);
    unreadable->setObjectName(name("unreadable"));
    unreadable->setWordWrap(true);
    unreadable->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bodyLayout_->addWidget(unreadable);
  }
  if (company_) bodyLayout_->addWidget(makeNotes(body_));
  bodyLayout_->addWidget(makeEntries(body_));
  scroll_->verticalScrollBar()->setValue(scrolled);
}

// Needs company_ to be set, because the message for missing notes dereferences it; rebuildBody
// calls this under that condition.
QWidget* InterviewBankPage::makeNotes(QWidget* parent) {
  platform::DesktopAppearance& appearance = deps_.appearance;
  auto* block = new QWidget(parent);
  block->setObjectName(name("notes"));
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(24);
  const bank_page::QuickNotes notes = bank_page::quickNotes(bank_.companyNotes(), bank_.entries());
  // The reverse questions come as plain strings, so they are wrapped as items to fit noteSection.
  // They do not pass through noteLines, and a bracketed question would therefore stay an ordinary
  // item.
  bank_page::NoteLines reverse;
  for (const QString& question : notes.reverseQuestions) {
    reverse.append({bank_page::NoteLine::Kind::item, question});
  }
  // The items members are references into notes and reverse, which must stay alive until the loop
  // below is done.
  const struct {
    QString title;
    const bank_page::NoteLines& items;
    bool warning;
  } sections[] = {{UIText::bankPageHighlights(), notes.highlights, false},
                  {UIText::bankPageBusiness(), notes.business, false},
                  {UIText::bankPageToConfirm(), notes.cautions, true},
                  {UIText::bankPageReverse(), reverse, false}};
  for (const auto& section : sections) {
    if (section.items.isEmpty()) continue;
    column->addWidget(
        noteSection(section.title, section.items, section.warning, appearance, block));
  }
  if (notes.isMissingNotes()) {
    QLabel* missing = label(UIText::bankPageNoNotes(*company_), kSmall, DesignColor::textTertiary,
                            appearance, block);
    missing->setObjectName(name("noNotes"));
    missing->setWordWrap(true);
    column->addWidget(missing);
  }
  return block;
}

QWidget* InterviewBankPage::makeEntries(QWidget* parent) {
  platform::DesktopAppearance& appearance = deps_.appearance;
  auto* block = new QWidget(parent);
  block->setObjectName(name("entries"));
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(new WorkbenchMonoLabel(UIText::bankPageEntries(), appearance, block));
  // Rows are numbered by their place in this filtered list, starting from 1, so the numbers have
  // no gaps where entries of other sources were left out.
  const QList<InterviewEntry> visible = bank_page::visibleEntries(bank_.entries(), company_);
  if (visible.isEmpty()) {
    QLabel* empty =
        label(company_ ? UIText::bankPageNoCompanyEntries()
                       : UIText::bankPageNoGeneralBank(InterviewBank::folderUrl(deps_.defaults)),
              kSmall, DesignColor::textTertiary, appearance, block);
    empty->setObjectName(name("noEntries"));
    empty->setWordWrap(true);
    column->addWidget(empty);
    return block;
  }
  auto* list = new bank_views::HairlineBox(true, false, appearance, block);
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 1, 0, 0);
  rows->setSpacing(0);
  for (qsizetype i = 0; i < visible.size(); ++i) {
    const InterviewEntry& entry = visible[i];
    auto* row = new bank_views::HairlineBox(false, true, appearance, list);
    row->setObjectName(name("entry"));
    row->setProperty("entryId", entry.id);
    auto* rowColumn = new QVBoxLayout(row);
    // The header's own margins make up the rest of the row's 12 and 13 points.
    const QMargins margins = bank_page::entryHeaderMargins();
    rowColumn->setContentsMargins(0, 12 - margins.top(), 0, 13 - margins.bottom());
    rowColumn->setSpacing(8);
    const bool expanded = expanded_.contains(entry.id);
    auto* header = new EntryHeader(entry, i + 1, expanded, appearance, row);
    header->setObjectName(name("entry.toggle"));
    rowColumn->addWidget(header);
    QWidget* detail = expanded ? detailBlock(entry, appearance, row) : nullptr;
    if (detail) rowColumn->addWidget(detail);
    const qint64 id = entry.id;
    // The entry is captured by value because the list it comes from ends with this function. The
    // row and its parts are plain pointers, which hold because the header sending the signal is
    // itself a child of the row.
    connect(header, &QAbstractButton::clicked, this, [this, id, row, rowColumn, header, entry] {
      // The set is changed first and then read back, and chevron and details follow it. On a
      // closed entry the id is inserted, the chevron turns up and a block is added; the next click
      // removes the id, turns the chevron down and retires the block.
      toggleEntry(id);
      const bool open = expanded_.contains(id);
      header->setExpanded(open);
      if (auto* old = row->findChild<QWidget*>(name("entry.detail"), Qt::FindDirectChildrenOnly)) {
        bank_views::retire(old);
      }
      if (open) rowColumn->addWidget(detailBlock(entry, deps_.appearance, row));
    });
    rows->addWidget(row);
  }
  column->addWidget(list);
  return block;
}

// QSet::remove returns false when the id was not there, and that is the case in which the entry
// has to be opened. This changes the set alone; drawing is left to the click handler or the next
// rebuild.
void InterviewBankPage::toggleEntry(qint64 id) {
  if (!expanded_.remove(id)) expanded_.insert(id);
}

void InterviewBankPage::openBankFolder() {
  if (!deps_.workspace) return;
  // The bank folder itself, whether the general bank lies in "面试答案" or beside it.
  deps_.workspace->openFolder(InterviewBank::folderUrl(deps_.defaults));
}

void InterviewBankPage::chooseFolder() {
  if (!deps_.fileChooser) return;
  platform::FileChooser::FolderRequest request{.message = UIText::bankPageChooseFolderPrompt(),
                                               .confirmTitle = UIText::bankPageChooseFolderPrompt(),
                                               .allowsNewFolders = true,
                                               .startFolder = {}};
  // The page may be deleted while the chooser is open; the QPointer is then null and the answer is
  // ignored. An answer without a folder also changes nothing.
  QPointer<InterviewBankPage> self(this);
  deps_.fileChooser->chooseFolder(request, this, [self](std::optional<QString> folder) {
    if (!self || !folder) return;
    // The folder has to be stored before the reloads, since load() takes it from these defaults
    // through folderUrl.
    self->deps_.defaults.set(QString::fromLatin1(InterviewBank::kFolderKey), *folder);
    if (self->deps_.assist) self->deps_.assist->reloadInterviewBank();
    self->load(false);
  });
}

void InterviewBankPage::openCustomBankSheet() {
  // Allows one sheet at a time. The pointer clears itself when the dialog is deleted, and a new
  // sheet can then be opened.
  if (sheet_) return;
  auto model = std::make_unique<CustomBankImportModel>(
      company_, InterviewBank::folderUrl(deps_.defaults), deps_.clock);
  QPointer<InterviewBankPage> self(this);
  sheet_ = CustomBankSheet::present(
      this, std::move(model),
      [self](const QString& company) {
        if (self) self->saved(company);
      },
      CustomBankSheet::Dependencies{.appearance = deps_.appearance,
                                    .clipboard = deps_.clipboard,
                                    .fileChooser = deps_.fileChooser});
}

// Makes the imported company the interview company and has the store read the bank again. The page
// keeps its own company_ and reloads for that, with open entries left open.
void InterviewBankPage::saved(const QString& company) {
  if (deps_.assist) {
    deps_.assist->setInterviewCompany(company);
    deps_.assist->reloadInterviewBank();
  }
  load(false);
}

void InterviewBankPage::paintEvent(QPaintEvent*) {
  // Fills the whole page, as the scroll area and its content leave their backgrounds clear.
  QPainter(this).fillRect(rect(), DesignColor::canvas.resolve(colorSchemeOf(deps_.appearance)));
}

}  // namespace orvane

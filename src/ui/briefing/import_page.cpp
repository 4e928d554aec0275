/*
 * Lets the user turn audio, video and text files into transcripts and save them as one briefing,
 * with a model that does the work and a page that shows it. Choosing files fills the item list, a
 * run handles the waiting items one after another, and its transcripts stay in the model until a
 * save hands them to the store. The page holds no results of its own: the controls call the model,
 * the model emits changed, and refresh redraws from the model's state. Both long jobs are
 * coroutines on the page's thread, so the running and saving flags keep them apart and a QPointer
 * is tested after each wait. Closing, hiding or destroying the page cancels a run.
 */
#include "ui/briefing/import_page.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "briefing/briefing_merger.h"
#include "briefing/briefing_store.h"
#include "briefing/briefing_text.h"
#include "briefing/import_text_file.h"
#include "foundation/background.h"
#include "foundation/files.h"
#include "foundation/scheduler.h"
#include "foundation/text.h"
#include "model/text/ui_text_briefing_import.h"
#include "platform/desktop/desktop_appearance.h"
#include "platform/desktop/file_chooser.h"
#include "platform/desktop/qt_desktop_panel.h"
#include "ui/briefing/briefing_page_kit.h"
#include "ui/design/dark_scroll_bar.h"
#include "ui/design/menu_value_label.h"

namespace orvane {

using State = ImportItem::Status::State;

namespace {

// Whitespace and line breaks only.
bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

// Spaces and tabs, not line breaks, trimmed from both ends.
QString trimmedSpacesAndTabs(const QString& text) {
  // A tab is a control character, not a space separator, so it needs its own test. For a tab, a
  // space, "AB" and a space, start stops at 2 and end at 4, which leaves "AB". Text made only of
  // spaces moves start up to end and gives an empty string.
  qsizetype start = 0;
  qsizetype end = text.size();
  const auto spaceOrTab = [](QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
  };
  while (start < end && spaceOrTab(text[start])) ++start;
  while (end > start && spaceOrTab(text[end - 1])) --end;
  return text.mid(start, end - start);
}

}  // namespace

// The fields are filled by position, so their order here must match the struct. An unsupported
// file is still listed, but it starts out as failed: startImport takes only waiting items and so
// never touches it, while the row shows the reason.
ImportItem ImportItem::make(const QString& path) {
  ImportItem item{QUuid::createUuid(), path, importFileKind(path), Status::waiting()};
  if (item.kind == ImportFileKind::unsupported) {
    item.status = Status::failed(UIText::importUnsupportedKind());
  }
  return item;
}

QString ImportItem::fileName() const { return QFileInfo(path).fileName(); }

// The tags must equal the item data of the page's language box and keep its order, because refresh
// uses an index in this list as the index in the box. The first entry is also the fallback
// language.
QStringList ImportPageModel::languages() {
  return {QStringLiteral("ja-JP"), QStringLiteral("zh-CN"), QStringLiteral("en-US")};
}

// Compares only the part before the first hyphen, ignoring case and treating underscores as
// hyphens, so "zh_TW" picks "zh-CN". The offered order outranks the recognised one: with "en_GB"
// and "ja_JP" the answer is "ja-JP". No match, or an empty list, gives the first offered language.
QString ImportPageModel::defaultLanguage(const QStringList& recognised) {
  const QStringList offered = languages();
  for (const QString& language : offered) {
    const QString code = language.section(QLatin1Char('-'), 0, 0);
    for (const QString& locale : recognised) {
      const QString other = QString(locale).replace(QLatin1Char('_'), QLatin1Char('-'));
      if (other.section(QLatin1Char('-'), 0, 0).compare(code, Qt::CaseInsensitive) == 0) {
        return language;
      }
    }
  }
  return offered.first();
}

// The language is worked out from services_, not from the parameter, which has already been moved
// from. Members are initialised in the order of their declaration, so services_ has to be declared
// ahead of language_. The locale callback is optional, and without it the default language is
// used.
ImportPageModel::ImportPageModel(BriefingStore& store, Services services, const Scheduler& clock,
                                 QObject* parent)
    : QObject(parent),
      store_(store),
      services_(std::move(services)),
      language_(defaultLanguage(services_.recognisedLocales ? services_.recognisedLocales()
                                                            : QStringList())),
      date_(clock.wallNow().toLocalTime()) {}

// A run that is waiting at this moment resumes later, finds its QPointer null and returns without
// touching the model. Cancelling tells the transcription it was given to stop early.
ImportPageModel::~ImportPageModel() {
  if (run_) run_->cancel();
}

// Ignored during a run, which works with the language it was started with. As no signal follows in
// that case, the caller has to restore its own display.
void ImportPageModel::setLanguage(const QString& language) {
  if (running_ || language_ == language) return;
  language_ = language;
  emit changed();
}

// The preset is kept for the next setFiles, which starts from it again. It replaces the current
// name only while there are no transcripts and no run, so a name already belonging to results is
// left alone.
void ImportPageModel::presetCompany(const QString& company) {
  presetCompany_ = company;
  if (!running_ && transcripts_.isEmpty()) setCompany(company);
}

// Returning early on an equal name avoids a needless redraw of the whole page.
void ImportPageModel::setCompany(const QString& company) {
  if (company_ == company) return;
  company_ = company;
  emit changed();
}

bool ImportPageModel::canStart() const {
  return !running_ && std::any_of(items_.cbegin(), items_.cend(), [](const ImportItem& item) {
    return item.status.state == State::waiting;
  });
}

// Needs transcripts, a company name with more than spaces and tabs in it, and a result not yet
// saved. The saved_ flag blocks a second record from the same transcripts until setFiles clears
// it.
bool ImportPageModel::canSave() const {
  return !saving_ && !running_ && !transcripts_.isEmpty() &&
         !trimmedSpacesAndTabs(company_).isEmpty() && !saved_;
}

QString ImportPageModel::summary() const {
  return UIText::importSummary(transcripts_.size(), characters_);
}

// Needs an idle model and a chooser; otherwise it does nothing.
void ImportPageModel::chooseFiles(QWidget* parent) {
  if (running_ || saving_ || !services_.chooser) return;
  QPointer<ImportPageModel> self(this);
  services_.chooser->chooseFiles(
      platform::FileChooser::FilesRequest{.message = UIText::importChooserMessage(),
                                          .mimeTypes = importAllowedContentTypes(),
                                          .startFolder = {}},
      parent, [self](std::optional<QStringList> files) {
        // The answer can come after the model is gone or after a run or save has begun, so the
        // conditions are tested again. No value leaves the list as it is, while an empty list is
        // still passed on and clears it.
        if (!self || !files || self->running_ || self->saving_) return;
        self->setFiles(*files);
      });
}

// Starts a new import from nothing: results, message, candidates and saved mark all belong to the
// former files and go with them. The company returns to the preset, not to what was typed. The
// position and the date are kept.
void ImportPageModel::setFiles(const QStringList& paths) {
  items_.clear();
  for (const QString& path : paths) items_.append(ImportItem::make(path));
  transcripts_.clear();
  characters_ = 0;
  message_.reset();
  messageIsError_ = false;
  saved_ = false;
  company_ = presetCompany_;
  candidates_.clear();
  emit changed();
}

// Only waiting items are copied into the run, so files that failed or are done are not handled
// again. The state is set and announced before the coroutine starts, because it runs straight away
// up to its first real wait and already reports progress then.
void ImportPageModel::startImport() {
  if (running_ || saving_) return;
  QList<ImportItem> pending;
  for (const ImportItem& item : items_) {
    if (item.status.state == State::waiting) pending.append(item);
  }
  message_.reset();
  messageIsError_ = false;
  running_ = true;
  run_ = CancellationToken();
  emit changed();
  // The returned task is dropped, and the coroutine carries on without it. It therefore takes
  // items, language and token by value: references to locals of this function would dangle after
  // the first wait, and run_ is reset at the end of the run.
  runImport(std::move(pending), language_, *run_);
}

// Only asks for the stop. running_ stays true until the coroutine notices the request and ends in
// endCancelled.
void ImportPageModel::cancel() {
  if (run_) run_->cancel();
}

// Looks the item up by its id and not by its place, since the list may have been replaced while
// the run waited. The status can be moved out inside the loop because ids are unique and at most
// one item matches.
void ImportPageModel::setStatus(const QUuid& id, ImportItem::Status status) {
  for (ImportItem& item : items_) {
    if (item.id == id) item.status = std::move(status);
  }
  emit changed();
}

// A fraction of the whole run from 0 to 1, not of the current file.
void ImportPageModel::setProgress(double value) {
  progress_ = value;
  emit changed();
}

// The transcripts of a cancelled run are dropped with the coroutine's locals, so the files it had
// finished must return to waiting along with the current one, or a new start would leave them out.
// Files that failed keep their status and their message.
void ImportPageModel::endCancelled(const QList<QUuid>& finished, const QUuid& current) {
  for (ImportItem& item : items_) {
    if (item.id == current || finished.contains(item.id))
      item.status = ImportItem::Status::waiting();
  }
  message_ = UIText::importCancelled();
  messageIsError_ = false;
  running_ = false;
  run_.reset();
  progress_ = 0;
  emit changed();
}

// Handles the files in list order and collects everything in locals, which reach the members only
// when the loop is through. After each co_await the model may be gone, so self is tested before
// any member is used.
QCoro::Task<> ImportPageModel::runImport(QList<ImportItem> pending, QString locale,
                                         CancellationToken token) {
  QPointer<ImportPageModel> self(this);
  // Start time of the next transcript. Each success moves it on by the length of its file: from
  // 10:00:00, a recording of 90 seconds ends at 10:01:30, where the next one begins. Failed files
  // take no time.
  QDateTime cursor = date_;
  QList<ImportedTranscript> results;
  qint64 resultCharacters = 0;
  QList<QUuid> finished;
  const double n = double(pending.size());
  for (qsizetype i = 0; i < pending.size(); ++i) {
    // The reference stays valid across the waits because pending lives in the coroutine's own
    // frame, unlike items_, which setFiles can replace.
    const ImportItem& item = pending[i];
    const bool known = std::any_of(items_.cbegin(), items_.cend(),
                                   [&](const ImportItem& it) { return it.id == item.id; });
    if (!known) continue;
    setStatus(item.id, ImportItem::Status::working());
    // Begins as a success with empty text; the branches below put in either text or an error.
    // Errors from reading a text file travel in failure instead, as they are of another type.
    std::expected<QString, AudioImportFailure> text = QString();
    // A text file's own failure, or what it holds worked out off the main thread.
    std::optional<QString> failure;
    std::optional<qsizetype> characters;
    std::optional<QStringList> candidates;
    double interval = kTextFileSeconds;
    if (item.kind == ImportFileKind::audio || item.kind == ImportFileKind::video) {
      const auto duration = co_await services_.duration(item.path);
      if (!self) co_return;
      if (!duration) {
        text = std::unexpected(duration.error());
      } else {
        // Splits the duration into chunks, which are transcribed one at a time. An empty plan
        // means there is nothing to transcribe, and the file is reported as unreadable.
        const std::vector<AudioChunk> chunks = AudioChunk::plan(
            *duration, AudioChunk::kImportChunkLength, AudioChunk::kImportMinimumTail);
        if (chunks.empty()) {
          text = std::unexpected(AudioImportFailure(AudioImportError::unreadable(item.fileName())));
        } else {
          setProgress(double(i) / n);
          QStringList pieces;
          const double m = double(chunks.size());
          for (std::size_t k = 0; k < chunks.size(); ++k) {
            // Tested ahead of each chunk, so a cancel given while the duration was being read also
            // stops here, before the first transcription.
            if (token.isCancelled()) {
              text = std::unexpected(AudioImportFailure::cancelled());
              break;
            }
            const auto piece = co_await services_.transcribe(item.path, locale, chunks[k],
                                                             chunks.size() == 1, token);
            if (!self) co_return;
            if (!piece) {
              text = std::unexpected(piece.error());
              break;
            }
            // A chunk without speech gives no piece, so it leaves no empty line in the joined text
            // and does not fail the file.
            if (const QString kept = piece->trimmed(); !kept.isEmpty()) pieces.append(kept);
            // Finished files plus the finished share of this one, over all files. In the first of
            // two files, after two of four chunks, this is (0 + 2/4) / 2 = 0.25.
            setProgress((double(i) + double(k + 1) / m) / n);
          }
          // Catches a cancel that came during the last chunk, which the test at the top of the
          // loop no longer sees. Without it the file would count as done.
          if (text && token.isCancelled()) text = std::unexpected(AudioImportFailure::cancelled());
          if (text) text = pieces.join(u'\n');
        }
        interval = duration ? *duration : 0;
      }
    } else {
      const QString path = item.path;
      // Captures a copy of the path, so the work on the pool touches neither the model nor the
      // coroutine's data. The pool pointer is used unchecked and must be set for text files and
      // for saving.
      auto read = [path]() { return ImportTextFile::read(path); };
      auto file = co_await runInBackground(*services_.pool, read);
      if (!self) co_return;
      if (file) {
        text = std::move(file->text);
        characters = file->characters;
        candidates = std::move(file->companyCandidates);
      } else {
        failure = file.error().localizedDescription();
      }
    }

    // Comes before the other failures: a cancel ends the whole run, whereas any other error marks
    // only its own file and the loop goes on.
    if (!text && text.error().isCancelled()) {
      endCancelled(finished, item.id);
      co_return;
    }
    if (failure) {
      setStatus(item.id, ImportItem::Status::failed(*failure));
    } else if (!text) {
      // Text that is only white space counts as a failure, so no empty transcript is saved and the
      // start time stays where it was.
      setStatus(item.id, ImportItem::Status::failed(text.error().localizedDescription()));
    } else if (isBlank(*text)) {
      setStatus(item.id, ImportItem::Status::failed(UIText::importNothingRecognised()));
      continue;
    } else {
      const QDateTime end = cursor.addMSecs(qint64(interval * 1000));
      results.append(ImportedTranscript{
          .fileName = item.fileName(),
          .startedAt = cursor,
          .endedAt = end,
          .text = *text,
          .companyCandidates =
              candidates ? std::move(*candidates) : BriefingMerger::companyNameCandidates(*text)});
      // Text files bring their count from the background read. For recordings it is made here, in
      // graphemes of the trimmed text, so a letter with a combining mark counts once.
      resultCharacters +=
          characters ? *characters : text::graphemeCount(briefing_text::trimmed(*text));
      cursor = end;
      finished.append(item.id);
      setStatus(item.id, ImportItem::Status::done());
    }
    setProgress(double(i + 1) / n);
  }

  transcripts_ = results;
  // The record card counts the transcripts joined by a blank line.
  characters_ = resultCharacters + 2 * std::max<qsizetype>(results.size() - 1, 0);
  candidates_ = BriefingMerger::mergedCompanyCandidates(results);
  // Only an empty name is filled in, so a preset or typed one wins over the first candidate.
  if (company_.isEmpty() && !candidates_.isEmpty()) company_ = candidates_.first();
  if (results.isEmpty()) {
    message_ = UIText::importNothingToImport();
    messageIsError_ = true;
  }
  running_ = false;
  run_.reset();
  progress_ = 0;
  emit changed();
}

// saving_ is set before the first signal, so canSave is already false when the page redraws and a
// second click cannot start another save. The coroutine gets copies, and edits made meanwhile do
// not reach the record being written.
void ImportPageModel::save() {
  if (!canSave()) return;
  saving_ = true;
  emit changed();
  runSave(transcripts_, company_, position_);
}

QCoro::Task<> ImportPageModel::runSave(QList<ImportedTranscript> transcripts, QString company,
                                       QString position) {
  QPointer<ImportPageModel> self(this);
  // Taken before the wait so that the store is reached without going through the model, which may
  // be destroyed while the save is under way. The store itself must outlive the save.
  BriefingStore& store = store_;
  // Encoding and writing a long transcript would stall the window: the store does it on the pool.
  const bool accepted = co_await store.importTranscriptsInBackground(
      std::move(transcripts), std::move(company), std::move(position), *services_.pool);
  if (!self) co_return;
  saving_ = false;
  if (!accepted) {
    emit changed();
    co_return;
  }
  if (store.hasUnsavedRecords()) {
    // The record lives only in memory: say so, and let the same button write it again.
    message_ = store.saveError();
    messageIsError_ = true;
    saved_ = false;
  } else {
    message_ = UIText::importSaved();
    messageIsError_ = false;
    saved_ = true;
  }
  emit changed();
}

namespace {

// A rounded box on the surface colour with a 1-point border.
class Box : public QWidget {
 public:
  // The appearance is held by reference and must outlive the box. Passing this as the context ends
  // the connection when the box is deleted, which matters as rows are made anew during a run.
  Box(double radius, const platform::DesktopAppearance& appearance, QWidget* parent)
      : QWidget(parent), radius_(radius), appearance_(appearance) {
    connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { update(); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ColorScheme scheme = colorSchemeOf(appearance_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(DesignColor::border.resolve(scheme), 1));
    painter.setBrush(DesignColor::surface.resolve(scheme));
    // A 1-point pen is centred on its path, so half of it would fall outside the widget and be cut
    // off. Moving the path in by 0.5 on each side keeps the whole line inside.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
  }

 private:
  double radius_;
  const platform::DesktopAppearance& appearance_;
};

// There is no default branch, so that a compiler can point out a kind added later; the empty
// string at the end serves values outside the enum.
QString kindSymbol(ImportFileKind kind) {
  switch (kind) {
    case ImportFileKind::audio:
      return QStringLiteral("♪");
    case ImportFileKind::video:
      return QStringLiteral("▶");
    case ImportFileKind::text:
      return QStringLiteral("≡");
    case ImportFileKind::unsupported:
      return QStringLiteral("?");
  }
  return {};
}

}  // namespace

// Builds the widgets once, then connects them, then fills them from the model. refresh later only
// shows, hides and updates them, apart from the file rows and the candidate menu, which it
// rebuilds.
ImportPage::ImportPage(BriefingStore& store, ImportPageModel::Services services,
                       const Scheduler& clock, std::function<void()> close,
                       const platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent),
      model_(store, std::move(services), clock),
      close_(std::move(close)),
      appearance_(appearance) {
  setObjectName(QStringLiteral("orvane.briefing.importPage"));
  // Its own Escape closes it, not the notch page's, which waits for its answer.
  setProperty(platform::QtDesktopPanel::kSheetProperty, true);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Takes the member, as the parameter close has been moved from. The header gets close_ itself
  // and not closePage, so on that way out the run is cancelled by hideEvent.
  header_ = new BriefingPageHeader(UIText::importPageTitle(), close_, appearance, this);
  column->addWidget(header_);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  DarkScrollBar::apply(*scroll);
  auto* content = new QWidget(scroll);
  auto* stack = new QVBoxLayout(content);
  stack->setContentsMargins(24, 24, 24, 24);
  stack->setSpacing(14);

  auto* explanation =
      new BriefingPageLabel(UIText::importExplanation(), BriefingPageFont::explanation,
                            DesignColor::textSecondary, appearance, content);
  explanation->setWordWrap(true);
  stack->addWidget(explanation);

  auto* chooseRow = new QHBoxLayout();
  chooseRow->setSpacing(10);
  choose_ =
      new BriefingPageButton(UIText::importChooseFiles(), DesignColor::accent, false, appearance);
  choose_->setObjectName(QStringLiteral("orvane.briefingImport.choose"));
  chooseRow->addWidget(choose_);
  chooseRow->addWidget(new BriefingPageLabel(UIText::importLanguage(),
                                             BriefingPageFont::explanation,
                                             DesignColor::textSecondary, appearance, content));
  language_ = new QComboBox(content);
  language_->setObjectName(QStringLiteral("orvane.briefingImport.language"));
  language_->setAccessibleName(UIText::importLanguage());
  language_->addItem(UIText::importLanguageJapanese(), QStringLiteral("ja-JP"));
  language_->addItem(UIText::importLanguageChinese(), QStringLiteral("zh-CN"));
  language_->addItem(UIText::importLanguageEnglish(), QStringLiteral("en-US"));
  language_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  chooseRow->addWidget(language_);
  chooseRow->addStretch(1);
  stack->addLayout(chooseRow);

  rowList_ = new QWidget(content);
  auto* rows = new QVBoxLayout(rowList_);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(8);
  stack->addWidget(rowList_);

  progress_ = new QProgressBar(content);
  progress_->setObjectName(QStringLiteral("orvane.briefingImport.progress"));
  // A progress bar counts in whole numbers, so the model's fraction is shown in thousandths: 0.25
  // becomes 250.
  progress_->setRange(0, 1000);
  progress_->setTextVisible(false);
  progress_->setFixedHeight(6);
  stack->addWidget(progress_);

  auto* form = new Box(12, appearance, content);
  form_ = form;
  form_->setObjectName(QStringLiteral("orvane.briefingImport.form"));
  auto* formColumn = new QVBoxLayout(form_);
  formColumn->setContentsMargins(14, 14, 14, 14);
  formColumn->setSpacing(10);
  summary_ = new BriefingPageLabel({}, BriefingPageFont::explanation, DesignColor::textSecondary,
                                   appearance, form_);
  summary_->setWordWrap(true);
  formColumn->addWidget(summary_);
  auto* companyRow = new QHBoxLayout();
  company_ = new QLineEdit(form_);
  company_->setObjectName(QStringLiteral("orvane.briefingImport.company"));
  company_->setPlaceholderText(UIText::importCompanyPlaceholder());
  companyRow->addWidget(company_, 1);
  candidates_ = new QToolButton(form_);
  candidates_->setObjectName(QStringLiteral("orvane.briefingImport.candidates"));
  candidates_->setText(UIText::importCandidates());
  candidates_->setPopupMode(QToolButton::InstantPopup);
  candidates_->setMenu(new QMenu(candidates_));
  companyRow->addWidget(candidates_);
  formColumn->addLayout(companyRow);
  position_ = new QLineEdit(form_);
  position_->setObjectName(QStringLiteral("orvane.briefingImport.position"));
  position_->setPlaceholderText(UIText::importPositionPlaceholder());
  formColumn->addWidget(position_);
  auto* dateRow = new QHBoxLayout();
  dateRow->addWidget(new BriefingPageLabel(UIText::importDateTime(), BriefingPageFont::explanation,
                                           DesignColor::textSecondary, appearance, form_));
  date_ = new QDateTimeEdit(form_);
  date_->setObjectName(QStringLiteral("orvane.briefingImport.date"));
  date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
  date_->setCalendarPopup(true);
  dateRow->addWidget(date_);
  dateRow->addStretch(1);
  formColumn->addLayout(dateRow);
  stack->addWidget(form_);

  message_ = new BriefingPageLabel({}, BriefingPageFont::explanation, DesignColor::success,
                                   appearance, content);
  message_->setObjectName(QStringLiteral("orvane.briefingImport.message"));
  message_->setWordWrap(true);
  stack->addWidget(message_);
  messageError_ = new BriefingPageLabel({}, BriefingPageFont::explanation, DesignColor::danger,
                                        appearance, content);
  messageError_->setObjectName(QStringLiteral("orvane.briefingImport.error"));
  messageError_->setWordWrap(true);
  stack->addWidget(messageError_);
  stack->addStretch(1);
  scroll->setWidget(content);
  // The scroll area paints its content's background: the card's shows through instead.
  content->setAutoFillBackground(false);
  column->addWidget(scroll, 1);

  closeButton_ =
      new BriefingPageButton(UIText::importClose(), DesignColor::textSecondary, false, appearance);
  closeButton_->setObjectName(QStringLiteral("orvane.briefingImport.close"));
  cancel_ =
      new BriefingPageButton(UIText::importCancelRun(), DesignColor::success, false, appearance);
  cancel_->setObjectName(QStringLiteral("orvane.briefingImport.cancel"));
  save_ = new BriefingPageButton(UIText::importSave(), DesignColor::accent, true, appearance);
  save_->setObjectName(QStringLiteral("orvane.briefingImport.save"));
  start_ = new BriefingPageButton(UIText::importStart(), DesignColor::accent, true, appearance);
  start_->setObjectName(QStringLiteral("orvane.briefingImport.start"));
  auto* bar = new QWidget(this);
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(20, 20, 20, 20);
  barRow->setSpacing(10);
  barRow->addStretch(1);
  for (QWidget* button : {static_cast<QWidget*>(closeButton_), static_cast<QWidget*>(cancel_),
                          static_cast<QWidget*>(save_), static_cast<QWidget*>(start_)}) {
    barRow->addWidget(button);
  }
  column->addWidget(bar);

  connect(choose_, &QAbstractButton::clicked, this, [this] { model_.chooseFiles(window()); });
  // activated comes only from a choice by the user, and textEdited below only from typing. The
  // setCurrentIndex and setText calls in refresh therefore do not come back to the model as input.
  connect(language_, &QComboBox::activated, this,
          [this](int index) { model_.setLanguage(language_->itemData(index).toString()); });
  connect(company_, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_.setCompany(text); });
  connect(position_, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_.setPosition(text); });
  connect(date_, &QDateTimeEdit::dateTimeChanged, this,
          [this](const QDateTime& date) { model_.setDate(date); });
  connect(closeButton_, &QAbstractButton::clicked, this, &ImportPage::closePage);
  connect(cancel_, &QAbstractButton::clicked, this, [this] { model_.cancel(); });
  connect(save_, &QAbstractButton::clicked, this, [this] { model_.save(); });
  connect(start_, &QAbstractButton::clicked, this, [this] { model_.startImport(); });
  connect(&model_, &ImportPageModel::changed, this, [this] { refresh(); });
  connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { applyColors(); });
  // refresh does not write this field, so it gets its value once, here. dateTimeChanged also fires
  // for changes made in code, so setting the field from refresh would send values back to the
  // model.
  date_->setDateTime(model_.date());
  applyColors();
  refresh();
}

// Cancels first and calls close_ last, so that nothing of the page is used once its owner has been
// told. The header and Escape ask for the same owner callback, which may be empty here.
void ImportPage::closePage() {
  model_.cancel();
  if (close_) close_();
}

// Only Escape without modifiers closes the page. The event is accepted so that it does not go on
// to a parent widget, and other keys take the normal path.
void ImportPage::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    closePage();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Row pointers turn null when their widget is deleted, and such entries are left out.
QList<QWidget*> ImportPage::rows() const {
  QList<QWidget*> found;
  for (const QPointer<QWidget>& row : rows_) {
    if (row) found.append(row);
  }
  return found;
}

void ImportPage::hideEvent(QHideEvent* event) {
  // Hiding or closing the page ends its run.
  model_.cancel();
  QWidget::hideEvent(event);
}

// Runs on each changed signal, which during a transcription means after each chunk as well as on
// each status change and keystroke. It must stay cheap and must not call setters of the model.
void ImportPage::refresh() {
  const bool running = model_.isRunning();
  const bool saving = model_.isSaving();
  choose_->setEnabled(!running && !saving);
  language_->setEnabled(!running);
  // Also puts the box back if the model refused a new language.
  language_->setCurrentIndex(int(ImportPageModel::languages().indexOf(model_.language())));

  // Progress alone leaves the items equal, so the rows and their moving bars stay in place. Any
  // change of status rebuilds them all.
  if (shownItems_ != model_.items()) {
    for (QWidget* row : rows()) {
      // deleteLater waits for the event loop, so the old row is hidden and taken out of the layout
      // now; otherwise it would stay visible beside the new ones.
      row->hide();
      rowList_->layout()->removeWidget(row);
      row->deleteLater();
    }
    rows_.clear();
    for (const ImportItem& item : model_.items()) {
      QWidget* row = makeRow(item, rowList_);
      rows_.append(row);
      rowList_->layout()->addWidget(row);
    }
    shownItems_ = model_.items();
  }
  rowList_->setVisible(!model_.items().isEmpty());

  progress_->setVisible(running || saving);
  // The save has no steps to count: the bar only says that it is under way.
  progress_->setRange(0, saving ? 0 : 1000);
  progress_->setValue(int(model_.progress() * 1000));

  const bool results = !model_.transcripts().isEmpty();
  form_->setVisible(results);
  summary_->setText(model_.summary());
  // setText moves the cursor to the end. Typing leads back here through the model, so writing an
  // equal text would throw the cursor out of the middle of a word.
  if (company_->text() != model_.company()) company_->setText(model_.company());
  if (position_->text() != model_.position()) position_->setText(model_.position());
  QMenu* menu = candidates_->menu();
  menu->clear();
  for (const QString& candidate : model_.candidates()) {
    QAction* entry = addNameEntry(*menu, candidate);
    connect(entry, &QAction::triggered, this, [this, candidate] { model_.setCompany(candidate); });
  }
  candidates_->setVisible(!model_.candidates().isEmpty());

  const QString message = model_.message().value_or(QString());
  // Each label has a fixed colour, so success and error have one each, and at most one is visible.
  message_->setText(model_.messageIsError() ? QString() : message);
  message_->setVisible(model_.message().has_value() && !model_.messageIsError());
  messageError_->setText(model_.messageIsError() ? message : QString());
  messageError_->setVisible(model_.message().has_value() && model_.messageIsError());

  // Cancel shows during a run, save once there are transcripts, and start when there are none.
  // After a save the button stays visible but disabled, and choosing new files brings start back.
  cancel_->setVisible(running);
  save_->setVisible(!running && results);
  save_->setEnabled(model_.canSave());
  start_->setVisible(!running && !results);
  start_->setEnabled(model_.canStart());
}

QWidget* ImportPage::makeRow(const ImportItem& item, QWidget* parent) {
  auto* row = new Box(10, appearance_, parent);
  row->setObjectName(QStringLiteral("orvane.briefingImport.row"));
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(10, 10, 10, 10);
  line->setSpacing(10);
  line->addWidget(new BriefingPageLabel(kindSymbol(item.kind), BriefingPageFont::explanation,
                                        DesignColor::textSecondary, appearance_, row));
  auto* name = new BriefingPageLabel({}, BriefingPageFont::explanation, DesignColor::textPrimary,
                                     appearance_, row);
  name->setObjectName(QStringLiteral("orvane.briefingImport.fileName"));
  // The label is made empty first so that its own font measures the name. Names wider than 420
  // lose their middle, which keeps the beginning and the extension readable; the tooltip has the
  // full name.
  name->setText(name->fontMetrics().elidedText(item.fileName(), Qt::ElideMiddle, 420));
  name->setToolTip(item.fileName());
  line->addWidget(name);
  line->addStretch(1);
  switch (item.status.state) {
    case State::waiting: {
      auto* waiting = new BriefingPageLabel(UIText::importWaiting(), BriefingPageFont::notice,
                                            DesignColor::textTertiary, appearance_, row);
      waiting->setObjectName(QStringLiteral("orvane.briefingImport.status"));
      line->addWidget(waiting);
      break;
    }
    case State::working: {
      auto* spinner = new QProgressBar(row);
      spinner->setObjectName(QStringLiteral("orvane.briefingImport.working"));
      // A range from 0 to 0 makes the bar a moving busy sign, as a row does not know how far its
      // file has come.
      spinner->setRange(0, 0);
      spinner->setTextVisible(false);
      spinner->setFixedSize(28, 6);
      line->addWidget(spinner);
      break;
    }
    case State::done: {
      auto* done = new BriefingPageLabel(QStringLiteral("✓"), FontToken{15, QFont::Bold},
                                         DesignColor::accent, appearance_, row);
      done->setObjectName(QStringLiteral("orvane.briefingImport.done"));
      line->addWidget(done);
      break;
    }
    case State::failed: {
      auto* failed = new BriefingPageLabel(item.status.message, BriefingPageFont::notice,
                                           DesignColor::danger, appearance_, row);
      failed->setObjectName(QStringLiteral("orvane.briefingImport.status"));
      failed->setWordWrap(true);
      // Short texts on one line, long ones over at most two.
      failed->setMinimumWidth(
          std::min(failed->fontMetrics().horizontalAdvance(item.status.message) + 4, 300));
      failed->setMaximumWidth(300);
      failed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      line->addWidget(failed);
      break;
    }
  }
  return row;
}

// Style sheets hold the colours as fixed text, so they are written again whenever the appearance
// changes, and once before the first display.
void ImportPage::applyColors() {
  const ColorScheme scheme = colorSchemeOf(appearance_);
  const auto hex = [scheme](ColorToken token) { return token.resolve(scheme).name(); };
  // The form's fields: rounded, bordered, on the input surface.
  const QString fields =
      QStringLiteral(
          "QLineEdit, QDateTimeEdit, QComboBox, QToolButton { background: %1; color: %2; "
          "border: 1px solid %3; border-radius: 6px; padding: 4px 8px; "
          "selection-background-color: %4; selection-color: %5; }"
          "QToolButton::menu-indicator { image: none; }"
          "QComboBox::drop-down, QDateTimeEdit::drop-down { border: none; width: 16px; }")
          .arg(hex(DesignColor::canvas), hex(DesignColor::textPrimary),
               hex(DesignColor::fieldBorder), hex(DesignColor::accent), hex(DesignColor::onAccent));
  form_->setStyleSheet(fields);
  // The language box sits outside the form and does not inherit its style sheet.
  language_->setStyleSheet(fields);
  // The style sheet sets no colour for the placeholder text, so it is set through the palette.
  for (QLineEdit* field : {company_, position_}) {
    QPalette colors = field->palette();
    colors.setColor(QPalette::PlaceholderText, DesignColor::textTertiary.resolve(scheme));
    field->setPalette(colors);
  }
  progress_->setStyleSheet(
      QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 3px; }"
                     "QProgressBar::chunk { background: %2; border-radius: 3px; }")
          .arg(hex(DesignColor::border), hex(DesignColor::accent)));
}

}  // namespace orvane

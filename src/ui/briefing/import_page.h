#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUuid>
#include <QWidget>
#include <expected>
#include <functional>
#include <optional>

#include "briefing/imported_transcript.h"
#include "foundation/cancellation.h"
#include "speech/import/audio_chunk.h"
#include "speech/import/audio_import_failure.h"
#include "speech/import/import_file_kind.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QProgressBar;
class QToolButton;
class QVBoxLayout;

namespace orvane {

namespace platform {
class DesktopAppearance;
class FileChooser;
}  // namespace platform
class BackgroundPool;
class BriefingPageButton;
class BriefingPageHeader;
class BriefingPageLabel;
class BriefingStore;
class Scheduler;

// One chosen file of the import page.
struct ImportItem {
  struct Status {
    enum class State { failed, waiting, working, done };
    State state = State::waiting;
    QString message;  // failed only

    static Status failed(QString message) { return {State::failed, std::move(message)}; }
    static Status waiting() { return {State::waiting, {}}; }
    static Status working() { return {State::working, {}}; }
    static Status done() { return {State::done, {}}; }
    bool operator==(const Status&) const = default;
  };

  QUuid id;
  QString path;
  ImportFileKind kind = ImportFileKind::unsupported;
  Status status;

  // A new id; "unsupported type" at once for a kind that cannot be imported.
  static ImportItem make(const QString& path);
  QString fileName() const;
  bool operator==(const ImportItem&) const = default;
};

// What the import page decides: the chosen files, one run at a time over the waiting ones
// (media by chunks through the media import, text files read off the main thread), and the
// save of the results as one briefing.
class ImportPageModel : public QObject {
  Q_OBJECT

 public:
  static constexpr double kTextFileSeconds = 60;

  struct Services {
    // Where the files are chosen; none: the choose button does nothing.
    platform::FileChooser* chooser = nullptr;
    // The length of a media file in seconds.
    std::function<QCoro::Task<std::expected<double, AudioImportFailure>>(QString path)> duration;
    // The text of one chunk of a media file.
    std::function<QCoro::Task<std::expected<QString, AudioImportFailure>>(
        QString path, QString locale, AudioChunk chunk, bool wholeFile,
        CancellationToken cancellation)>
        transcribe;
    // Where text files are read and checked and the records written.
    BackgroundPool* pool = nullptr;
    // The locales this computer's recogniser has; none: all are taken as there.
    std::function<QStringList()> recognisedLocales;
  };

  // The spoken languages offered, in order.
  static QStringList languages();
  // The language the page starts with: the first offered one the recogniser has (by language,
  // whatever the region), else the first offered.
  static QString defaultLanguage(const QStringList& recognised);

  ImportPageModel(BriefingStore& store, Services services, const Scheduler& clock,
                  QObject* parent = nullptr);
  // Cancels a run.
  ~ImportPageModel() override;

  const QList<ImportItem>& items() const { return items_; }
  const QString& language() const { return language_; }
  void setLanguage(const QString& language);
  double progress() const { return progress_; }
  bool isRunning() const { return running_; }
  const QList<ImportedTranscript>& transcripts() const { return transcripts_; }
  const QString& company() const { return company_; }
  void setCompany(const QString& company);
  // The company the page was opened from: filled in now and again for each new choice of files.
  void presetCompany(const QString& company);
  const QStringList& candidates() const { return candidates_; }
  const QString& position() const { return position_; }
  void setPosition(const QString& position) { position_ = position; }
  const QDateTime& date() const { return date_; }
  void setDate(const QDateTime& date) { date_ = date; }
  const std::optional<QString>& message() const { return message_; }
  // The message reports a failure (shown in red, not green).
  bool messageIsError() const { return messageIsError_; }
  bool saved() const { return saved_; }
  // The records are being written off the main thread.
  bool isSaving() const { return saving_; }

  bool canStart() const;
  bool canSave() const;
  QString summary() const;

  // Shows the chooser; its answer replaces the files and empties the form.
  void chooseFiles(QWidget* parent);
  void setFiles(const QStringList& paths);
  void startImport();
  void cancel();
  void save();

 signals:
  void changed();

 private:
  QCoro::Task<> runImport(QList<ImportItem> pending, QString locale, CancellationToken token);
  QCoro::Task<> runSave(QList<ImportedTranscript> transcripts, QString company, QString position);
  void setStatus(const QUuid& id, ImportItem::Status status);
  void setProgress(double value);
  // Ends a cancelled run: what it finished waits again, since its results are dropped.
  void endCancelled(const QList<QUuid>& finished, const QUuid& current);

  BriefingStore& store_;
  Services services_;
  QList<ImportItem> items_;
  QString language_ = QStringLiteral("ja-JP");
  double progress_ = 0;
  bool running_ = false;
  std::optional<CancellationToken> run_;
  QList<ImportedTranscript> transcripts_;
  qint64 characters_ = 0;  // of all transcripts, counted where each was made
  QString company_;
  QString presetCompany_;
  QStringList candidates_;
  QString position_;
  QDateTime date_;
  std::optional<QString> message_;
  bool messageIsError_ = false;
  bool saved_ = false;
  bool saving_ = false;
};

// Turns recordings, videos and transcripts made elsewhere into one briefing.
class ImportPage : public QWidget {
 public:
  ImportPage(BriefingStore& store, ImportPageModel::Services services, const Scheduler& clock,
             std::function<void()> close, const platform::DesktopAppearance& appearance,
             QWidget* parent = nullptr);

  ImportPageModel& model() { return model_; }
  BriefingPageHeader* header() const { return header_; }
  BriefingPageButton* chooseButton() const { return choose_; }
  QComboBox* languagePicker() const { return language_; }
  QProgressBar* progressBar() const { return progress_; }
  QWidget* form() const { return form_; }
  QLineEdit* companyField() const { return company_; }
  QLineEdit* positionField() const { return position_; }
  QToolButton* candidatesMenu() const { return candidates_; }
  BriefingPageLabel* messageLine() const { return message_; }
  // The message when it reports a failure.
  BriefingPageLabel* errorLine() const { return messageError_; }
  BriefingPageButton* closeButton() const { return closeButton_; }
  BriefingPageButton* cancelButton() const { return cancel_; }
  BriefingPageButton* saveButton() const { return save_; }
  BriefingPageButton* startButton() const { return start_; }
  // The rows of the files, in order.
  QList<QWidget*> rows() const;

 protected:
  void hideEvent(QHideEvent* event) override;
  // Escape is the close button: the innermost sheet goes, never the panel under it.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void closePage();
  void refresh();
  QWidget* makeRow(const ImportItem& item, QWidget* parent);
  void applyColors();

  ImportPageModel model_;
  std::function<void()> close_;
  const platform::DesktopAppearance& appearance_;
  BriefingPageHeader* header_;
  BriefingPageButton* choose_;
  QComboBox* language_;
  QWidget* rowList_;
  QProgressBar* progress_;
  QWidget* form_;
  BriefingPageLabel* summary_;
  QLineEdit* company_;
  QToolButton* candidates_;
  QLineEdit* position_;
  QDateTimeEdit* date_;
  BriefingPageLabel* message_;
  BriefingPageLabel* messageError_;
  BriefingPageButton* closeButton_;
  BriefingPageButton* cancel_;
  BriefingPageButton* save_;
  BriefingPageButton* start_;
  QList<ImportItem> shownItems_;
  QList<QPointer<QWidget>> rows_;
};

}  // namespace orvane

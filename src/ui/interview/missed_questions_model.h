#pragma once

// What the missed-questions panel decides and does, without a window: which open questions it
// lists, the selection, the AI drafts, the prompt for the user's own AI, the preview and the
// merge of the drafts into the company's bank file.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

#include "interview/records/missed_question_drafts.h"
#include "interview/records/missed_question_store.h"

namespace orvane {

namespace platform {
class ReadingService;
}  // namespace platform
class BackgroundPool;
class Clipboard;
class ReplyAssistStore;
class Scheduler;
class UserDefaults;

class MissedQuestionsModel : public QObject {
  Q_OBJECT

 public:
  // Which questions are listed and which company the drafts go to.
  struct Scope {
    enum class Kind { company, session };
    Kind kind = Kind::session;
    QString company;  // scope company only

    static Scope forCompany(QString name) { return Scope{Kind::company, std::move(name)}; }
    static Scope session() { return Scope{}; }
    bool operator==(const Scope&) const = default;
  };

  using DraftPair = QPair<QUuid, MissingBankDraft>;

  struct Services {
    ReplyAssistStore& assist;
    UserDefaults& defaults;
    Clipboard& clipboard;
    // Dates the backup of a bank file the append replaces.
    const Scheduler& clock;
    // Where the draft call runs; it may block until the AI answers.
    BackgroundPool& pool;
    // Reads another company's bank for its notes.
    const platform::ReadingService& readings;
    MissedQuestionDrafts::DraftCall draftCall;
    QHash<QUuid, MissingBankDraft> initialDrafts = {};
  };

  enum class Note { chooseCompany, aiDrafts, earlierInterview };

  MissedQuestionsModel(Scope scope, Services services, QObject* parent = nullptr);

  const Scope& scope() const { return scope_; }

  // Derived, read again at each call.
  QList<MissedQuestion> items() const;
  QList<MissedQuestion> selectedItems() const;
  QList<DraftPair> selectedDrafts() const;
  std::optional<QString> company() const;
  bool isCurrentInterview(const MissedQuestion& question) const;
  bool canGenerate() const;
  bool canCopyPrompt() const;
  bool canPreview() const;
  // The one note under the action row; none for an empty list.
  std::optional<Note> note() const;
  QString noteText() const;
  QString title() const;
  bool showsDates() const { return scope_.kind == Scope::Kind::company; }

  // State.
  bool isSelected(const QUuid& id) const { return !excluded_.contains(id); }
  std::optional<MissingBankDraft> draft(const QUuid& id) const;
  bool isGenerating() const { return isGenerating_; }
  const QStringList& failures() const { return failures_; }
  const std::optional<QString>& message() const { return message_; }
  const std::optional<MissedQuestionDrafts::Preview>& preview() const { return preview_; }
  // The (question, draft) pairs the shown preview was made of: what Save writes.
  const QList<DraftPair>& previewedDrafts() const { return previewed_; }

  // Actions.
  // The first appearance adopts the initial drafts; later ones change nothing.
  void appear();
  void setSelected(const QUuid& id, bool selected);
  void skip(const QUuid& id);
  void generate();
  void copyPrompt();
  void openPreview();
  void cancelPreview();
  void append();

 signals:
  void changed();
  void previewChanged();

 private:
  void setPreview(std::optional<MissedQuestionDrafts::Preview> preview);

  Scope scope_;
  Services s_;
  QSet<QUuid> excluded_;
  QHash<QUuid, MissingBankDraft> drafts_;
  bool isGenerating_ = false;
  QStringList failures_;
  std::optional<QString> message_;
  std::optional<MissedQuestionDrafts::Preview> preview_;
  QList<DraftPair> previewed_;
  bool didLoadInitial_ = false;
};

}  // namespace orvane

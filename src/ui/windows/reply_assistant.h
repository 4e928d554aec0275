#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "interview/reply/reply_assist_types.h"
#include "translation/cloud_translation_request.h"

namespace orvane {

class ReplyAssistStore;
class TranslationSessionStore;

// Where an answer request stands. `message` is set for `failed` only.
struct AssistPhase {
  enum class Kind { failed, idle, thinking, ready };
  Kind kind = Kind::idle;
  QString message;

  bool operator==(const AssistPhase&) const = default;
  bool isThinking() const { return kind == Kind::thinking; }
};

// One question of the current company's bank, as the shell pages through it.
struct AssistBankEntry {
  int id = 0;
  bool hasPoints = false;  // the answer comes with key points

  bool operator==(const AssistBankEntry&) const = default;
};

// The live reply assistant as the shell and the notch views use it: it follows the session,
// feeds the cloud translation its background, and shows one answer for the heard question,
// taken from the company's question bank or written by the cloud AI. Observable: each group of
// values signals its change. Main thread only.
class ReplyAssistant : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Follows the session's lines and running state; none stops following.
  virtual void followSession(TranslationSessionStore* session) = 0;
  virtual TranslationBackground translationBackground() const = 0;
  // The running interview memory, handed to briefing requests.
  virtual QString memoryText() const = 0;

  // The briefing: whether it is on, whether a company is named, its recognition hot words.
  virtual bool isBriefingEnabled() const = 0;
  virtual bool briefingHasCompany() const = 0;
  virtual QStringList briefingHotwords() const = 0;

  // The current company's bank in bank order, the matched entry and the heard question.
  virtual QList<AssistBankEntry> bankEntries() const = 0;
  virtual std::optional<int> hitEntryId() const = 0;
  virtual std::optional<QString> heardQuestion() const = 0;
  virtual AssistPhase phase() const = 0;
  virtual AssistPhase rewritePhase() const = 0;
  // The answer on screen now, none when nothing is shown.
  virtual std::optional<QString> shownAnswerText() const = 0;

  virtual bool canRegenerateAnswer() const = 0;
  virtual void regenerateAnswer() = 0;
  virtual void deepenAnswer() = 0;
  // Makes the bank entry with `id` the shown answer; an unknown id changes nothing.
  virtual void chooseBankEntry(int id) = 0;

  virtual AssistMode mode() const = 0;
  virtual bool isAudioStalled() const = 0;

  // The store behind the assistant, for the views that read it directly; none without one.
  virtual ReplyAssistStore* store() const { return nullptr; }

 signals:
  void bankChanged();
  void answerChanged();  // hit, heard question, phases or shown answer
  void briefingChanged();
  void modeChanged();
  void isAudioStalledChanged();
};

// The assistant until the real one is wired: follows nothing, knows no bank, shows nothing.
class NullReplyAssistant final : public ReplyAssistant {
  Q_OBJECT

 public:
  using ReplyAssistant::ReplyAssistant;

  void followSession(TranslationSessionStore*) override {}
  TranslationBackground translationBackground() const override { return {}; }
  QString memoryText() const override { return {}; }
  bool isBriefingEnabled() const override { return false; }
  bool briefingHasCompany() const override { return false; }
  QStringList briefingHotwords() const override { return {}; }
  QList<AssistBankEntry> bankEntries() const override { return {}; }
  std::optional<int> hitEntryId() const override { return std::nullopt; }
  std::optional<QString> heardQuestion() const override { return std::nullopt; }
  AssistPhase phase() const override { return {}; }
  AssistPhase rewritePhase() const override { return {}; }
  std::optional<QString> shownAnswerText() const override { return std::nullopt; }
  bool canRegenerateAnswer() const override { return false; }
  void regenerateAnswer() override {}
  void deepenAnswer() override {}
  void chooseBankEntry(int) override {}
  AssistMode mode() const override { return AssistMode::interview; }
  bool isAudioStalled() const override { return false; }
};

}  // namespace orvane

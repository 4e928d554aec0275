#pragma once

// The reply assistant seam over the one reply assistant store: the shell, the prompter and the
// notch answer view show the store's card through it. Main thread only.

#include <functional>

#include "ui/windows/reply_assistant.h"

namespace orvane {

class ReplyAssistStore;

class StoreReplyAssistant final : public ReplyAssistant {
  Q_OBJECT

 public:
  // `store` must outlive the assistant.
  explicit StoreReplyAssistant(ReplyAssistStore& store, QObject* parent = nullptr);

  void followSession(TranslationSessionStore* session) override;
  TranslationBackground translationBackground() const override;
  QString memoryText() const override;
  // Briefing mode stays off until the briefing assistant is wired.
  bool isBriefingEnabled() const override { return false; }
  bool briefingHasCompany() const override { return false; }
  QStringList briefingHotwords() const override { return {}; }
  QList<AssistBankEntry> bankEntries() const override;
  std::optional<int> hitEntryId() const override;
  std::optional<QString> heardQuestion() const override;
  AssistPhase phase() const override;
  AssistPhase rewritePhase() const override;
  std::optional<QString> shownAnswerText() const override;
  bool canRegenerateAnswer() const override;
  void regenerateAnswer() override;
  void deepenAnswer() override;
  void chooseBankEntry(int id) override;
  AssistMode mode() const override;
  void setMode(AssistMode mode);
  bool isAudioStalled() const override;
  ReplyAssistStore* store() const override { return &store_; }

 private:
  ReplyAssistStore& store_;
};

// Hands the session store the assistant's translation background, session kind and start
// preparation; once the assistant is gone they give the defaults. `showPrepareStep` runs when a
// briefing capture is refused for want of a company.
void wireSessionProviders(TranslationSessionStore& session, ReplyAssistant* assistant,
                          std::function<void()> showPrepareStep);

}  // namespace orvane

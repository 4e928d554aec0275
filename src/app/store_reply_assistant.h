#pragma once

// The reply assistant seam over the one reply assistant store: the shell, the prompter and the
// notch answer view show the store's card through it. Main thread only.

#include <functional>

#include "ui/windows/reply_assistant.h"

namespace orvane {

class BriefingSessionController;
class ReplyAssistStore;

class StoreReplyAssistant final : public ReplyAssistant {
  Q_OBJECT

 public:
  // `store` and `briefing` must outlive the assistant; without `briefing` briefing mode is off.
  explicit StoreReplyAssistant(ReplyAssistStore& store,
                               BriefingSessionController* briefing = nullptr,
                               QObject* parent = nullptr);

  void followSession(TranslationSessionStore* session) override;
  TranslationBackground translationBackground() const override;
  QString memoryText() const override;
  bool isBriefingEnabled() const override;
  bool briefingHasCompany() const override;
  QStringList briefingHotwords() const override;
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
  BriefingSessionController* briefing_;
};

// Hands the session store the assistant's translation background, session kind, briefing mode and
// start preparation; once the assistant is gone they give the defaults. `showPrepareStep` runs when
// a briefing capture is refused for want of a company.
void wireSessionProviders(TranslationSessionStore& session, ReplyAssistant* assistant,
                          std::function<void()> showPrepareStep);

}  // namespace orvane

/*
 * Stands in for the assistant in tests: a test writes the bank, the hit, the heard question and
 * the shown answer straight into public fields, and the matching getters hand them back. The three
 * answer commands append a text to one shared list, so a test can compare their order as well as
 * their arguments. No signal is emitted here, neither when a field is set nor by a command.
 */
#pragma once

#include <QStringList>

#include "ui/windows/reply_assistant.h"

namespace orvane::test {

// An assistant whose state a test sets and whose calls it records.
class ScriptedReplyAssistant final : public ReplyAssistant {
 public:
  void followSession(TranslationSessionStore*) override {}
  TranslationBackground translationBackground() const override { return {}; }
  QString memoryText() const override { return {}; }
  bool isBriefingEnabled() const override { return false; }
  bool briefingHasCompany() const override { return false; }
  QStringList briefingHotwords() const override { return {}; }
  QList<AssistBankEntry> bankEntries() const override { return bank; }
  std::optional<int> hitEntryId() const override { return hit; }
  std::optional<QString> heardQuestion() const override { return heard; }
  AssistPhase phase() const override { return {}; }
  AssistPhase rewritePhase() const override { return {}; }
  std::optional<QString> shownAnswerText() const override { return shown; }
  bool canRegenerateAnswer() const override { return false; }
  void regenerateAnswer() override { calls << QStringLiteral("regenerate"); }
  void deepenAnswer() override { calls << QStringLiteral("deepen"); }
  void chooseBankEntry(int id) override {
    calls << QStringLiteral("choose %1").arg(id);
    // chooseBankEntry(3) records "choose 3" and makes hitEntryId() return 3; `shown` stays as the
    // test left it.
    hit = id;
  }
  AssistMode mode() const override { return AssistMode::interview; }
  bool isAudioStalled() const override { return false; }

  QList<AssistBankEntry> bank;
  std::optional<int> hit;
  std::optional<QString> heard;
  std::optional<QString> shown;
  QStringList calls;
};

}  // namespace orvane::test

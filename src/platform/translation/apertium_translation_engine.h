#pragma once

#include <QHash>
#include <QStringList>
#include <chrono>
#include <memory>

#include "foundation/scheduler.h"
#include "platform/translation/translation_engine.h"

namespace orvane::platform {

class ApertiumPipeline;

// The translation engine of Linux desktops: Apertium, for the pairs whose mode is installed.
// A pair is "installed" when its mode file is in a modes folder, "supported" when a Debian
// package provides it (installHint names it), and unsupported otherwise: Japanese, Chinese and
// Korean have no on-device pair at all. Each installed pair gets one long-lived pipeline, shared
// by its sessions and started on first use. Marked spans travel as Apertium blanks, which the
// engine copies to its output untouched, so they come back verbatim.
class ApertiumTranslationEngine : public TranslationEngine {
 public:
  struct Options {
    QStringList modeFolders{QStringLiteral("/usr/share/apertium/modes")};
    Duration replyTimeout = std::chrono::seconds(10);
    // Present when Apertium itself is installed.
    QString probeProgram = QStringLiteral("lt-proc");
  };

  explicit ApertiumTranslationEngine(Scheduler& scheduler);
  ApertiumTranslationEngine(Scheduler& scheduler, Options options);
  ~ApertiumTranslationEngine() override;

  TranslationEngineCapabilities capabilities() const override;
  std::shared_ptr<LanguageAvailability> makeAvailability(
      std::optional<TranslationStrategy> strategy) override;
  std::shared_ptr<TranslationSession> makeSession(
      const QString& sourceId, const QString& targetId,
      std::optional<TranslationStrategy> strategy) override;
  std::optional<QString> installHint(const QString& sourceId,
                                     const QString& targetId) const override;

  // The mode file that translates the pair, when one is installed.
  std::optional<QString> installedModeFile(const QString& sourceId, const QString& targetId) const;
  LanguagePairStatus pairStatus(const QString& sourceId, const QString& targetId) const;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace orvane::platform

#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <expected>

#include "platform/intelligence/language_model_service.h"
#include "session/transcript_polisher.h"

namespace orvane {

// Why a transcript could not be polished.
struct OnDeviceTranscriptPolisherError {
  enum class Kind {
    unavailable,           // the default model is unavailable; `detail` says why
    frameworkUnavailable,  // this system has no language-model interface at all
    model,                 // the model failed a request; `detail` is its own description
  };

  Kind kind = Kind::model;
  QString detail;

  // "Fix typos is unavailable: " + detail, the version text, or the model's own text.
  QString localizedDescription() const;
  bool operator==(const OnDeviceTranscriptPolisherError&) const = default;
};

// Cleans a saved transcript with the system's on-device language model: typos, punctuation and
// stutters, without changing language, meaning or order. The text goes to the model in chunks of
// at most kChunkLimit characters, each in a fresh session so that nothing carries over. Holds no
// state of its own; main thread.
class OnDeviceTranscriptPolisher final : public TranscriptPolisher {
 public:
  static constexpr qsizetype kChunkLimit = 2800;

  static QString instructions();
  static QString prompt(const QString& chunk);

  // Paragraphs (split at blank lines) packed into chunks; an over-long paragraph is cut at line
  // feeds, and a single line longer than the limit is one chunk of its own.
  static QStringList chunks(const QString& text);

  // The service must outlive the polisher.
  explicit OnDeviceTranscriptPolisher(platform::LanguageModelService& service);

  // The cleaned chunks joined with blank lines; a blank text gives "" without asking the model.
  // A failing chunk fails the whole call.
  QCoro::Task<std::expected<QString, OnDeviceTranscriptPolisherError>> polishText(QString text);

  QCoro::Task<std::expected<QString, QString>> polish(QString text) override;

 private:
  platform::LanguageModelService& service_;
};

}  // namespace orvane

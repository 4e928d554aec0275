/*
 * Finds the mode file of a language pair and translates by sending text through the pipeline that
 * file describes. A session looks up its file and pipeline on first need, then encodes each text,
 * waits for the reply, decodes it and trims its ends. The engine, its availability objects and its
 * sessions hold the same shared state, so a session keeps working after the engine object is gone.
 * That state has one pipeline per mode file, which sessions of the same pair use together.
 */
#include "platform/translation/apertium_translation_engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <utility>

#include "platform/translation/apertium_language_pairs.h"
#include "platform/translation/apertium_pipeline.h"
#include "platform/translation/apertium_stream_format.h"

namespace orvane::platform {

// Holds the scheduler by reference, so the scheduler must outlive the engine and every session or
// availability object made from it.
struct ApertiumTranslationEngine::Shared {
  Shared(Scheduler& scheduler, Options options)
      : scheduler(scheduler), options(std::move(options)) {}

  std::optional<QString> modeFile(const QString& sourceId, const QString& targetId) const {
    // Names are the outer loop, so a better name in a later folder wins over a second choice in an
    // earlier one. For English to Spanish, "eng-spa" is looked for in all folders before "en-es"
    // is tried.
    for (const QString& mode : apertium::modeNames(sourceId, targetId)) {
      for (const QString& folder : options.modeFolders) {
        const QString path = QDir(folder).filePath(mode + QStringLiteral(".mode"));
        if (QFileInfo(path).isFile()) return path;
      }
    }
    return std::nullopt;
  }

  // The file is checked before the package, so a mode that no known package provides still counts
  // as installed. The disk is read on each call, and a newly installed pack shows up without a
  // restart.
  LanguagePairStatus status(const QString& sourceId, const QString& targetId) const {
    if (modeFile(sourceId, targetId)) return LanguagePairStatus::installed;
    if (apertium::debianPackage(sourceId, targetId)) return LanguagePairStatus::supported;
    return LanguagePairStatus::unsupported;
  }

  // The pipeline of a mode file, made on first use and kept for the engine's life.
  std::expected<std::shared_ptr<ApertiumPipeline>, TranslationEngineError> pipeline(
      const QString& modePath) {
    // The path is the key, so two sessions that resolve to the same file get the same pipeline
    // object.
    if (auto found = pipelines.find(modePath); found != pipelines.end()) return found->second;
    QFile file(modePath);
    if (!file.open(QIODevice::ReadOnly)) {
      return std::unexpected(
          TranslationEngineError{.kind = TranslationEngineError::Kind::failed,
                                 .message = modePath + QStringLiteral(": ") + file.errorString(),
                                 .packageHint = {}});
    }
    auto stages = apertium::parseModePipeline(QString::fromUtf8(file.readAll()));
    if (!stages) {
      return std::unexpected(
          TranslationEngineError{.kind = TranslationEngineError::Kind::failed,
                                 .message = modePath + QStringLiteral(": ") + stages.error(),
                                 .packageHint = {}});
    }
    auto made =
        std::make_shared<ApertiumPipeline>(std::move(*stages), scheduler, options.replyTimeout);
    // Reached only after the file was read and parsed. A failure above leaves no entry, so the
    // next call reads the file again and can succeed once it is repaired.
    pipelines.emplace(modePath, made);
    return made;
  }

  Scheduler& scheduler;
  Options options;
  std::map<QString, std::shared_ptr<ApertiumPipeline>> pipelines;
};

namespace {

class ApertiumAvailability : public LanguageAvailability {
 public:
  explicit ApertiumAvailability(std::shared_ptr<ApertiumTranslationEngine::Shared> shared)
      : shared_(std::move(shared)) {}

  QCoro::Task<std::expected<LanguagePairStatus, TranslationEngineError>> status(
      QString sourceId, QString targetId) override {
    // Nothing is awaited, so the answer is worked out in the call itself.
    co_return shared_->status(sourceId, targetId);
  }

 private:
  std::shared_ptr<ApertiumTranslationEngine::Shared> shared_;
};

// Apertium sometimes adds or drops blank space at the ends; the caption keeps the source's.
QString withEndsOf(const QString& source, QString translated) {
  // Each end is trimmed only where the source has no space of its own. For the source "Hi", " Hola
  // " becomes "Hola"; for "Hi " it becomes "Hola ". An empty source counts as having no space at
  // either end.
  const bool sourceLeads = !source.isEmpty() && source.front().isSpace();
  const bool sourceTrails = !source.isEmpty() && source.back().isSpace();
  if (!sourceLeads) {
    qsizetype i = 0;
    while (i < translated.size() && translated[i].isSpace()) ++i;
    translated.remove(0, i);
  }
  if (!sourceTrails) {
    qsizetype n = translated.size();
    while (n > 0 && translated[n - 1].isSpace()) --n;
    translated.truncate(n);
  }
  return translated;
}

// Creating a session touches neither disk nor pipeline; a missing pack or a bad mode file first
// shows when it is prepared or asked to translate. The session must outlive its running tasks,
// because they read its members after they resume.
class ApertiumSession : public TranslationSession {
 public:
  ApertiumSession(std::shared_ptr<ApertiumTranslationEngine::Shared> shared, QString sourceId,
                  QString targetId)
      : shared_(std::move(shared)),
        sourceId_(std::move(sourceId)),
        targetId_(std::move(targetId)) {}

  // False until a first preparation has found the pipeline, and false again whenever that pipeline
  // is not running.
  bool isReady() const override { return !cancelled_ && pipeline_ && pipeline_->isRunning(); }

  QCoro::Task<std::expected<void, TranslationEngineError>> prepareTranslation() override {
    co_return prepareNow();
  }

  QCoro::Task<std::expected<QString, TranslationEngineError>> translate(MarkedText text) override {
    // Preparing on every call means that prepareTranslation need not come first, and that a
    // pipeline which died since the last text is started again.
    if (auto prepared = prepareNow(); !prepared) co_return std::unexpected(prepared.error());
    // Comes after the preparation, so an empty text still reports a missing pack or a cancelled
    // session.
    if (text.text.isEmpty()) co_return QString();
    const QString source = text.text;
    auto reply = co_await pipeline_->request(apertium::encodeRequest(text));
    // The session may have been cancelled during the wait. This check comes before the reply's own
    // error, so a cancelled session reports alreadyCancelled however the request ended.
    if (cancelled_) co_return std::unexpected(cancelledError());
    if (!reply) co_return std::unexpected(reply.error());
    co_return withEndsOf(source, apertium::decodeReply(*reply));
  }

  // Only sets the flag. The pipeline may be serving other sessions, so it is left running, and the
  // reply to a request already sent is thrown away when it arrives.
  void cancel() override { cancelled_ = true; }

 private:
  static TranslationEngineError cancelledError() {
    return {.kind = TranslationEngineError::Kind::alreadyCancelled,
            .message = QStringLiteral("session cancelled"),
            .packageHint = {}};
  }

  std::expected<void, TranslationEngineError> prepareNow() {
    if (cancelled_) return std::unexpected(cancelledError());
    // The lookup is done until it succeeds once and is then skipped. After a failure the pointer
    // stays null, so a pack installed later is found by the same session.
    if (!pipeline_) {
      const auto modeFile = shared_->modeFile(sourceId_, targetId_);
      if (!modeFile) {
        // A known package makes this notInstalled, with the package as hint. A pair without one is
        // an internalError with an empty hint, since there is nothing to install.
        const auto package = apertium::debianPackage(sourceId_, targetId_);
        return std::unexpected(TranslationEngineError{
            .kind = package ? TranslationEngineError::Kind::notInstalled
                            : TranslationEngineError::Kind::internalError,
            .message = QStringLiteral("no apertium mode for ") + sourceId_ + u'>' + targetId_,
            .packageHint = package.value_or(QString())});
      }
      auto pipeline = shared_->pipeline(*modeFile);
      if (!pipeline) return std::unexpected(pipeline.error());
      pipeline_ = *pipeline;
    }
    // Runs on every preparation, not just the first. If it fails the pipeline is still remembered,
    // and the next call tries to start it again.
    return pipeline_->start();
  }

  std::shared_ptr<ApertiumTranslationEngine::Shared> shared_;
  QString sourceId_;
  QString targetId_;
  std::shared_ptr<ApertiumPipeline> pipeline_;
  bool cancelled_ = false;
};

}  // namespace

ApertiumTranslationEngine::ApertiumTranslationEngine(Scheduler& scheduler)
    : ApertiumTranslationEngine(scheduler, Options{}) {}

ApertiumTranslationEngine::ApertiumTranslationEngine(Scheduler& scheduler, Options options)
    : shared_(std::make_shared<Shared>(scheduler, std::move(options))) {}

ApertiumTranslationEngine::~ApertiumTranslationEngine() = default;

TranslationEngineCapabilities ApertiumTranslationEngine::capabilities() const {
  // An empty program name counts as not present. The search is repeated on each call, so the
  // answer follows what is installed at that moment.
  const bool present = !shared_->options.probeProgram.isEmpty() &&
                       !QStandardPaths::findExecutable(shared_->options.probeProgram).isEmpty();
  // One pipeline per pair whatever the strategy; blanks keep marked spans.
  return {.liveTranslation = present, .strategies = false, .keepsMarkedSpans = true};
}

std::shared_ptr<LanguageAvailability> ApertiumTranslationEngine::makeAvailability(
    std::optional<TranslationStrategy>) {
  return std::make_shared<ApertiumAvailability>(shared_);
}

std::shared_ptr<TranslationSession> ApertiumTranslationEngine::makeSession(
    const QString& sourceId, const QString& targetId, std::optional<TranslationStrategy>) {
  return std::make_shared<ApertiumSession>(shared_, sourceId, targetId);
}

std::optional<QString> ApertiumTranslationEngine::installHint(const QString& sourceId,
                                                              const QString& targetId) const {
  // Depends on the pair alone: the package is named even when the pair is already installed.
  return apertium::debianPackage(sourceId, targetId);
}

std::optional<QString> ApertiumTranslationEngine::installedModeFile(const QString& sourceId,
                                                                    const QString& targetId) const {
  return shared_->modeFile(sourceId, targetId);
}

LanguagePairStatus ApertiumTranslationEngine::pairStatus(const QString& sourceId,
                                                         const QString& targetId) const {
  return shared_->status(sourceId, targetId);
}

}  // namespace orvane::platform

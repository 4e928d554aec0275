/*
 * Answers which speech models exist and which are installed, and builds analyzers and recognisers
 * from them. A locale is looked up in a fixed table of known models, and the model folder on disk
 * then decides whether that entry is installed. The two answers are kept apart: an unknown locale
 * is unsupported, while a known one without its files is supported but not installed. Analyzers
 * and recognisers get the model's file paths, or nothing when it is not installed. The only state
 * that changes is the list of reserved locales.
 */
#include "platform/speech/pocketsphinx_speech_service.h"

#include <QDir>
#include <QFileInfo>

#include "platform/speech/pocketsphinx_speech_analyzer.h"
#include "platform/speech/pocketsphinx_speech_recognizer.h"

namespace orvane::platform {

PocketsphinxSpeechService::PocketsphinxSpeechService() : PocketsphinxSpeechService(Options{}) {}

PocketsphinxSpeechService::PocketsphinxSpeechService(Options options)
    : options_(std::move(options)) {}

QString PocketsphinxSpeechService::defaultModelDirectory() {
  // The macro must expand to a string literal, since QStringLiteral accepts nothing else; the
  // build has to define it.
  return QStringLiteral(ORVANE_POCKETSPHINX_MODEL_DIR);
}

const std::vector<PocketsphinxSpeechService::KnownModel>& PocketsphinxSpeechService::knownModels() {
  // Built on first use and kept until the program ends, so the pointers that model() hands out
  // stay valid, also inside coroutines. The paths already include the folder. Among several
  // entries of one language, the first is the fallback in supportedLocale().
  static const std::vector<KnownModel> models{{
      .locale = QStringLiteral("en-US"),
      .folder = QStringLiteral("en-us"),
      .acousticModel = QStringLiteral("en-us/en-us"),
      .languageModel = QStringLiteral("en-us/en-us.lm.bin"),
      .dictionary = QStringLiteral("en-us/cmudict-en-us.dict"),
      .package = QStringLiteral("pocketsphinx-en-us"),
  }};
  return models;
}

// Compares the whole identifier apart from case: "EN-us" finds "en-US", but "en_US" and "en" find
// nothing. Matching by language is left to supportedLocale(). Returns null for an unknown locale.
const PocketsphinxSpeechService::KnownModel* PocketsphinxSpeechService::model(
    const QString& locale) const {
  for (const KnownModel& known : knownModels()) {
    if (known.locale.compare(locale, Qt::CaseInsensitive) == 0) return &known;
  }
  return nullptr;
}

// The acoustic model is a folder, the other two are files, and all three must be there. The disk
// is asked on each call, so a package installed while the program runs is noticed without a
// restart.
bool PocketsphinxSpeechService::isInstalled(const KnownModel& known) const {
  const QDir root(options_.modelDirectory);
  return QFileInfo(root.filePath(known.acousticModel)).isDir() &&
         QFileInfo(root.filePath(known.languageModel)).isFile() &&
         QFileInfo(root.filePath(known.dictionary)).isFile();
}

QCoro::Task<bool> PocketsphinxSpeechService::requestAuthorization() {
  co_return true;  // nothing on Linux asks the user for speech recognition
}

QStringList PocketsphinxSpeechService::supportedLocales() const {
  QStringList locales;
  for (const KnownModel& known : knownModels()) locales.push_back(known.locale);
  return locales;
}

QStringList PocketsphinxSpeechService::installedLocales() const {
  QStringList locales;
  for (const KnownModel& known : knownModels()) {
    if (isInstalled(known)) locales.push_back(known.locale);
  }
  return locales;
}

// For en_GB the language matches en-US but the territory does not, so en-US is remembered and
// returned after the loop; en_US returns at once, and ja_JP gives nothing.
std::optional<QString> PocketsphinxSpeechService::supportedLocale(
    const QLocale& equivalentTo) const {
  // The same language serves; the same region is preferred.
  const KnownModel* sameLanguage = nullptr;
  for (const KnownModel& known : knownModels()) {
    const QLocale candidate(known.locale);
    if (candidate.language() != equivalentTo.language()) continue;
    if (candidate.territory() == equivalentTo.territory()) return known.locale;
    if (sameLanguage == nullptr) sameLanguage = &known;
  }
  if (sameLanguage != nullptr) return sameLanguage->locale;
  return std::nullopt;
}

SpeechAssetStatus PocketsphinxSpeechService::status(const QString& locale) const {
  const KnownModel* known = model(locale);
  if (known == nullptr) return SpeechAssetStatus::unsupported;
  // Here "supported" means that the model is known but its files are missing.
  return isInstalled(*known) ? SpeechAssetStatus::installed : SpeechAssetStatus::supported;
}

int PocketsphinxSpeechService::maximumReservedLocales() const {
  return static_cast<int>(knownModels().size());
}

QStringList PocketsphinxSpeechService::reservedLocales() const { return reserved_; }

QCoro::Task<std::expected<bool, SpeechPlatformError>> PocketsphinxSpeechService::reserve(
    QString locale) {
  const KnownModel* known = model(locale);
  if (known == nullptr) {
    co_return std::unexpected(
        SpeechPlatformError{.code = SpeechPlatformError::Code::unsupportedLocale,
                            .detail = QStringLiteral("no speech model exists for %1").arg(locale),
                            .package = {}});
  }
  // Checked before the limit: with one known model, reserving en-US twice gives false, not
  // reservationLimitReached.
  if (reserved_.contains(known->locale)) co_return false;
  if (reserved_.size() >= maximumReservedLocales()) {
    co_return std::unexpected(
        SpeechPlatformError{.code = SpeechPlatformError::Code::reservationLimitReached,
                            .detail = QStringLiteral("no more locales can be reserved"),
                            .package = {}});
  }
  // Stores the table's spelling, so that a later call with different case finds the same
  // reservation.
  reserved_.push_back(known->locale);
  co_return true;
}

QCoro::Task<bool> PocketsphinxSpeechService::release(QString locale) {
  const KnownModel* known = model(locale);
  // The null check has to come first. True means that a reservation was removed; an unknown or
  // unreserved locale gives false, not an error.
  co_return known != nullptr&& reserved_.removeAll(known->locale) > 0;
}

QCoro::Task<std::expected<void, SpeechPlatformError>> PocketsphinxSpeechService::install(
    QString locale) {
  const KnownModel* known = model(locale);
  if (known == nullptr) {
    co_return std::unexpected(
        SpeechPlatformError{.code = SpeechPlatformError::Code::unsupportedLocale,
                            .detail = QStringLiteral("no speech model exists for %1").arg(locale),
                            .package = {}});
  }
  // An empty expected is success: with the model in place there is nothing to do.
  if (isInstalled(*known)) co_return {};
  // The package is named in the text for people and again in its own field, so callers need not
  // parse the message.
  co_return std::unexpected(SpeechPlatformError{
      .code = SpeechPlatformError::Code::installationUnavailable,
      .detail = QStringLiteral("the speech model for %1 comes with the system package %2")
                    .arg(known->locale, known->package),
      .package = known->package});
}

std::unique_ptr<SpeechAnalyzer> PocketsphinxSpeechService::makeAnalyzer(
    std::vector<SpeechTranscriberModule> modules) {
  std::vector<PocketsphinxSpeechAnalyzer::Module> prepared;
  for (SpeechTranscriberModule& module : modules) {
    // The module is copied, not moved, because its locale is read on the next line. An unknown
    // locale and a missing model both leave files empty, and the entry is still passed on, so the
    // modules keep their number and order.
    PocketsphinxSpeechAnalyzer::Module entry{.options = module, .files = std::nullopt};
    if (const KnownModel* known = model(module.localeIdentifier)) {
      entry.files = installedFiles(*known);
    }
    prepared.push_back(std::move(entry));
  }
  return std::make_unique<PocketsphinxSpeechAnalyzer>(std::move(prepared));
}

// Gives the three paths joined to the model folder, or nothing when one of them is missing, so
// callers do not get a partial set.
std::optional<PocketsphinxSpeechAnalyzer::ModelFiles> PocketsphinxSpeechService::installedFiles(
    const KnownModel& known) const {
  if (!isInstalled(known)) return std::nullopt;
  const QDir root(options_.modelDirectory);
  return PocketsphinxSpeechAnalyzer::ModelFiles{.acousticModel = root.filePath(known.acousticModel),
                                                .languageModel = root.filePath(known.languageModel),
                                                .dictionary = root.filePath(known.dictionary)};
}

// Null means that no model serves the language. A known but missing model still gives a
// recogniser, with no files. For en_GB the result carries the identifier "en-US", that of the
// model used.
std::unique_ptr<SpeechRecognizer> PocketsphinxSpeechService::makeRecognizer(const QLocale& locale) {
  const std::optional<QString> supported = supportedLocale(locale);
  if (!supported) return nullptr;
  const KnownModel* known = model(*supported);
  if (known == nullptr) return nullptr;
  return std::make_unique<PocketsphinxSpeechRecognizer>(known->locale, installedFiles(*known));
}

}  // namespace orvane::platform

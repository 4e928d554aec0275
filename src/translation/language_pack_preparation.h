#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/scheduler.h"
#include "platform/translation/translation_engine.h"
#include "translation/translation_asset_downloader.h"

namespace orvane {

// What the language-pack window shows for a request.
struct TranslationAssetDownloadTexts {
  QString title;
  QString pair;      // "English → Spanish"
  QString progress;  // names the package to install, when one is needed
  QString cancel;

  bool operator==(const TranslationAssetDownloadTexts&) const = default;
};

TranslationAssetDownloadTexts translationAssetDownloadTexts(
    const TranslationAssetDownloader::Request& request, const std::optional<QString>& package);

// The engine's strategy for a quality; none when the engine has no strategies.
std::optional<platform::TranslationStrategy> languagePackStrategy(
    const platform::TranslationEngine& engine, TranslationQuality quality);

inline constexpr double kLanguagePackStatusPollInterval = 0.5;  // seconds

// Makes the pair of `request` ready through `session`, then watches its status every 0.5 s
// until the pack is installed (on Linux a person installs the package the window names). Ends
// with a cancellation as soon as `cancelled()` holds; an unsupported pair names both languages.
// `engine` and `scheduler` must outlive the call.
QCoro::Task<TranslationAssetDownloader::Result> prepareLanguagePack(
    std::shared_ptr<platform::TranslationSession> session, platform::TranslationEngine& engine,
    TranslationAssetDownloader::Request request, Scheduler& scheduler,
    std::function<bool()> cancelled);

}  // namespace orvane

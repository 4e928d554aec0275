#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

// A spoken or written language: recognition source, translation target, a language pair's side
// or a candidate of automatic source detection. Only the eight options of all() are offered.
struct LanguageOption {
  QString id;      // tag with region, "ja-JP"; what settings persist
  QString title;   // English name; the fallback display name
  QLocale locale;  // made from id

  bool operator==(const LanguageOption& other) const = default;

  // English, Korean, Japanese, Chinese Simplified, Chinese Traditional, Spanish, French, German:
  // the order of every language picker and of the detection candidates.
  static const QList<LanguageOption>& all();
  static const LanguageOption& english();
  static const LanguageOption& korean();

  // The option for a system language tag ("ja_JP", "en-GB", "zh-Hant-HK"), if one is offered.
  static std::optional<LanguageOption> matching(const QString& tag);

  // The default translation target: the first preferred language that is offered and differs
  // from `excluding` (the source); otherwise Chinese Simplified, or English when the source is
  // Chinese Simplified.
  static LanguageOption preferredTarget(const LanguageOption& excluding,
                                        const QStringList& preferredLanguages);

  // Languages automatic detection may pick between: all but the target, and only the Chinese
  // variant of the source (Simplified unless the source is Traditional).
  static QList<LanguageOption> autoDetectionCandidates(const LanguageOption& source,
                                                       const LanguageOption& target);

  // The name to show for `id` in the interface language; `fallback` for an id not offered.
  static QString displayName(const QString& id, const QString& fallback);

  // "Could you briefly introduce yourself?" written in the language of `id`, the same sentence
  // in every interface language; an id not offered gives the English one.
  static QString sampleSentence(const QString& id);
};

size_t qHash(const LanguageOption& option, size_t seed = 0) noexcept;

}  // namespace orvane

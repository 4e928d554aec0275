/*
 * Holds the fixed list of offered languages and the rules that choose from it. System tags are
 * normalised and matched to an option, the default target is the first preferred tag that matches
 * something other than the source, and detection candidates are the list filtered by source and
 * target. Display names and sample sentences come from separate tables keyed by the same ids, so a
 * new language needs an entry in each.
 */
#include "model/language_option.h"

#include <QHashFunctions>

#include "model/text/app_language.h"
#include "model/text/ui_text_support.h"

namespace orvane {
namespace {

// The locale comes from the same tag as the id, so the two can't disagree. Both strings are read
// as Latin-1.
LanguageOption make(const char* id, const char* title) {
  const QString tag = QString::fromLatin1(id);
  return {tag, QString::fromLatin1(title), QLocale(tag)};
}

const LanguageOption& byId(const QString& id) {
  for (const LanguageOption& option : LanguageOption::all()) {
    if (option.id == id) return option;
  }
  // Call only with an id that is in all(); reaching this point is undefined behaviour.
  Q_UNREACHABLE();
}

}  // namespace

const QList<LanguageOption>& LanguageOption::all() {
  // Built on first use and kept for the rest of the run, so references to its elements stay valid.
  // The order matters: english() and korean() take elements 0 and 1.
  static const QList<LanguageOption> options = {
      make("en-US", "English"),
      make("ko-KR", "Korean"),
      make("ja-JP", "Japanese"),
      make("zh-CN", "Chinese Simplified"),
      make("zh-TW", "Chinese Traditional"),
      make("es-ES", "Spanish"),
      make("fr-FR", "French"),
      make("de-DE", "German"),
  };
  return options;
}

const LanguageOption& LanguageOption::english() { return all()[0]; }
const LanguageOption& LanguageOption::korean() { return all()[1]; }

std::optional<LanguageOption> LanguageOption::matching(const QString& tag) {
  const QString normalized = tag.toLower().replace(u'_', u'-');
  const QStringList pieces = normalized.split(u'-', Qt::SkipEmptyParts);
  // Empty pieces are skipped, so "-ko-" gives "ko". For "-" no piece is left and the language
  // stays "-", which matches nothing below.
  const QString language = pieces.isEmpty() ? normalized : pieces.first();

  // Chinese goes by script, never by the prefix rule: zh-SG is Simplified, zh-HK Traditional.
  if (language == u"zh") {
    return byId(isTraditionalChinese(normalized) ? QStringLiteral("zh-TW")
                                                 : QStringLiteral("zh-CN"));
  }
  // The exact match comes first so that a second region of a language, if one is added, isn't
  // hidden by the prefix rule.
  for (const LanguageOption& option : all()) {
    if (option.id.toLower() == normalized) return option;
  }
  // The hyphen makes the prefix a whole language code: "en-GB" finds en-US through "en-", while
  // "e" becomes "e-" and finds nothing.
  const QString prefix = language + u'-';
  for (const LanguageOption& option : all()) {
    if (option.id.toLower().startsWith(prefix)) return option;
  }
  return std::nullopt;
}

LanguageOption LanguageOption::preferredTarget(const LanguageOption& excluding,
                                               const QStringList& preferredLanguages) {
  for (const QString& tag : preferredLanguages) {
    const auto option = matching(tag);
    // Compares the matched option, not the tag, so "en-GB" is passed over when the source is
    // en-US.
    if (option && *option != excluding) return *option;
  }
  const LanguageOption& simplified = byId(QStringLiteral("zh-CN"));
  return excluding == simplified ? english() : simplified;
}

QList<LanguageOption> LanguageOption::autoDetectionCandidates(const LanguageOption& source,
                                                              const LanguageOption& target) {
  const QString chinese = source.id == u"zh-TW" ? QStringLiteral("zh-TW") : QStringLiteral("zh-CN");
  QList<LanguageOption> candidates;
  for (const LanguageOption& option : all()) {
    if (option == target) continue;
    // With target zh-CN and a source other than zh-TW, this drops zh-TW and the line above drops
    // zh-CN, so no Chinese candidate remains.
    if (option.id.startsWith(u"zh-") && option.id != chinese) continue;
    candidates.append(option);
  }
  return candidates;
}

QString LanguageOption::sampleSentence(const QString& id) {
  struct Sample {
    const char16_t* id;
    const char* sentence;
  };
  static constexpr Sample samples[] = {
      {u"en-US", "Could you briefly introduce yourself?"},
      {u"ko-KR", "간단히 자기소개를 부탁드립니다."},
      {u"ja-JP", "簡単に自己紹介をお願いします。"},
      {u"zh-CN", "请你做一个简单的自我介绍。"},
      {u"zh-TW", "請你做一個簡單的自我介紹。"},
      {u"es-ES", "¿Podría presentarse brevemente?"},
      {u"fr-FR", "Pouvez-vous vous présenter brièvement ?"},
      {u"de-DE", "Könnten Sie sich bitte kurz vorstellen?"},
  };
  for (const Sample& sample : samples) {
    if (id == QStringView(sample.id)) return QString::fromUtf8(sample.sentence);
  }
  // The fallback relies on English being the first sample.
  return QString::fromUtf8(samples[0].sentence);
}

QString LanguageOption::displayName(const QString& id, const QString& fallback) {
  struct Name {
    const char16_t* id;
    ui_text::Variants variants;
  };
  // Only the variants are kept; pick() runs on each call, so the language is not fixed when the
  // table is built.
  static const QList<Name> names = {
      {u"en-US", {.en = "English", .ko = "영어", .ja = "英語", .zh = "英语"}},
      {u"ko-KR", {.en = "Korean", .ko = "한국어", .ja = "韓国語", .zh = "韩语"}},
      {u"ja-JP", {.en = "Japanese", .ko = "일본어", .ja = "日本語", .zh = "日语"}},
      {u"zh-CN",
       {.en = "Chinese Simplified", .ko = "중국어 간체", .ja = "簡体字中国語", .zh = "简体中文"}},
      {u"zh-TW",
       {.en = "Chinese Traditional", .ko = "중국어 번체", .ja = "繁体字中国語", .zh = "繁体中文"}},
      {u"es-ES", {.en = "Spanish", .ko = "스페인어", .ja = "スペイン語", .zh = "西班牙语"}},
      {u"fr-FR", {.en = "French", .ko = "프랑스어", .ja = "フランス語", .zh = "法语"}},
      {u"de-DE", {.en = "German", .ko = "독일어", .ja = "ドイツ語", .zh = "德语"}},
  };
  for (const Name& name : names) {
    if (id == QStringView(name.id)) return ui_text::pick(name.variants);
  }
  return fallback;
}

size_t qHash(const LanguageOption& option, size_t seed) noexcept {
  // Covers the same three fields as the defaulted operator==, so equal options get equal hashes,
  // as QSet and QHash require.
  return qHashMulti(seed, option.id, option.title, option.locale);
}

}  // namespace orvane
